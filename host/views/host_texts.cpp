/*
 * Keeps the program's messages in one static table and hands them out in the language currently
 * set. Text is the shared lookup: it takes the HostText value as an index into the table and picks
 * the English or Japanese column by g_language, and Format runs that string through vsnprintf.
 * PageTextsJson walks the tail of the same table, from PageSearch to the end, and writes names and
 * texts as JSON through AppendJsonString. The language is process-wide and read at each call, so
 * SetHostLanguage has to come before the fetching of any text it should affect.
 */
#include "host/views/host_texts.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace zud {
namespace host {
namespace {

using T = HostText;

// The position of a row is its key, so a new text needs its enumerator and its row at the same
// place in both lists. Two kinds of placeholder live here. Rows with % conversions go through
// Format, which takes arguments by position, so both languages must use them in one order. Page
// rows use {0}, {1}, which may change places: "show {0} more of {1}" has {1} first in Japanese.
// Some texts, such as RefusedExtension and PageStoppedAt, open with a separator or a space because
// they are worded to follow another text.
const HostTextRow kRows[] = {
    {T::Usage, "usage",
     "usage: zudhost [options] [--report] [--partial] FILE...  the tree of each file\n"
     "       zudhost [options] --json [--partial] FILE...      one JSON document per file, one a line\n"
     "       zudhost [options] --html OUT.html [--partial] FILE  a page with tree, hex view and search\n"
     "       zudhost [options] --summary DIR|FILE...           a table of many files' results\n"
     "       zudhost [options] --diff [--json] A B             two files' trees compared by structure\n"
     "       zudhost [options] --textconv FILE                 the tree as text for git's line diffs\n"
     "       zudhost [options] --git-diff PATH OLD HEX MODE NEW HEX MODE  git's external diff driver\n"
     "       zudhost [options] --images OUTDIR FILE...  each document's composite, layers and masks as PNG\n"
     "       zudhost [options] --page-apart DIR [--partial] FILE  the page of --html with its data and tree\n"
     "                              apart, for the browser page (page.html, data.json, items.bin, items.json)\n"
     "       zudhost [options] --raw FILE           the analyzed data bytes\n"
     "       zudhost [options] --raw-report FILE    the report bytes\n"
     "       zudhost [options] --supported FILE...  0, 1 or 2 per file\n"
     "       zudhost [options] --info | --about | --help\n"
     "       zudhost --batch LIST   runs each line OUTPUT<TAB>ARG<TAB>... of LIST as\n"
     "                              zudhost ARG... into OUTPUT.out, .err and .status\n"
     "options:\n"
     "  --plugin PATH   the plug-in to load (default: ZUD_KX3.zud next to zudhost)\n"
     "  --lang en|ja    the language of messages (default: en)\n"
     "  --report        print the text report after each tree\n"
     "  --partial       when an analysis fails, show the tree as far as it got and\n"
     "                  where and why it stopped (runs the analysis built into zudhost)\n",
     "使い方: zudhost [オプション] [--report] [--partial] ファイル...  各ファイルのツリー\n"
     "        zudhost [オプション] --json [--partial] ファイル...      ファイルごとに 1 行の JSON 文書\n"
     "        zudhost [オプション] --html OUT.html [--partial] ファイル  ツリー・16 進表示・検索のページ\n"
     "        zudhost [オプション] --summary フォルダ|ファイル...       多数のファイルの結果の表\n"
     "        zudhost [オプション] --diff [--json] A B                  2 つのファイルのツリーを構造で比較\n"
     "        zudhost [オプション] --textconv ファイル                  git の行単位の差分のためのテキスト形式のツリー\n"
     "        zudhost [オプション] --git-diff パス 旧 ハッシュ モード 新 ハッシュ モード  git の外部差分ドライバー\n"
     "        zudhost [オプション] --images 出力フォルダ ファイル...  各文書の合成画像・レイヤー・マスクを PNG で書く\n"
     "        zudhost [オプション] --page-apart フォルダ [--partial] ファイル  --html のページを、データとツリーを\n"
     "                                 別にしてブラウザー版のページのために書く (page.html、data.json、items.bin、items.json)\n"
     "        zudhost [オプション] --raw ファイル           解析データのバイト列\n"
     "        zudhost [オプション] --raw-report ファイル    レポートのバイト列\n"
     "        zudhost [オプション] --supported ファイル...  ファイルごとに 0、1 または 2\n"
     "        zudhost [オプション] --info | --about | --help\n"
     "        zudhost --batch リスト   リストの各行 出力<TAB>引数<TAB>... を zudhost 引数... として\n"
     "                                 実行し、出力.out、.err、.status に書く\n"
     "オプション:\n"
     "  --plugin パス   読み込むプラグイン (既定: zudhost と同じ場所の ZUD_KX3.zud)\n"
     "  --lang en|ja    メッセージの言語 (既定: en)\n"
     "  --report        各ツリーの後にテキストレポートを出す\n"
     "  --partial       解析が失敗したとき、進んだところまでのツリーと止まった位置と理由を\n"
     "                  示す (zudhost に組み込まれた解析を使う)\n"},
    {T::SeeHelp, "seeHelp", "see --help", "--help を参照"},
    {T::NeedsValue, "needsValue", "%s needs a value", "%s には値が必要です"},
    {T::LangValue, "langValue", "--lang takes en or ja, not '%s'", "--lang は en か ja です ('%s' ではありません)"},
    {T::UnknownOption, "unknownOption", "unknown option %s", "不明なオプション %s"},
    {T::NotTogether, "notTogether", "%s and %s do not go together", "%s と %s は同時に使えません"},
    {T::NotWith, "notWith", "%s does not go with %s", "%s は %s と使えません"},
    {T::TakesNoFile, "takesNoFile", "%s takes no file", "%s はファイルを取りません"},
    {T::MissingFile, "missingFile", "missing file", "ファイルが指定されていません"},
    {T::TakesOneFile, "takesOneFile", "%s takes one file", "%s が取るファイルは 1 つです"},
    {T::HtmlNeedsName, "htmlNeedsName", "--html needs the name of the page to write",
     "--html には書き出すページの名前が必要です"},
    {T::ImagesNeedsFolder, "imagesNeedsFolder", "--images needs a folder", "--images にはフォルダが必要です"},
    {T::PageApartNeedsFolder, "pageApartNeedsFolder", "--page-apart needs a folder", "--page-apart にはフォルダが必要です"},
    {T::TakesTwoFiles, "takesTwoFiles", "%s takes two files", "%s が取るファイルは 2 つです"},
    {T::GitDiffArguments, "gitDiffArguments", "--git-diff takes the 7 arguments git gives an external diff driver",
     "--git-diff が取るのは git が外部差分ドライバーに渡す 7 つの引数です"},
    {T::CannotLoadPlugin, "cannotLoadPlugin", "cannot load the plug-in %s: %s", "プラグイン %s を読み込めません: %s"},
    {T::LacksExport, "lacksExport", "it does not export %s", "%s をエクスポートしていません"},
    {T::LibraryError, "libraryError", "error %s", "エラー %s"},
    {T::CannotWriteOutput, "cannotWriteOutput", "cannot write the output", "出力を書けません"},
    {T::CannotWriteFile, "cannotWriteFile", "cannot write %s: %s", "%s を書けません: %s"},
    {T::NoUsableBlock, "noUsableBlock", "the plug-in handed over no usable data block",
     "プラグインが使えるデータブロックを渡しませんでした"},
    {T::InfoInterfaceId, "infoInterfaceId", "Interface id:", "インターフェース ID:"},
    {T::InfoKey, "infoKey", "Key:", "キー:"},
    {T::InfoDescription, "infoDescription", "Description:", "説明:"},
    {T::InfoFileType, "infoFileType", "File type:", "ファイルの種類:"},
    {T::InfoPatterns, "infoPatterns", "Patterns:", "パターン:"},
    {T::CannotOpen, "cannotOpen", "cannot open it: %s", "開けません: %s"},
    {T::NotRead, "notRead", "not a file the plug-in reads: %s", "プラグインが読むファイルではありません: %s"},
    {T::RefusedEmpty, "refusedEmpty", "it is empty", "空のファイルです"},
    {T::RefusedTooLarge, "refusedTooLarge", "it is larger than 4 GiB", "4 GiB より大きいファイルです"},
    {T::RefusedBytes, "refusedBytes", "it begins with %s, not with the document signature 8BPS",
     "先頭が %s で、文書のシグネチャ 8BPS ではありません"},
    {T::RefusedExtension, "refusedExtension", ", and its extension %s is not a side file's (%s)",
     "。拡張子 %s は付属ファイルのもの (%s) ではありません"},
    {T::RefusedNoExtension, "refusedNoExtension", ", and it has no side file's extension (%s)",
     "。付属ファイルの拡張子 (%s) がありません"},
    {T::WarningLine, "warningLine", "warning: %s", "警告: %s"},
    {T::RollbacksLine, "rollbacksLine",
     "%zu descriptor block(s) not dissected: the guard rolled them back (see the note on the field that stands for each)",
     "%zu 個の記述子ブロックは解析されていません: ガードが巻き戻しました (それぞれを表すフィールドの注記を参照)"},
    {T::FileEndsWhileReading, "fileEndsWhileReading", "the file ends at %s bytes, inside %s",
     "ファイルは %s バイトで、%s の途中で終わっています"},
    {T::FileEnds, "fileEnds", "the file ends at %s bytes", "ファイルは %s バイトで終わっています"},
    {T::FileEndsInside, "fileEndsInside", "the file ends at %s bytes, inside %s; --partial shows what was read",
     "ファイルは %s バイトで、%s の途中で終わっています。--partial で読めたところまでを表示します"},
    {T::HostReadUtf16, "hostReadUtf16", "[read by zudhost from the file's UTF-16]",
     "[zudhost がファイルの UTF-16 から読んだ値]"},
    {T::HostNamed, "hostNamedMark", "[named by zudhost: %s]", "[zudhost による名前: %s]"},
    {T::HostReadValue, "hostReadMark", "[read by zudhost: %s]", "[zudhost が読んだ値: %s]"},
    {T::HostColorTable, "hostColorTable", "%u colors, transparent index %u", "色数 %u、透明インデックス %u"},
    {T::HostColorTableCount, "hostColorTableCount", "%u colors, no transparent index", "色数 %u、透明インデックスなし"},
    {T::HostColorUnused, "hostColorUnused", "not used: the table holds %u colors", "未使用: テーブルの色数は %u"},
    {T::HostColorTransparent, "hostColorTransparent", "the transparent color", "透明色"},
    {T::SideFileNoPixels, "sideFileNoPixels", "a side file (%s) holds no pixels: --images reads documents (.psd .psb)",
     "付属ファイル (%s) には画素がありません: --images が読むのは文書 (.psd .psb) です"},
    {T::ImagesFolder, "imagesFolder", "its images are in %s: another input is named %s too",
     "画像は %s にあります: 別の入力も %s という名前です"},
    {T::ImagesNotAvailable, "imagesNotAvailable", "--images is not available in this build (it needs zlib and libpng)",
     "このビルドでは --images を使えません (zlib と libpng が必要です)"},
    {T::SummaryFile, "summaryFile", "File", "ファイル"},
    {T::SummaryKind, "summaryKind", "Kind", "種類"},
    {T::SummaryResult, "summaryResult", "Result", "結果"},
    {T::SummaryMessage, "summaryMessage", "Message", "メッセージ"},
    {T::SummaryTime, "summaryTime", "Time", "時間"},
    {T::KindDocument, "kindDocument", "document", "文書"},
    {T::KindActions, "kindActions", "actions", "アクション"},
    {T::KindSwatches, "kindSwatches", "swatches", "スウォッチ"},
    {T::KindColorTable, "kindColorTable", "color table", "カラーテーブル"},
    {T::KindCurves, "kindCurves", "curves", "トーンカーブ"},
    {T::KindDuotone, "kindDuotone", "duotone options", "ダブルトーン設定"},
    {T::KindSideFile, "kindSideFile", "side file", "付属ファイル"},
    {T::ResultOk, "resultOk", "ok", "成功"},
    {T::ResultWarning, "resultWarning", "warning", "警告"},
    {T::ResultFailed, "resultFailed", "failed", "失敗"},
    {T::ResultSkipped, "resultSkipped", "skipped", "対象外"},
    {T::ItemsOne, "itemsOne", "%zu item", "%zu 項目"},
    {T::ItemsMany, "itemsMany", "%zu items", "%zu 項目"},
    {T::RollbacksShort, "rollbacksShort", "%zu descriptor block(s) not dissected", "未解析の記述子ブロック %zu 個"},
    {T::SummaryTotal, "summaryTotal", "%zu files: %zu ok, %zu with warnings, %zu failed, %zu skipped; %.1f ms in analyses",
     "%zu ファイル: 成功 %zu、警告あり %zu、失敗 %zu、対象外 %zu。解析時間 %.1f ms"},
    {T::SummaryTotalOne, "summaryTotalOne", "%zu file: %zu ok, %zu with warnings, %zu failed, %zu skipped; %.1f ms in analyses",
     "%zu ファイル: 成功 %zu、警告あり %zu、失敗 %zu、対象外 %zu。解析時間 %.1f ms"},
    {T::PageSearch, "search", "Search labels and values", "ラベルと値を検索"},
    {T::PageSelectHint, "selectHint", "Select an item in the tree to see its bytes.",
     "ツリーの項目を選ぶと、そのバイトを表示します。"},
    {T::PageReport, "report", "Report", "レポート"},
    {T::PageNoReport, "noReport", "(no report)", "(レポートなし)"},
    {T::PageThumbnail, "thumbnail", "Thumbnail", "サムネール"},
    {T::PageThumbnailCaption, "thumbnailCaption", "Thumbnail (resource {0}), {1} bytes @{2}",
     "サムネール (リソース {0})、{1} バイト @{2}"},
    {T::PageStopped, "stopped", "The analysis stopped", "解析が止まりました"},
    {T::PageStoppedAt, "stoppedAt", " at offset {0}", " (オフセット {0})"},
    {T::PageUnknownReason, "unknownReason", "unknown reason", "理由不明"},
    {T::PageShowWhere, "showWhere", "Show where", "位置を表示"},
    {T::PageMeta, "meta", "{0} bytes · {1} items", "{0} バイト · {1} 項目"},
    {T::PageBytesNear, "bytesNear", " · bytes shown near the items only", " · バイトは項目の近くのみ表示"},
    {T::PageShowMore, "showMore", "show {0} more of {1}", "残り {1} のうち {0} 個を表示"},
    {T::PageMatches, "matches", "{0} match(es)", "{0} 件一致"},
    {T::PageFirstShown, "firstShown", ", the first {0} shown", "、最初の {0} 件を表示"},
    {T::PageKind, "kind", "kind", "種類"},
    {T::PageLevel, "level", "level", "レベル"},
    {T::PageOffset, "offset", "offset", "オフセット"},
    {T::PageSize, "size", "size", "サイズ"},
    {T::PageBit64, "bit64", "64-bit record", "64 ビットのレコード"},
    {T::PageText, "text", "text", "テキスト"},
    {T::PageNote, "note", "note", "注記"},
    {T::PageValue, "value", "value", "値"},
    {T::PageFormat, "format", "format", "形式"},
    {T::PageFileBytes, "fileBytes", "bytes in the file", "ファイルのバイト"},
    {T::PageRecordBytes, "recordBytes", "bytes in the record", "レコードのバイト"},
    {T::PageHostRead, "hostRead", "read by zudhost from the file's UTF-16", "zudhost がファイルの UTF-16 から読んだ値"},
    {T::PageHostNamed, "hostNamed", "named by zudhost", "zudhost による名前"},
    {T::PageHostValue, "hostValue", "read by zudhost", "zudhost が読んだ値"},
    {T::PageEncoding, "encoding", "decoded as", "文字コード"},
    {T::PageWarnings, "warnings", "Warnings", "警告"},
    {T::PageRollbacks, "rollbacks", "{0} descriptor block(s) not dissected: the guard rolled them back",
     "{0} 個の記述子ブロックは解析されていません: ガードが巻き戻しました"},
    {T::PageEndsAt, "endsAt", "the file ends at {0} bytes, inside {1}",
     "ファイルは {0} バイトで、{1} の途中で終わっています"},
    {T::PageGotoOffset, "gotoOffset", "Go to offset", "オフセットへ移動"},
    {T::PageNextUndissected, "nextUndissected", "Next undissected", "次の未解析"},
    {T::PageNextUndissectedTitle, "nextUndissectedTitle", "The next field the plug-in left undissected",
     "プラグインが解析しなかった次のフィールド"},
    {T::PageLayersHeading, "layersHeading", "Layers", "レイヤー"},
    {T::PagePixelsHeading, "pixelsHeading", "Pixels", "ピクセル"},
    {T::PagePixelsHint, "pixelsHint", "Select a layer, a channel or the image data section.",
     "レイヤー、チャンネル、または画像データセクションを選んでください。"},
    {T::PageInspectorHeading, "inspectorHeading", "Data inspector", "データインスペクター"},
    {T::PageInspectorHint, "inspectorHint", "Select an item or click a byte.", "項目を選ぶか、バイトをクリックしてください。"},
    {T::PageThumbnailData, "thumbnailData", "Thumbnail JPEG data", "サムネールの JPEG データ"},
    {T::PageItemRoot, "itemRoot", "root", "ルート"},
    {T::PageItemNode, "itemNode", "node", "ノード"},
    {T::PageItemField, "itemField", "field", "フィールド"},
    {T::PageLayerHidden, "layerHidden", "hidden", "非表示"},
    {T::PageLayerVisible, "layerVisible", "visible", "表示"},
    {T::PageLayerGroup, "layerGroup", "group", "グループ"},
    {T::PageLayerText, "layerText", "text", "テキスト"},
    {T::PageLayerSmartObject, "layerSmartObject", "smart object", "スマートオブジェクト"},
    {T::PageLayerShape, "layerShape", "shape", "シェイプ"},
    {T::PageLayerAdjustment, "layerAdjustment", "adjustment", "調整"},
    {T::PageLayerPixel, "layerPixel", "pixel", "ピクセル"},
    {T::PageNoLayers, "noLayers", "No layers", "レイヤーなし"},
    {T::PageNotDocument, "notDocument", "Not a document", "文書ではありません"},
    {T::PageNoPixels, "noPixels", "No pixels for this item.", "この項目にはピクセルがありません。"},
    {T::PageDecoding, "decoding", "Decoding {0}…", "{0} をデコードしています…"},
    {T::PageImageComposite, "imageComposite", "composite", "合成画像"},
    {T::PageImageLayer, "imageLayer", "layer {0}", "レイヤー {0}"},
    {T::PageImageLayerNamed, "imageLayerNamed", "layer {0} \"{1}\"", "レイヤー {0}「{1}」"},
    {T::PageImageChannel, "imageChannel", "channel {0} of {1}", "{1} のチャンネル {0}"},
    {T::PageChannelNoData, "channelNoData", "channel {0} has no data in the tree", "チャンネル {0} のデータはツリーにありません"},
    {T::PageChannelNotCarried, "channelNotCarried", "the page does not carry channel {0}",
     "このページはチャンネル {0} のバイトを持っていません"},
    {T::PageBytesNotCarried, "bytesNotCarried", "the page does not carry these bytes (a large file); zudhost --images decodes them",
     "このページはこれらのバイトを持っていません (大きなファイル)。zudhost --images でデコードできます"},
    {T::PageNoImageData, "noImageData", "the tree shows no image data", "ツリーに画像データがありません"},
    {T::PageImageNotCarried, "imageNotCarried", "the page does not carry the image data", "このページは画像データを持っていません"},
    {T::PageDepthNotDecoded, "depthNotDecoded", "a depth of {0} bits is not decoded", "{0} ビットの深さはデコードしません"},
    {T::PageImageEmpty, "imageEmpty", "the image is empty", "画像が空です"},
    {T::PageTooLargeToPreview, "tooLargeToPreview", "{0} × {1} is too large to preview here (zudhost --images writes it)",
     "{0} × {1} はここで表示するには大きすぎます (zudhost --images で書き出せます)"},
    {T::PageCannotHold, "cannotHold", "{0} bytes cannot hold {1} × {2} pixels", "{0} バイトには {1} × {2} ピクセルが収まりません"},
    {T::PageCannotHoldChannels, "cannotHoldChannels", "{0} bytes cannot hold {1} × {2} pixels × {3} channels",
     "{0} バイトには {1} × {2} ピクセル × {3} チャンネルが収まりません"},
    {T::PageCompressionUnknown, "compressionUnknown", "compression {0} is not known", "圧縮方式 {0} は不明です"},
    {T::PageRowPastData, "rowPastData", "row {0} runs past the channel's data", "行 {0} がチャンネルのデータを越えています"},
    {T::PageRowShort, "rowShort", "row {0} does not unpack to {1} bytes", "行 {0} が {1} バイトに展開されません"},
    {T::PageZipDamaged, "zipDamaged", "the zip data is damaged or ends early", "zip データが壊れているか、途中で終わっています"},
    {T::PageZipEndsEarly, "zipEndsEarly", "the zip data ends early", "zip データが途中で終わっています"},
    {T::PageInspectAt, "inspectAt", "At {0} ({1})", "位置 {0} ({1})"},
    {T::PageInspectNotCarried, "inspectNotCarried", ": the page does not carry these bytes",
     ": このページはこれらのバイトを持っていません"},
    {T::PageBigEndian, "bigEndian", "big-endian", "ビッグエンディアン"},
    {T::PageLittleEndian, "littleEndian", "little-endian", "リトルエンディアン"},
    {T::PageInspectFixed, "inspectFixed", "16.16 fixed", "16.16 固定小数点"},
    {T::PageInspectFourCc, "inspectFourCc", "four-character code", "4 文字コード"},
    {T::PageNoOffset, "noOffset", "\"{0}\" is no offset in this file", "「{0}」はこのファイルのオフセットではありません"},
};
// Catches a row or an enumerator added without its partner, since Count is one past the last real
// value. It compares numbers only: two rows swapped still pass, and Text would then return the
// wrong message for both ids. The id stored in each row is what lets a caller of HostTextTable
// compare the order as well.
static_assert(sizeof kRows / sizeof kRows[0] == static_cast<size_t>(HostText::Count), "one row per text");

// 0 selects Japanese and 1 English. SetHostLanguage stores nothing but these two values, and the
// readers test for 0 alone.
int g_language = 1;

// A JSON string of plain UTF-8 text: quotes, backslashes and control
// characters escaped, and every character past U+00FF as \uXXXX. The texts
// stand in the page's data, and one such character there would make the
// browser hold all of the data, the file's bytes included, at two bytes a
// character (and parse it at half the speed).
void AppendJsonString(std::string& out, const char* text) {
  // Appends to what out already holds and never clears it, which lets PageTextsJson build the
  // whole object in a single string.
  out += '"';
  // The bytes are read as unsigned because plain char may be signed: a UTF-8 byte such as 0xE2
  // would then be negative and fall into the control character branch below. The loop ends at the
  // terminating zero, so a text cannot contain one.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    const unsigned char c = *p;
    char buf[16];
    // These two have to be escaped in JSON, and a backslash before the character itself is enough:
    // a"b becomes a\"b.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else if (c >= 0xC4) {  // a lead byte of U+0100 or past: the table's texts are well-formed UTF-8
      // The lead byte tells how many continuation bytes follow: 0xC4 to 0xDF one, 0xE0 to 0xEF
      // two, 0xF0 and up three. Lead bytes 0xC2 and 0xC3, which cover U+0080 to U+00FF, do not
      // come here.
      const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
      // The longer the sequence, the fewer payload bits its lead byte has. Shifting 0x3F by 1, 2
      // or 3 gives the masks 0x1F, 0x0F and 0x07, which strip the length marker.
      uint32_t cp = c & (0x3F >> extra);
      // Each continuation byte adds six bits. For the ellipsis, E2 80 A6, cp goes 0x2, 0x80,
      // 0x2026. The loop moves p itself and leaves it on the last byte of the sequence, so the
      // outer ++p lands on the next character. It does not look for the terminating zero, so a
      // sequence must be complete.
      for (int i = 0; i < extra; ++i) cp = cp << 6 | (*++p & 0x3F);
      if (cp > 0xFFFF) {
        // Taking off 0x10000 leaves a 20-bit number, ten bits for each half of the pair.
        cp -= 0x10000;
        std::snprintf(buf, sizeof buf, "\\u%04x\\u%04x", 0xD800 + (cp >> 10), 0xDC00 + (cp & 0x3FF));
      } else {
        std::snprintf(buf, sizeof buf, "\\u%04x", cp);
      }
      out += buf;
    } else {
      // Plain ASCII is copied as it is, and so are both bytes of a character from U+0080 to
      // U+00FF. The multiplication sign in the size messages, C3 97, therefore stays raw UTF-8:
      // its lead byte is below 0xC4 and its continuation byte is too.
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

}  // namespace

// The number of rows goes out through count, which must not be null, because a caller gets a bare
// pointer and cannot take sizeof of the array.
const HostTextRow* HostTextTable(size_t* count) {
  *count = sizeof kRows / sizeof kRows[0];
  // The array is static and constant, so the pointer stays valid for the whole run and is not to
  // be freed.
  return kRows;
}

// Anything but 0 counts as English, so 2 or -1 is stored as 1. A pointer that Text returned
// earlier keeps pointing at the old language's string.
void SetHostLanguage(int language) { g_language = language == 0 ? 0 : 1; }
// Gives the normalized value, 0 or 1, which need not be the number passed to SetHostLanguage.
int HostLanguage() { return g_language; }

// Returns a string literal from the table, with its conversions or {0} marks still in place. The
// caller does not own it, and it stays valid after the language changes.
const char* Text(HostText id) {
  // Indexes without a range check, so id must be a real text and not HostText::Count, which lies
  // one past the last row.
  const HostTextRow& row = kRows[static_cast<size_t>(id)];
  return g_language == 0 ? row.ja : row.en;
}

// Arguments must agree with the row's conversions in number, order and type: size_t for %zu,
// unsigned for %u, double for %.1f, and a const char* for %s, never a std::string. The format is
// looked up at run time, so the compiler cannot check a call against it. A page text's {0} marks
// pass through unfilled.
std::string Format(HostText id, ...) {
  va_list args, again;
  va_start(args, id);
  // The text is formatted twice, once to measure it and once to write it. The first vsnprintf uses
  // up args, so the copy for the second has to be made before it.
  va_copy(again, args);
  // Looked up once, so that both passes work on the same string and the measured length holds for
  // the second.
  const char* format = Text(id);
  // With a null buffer and size 0 nothing is written, and the result is the length the full text
  // would have, without its terminator. It is negative when formatting fails.
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  // An empty text and a failed formatting both skip the second pass and return an empty string, so
  // a caller cannot tell them apart.
  if (n > 0) {
    // One more than the length, because vsnprintf also writes a terminating zero. With n at 5 the
    // buffer has 6 bytes; with 5, the last character would be cut off.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, again);
    // Takes n characters, leaving the terminator out of the string.
    out.assign(buf.data(), static_cast<size_t>(n));
  }
  // Stands outside the if, since a va_copy needs its va_end whether or not the second pass ran.
  va_end(again);
  return out;
}

// The result is a complete object such as {"search":"Search labels and values", ...} in the
// language set at the time of the call. Its {0} marks are left for the page to fill.
std::string PageTextsJson() {
  std::string out = "{";
  // Takes in all rows from PageSearch to the end of the table, so the page's texts must stay
  // together as its last group. A text placed after PageSearch is sent to the page, and one placed
  // before it is not.
  for (size_t i = static_cast<size_t>(HostText::PageSearch); i < sizeof kRows / sizeof kRows[0]; ++i) {
    // The string holds just the opening brace before the first pair, so its size is 1 and no comma
    // is written. Every later pair gets one in front, which leaves no trailing comma.
    if (out.size() > 1) out += ',';
    // The name is the key in the object, so it must differ from those of the other page rows, and
    // renaming it here means renaming it where the page looks it up. The key is the same in both
    // languages.
    AppendJsonString(out, kRows[i].name);
    out += ':';
    AppendJsonString(out, g_language == 0 ? kRows[i].ja : kRows[i].en);
  }
  return out + "}";
}

}  // namespace host
}  // namespace zud
