// What zudhost names where the plug-in leaves a thing nameless, from the
// file's own bytes and what is publicly documented about the format:
//   - the key of a tagged block the plug-in calls "Unkown key";
//   - image resource IDs the plug-in gives no name (one table, a row an ID);
//   - channel IDs 0 and up by the document's color mode, where the plug-in
//     calls them red, green and blue whatever the mode;
//   - a color table's trailer (its color count and transparent index),
//     which the plug-in shows as "Unkown data", and the colors past the
//     count, which are not used.
// The views mark each as the host's: "[named by zudhost: FMsk]" in the
// tree, "hostName" / "hostValue" in JSON, in italics on the page.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "record_reader/record_walker.h"

namespace zud {
namespace host {

class FileBytes;

struct HostNote {
  enum Kind { None, Name, Value } kind = None;
  std::string text;  // UTF-8
};

// One row of the table of image resource names: IDs first to last.
struct ResourceNameRow {
  uint16_t first, last;
  const char* name;
};
// The table, in ID order.
const ResourceNameRow* ResourceNameTable(size_t* count);
// The name of resource `id` in the table, or null.
const char* HostResourceName(uint32_t id);
// The name of channel `id` (0 and up) in color mode `mode`, or "" where the
// mode has no such color channel.
std::string HostChannelName(int mode, int id);

// Says what the host names for each item of a walk, from the item and the
// file's bytes alone (any item, in any order).
class HostNames {
 public:
  // `path` for the kind of file (a color table by its extension).
  HostNames(const FileBytes* file, std::string_view path);

  // The host's words for `item`, or null (at once, for most items); valid
  // until the next call.
  const HostNote* For(const decode::ItemView& item) {
    if (colorTable_) return item.kind == decode::Item::Field ? ColorTableField(item) : nullptr;
    // Only "ID", "Channel ID" and "Unkown key" (a node).
    const size_t n = item.label.size();
    if (n != 2 && n != 10) return nullptr;
    if (item.kind == decode::Item::Node) return UnknownKey(item);
    return item.kind == decode::Item::Field ? Field(item) : nullptr;
  }

 private:
  const HostNote* UnknownKey(const decode::ItemView& item);
  const HostNote* Field(const decode::ItemView& item);
  const HostNote* ColorTableField(const decode::ItemView& item);
  const HostNote* Note(HostNote::Kind kind, std::string text);
  int UsedColors();
  int Mode();
  const FileBytes* file_;
  bool colorTable_;
  int mode_ = -2;         // the document's color mode once read; -1: not a document
  int usedColors_ = -2;   // a color table's count of colors once read; -1: none given
  int transparent_ = -1;  // and its transparent color (0xFFFF: none)
  HostNote note_;
};

}  // namespace host
}  // namespace zud
