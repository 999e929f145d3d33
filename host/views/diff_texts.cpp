/*
 * Holds the comparison's wording in English and Japanese and fills values into it. Text finds a
 * row by using the id as an index, which a check at compile time keeps valid, and Fill replaces
 * the numbered places in what Text returns.
 */
#include "host/views/diff_texts.h"

namespace zud {
namespace host {
namespace {

struct Row {
  DiffText id;
  const char* english;
  const char* japanese;
};

// In the order of DiffText.
constexpr Row kTexts[] = {
    {DiffText::Shifted, "later items moved by {1} bytes (@{2} in A is @{3} in B)",
     "以降の項目は {1} バイト移動 (A の @{2} が B の @{3})"},
    {DiffText::ShiftedBack, "later items stand where they do in A again (@{2})",
     "以降の項目は A と同じ位置に戻ります (@{2})"},
    {DiffText::Moved, "moved from place {1} to {2}", "{1} 番目から {2} 番目へ移動"},
    {DiffText::BytesDiffer, "bytes differ: {1} of {2}, first at +{3}", "バイトの相違: {2} 中 {1}、最初は +{3}"},
    {DiffText::Counts, "{1} changed, {2} added, {3} removed, {4} moved", "変更 {1}、追加 {2}、削除 {3}、移動 {4}"},
    {DiffText::OffsetsOnly, "the same items, at other offsets", "項目は同じで、位置だけが異なります"},
    {DiffText::DifferentKinds, "files of different kinds: {1} is {2}, {3} is {4}",
     "種類の異なるファイルです: {1} は{2}、{3} は{4}"},
    {DiffText::KindDocument, "a document", "ドキュメント"},
    {DiffText::KindActions, "an actions file", "アクションファイル"},
    {DiffText::KindSwatches, "a swatches file", "スウォッチファイル"},
    {DiffText::KindColorTable, "a color table", "カラーテーブル"},
    {DiffText::KindCurves, "a curves file", "トーンカーブファイル"},
    {DiffText::KindDuotone, "a duotone options file", "ダブルトーンオプションファイル"},
    {DiffText::KindSideFile, "a side file", "サイドファイル"},
    {DiffText::KindUnknown, "not a file the plug-in takes", "プラグインが扱わないファイル"},
};

// The last comparison catches rows missing at the end, which the loop alone would not. It relies
// on KindUnknown staying the last id.
constexpr bool OneRowEachInOrder() {
  size_t i = 0;
  for (const Row& row : kTexts)
    if (row.id != static_cast<DiffText>(i++)) return false;
  return i == static_cast<size_t>(DiffText::KindUnknown) + 1;
}
static_assert(OneRowEachInOrder(), "one row for each text, in the order of DiffText");

}  // namespace

const char* Text(DiffText id, bool japanese) {
  const Row& row = kTexts[static_cast<size_t>(id)];
  return japanese ? row.japanese : row.english;
}

// Places go by number, not by order, so a translation may put {2} before {1}. Inserted values are
// not scanned again: a file name containing "{1}" stays as it is.
std::string Fill(DiffText id, bool japanese, const std::vector<std::string>& args) {
  const std::string text = Text(id, japanese);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // One digit from 1 to 9 counts as a place, so {2} takes args[1]; other braces are copied as
    // text.
    if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const size_t arg = static_cast<size_t>(text[i + 1] - '1');
      // A place without an argument leaves nothing in the output.
      if (arg < args.size()) out += args[arg];
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace host
}  // namespace zud
