/*
 * Builds one HTML page that carries a document's item tree as JSON, chosen spans of the file's
 * bytes in Base64 and, if one is found, a thumbnail. WritePage drives the work: BytesJson asks
 * InlinedRanges which spans to carry, then reads and encodes them. The JSON is escaped to sit
 * inside a script element and joined to the template, whose title is filled in apart from the
 * data. The page is complete in memory before the output file is opened.
 */
#include "host/html_page.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

#include "host/json_output.h"
#include "host/page_template.h"  // generated: kPageTemplate
#include "host/thumbnail.h"

namespace zud {
namespace host {
namespace {

using json = nlohmann::ordered_json;

std::string Base64(const std::string& bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts keep a byte of 0x80 or more from being sign-extended, which would set the bits of
    // its neighbours.
    const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8 |
                       static_cast<uint8_t>(bytes[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One or two bytes are left over and padded to four characters: the single byte 0x4D gives v =
  // 0x4D0000, so indexes 19 and 16, "TQ==".
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 | (two ? static_cast<uint8_t>(bytes[i + 1]) << 8 : 0);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += two ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

typedef std::pair<uint64_t, uint64_t> Range;  // [first, last)

void CollectItemRanges(const std::vector<decode::Item>& items, uint64_t fileSize, std::vector<Range>& ranges) {
  for (const decode::Item& item : items) {
    if (!item.hasOffset || !item.hasSize) continue;
    const uint64_t first = item.offset;
    const uint64_t last = std::min(fileSize, first + std::min<uint64_t>(item.size, kInlinePerItem));
    // Drops empty items and those that start at or past the end of the file.
    if (first < last) ranges.emplace_back(first, last);
  }
}

// The parts of the file the page carries: all of a small file; of a large
// one its head and the start of every item, merged, within the budget.
std::vector<Range> InlinedRanges(const std::vector<decode::Item>& items, uint64_t fileSize) {
  std::vector<Range> ranges;
  if (fileSize <= kInlineWholeFile) {
    if (fileSize) ranges.emplace_back(0, fileSize);
    return ranges;
  }
  ranges.emplace_back(0, kInlineHead);
  CollectItemRanges(items, fileSize, ranges);
  std::sort(ranges.begin(), ranges.end());
  std::vector<Range> merged;
  uint64_t total = 0;
  for (const Range& r : ranges) {
    // Sorting makes it enough to compare with the last merged range. Ranges that only touch are
    // joined too: [0,100), [50,120), [120,130) become [0,130), and total counts the shared bytes
    // once, 130.
    if (!merged.empty() && r.first <= merged.back().second) {
      if (r.second > merged.back().second) {
        total += r.second - merged.back().second;
        merged.back().second = r.second;
      }
    } else {
      merged.push_back(r);
      total += r.second - r.first;
    }
    // Tested after a range is added, so the last range is kept whole even where it passes the
    // budget.
    if (total >= kInlineWholeFile) break;
  }
  return merged;
}

json BytesJson(const std::vector<decode::Item>& items, const std::string& path) {
  json bytes = json::object();
  std::ifstream in(path, std::ios::binary);
  in.seekg(0, std::ios::end);
  // A file that cannot be opened counts as size 0 and gets an empty range list; it is not an error
  // here.
  const std::streamoff end = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  const uint64_t fileSize = end > 0 ? static_cast<uint64_t>(end) : 0;
  bytes["size"] = fileSize;
  json ranges = json::array();
  for (const Range& r : InlinedRanges(items, fileSize)) {
    std::string chunk(static_cast<size_t>(r.second - r.first), '\0');
    // A short read leaves the stream in a failed state, and without this the next seek and read
    // would fail as well.
    in.clear();
    in.seekg(static_cast<std::streamoff>(r.first));
    in.read(&chunk[0], static_cast<std::streamsize>(chunk.size()));
    // Keeps just the bytes that arrived, so a file that became shorter since it was measured adds
    // no zero padding.
    chunk.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (!chunk.empty()) ranges.push_back(json::array({r.first, Base64(chunk)}));
  }
  bytes["ranges"] = std::move(ranges);
  return bytes;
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

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty string matches at every position.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

bool WritePage(const std::string& outPath, const std::vector<decode::Item>& items, const DocumentInfo& info,
               const std::string& path, std::string& error) {
  // The data object {"doc", "bytes", "thumbnail"}, its members written one by one.
  json thumbnailJson = nullptr;
  Thumbnail thumbnail;
  // Without a thumbnail the member is still written, as null.
  if (FindThumbnail(path, thumbnail)) {
    thumbnailJson = {{"resource", thumbnail.resource},
                     {"offset", thumbnail.offset},
                     {"size", thumbnail.jpeg.size()},
                     {"base64", Base64(thumbnail.jpeg)}};
  }
  std::string payload = "{\"doc\":";
  payload += DocumentJsonText(items, info);
  payload += ",\"bytes\":";
  payload += JsonText(BytesJson(items, path));
  payload += ",\"thumbnail\":";
  payload += JsonText(thumbnailJson);
  payload += '}';
  // Inside a script element nothing may close it.
  ReplaceAll(payload, "</", "<\\/");
  ReplaceAll(payload, "<!--", "<\\u0021--");

  // The title stands before the data, so neither can be taken for the other's place.
  std::string page = kPageTemplate;
  const size_t dataAt = page.find("@ZUD_DATA@");
  const size_t titleAt = page.find("@ZUD_TITLE@");
  if (dataAt == std::string::npos || titleAt == std::string::npos || titleAt > dataAt) {
    error = "the page template has no place for the title or the data";
    return false;
  }
  std::string head = page.substr(0, dataAt);
  ReplaceAll(head, "@ZUD_TITLE@", HtmlEscape(BaseNameOf(info.file)));
  // 10 is the length of "@ZUD_DATA@". The payload is joined on, not searched, so marker text
  // inside the document's own data stays as it is.
  page = head + payload + page.substr(dataAt + 10);

  std::FILE* out = std::fopen(outPath.c_str(), "wb");
  if (!out) {
    error = "cannot write " + outPath;
    return false;
  }
  const bool written = std::fwrite(page.data(), 1, page.size(), out) == page.size();
  // fclose comes first in the condition so that the file is closed after a short write too; it
  // also reports errors from flushing buffered bytes.
  if (std::fclose(out) != 0 || !written) {
    error = "cannot write " + outPath;
    return false;
  }
  return true;
}

}  // namespace host
}  // namespace zud
