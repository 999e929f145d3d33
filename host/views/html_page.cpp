#include "host/views/html_page.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "host/views/host_texts.h"
#include "host/views/json_output.h"
#include "host/views/page_template.h"  // generated: kPageTemplate
#include "record_reader/record_walker.h"
#include "host/views/text_out.h"
#include "host/views/thumbnail.h"

namespace zud {
namespace host {
namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two base64 characters of every 12-bit group: three bytes are two lookups.
struct Base64Pairs {
  char of[4096][2];
  constexpr Base64Pairs() : of() {
    for (int v = 0; v < 4096; ++v) {
      of[v][0] = kBase64[v >> 6];
      of[v][1] = kBase64[v & 63];
    }
  }
};
constexpr Base64Pairs kBase64Pairs;

// `bytes` in base64, padded with '=' when their count is not a multiple of three.
void PutBase64(TextBuffer& out, const unsigned char* bytes, size_t n) {
  char* to = out.Room((n + 2) / 3 * 4);
  char* const start = to;
  size_t i = 0;
  // Three bytes at a time, read as four while a fourth is there to read.
  for (; i + 3 < n; i += 3) {
    uint32_t w;
    std::memcpy(&w, bytes + i, 4);
    const uint32_t v = __builtin_bswap32(w) >> 8;
    std::memcpy(to, kBase64Pairs.of[v >> 12], 2);
    std::memcpy(to + 2, kBase64Pairs.of[v & 0xFFF], 2);
    to += 4;
  }
  for (; i + 2 < n; i += 3) {
    const uint32_t v = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    std::memcpy(to, kBase64Pairs.of[v >> 12], 2);
    std::memcpy(to + 2, kBase64Pairs.of[v & 0xFFF], 2);
    to += 4;
  }
  if (i < n) {
    const bool two = i + 1 < n;
    const uint32_t v = uint32_t{bytes[i]} << 16 | (two ? uint32_t{bytes[i + 1]} << 8 : 0);
    to[0] = kBase64[v >> 18];
    to[1] = kBase64[(v >> 12) & 63];
    to[2] = two ? kBase64[(v >> 6) & 63] : '=';
    to[3] = '=';
    to += 4;
  }
  out.Advance(static_cast<size_t>(to - start));
}

typedef std::pair<uint64_t, uint64_t> Range;  // [first, last)

void CollectItemRanges(std::string_view data, uint64_t fileSize, std::vector<Range>& ranges) {
  decode::Walker walker(data);
  decode::ItemView item;
  while (walker.Next(item)) {
    if (!item.hasOffset || !item.hasSize) continue;
    const uint64_t first = item.offset;
    const uint64_t last = std::min(fileSize, first + std::min<uint64_t>(item.size, kInlinePerItem));
    if (first < last) ranges.emplace_back(first, last);
  }
}

// The parts of the file the page carries: all of a small file; of a large
// one its head and the start of every item, merged, within the budget.
std::vector<Range> InlinedRanges(std::string_view data, uint64_t fileSize) {
  std::vector<Range> ranges;
  if (fileSize <= kInlineWholeFile) {
    if (fileSize) ranges.emplace_back(0, fileSize);
    return ranges;
  }
  ranges.emplace_back(0, kInlineHead);
  CollectItemRanges(data, fileSize, ranges);
  std::sort(ranges.begin(), ranges.end());
  std::vector<Range> merged;
  uint64_t total = 0;
  for (const Range& r : ranges) {
    if (!merged.empty() && r.first <= merged.back().second) {
      if (r.second > merged.back().second) {
        total += r.second - merged.back().second;
        merged.back().second = r.second;
      }
    } else {
      merged.push_back(r);
      total += r.second - r.first;
    }
    if (total >= kInlineWholeFile) break;
  }
  return merged;
}

// {"size", "ranges": [[offset, base64], ...]}: the file's size and the
// parts of it the page carries.
void PutBytesJson(TextBuffer& out, std::string_view data, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(0, std::ios::end);
  const std::streamoff end = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  const uint64_t fileSize = end > 0 ? static_cast<uint64_t>(end) : 0;
  out.Put("{\"size\":");
  out.Decimal(fileSize);
  out.Put(",\"ranges\":[");
  constexpr size_t kPiece = 3 * 16384;  // whole groups of three bytes
  std::vector<unsigned char> piece(kPiece);
  bool first = true;
  for (const Range& r : InlinedRanges(data, fileSize)) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(r.first));
    // A range the file does not hold whole ends where the file does; one it
    // holds nothing of is left out.
    bool opened = false;
    for (uint64_t at = r.first; at < r.second;) {
      const size_t want = static_cast<size_t>(std::min<uint64_t>(kPiece, r.second - at));
      in.read(reinterpret_cast<char*>(piece.data()), static_cast<std::streamsize>(want));
      const size_t got = static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0));
      if (got == 0) break;
      if (!opened) {
        out.Put(first ? "[" : ",[");
        first = false;
        opened = true;
        out.Decimal(r.first);
        out.Put(",\"");
      }
      PutBase64(out, piece.data(), got);
      out.Block();
      at += got;
      if (got < want) break;
    }
    if (opened) out.Put("\"]");
  }
  out.Put("]}");
}

