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
// The name of channel `id` (0 and up) in color mode `mode`, or null where
// the mode has no such color channel.
const char* HostChannelName(int mode, int id);

// Follows a walk item by item (every item, level ends included, in order)
// and says what the host names for each.
class HostNames {
 public:
  // `path` for the kind of file (a color table by its extension).
  HostNames(const FileBytes* file, std::string_view path);

  // False (at once, for most items) when the host has nothing to say.
  bool For(const decode::ItemView& item, HostNote& note) {
    switch (item.kind) {
      case decode::Item::Root: return false;
      case decode::Item::LevelEnd:
        while (open_ && levels_[open_ - 1] >= item.level) --open_;
        return false;
      case decode::Item::Node: return OpenNode(item, note);
      case decode::Item::Field: break;
    }
    if (colorTable_) return ColorTableField(item, note);
    // Only these labels: "ID", "Channel ID" (and a color table's).
    const size_t n = item.label.size();
    if (n != 2 && n != 10 && n != 11) return false;
    return Field(item, note);
  }

 private:
  bool OpenNode(const decode::ItemView& item, HostNote& note);
  bool Field(const decode::ItemView& item, HostNote& note);
  bool ColorTableField(const decode::ItemView& item, HostNote& note);
  int UsedColors();
  int Mode();
  const FileBytes* file_;
  bool colorTable_;
  int mode_ = -2;  // the document's color mode once read; -1: not a document
  int usedColors_ = -2;  // a color table's count of colors once read; -1: none given
  int transparent_ = -1;  // and its transparent color (0xFFFF: none)
  // The open nodes: their levels, and whether each is an image resource block.
  int levels_[16];
  bool resourceBlock_[16];
  int open_ = 0;
};

}  // namespace host
}  // namespace zud
