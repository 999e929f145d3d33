/*
 * Supplies names and notes from fixed tables and from the file's own bytes. UnknownKey, Field and
 * ColorTableField go by an item's label, check what surrounds it, and return null when something
 * does not fit. The color mode and the color table's trailer are read through FileBytes once and
 * then remembered. Answers pass through Note into one shared slot, so a returned pointer shows its
 * text just until the next answer overwrites it.
 */
#include "host/views/host_names.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "host/views/file_kinds.h"
#include "host/views/file_text.h"
#include "host/views/host_texts.h"
#include "host/views/structure_labels.h"

namespace zud {
namespace host {
namespace {

using decode::Item;
using decode::ItemView;
using decode::Part;
using decode::PartView;

// The image resource IDs the plug-in leaves unnamed, by their publicly
// documented meaning. A test holds the table apart from the plug-in's own.
constexpr ResourceNameRow kResourceNames[] = {
    {1002, 1002, "Page format information"},
    {1058, 1058, "EXIF data 1"},
    {1059, 1059, "EXIF data 3"},
    {1060, 1060, "XMP metadata"},
    {1061, 1061, "Caption digest"},
    {1062, 1062, "Print scale"},
    {1064, 1064, "Pixel aspect ratio"},
    {1065, 1065, "Layer comps"},
    {1066, 1066, "Alternate duotone colors"},
    {1067, 1067, "Alternate spot colors"},
    {1069, 1069, "Layer selection IDs"},
    {1070, 1070, "HDR toning information"},
    {1071, 1071, "Print info"},
    {1072, 1072, "Layer groups enabled IDs"},
    {1073, 1073, "Color samplers resource"},
    {1074, 1074, "Measurement scale"},
    {1075, 1075, "Timeline information"},
    {1076, 1076, "Sheet disclosure"},
    {1077, 1077, "DisplayInfo structure with floating point colors"},
    {1078, 1078, "Onion skins"},
    {1080, 1080, "Count information"},
    {1082, 1082, "Print information"},
    {1083, 1083, "Print style"},
    {1084, 1084, "Macintosh NSPrintInfo"},
    {1085, 1085, "Windows DEVMODE"},
    {1086, 1086, "Auto save file path"},
    {1087, 1087, "Auto save format"},
    {1088, 1088, "Path selection state"},
    {3000, 3000, "Origin path info"},
    {4000, 4999, "Plug-in resource"},
    {7000, 7000, "Image variables"},
    {7001, 7001, "Image data sets"},
    {7002, 7002, "Default selected state"},
    {7003, 7003, "Rollover expanded state (version 7)"},
    {7004, 7004, "Rollover expanded state"},
    {7005, 7005, "Save layer settings"},
    {7006, 7006, "Web image version"},
    {8000, 8000, "Raw development workflow"},
};

// Checked at compile time because HostResourceName searches by halves: a row out of order or
// overlapping another would make it miss names without any error.
constexpr bool InIdOrder() {
  for (size_t i = 0; i < std::size(kResourceNames); ++i) {
    if (kResourceNames[i].first > kResourceNames[i].last) return false;
    if (i && kResourceNames[i - 1].last >= kResourceNames[i].first) return false;
  }
  return true;
}
static_assert(InIdOrder(), "resource names in ID order, ranges apart");

// The color channels of each color mode, in ID order.
struct ModeChannels {
  int mode;
  // Places not filled are null, which HostChannelName tests before it makes a string of one.
  const char* names[4];
};
// Modes 3 and 7 have no row: Field turns mode 3 away beforehand, and HostChannelName numbers the
// channels of mode 7.
constexpr ModeChannels kChannelNames[] = {
    {0, {"bitmap"}},                                   // bitmap
    {1, {"gray"}},                                     // grayscale
    {2, {"index"}},                                    // indexed
    {4, {"cyan", "magenta", "yellow", "black"}},       // CMYK
    {8, {"ink"}},                                      // duotone
    {9, {"lightness", "a", "b"}},                      // Lab
};

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

uint32_t BigEndian(std::string_view b) {
  uint32_t v = 0;
  for (unsigned char c : b) v = v << 8 | c;
  return v;
}

// The first value of an item (its bytes as the record holds them, little-
// endian) and whether it carries a text.
struct FirstValue {
  bool has = false;
  bool text = false;
  uint64_t value = 0;
};
FirstValue ValueOf(const ItemView& item) {
  FirstValue v;
  item.ForEachPart([&](const PartView& p) {
    if (p.kind == Part::Text) v.text = true;
    // The first value of at most 8 bytes wins and longer ones are passed over. Text is noted
    // before this test, so a text after the value is still seen.
    if (p.kind != Part::Value || v.has || p.bytes.size() > 8) return;
    v.has = true;
    for (size_t i = p.bytes.size(); i-- > 0;) v.value = v.value << 8 | static_cast<uint8_t>(p.bytes[i]);
    // FF FF in two bytes becomes all ones, that is -1. Full 8-byte values are kept out, as a shift
    // by 64 bits is undefined.
    if (p.format == 3 && !p.bytes.empty() && p.bytes.size() < 8 && (p.bytes.back() & 0x80))
      v.value |= ~uint64_t{0} << (8 * p.bytes.size());  // signed: sign-extended
  });
  return v;
}

}  // namespace

const ResourceNameRow* ResourceNameTable(size_t* count) {
  *count = std::size(kResourceNames);
  return kResourceNames;
}

const char* HostResourceName(uint32_t id) {
  // Finds the first row that ends at or after the ID; the row must also start by then. 4500 lands
  // in 4000 to 4999, while 1063 lands on the row of 1064 and gives null.
  const auto* row = std::lower_bound(std::begin(kResourceNames), std::end(kResourceNames), id,
                                     [](const ResourceNameRow& r, uint32_t i) { return r.last < i; });
  return row != std::end(kResourceNames) && row->first <= id ? row->name : nullptr;
}

std::string HostChannelName(int mode, int id) {
  // Negative IDs stand for no color channel, and the empty string tells the caller that there is
  // no name.
  if (id < 0) return std::string();
  if (mode == 7) return "channel " + std::to_string(id + 1);  // multichannel: its channels by number
  for (const ModeChannels& m : kChannelNames)
    if (m.mode == mode) return id < 4 && m.names[id] ? m.names[id] : std::string();
  return std::string();
}

HostNames::HostNames(const FileBytes* file, std::string_view path)
    : file_(file), colorTable_(LowerExtension(std::string(path)) == ".act") {}

int HostNames::Mode() {
  // -2 means not looked up yet and -1 means no mode to be had; -1 is stored before the read, so a
  // failure is remembered too.
  if (mode_ != -2) return mode_;
  mode_ = -1;
  if (!file_) return mode_;
  const std::string_view header = file_->At(0, 26);
  // The mode is the big-endian pair at offset 24, the last two bytes of the header: 00 04 gives 4,
  // CMYK.
  if (header.size() == 26 && header.substr(0, 4) == "8BPS") mode_ = static_cast<int>(BigEndian(header.substr(24, 2)));
  return mode_;
}

const HostNote* HostNames::Note(HostNote::Kind kind, std::string text) {
  note_.kind = kind;
  note_.text = std::move(text);
  return &note_;
}

// A tagged block: its signature, then its key.
const HostNote* HostNames::UnknownKey(const ItemView& item) {
  // A size of 8 is the least that holds both the signature and the key.
  if (item.label != labels::kUnknownKey || !file_ || !item.hasOffset || !item.hasSize || item.size < 8) return nullptr;
  const std::string_view key = file_->At(item.offset + 4, 4);
  if (key.size() != 4) return nullptr;
  Encoding used;
  return Note(HostNote::Name, DecodeChars(key, false, &used));
}

const HostNote* HostNames::Field(const ItemView& item) {
  if (item.label == labels::kResourceId) {
    // An image resource block's ID stands after its 4-byte signature.
    if (!file_ || !item.hasOffset || item.offset < 4 || !item.hasSize || item.size != 2) return nullptr;
    // The label alone does not prove that this is a resource block, so the bytes before the ID
    // must be one of the known signatures.
    const std::string_view signature = file_->At(item.offset - 4, 4);
    if (signature != "8BIM" && signature != "MeSa" && signature != "AgHg" && signature != "PHUT" &&
        signature != "DCSR")
      return nullptr;
    const FirstValue v = ValueOf(item);
    if (!v.has || v.text) return nullptr;
    const char* name = HostResourceName(static_cast<uint32_t>(v.value));
    return name ? Note(HostNote::Name, name) : nullptr;
  }
  if (item.label == labels::kChannelId) {
    const int mode = Mode();
    if (mode < 0 || mode == 3) return nullptr;  // the plug-in's names are RGB's
    const FirstValue v = ValueOf(item);
    if (!v.has) return nullptr;
    // Passing through int64_t keeps the sign of a sign-extended value, so -1 arrives as -1 and
    // gets no name here.
    std::string name = HostChannelName(mode, static_cast<int>(static_cast<int64_t>(v.value)));
    return name.empty() ? nullptr : Note(HostNote::Name, std::move(name));
  }
  return nullptr;
}

int HostNames::UsedColors() {
  if (usedColors_ != -2) return usedColors_;
  // Only a table of 772 bytes has the trailer.
  const std::string_view b = file_ ? file_->At(768, 5) : std::string_view();
  // Five bytes are asked for so that a longer file shows itself by returning all five; exactly
  // four come back just when the file ends at 772.
  usedColors_ = b.size() == 4 ? static_cast<int>(BigEndian(b.substr(0, 2))) : -1;
  if (b.size() == 4) transparent_ = static_cast<int>(BigEndian(b.substr(2, 2)));
  return usedColors_;
}

const HostNote* HostNames::ColorTableField(const ItemView& item) {
  // The colors: "Coror[N]", N from 0; those past the count are not used,
  // and one may be the transparent color.
  if (StartsWith(item.label, "Coror[")) {
    // Must come before transparent_ is read below, since this call is what fills it.
    const int used = UsedColors();
    // atoi stops at the closing bracket: "Coror[12]" leaves "12]", which gives 12.
    const int n = std::atoi(std::string(item.label.substr(6)).c_str());
    if (used < 0) return nullptr;
    // With 200 colors used, entries from 200 on are noted as unused. This comes before the
    // transparent test, so an unused entry is never called transparent.
    if (n >= used && used < 256) return Note(HostNote::Value, Format(HostText::HostColorUnused, static_cast<unsigned>(used)));
    if (n == transparent_) return Note(HostNote::Value, Text(HostText::HostColorTransparent));
    return nullptr;
  }
  // The UsedColors call at the end of the test also loads both numbers used below. Labels are
  // compared letter for letter, so their spelling must stay as the records have it.
  if (item.label != "Unkown data" || !file_ || !item.hasOffset || item.offset != 768 || !item.hasSize ||
      item.size != 4 || UsedColors() < 0)
    return nullptr;
  // After the 256 colors: the number of colors used and the transparent one
  // (0xFFFF: none).
  const unsigned count = static_cast<unsigned>(usedColors_), transparent = static_cast<unsigned>(transparent_);
  // Trailer bytes 00 C8 FF FF give the count 200 alone; 00 C8 00 05 give 200 with color 5
  // transparent.
  return Note(HostNote::Value, transparent == 0xFFFF ? Format(HostText::HostColorTableCount, count)
                                                     : Format(HostText::HostColorTable, count, transparent));
}

}  // namespace host
}  // namespace zud