std::string BaseNameOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Text for an HTML element.
std::string HtmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

namespace {

std::FILE* OpenForWriting(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) error = Format(HostText::CannotWriteFile, path.c_str(), std::strerror(errno));
  return file;
}

bool FinishFile(std::FILE* file, TextBuffer& out, const std::string& path, std::string& error) {
  const bool written = out.Finish();
  const int writeError = errno;
  if (std::fclose(file) != 0 || !written) {
    error = Format(HostText::CannotWriteFile, path.c_str(), std::strerror(written ? errno : writeError));
    return false;
  }
  return true;
}

// The data object {"lang", "texts", "doc", "bytes", "thumbnail"}.
void PutPageData(TextBuffer& out, std::string_view data, const DocumentInfo& info, const std::string& path, PageForm form) {
  out.Put("{\"lang\":");
  out.Put(HostLanguage() == 0 ? "\"ja\"" : "\"en\"");
  out.Put(",\"texts\":");
  out.Put(PageTextsJson());
  out.Put(",\"doc\":");
  // Apart, the tree is written on its own: the document has none.
  PutDocumentJson(out, form == PageForm::Whole ? data : std::string_view(), info);
  out.Put(",\"bytes\":");
  if (form == PageForm::Whole) {
    PutBytesJson(out, data, path);
  } else {
    out.Put("{\"size\":");
    out.Decimal(info.fileSize >= 0 ? static_cast<uint64_t>(info.fileSize) : 0);
    out.Put(",\"ranges\":[]}");
  }
  out.Put(",\"thumbnail\":");
  Thumbnail thumbnail;
  if (FindThumbnail(path, thumbnail)) {
    out.Put("{\"resource\":");
    out.Signed(thumbnail.resource);
    out.Put(",\"offset\":");
    out.Decimal(thumbnail.offset);
    out.Put(",\"size\":");
    out.Decimal(thumbnail.jpeg.size());
    out.Put(",\"base64\":\"");
    PutBase64(out, reinterpret_cast<const unsigned char*>(thumbnail.jpeg.data()), thumbnail.jpeg.size());
    out.Put("\"}");
  } else {
    out.Put("null");
  }
  out.Put('}');
}

}  // namespace

bool WritePage(const std::string& outPath, std::string_view data, const DocumentInfo& info, const std::string& path,
               std::string& error, PageForm form, const std::string& dataPath) {
  // The title stands before the data, so neither can be taken for the other's place.
  const std::string_view page = kPageTemplate;
  const size_t dataAt = page.find("@ZUD_DATA@");
  const size_t titleAt = page.find("@ZUD_TITLE@");
  if (dataAt == std::string::npos || titleAt == std::string::npos || titleAt > dataAt) {
    error = "the page template has no place for the title or the data";
    return false;
  }
  std::string head(page.substr(0, dataAt));
  ReplaceAll(head, "@ZUD_TITLE@", HtmlEscape(BaseNameOf(info.file)));

  std::FILE* file = OpenForWriting(outPath, error);
  if (!file) return false;
  TextBuffer out(file);
  out.Put(head);
  if (form == PageForm::Whole) {
    // Inside a script element nothing may close it.
    out.ScriptSafe(true);
    PutPageData(out, data, info, path, form);
    out.ScriptSafe(false);
  }
  out.Put(page.substr(dataAt + 10));
  if (!FinishFile(file, out, outPath, error)) return false;
  if (form == PageForm::Whole) return true;
  std::FILE* dataFile = OpenForWriting(dataPath, error);
  if (!dataFile) return false;
  TextBuffer dataOut(dataFile);
  PutPageData(dataOut, data, info, path, form);
  return FinishFile(dataFile, dataOut, dataPath, error);
}

}  // namespace host
}  // namespace zud
