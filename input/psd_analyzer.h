// The context of one analysis run: the output stream, the open file, the
// domain of the fields read with it, and the values the analyzers leave for
// the image data check and the report.
#pragma once
#include <cstdint>

#include "input/field_domain.h"
#include "input/input_file.h"
#include "output/records.h"
#include "output/sf_stream.h"

namespace zud {

struct PsdAnalyzer {
  SFStream* stream = nullptr;
  InputFile* file = nullptr;
  // Where the cursors made with this context set their codes, and the width
  // of their offsets: a document's, or that of an embedded stream's own context.
  FieldDomain domain = kDocumentDomain;

  uint32_t fileSize = 0;
  uint16_t version = 1;  // of the document: 2 is a large document (.psb)
  uint32_t columns = 0;  // image width
  uint32_t rows = 0;     // image height
  uint16_t channels = 0;
  uint16_t depth = 0;  // bits per channel
  uint16_t colorMode = 0;
  uint16_t compression = 0;
  int32_t hResUnit = -1;
  int32_t vResUnit = -1;
  float hRes = 0;
  float vRes = 0;
  int32_t thumbnailKind = -1;
  uint32_t thumbnailCompressedSize = 0;
  uint32_t thumbnailWidth = 0;
  uint32_t thumbnailHeight = 0;

  // Every field but the stream and the file back to its starting value.
  void Reset();

  // Emitters on the run's stream; false when the stream refused the write.
  bool Label(Str text, int level) { return EmitLabel(stream, text, level) >= 0; }
  bool Node(Str label, int level, uint32_t offset, uint32_t size) {
    return EmitItem(stream, label, level, offset, size, nullptr, kUnsigned) >= 0;
  }
  bool Item(Str label, uint32_t offset, uint32_t size, const void* value = nullptr,
            int format = kUnsigned) {
    return EmitItem(stream, label, kFieldLevel, offset, size, value, format) >= 0;
  }
  // One more value for the item emitted last (a field of several values, a node with a value).
  bool Value(const void* bytes, uint32_t count, int format) { return EmitValue(stream, count, bytes, format) >= 0; }
  bool Text(Str text) { return EmitText(stream, text) >= 0; }
  bool Note(Str text) { return EmitNote(stream, text) >= 0; }
  bool LevelEnd(int level) { return EmitLevelEnd(stream, level) >= 0; }

  uint32_t Position() const { return static_cast<uint32_t>(file->Tell()); }
  // Bytes left in the file from the current position.
  uint32_t LeftInFile() const {
    const int64_t at = file->Tell();
    return at >= static_cast<int64_t>(fileSize) ? 0 : fileSize - static_cast<uint32_t>(at);
  }

  // A large document (version 2) widens some lengths from 4 to 8 bytes.
  bool Large() const { return version == 2; }
  // The width of a length that is 8 bytes in large documents.
  int LengthWidth() const { return Large() ? 8 : 4; }
};

// The one context of the process.
PsdAnalyzer& Analyzer();

// Refuses a level above `deepest` with code 7 (a tree level that is too deep).
bool LevelFits(int level, int deepest);

}  // namespace zud
