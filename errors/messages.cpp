/*
 * Turns an error domain and code into message text in English or Shift-JIS Japanese. Lookup picks
 * the table for the domain and falls back to a default row, so a caller gets a text, possibly
 * empty, for any code. Japanese rows are kept as UTF-8, often as a bare name that JapaneseUtf8
 * wraps in a sentence, and are converted on first use. The results stay in static maps keyed by
 * address, which is why the references and pointers handed out remain valid until the program
 * ends. The maps are filled without a lock, so calls must not overlap between threads.
 */
#include "errors/messages.h"

#include <map>

#include "errors/error_codes.h"
#include "platform/codepage.h"

namespace zud {
namespace {

// Most Japanese texts follow one of two patterns around a name.
enum class JaForm { Full, Block, File };
// The form decides what text holds: the whole message for Full, and just the name to be placed in
// a fixed sentence for Block and File. The pointer is not owned, so it must refer to a string
// literal or something that lives as long.
struct JaText {
  JaForm form;
  const char* text;
};
// These helpers are constexpr so that the tables can be built from constants, and they keep the
// form next to its text in each row.
constexpr JaText Full(const char* t) { return {JaForm::Full, t}; }
constexpr JaText BlockText(const char* name) { return {JaForm::Block, name}; }
constexpr JaText FileText(const char* name) { return {JaForm::File, name}; }

// The document domain's codes are found by their names (errors/error_codes.h);
// those of one layer structure are named next to its analyzer.
struct MessageRow {
  // A code must be unique within its table, because the search stops at the first match and a
  // second row with the same code would never be reached. The same code may appear in different
  // tables, as 11 does for JPEG and for the document.
  uint32_t code;
  const char* english;
  JaText japanese;
};

// The codes run from 0 to 6 and then jump to 10. A code in the gap, such as 8, yields the empty
// kStreamMissing text and not the unknown error of row 10.
const MessageRow kStreamRows[] = {
    {0, "[SFStream] No error!", Full("[SFStream] 正常終了しています")},
    {1, "[SFStream] Memory allocation error!", Full("[SFStream] メモリアロケーションエラー")},
    {2, "[SFStream] Stream io direction is mismatched!", Full("[SFStream] 初期化設定での入出種とストリームアクセスが不一致です")},
    {3, "[SFStream] Stream initialize error!", Full("[SFStream] 初期化エラー")},
    {4, "[SFStream] No date in stream!", Full("[SFStream] ストリーム内にデータはありません")},
    {5, "[SFStream] Wrong buffer pointer was used!", Full("[SFStream] 不正なバッファポインタが指定されました")},
    {6, "[SFStream] Wrong argument!", Full("[SFStream] 不正な引数が使用されました")},
    {10, "[SFStream] Unkown error!", Full("[SFStream] 未知エラー")},
};
// Rows begin at 11 because Lookup takes JPEG codes 0 to 6 from the document table. A row added
// here with a code of 6 or less would never be found.
const MessageRow kJpegRows[] = {
    {11, "[ZUD_PLUGIN] Wrong APP0 segment!", Full("[ZUD_PLUGIN] APP0セグメントが不正です")},
    {12, "[ZUD_PLUGIN] Wrong DQT segment!", Full("[ZUD_PLUGIN] DQTセグメントが不正です")},
    {13, "[ZUD_PLUGIN] Wrong SOF0 segment!", Full("[ZUD_PLUGIN] SOF0セグメントが不正です")},
    {14, "[ZUD_PLUGIN] Wrong DHT segment!", Full("[ZUD_PLUGIN] DHTセグメントが不正です")},
    {15, "[ZUD_PLUGIN] Wrong SOS segment!", Full("[ZUD_PLUGIN] SOSセグメントが不正です")},
    {16, "[ZUD_PLUGIN] Wrong Jpeg marker!", Full("[ZUD_PLUGIN] 不正なJPEGマーカーが検出されました")},
    {17, "[ZUD_PLUGIN] This file is not Jpeg!", Full("[ZUD_PLUGIN] JPEGファイルではありません")},
};
// The English text is complete in every row, while BlockText and FileText rows give just a name in
// Japanese. Changing a row from one form to another therefore means changing its text too: Full
// needs the bracketed prefix written out, and the other two must not have it.
const MessageRow kPsdRows[] = {
    {kErrNone, "[ZUD_PLUGIN] No error!", Full("[ZUD_PLUGIN] 正常終了しています")},
    {kErrArgument, "[ZUD_PLUGIN] Wrong argument!", Full("[ZUD_PLUGIN] 不正な引数が渡されました")},
    {kErrMemory, "[ZUD_PLUGIN] memory allocation error!", Full("[ZUD_PLUGIN] メモリアロケーションエラー")},
    {kErrStream, "[ZUD_PLUGIN] stream error!", Full("[ZUD_PLUGIN] ストリームエラー")},
    {kErrOpen, "[ZUD_PLUGIN] File open error!", Full("[ZUD_PLUGIN] ファイルオープンエラー")},
    {kErrRead, "[ZUD_PLUGIN] File read error!", Full("[ZUD_PLUGIN] ファイルリードエラー")},
    {kErrFormat, "[ZUD_PLUGIN] Wrong file format!", Full("[ZUD_PLUGIN] 不正なファイルフォーマットです")},
    {kErrFileSignature, "[ZUD_PLUGIN] Wrong file signature!", BlockText("File signature")},
    {kErrFileHeader, "[ZUD_PLUGIN] Wrong file header section block!", BlockText("File header section")},
    {kErrColorModeData, "[ZUD_PLUGIN] Wrong color mode data section block!", BlockText("Color mode data section")},
    {kErrImageResources, "[ZUD_PLUGIN] Wrong image resource section block!", BlockText("Image resource section")},
    {kErrFileTooLarge, "[ZUD_PLUGIN] Too large file size!", Full("[ZUD_PLUGIN] ファイルサイズが大きすぎます。")},
    {kErrGridAndGuides, "[ZUD_PLUGIN] Wrong image resource(ID1032) block!", BlockText("Image resource(ID1032)")},
    {kErrThumbnail, "[ZUD_PLUGIN] Wrong image resource(Thumbnail resource) block!", BlockText("Image resource(Thumbnail resource)")},
    {kErrChannelsInfo, "[ZUD_PLUGIN] Wrong image resource(ID1000) block!", BlockText("Image resource(ID1000)")},
    {kErrPrintInfoRecord, "[ZUD_PLUGIN] Wrong image resource(ID1001) block!", BlockText("Image resource(ID1001)")},
    {kErrIndexedColorTable, "[ZUD_PLUGIN] Wrong image resource(ID1003) block!", BlockText("Image resource(ID1003)")},
    {kErrResolutionInfo, "[ZUD_PLUGIN] Wrong image resource(ID1005) block!", BlockText("Image resource(ID1005)")},
    {kErrAlphaChannelNames, "[ZUD_PLUGIN] Wrong image resource(ID1006) block!", BlockText("Image resource(ID1006)")},
    {kErrDisplayInfo, "[ZUD_PLUGIN] Wrong image resource(ID1007) block!", BlockText("Image resource(ID1007)")},
    {kErrCaption, "[ZUD_PLUGIN] Wrong image resource(ID1008) block!", BlockText("Image resource(ID1008)")},
    {kErrBorderInfo, "[ZUD_PLUGIN] Wrong image resource(ID1009) block!", BlockText("Image resource(ID1009)")},
    {kErrColorTransferFunctions, "[ZUD_PLUGIN] Wrong image resource(ID1016) block!", BlockText("Image resource(ID1016)")},
    {kErrDuotoneTransferFunctions, "[ZUD_PLUGIN] Wrong image resource(ID1017) block!", BlockText("Image resource(ID1017)")},
    {kErrLayerState, "[ZUD_PLUGIN] Wrong image resource(ID1024) block!", BlockText("Image resource(ID1024)")},
    {kErrCopyrightFlag, "[ZUD_PLUGIN] Wrong image resource(ID1034) block!", BlockText("Image resource(ID1034)")},
    {kErrGlobalAngle, "[ZUD_PLUGIN] Wrong image resource(ID1037) block!", BlockText("Image resource(ID1037)")},
    {kErrIccUntagged, "[ZUD_PLUGIN] Wrong image resource(ID1041) block!", BlockText("Image resource(ID1041)")},
    {kErrDocumentIds, "[ZUD_PLUGIN] Wrong image resource(ID1044) block!", BlockText("Image resource(ID1044)")},
    {kErrUnicodeAlphaNames, "[ZUD_PLUGIN] Wrong image resource(ID1045) block!", BlockText("Image resource(ID1045)")},
    {kErrGlobalAltitude, "[ZUD_PLUGIN] Wrong image resource(ID1049) block!", BlockText("Image resource(ID1049)")},
    {kErrSlices, "[ZUD_PLUGIN] Wrong image resource(ID1050) block!", BlockText("Image resource(ID1050)")},
    {kErrWorkflowUrl, "[ZUD_PLUGIN] Wrong image resource(ID1051) block!", BlockText("Image resource(ID1051)")},
    {kErrVersionInfo, "[ZUD_PLUGIN] Wrong image resource(ID1057) block!", BlockText("Image resource(ID1057)")},
    {kErrPrintFlagsInfoHexId, "[ZUD_PLUGIN] Wrong image resource(ID2710) block!", BlockText("Image resource(ID2710)")},
    {kErrPrintFlagsInfo, "[ZUD_PLUGIN] Wrong image resource(ID10000) block!", BlockText("Image resource(ID10000)")},
    {110, "[ZUD_PLUGIN] Wrong layer and Mask information section block!", BlockText("Layer and Mask information section")},
    {120, "[ZUD_PLUGIN] Wrong channel length info block!", BlockText("Channel length info")},
    {kErrSignature, "[ZUD_PLUGIN] Wrong signature!", Full("[ZUD_PLUGIN] 不正なSignature です。")},
    {122, "[ZUD_PLUGIN] Wrong layer records block!", BlockText("Layer records")},
    {123, "[ZUD_PLUGIN] Wrong layer structure block!", BlockText("Layer structure")},
    {124, "[ZUD_PLUGIN] Wrong layer info section block!", BlockText("Layer info section")},
    {125, "[ZUD_PLUGIN] Wrong layer mask / adjustment layer data block!", BlockText("Layer mask / adjustment layer data")},
    {126, "[ZUD_PLUGIN] Wrong layer blending ranges data block!", BlockText("Layer blending ranges data")},
    {127, "[ZUD_PLUGIN] Wrong adjustment layer info block!", BlockText("Adjustment layer info")},
    {128, "[ZUD_PLUGIN] Wrong effects layer info block!", BlockText("Effects layer info")},
    {129, "[ZUD_PLUGIN] Wrong effect layer common state info block!", BlockText("Effect layer common state info")},
    {130, "[ZUD_PLUGIN] Wrong effect layer drop shadow info block!", BlockText("Effect layer drop shadow info")},
    {131, "[ZUD_PLUGIN] Wrong effect layer inner shadow info block!", BlockText("Effect layer inner shadow info")},
    {132, "[ZUD_PLUGIN] Wrong effect layer outer glow info block!", BlockText("Effect layer outer glow info")},
    {133, "[ZUD_PLUGIN] Wrong effect layer inner glow info block!", BlockText("Effect layer inner glow info")},
    {134, "[ZUD_PLUGIN] Wrong effect layer bevel info block!", BlockText("Effect layer bevel info")},
    {135, "[ZUD_PLUGIN] Wrong grobal layer mask info block!", BlockText("Grobal layer mask info")},
    {136, "[ZUD_PLUGIN] Wrong format was detected in undefined block!", Full("[ZUD_PLUGIN] 未定義のブロックで不正なフォーマットが検出されました。")},
    {137, "[ZUD_PLUGIN] Wrong type tool info block!", BlockText("Type tool info")},
    {138, "[ZUD_PLUGIN] Wrong format was detected in undefined info block!", Full("[ZUD_PLUGIN] 未定義の info で不正なフォーマットが検出されました。")},
    {139, "[ZUD_PLUGIN] Wrong blend clipping elements block!", BlockText("Blend clipping elements")},
    {140, "[ZUD_PLUGIN] Wrong blend interior elements block!", BlockText("Blend interior elements")},
    {141, "[ZUD_PLUGIN] Wrong knockout setting block!", BlockText("Knockout setting")},
    {142, "[ZUD_PLUGIN] Wrong protected setting block!", BlockText("Protected setting")},
    {143, "[ZUD_PLUGIN] Wrong sheet color setting block!", BlockText("Sheet color setting")},
    {144, "[ZUD_PLUGIN] Wrong unicode layer name block!", BlockText("Unicode layer name")},
    {145, "[ZUD_PLUGIN] Wrong layer ID block!", BlockText("Layer ID")},
    {146, "[ZUD_PLUGIN] Wrong object based effects layer info block!", BlockText("Object based effects layer info")},
    {147, "[ZUD_PLUGIN] Wrong foreign effect ID block!", BlockText("Foreign effect ID")},
    {148, "[ZUD_PLUGIN] Wrong layer name source setting block!", BlockText("Layer name source setting")},
    {149, "[ZUD_PLUGIN] Wrong reference point block!", BlockText("Reference point")},
    {150, "[ZUD_PLUGIN] Wrong annotations block!", BlockText("Annotations")},
    {151, "[ZUD_PLUGIN] Wrong type tool object setting block!", BlockText("Type tool object setting")},
    {152, "[ZUD_PLUGIN] Wrong patterns block!", BlockText("Patterns")},
    {153, "[ZUD_PLUGIN] Wrong format was detected in the block\nthat follows grobal layer mask info!", Full("[ZUD_PLUGIN] Global layer mask info 後のブロックで不正なフォーマットが検出されました。")},
    {154, "[ZUD_PLUGIN] Wrong section divider setting block!", BlockText("Section Divider setting")},
    {155, "[ZUD_PLUGIN] Wrong channel blending restrictions setting block!", BlockText("Channel Blending Restrictions setting")},
    {156, "[ZUD_PLUGIN] Wrong solid color sheet setting block!", BlockText("Solid color sheet setting")},
    {157, "[ZUD_PLUGIN] Wrong pattern fill setting block!", BlockText("Pattern fill setting")},
    {158, "[ZUD_PLUGIN] Wrong gradient fill setting block!", BlockText("Gradient fill setting")},
    {159, "[ZUD_PLUGIN] Wrong meta data setting block!", BlockText("Meta data setting")},
    {160, "[ZUD_PLUGIN] Wrong pattern data block!", BlockText("Pattern data")},
    {161, "[ZUD_PLUGIN] Wrong vector mask setting block!", BlockText("Vector Mask setting")},
    {162, "[ZUD_PLUGIN] Wrong gradient settings block!", BlockText("Gradient settings")},
    {163, "[ZUD_PLUGIN] Wrong layer data block!", BlockText("Layer data")},
    {170, "[ZUD_PLUGIN] Wrong image data block!", BlockText("Image data")},
    {198, "[ZUD_PLUGIN] Wrong color file format or unsupported form was used in the file!", FileText("カラー")},
    {199, "[ZUD_PLUGIN] Wrong color table file format or unsupported form was used in the file!", FileText("カラーテーブル")},
    {200, "[ZUD_PLUGIN] Wrong curves file format or unsupported form was used in the file!", FileText("カーブ")},
    {201, "[ZUD_PLUGIN] Wrong duotone file format or unsupported form was used in the file!", FileText("デュオトーン")},
    {202, "[ZUD_PLUGIN] Wrong action file format or unsupported form was used in the file!", FileText("アクション")},
    {203, "[ZUD_PLUGIN] Wrong halftone screen file format or unsupported form was used in the file!", FileText("ハーフトーンスクリーン")},
    {204, "[ZUD_PLUGIN] Wrong hue/saturation file format or unsupported form was used in the file!", FileText("Hue/saturation ")},
    {205, "[ZUD_PLUGIN] Wrong Ink colors setup file format or unsupported form was used in the file!", FileText("インクカラー")},
    {206, "[ZUD_PLUGIN] Wrong levels file format or unsupported form was used in the file!", FileText("レベル")},
    {207, "[ZUD_PLUGIN] Wrong monitor setup file format or unsupported form was used in the file!", FileText("モニターセットアップ")},
    {208, "[ZUD_PLUGIN] Wrong replace color/Color range file format or unsupported form was used in the file!", FileText("Replace color/Color range ")},
    {209, "[ZUD_PLUGIN] Wrong scratch area file format or unsupported form was used in the file!", FileText("Scratch area ")},
    {210, "[ZUD_PLUGIN] Wrong selective color file format or unsupported form was used in the file!", FileText("Selective color ")},
    {211, "[ZUD_PLUGIN] Wrong separation file format or unsupported form was used in the file!", FileText("セパレーション")},
    {212, "[ZUD_PLUGIN] Wrong separation tables file format or unsupported form was used in the file!", FileText("セパレーションテーブル")},
    {213, "[ZUD_PLUGIN] Wrong transfer function file format or unsupported form was used in the file!", FileText("トランスファー関数")},
};

// These rows stand outside the tables, so their code of 0 is never compared with anything. The
// document and JPEG defaults are separate objects because their Japanese texts differ and the
// message caches tell rows apart by address.
const MessageRow kPsdDefault = {0, "[RER_PLUGIN] Unkown error!", Full("[ZUD_PLUGIN] 未定義エラー")};
const MessageRow kJpegDefault = {0, "[RER_PLUGIN] Unkown error!", Full("[ZUD_PLUGIN] 未知エラー")};
// An unlisted stream code gives an empty message in both languages, unlike the other two domains,
// which report an unknown error.
const MessageRow kStreamMissing = {0, "", Full("")};

// Builds the full Japanese message, still in UTF-8, and leaves the conversion to the caller. For
// kErrCaption the name "Image resource(ID1008)" gets the plugin prefix in front and the block
// sentence behind it.
std::string JapaneseUtf8(const JaText& ja) {
  switch (ja.form) {
    case JaForm::Block:
      // The space after the name is part of this pattern, so Block names are stored without a
      // trailing one.
      return std::string("[ZUD_PLUGIN] ") + ja.text + " ブロックが不正です。";
    case JaForm::File:
      // No space is added after the name here. Names in Latin letters, such as "Hue/saturation ",
      // bring their own trailing space, and Japanese names join directly; trimming the table texts
      // would change the messages.
      return std::string("[ZUD_PLUGIN] ") + ja.text +
             "ファイルに不正なフォーマットか又は未対応の形式が使用されています。";
    // A Full text already carries its prefix, so it leaves the switch and is returned unchanged.
    case JaForm::Full:
      break;
  }
  return ja.text;
}

// Taking the array by reference lets the compiler deduce its length, so rows can be added without
// keeping a count. The result points into the static table and stays valid; null means that no row
// has the code, and Lookup replaces it with a default.
template <size_t N>
const MessageRow* Find(const MessageRow (&rows)[N], uint32_t code) {
  // The scan is linear, so the rows need no particular order.
  for (const MessageRow& row : rows)
    if (row.code == code) return &row;
  return nullptr;
}

// Always returns a row with static lifetime, never a copy. MessageText depends on this, since it
// uses the row's address as its cache key, and a temporary row would break the match between
// calls.
const MessageRow& Lookup(ErrorDomain domain, uint32_t code) {
  const MessageRow* row = nullptr;
  switch (domain) {
    case ErrorDomain::Stream:
      row = Find(kStreamRows, code);
      return row ? *row : kStreamMissing;
    // JPEG code 2 gives the document table's memory allocation message, and code 12 gives the DQT
    // message. Codes 7 to 10 have no row in the JPEG table and end at kJpegDefault, even where the
    // document table has one.
    case ErrorDomain::Jpeg:
      // Codes 0 to 6 read like their document counterparts.
      row = code <= 6 ? Find(kPsdRows, code) : Find(kJpegRows, code);
      return row ? *row : kJpegDefault;
    case ErrorDomain::Psd:
      row = Find(kPsdRows, code);
      return row ? *row : kPsdDefault;
  }
  // Each enumerator returns inside the switch, so this is reached just for a value outside the
  // enumeration.
  return kPsdDefault;
}

}  // namespace

// Converts a UTF-8 literal to Shift-JIS once and returns the stored copy on later calls. The
// argument must be a literal or other constant text: a buffer refilled with new characters keeps
// its address and would get the old conversion back. The caller must not free the result.
const char* Sjis(const char* utf8) {
  static std::map<const char*, std::string> cache;  // keyed by the literal's address
  auto it = cache.find(utf8);
  if (it == cache.end()) {
    std::string out;
    // If the conversion fails, the UTF-8 bytes are stored and returned as they are, so the caller
    // still gets the text. MessageText handles the same failure differently and returns an empty
    // string.
    if (!platform::Utf8ToSjis(utf8, out)) out = utf8;
    // A std::map does not move its elements when others are inserted, so pointers returned earlier
    // survive this. A container that relocates its elements could not replace it here.
    it = cache.emplace(utf8, std::move(out)).first;
  }
  return it->second.c_str();
}

// Returns a reference to a cached string, which later calls leave unchanged. Codes that share a
// default row also share one cache entry, so unknown codes do not make the maps grow.
const std::string& MessageText(ErrorDomain domain, uint32_t code, int language) {
  // Each language has its own map because the key is the row alone. With a single map, the
  // language asked for first would be returned for both.
  static std::map<const MessageRow*, std::string> japanese;
  static std::map<const MessageRow*, std::string> english;
  const MessageRow& row = Lookup(domain, code);
  // Any value other than 0 selects English, so an unexpected language number does not fail.
  if (language != 0) {
    auto it = english.find(&row);
    // The table holds plain character pointers, and this entry provides the std::string that the
    // returned reference needs.
    if (it == english.end()) it = english.emplace(&row, row.english).first;
    return it->second;
  }
  auto it = japanese.find(&row);
  if (it == japanese.end()) {
    std::string out;
    // Clearing drops whatever a failed conversion may have left in out. The empty string is then
    // cached like any other result, so the conversion is not tried again for this row.
    if (!platform::Utf8ToSjis(JapaneseUtf8(row.japanese), out)) out.clear();
    it = japanese.emplace(&row, std::move(out)).first;
  }
  return it->second;
}

// Reads the error and the language at the moment of the call. A reference obtained earlier keeps
// its old text after a new error is set, so call again to see the change. Before any error is
// stored, the domain is Psd and the code 0, which gives the "No error!" row.
const std::string& LastErrorMessage() {
  const LastError& e = CurrentError();
  return MessageText(e.domain, e.code, Language());
}

}  // namespace zud
