// The text of a file as a person should read it. The plug-in hands over
// 8-bit text only: strings as the file holds them, and Unicode strings
// converted to Shift-JIS, or no value at all where a character has no
// Shift-JIS form. zudhost reads such a string itself from the file's bytes,
// and decodes 8-bit strings by one rule:
//   - plain ASCII as it is;
//   - the value of a Unicode field (the plug-in's converted text) as Shift-JIS;
//   - other bytes that are valid UTF-8 as UTF-8;
//   - anything else as Windows-1252 (the Western code page).
// A Unicode field is told by its bytes: a big-endian 32-bit count whose
// UTF-16 units fill the rest of the field, or a field right after a count
// field (one 4-byte unsigned value) whose value gives the field's size in
// units of 2 bytes (UTF-16) or 4 (a unit and 2 bytes dropped).
#pragma once
#include <cstdint>
#include <string>
#include <deque>
#include <map>
#include <string_view>

#include "record_reader/record_walker.h"

namespace zud {
namespace host {

// A file's bytes, mapped (or read) when first asked for.
class FileBytes {
 public:
  explicit FileBytes(std::string path) : path_(std::move(path)) {}
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  // The bytes [offset, offset + size) as far as the file holds them.
  std::string_view At(uint64_t offset, uint64_t size) const;

 private:
  void Load() const;
  std::string path_;
  mutable bool loaded_ = false;
  mutable const char* bytes_ = nullptr;
  mutable uint64_t size_ = 0;
  mutable std::string read_;  // where the file could not be mapped
  mutable bool mapped_ = false;
#ifdef __EMSCRIPTEN__
  // In the browser the file is not mapped, nor read whole: it is read in
  // blocks as they are asked for (each read of the file there is costly, so
  // the fields of one block share one), kept while the object lives; a range
  // across blocks is read on its own.
  std::string_view Block(uint64_t index) const;
  mutable std::map<uint64_t, std::string> blocks_;
  mutable std::deque<std::string> pieces_;  // a deque: the views into them stay valid
#endif
};

enum class Encoding { Ascii, Utf8, ShiftJis, Windows1252 };
// "ascii", "utf-8", "shift-jis", "windows-1252"
const char* EncodingName(Encoding e);

// 8-bit text of a value by the rule above; `converted` when it is the
// plug-in's converted text of a Unicode field.
std::string DecodeChars(std::string_view bytes, bool converted, Encoding* used);

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view s);
// The text with each stretch that is not strict UTF-8 as U+FFFD: a byte that
// starts no character, or the start of one that goes wrong, which ends
// before the byte it goes wrong at (that byte is read again).
std::string Utf8Replacing(std::string_view s);

// UTF-8 text for a terminal: control characters (C0, DEL, C1) become \xNN
// or \u{NN}, so that no text can break its line or steer the terminal.
std::string TerminalUtf8(std::string_view utf8);

// Whether a note is the one the descriptor guard leaves on the field that
// stands for a descriptor block it rolled back (not dissected).
bool IsRollbackNote(std::string_view note);

// Follows a walk item by item and tells which fields are Unicode fields.
class UnicodeFields {
 public:
  explicit UnicodeFields(const FileBytes* file) : file_(file) {}

  // Whether `item`, a field, is a Unicode field; with `utf8` (when given)
  // its text read from the file.
  bool IsUnicode(const decode::ItemView& item, std::string* utf8) const;
  // Where a field without parts is a Unicode field, its text from the file.
  bool HostText(const decode::ItemView& item, std::string& utf8) const {
    return file_ && item.kind == decode::Item::Field && item.partCount == 0 && item.hasOffset && item.hasSize &&
           item.size >= 2 && IsUnicode(item, &utf8);
  }
  // The walk keeps its items in these two places by turns, so that the item
  // before the one asked about is the other (a field after a count field).
  void Follow(const decode::ItemView* twoSlots) { slots_ = twoSlots; }

 private:
  const FileBytes* file_;
  const decode::ItemView* slots_ = nullptr;
};

}  // namespace host
}  // namespace zud
