// zudhost's own texts, in English and Japanese: one table, one row a text
// (see host_texts.cpp). The plug-in's messages are its own and not here.
// A text may hold printf conversions (%s, %d, %zu); its Japanese form holds
// the same ones in the same order.
#pragma once
#include <cstddef>
#include <string>

namespace zud {
namespace host {

enum class HostText : int {
  // The command line
  Usage,
  SeeHelp,
  NeedsValue,
  LangValue,
  UnknownOption,
  NotTogether,
  NotWith,
  TakesNoFile,
  MissingFile,
  TakesOneFile,
  HtmlNeedsName,
  ImagesNeedsFolder,
  PageApartNeedsFolder,
  TakesTwoFiles,
  GitDiffArguments,
  CannotLoadPlugin,
  LacksExport,
  LibraryError,
  CannotWriteOutput,
  CannotWriteFile,
  NoUsableBlock,
  // --info's field names
  InfoInterfaceId,
  InfoKey,
  InfoDescription,
  InfoFileType,
  InfoPatterns,
  // A file that is not analysed
  CannotOpen,
  NotRead,
  RefusedEmpty,
  RefusedTooLarge,
  RefusedBytes,
  RefusedExtension,
  RefusedNoExtension,
  // What an analysis left beside its tree
  WarningLine,
  RollbacksLine,
  FileEndsWhileReading,
  FileEnds,
  FileEndsInside,
  HostReadUtf16,
  HostNamed,
  HostReadValue,
  HostColorTable,
  HostColorTableCount,
  HostColorUnused,
  HostColorTransparent,
  // --images
  SideFileNoPixels,
  ImagesFolder,
  ImagesNotAvailable,
  // --summary
  SummaryFile,
  SummaryKind,
  SummaryResult,
  SummaryMessage,
  SummaryTime,
  KindDocument,
  KindActions,
  KindSwatches,
  KindColorTable,
  KindCurves,
  KindDuotone,
  KindSideFile,
  ResultOk,
  ResultWarning,
  ResultFailed,
  ResultSkipped,
  ItemsOne,
  ItemsMany,
  RollbacksShort,
  SummaryTotal,
  SummaryTotalOne,
  // The page
  PageSearch,
  PageSelectHint,
  PageReport,
  PageNoReport,
  PageThumbnail,
  PageThumbnailCaption,
  PageStopped,
  PageStoppedAt,
  PageUnknownReason,
  PageShowWhere,
  PageMeta,
  PageBytesNear,
  PageShowMore,
  PageMatches,
  PageFirstShown,
  PageKind,
  PageLevel,
  PageOffset,
  PageSize,
  PageBit64,
  PageText,
  PageNote,
  PageValue,
  PageFormat,
  PageFileBytes,
  PageRecordBytes,
  PageHostRead,
  PageHostNamed,
  PageHostValue,
  PageEncoding,
  PageWarnings,
  PageRollbacks,
  PageEndsAt,
  PageGotoOffset,
  PageNextUndissected,
  PageNextUndissectedTitle,
  PageLayersHeading,
  PagePixelsHeading,
  PagePixelsHint,
  PageInspectorHeading,
  PageInspectorHint,
  PageThumbnailData,
  PageItemRoot,
  PageItemNode,
  PageItemField,
  PageLayerHidden,
  PageLayerVisible,
  PageLayerGroup,
  PageLayerText,
  PageLayerSmartObject,
  PageLayerShape,
  PageLayerAdjustment,
  PageLayerPixel,
  PageNoLayers,
  PageNotDocument,
  PageNoPixels,
  PageDecoding,
  PageImageComposite,
  PageImageLayer,
  PageImageLayerNamed,
  PageImageChannel,
  PageChannelNoData,
  PageChannelNotCarried,
  PageBytesNotCarried,
  PageNoImageData,
  PageImageNotCarried,
  PageDepthNotDecoded,
  PageImageEmpty,
  PageTooLargeToPreview,
  PageCannotHold,
  PageCannotHoldChannels,
  PageCompressionUnknown,
  PageRowPastData,
  PageRowShort,
  PageZipDamaged,
  PageZipEndsEarly,
  PageInspectAt,
  PageInspectNotCarried,
  PageBigEndian,
  PageLittleEndian,
  PageInspectFixed,
  PageInspectFourCc,
  PageNoOffset,
  Count
};

// One row of the table: the name the page knows a text by (page texts only;
// others have one too, for the table's own checks), English, Japanese.
struct HostTextRow {
  HostText id;
  const char* name;
  const char* en;
  const char* ja;
};

// The whole table, in the order of HostText.
const HostTextRow* HostTextTable(size_t* count);

// 0 Japanese, 1 English (the plug-in's numbering); English until set.
void SetHostLanguage(int language);
int HostLanguage();

// The text in the language set.
const char* Text(HostText id);
// The text with its conversions filled in, as printf does.
std::string Format(HostText id, ...);

// The page's texts as one JSON object {"name": "text", ...} (rows from PageSearch on).
std::string PageTextsJson();

}  // namespace host
}  // namespace zud
