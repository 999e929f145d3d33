/*
 * Formats a plain-text report line by line into a local stream, then copies it into a block for
 * the caller. The header comes first, and the extension of the file name decides what follows: a
 * PSD or PSB document also gets lines drawn from the analyzer's fields, a side file ends with its
 * format line, and an unknown extension yields no report. A line that cannot be written stops the
 * build, so a partial report is not handed over. The stream is switched from writing to reading
 * only for the final copy.
 */
#include "report/text_report.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "errors/messages.h"
#include "input/names.h"
#include "output/sf_stream.h"
#include "psd/document/document.h"
#include "sidefiles/side_files.h"

namespace zud {

namespace {

constexpr int kPsdDocument = 0;
constexpr int kSideFile = 1;

struct FileFormat {
  const char* extension;
  const char* line;
  // Becomes the result of WriteReportHeader, so it must not be negative: -1 there means no report.
  int kind;
};

// The documents; the side files' lines are in their rows (sidefiles/side_files.h).
const FileFormat kFileFormats[] = {
    {kDocumentExtension, "File format        : Adobe Photoshop PSD image file format\r\n", kPsdDocument},
    {".psb", "File format        : Adobe Photoshop PSB large document format\r\n", kPsdDocument},
};

// Indexed directly by thumbnailKind, so the order matters and the bound of 4 in WriteDocumentLines
// must match the number of rows.
const char* const kThumbnailTypes[] = {
    "Thumbnail type     : RawRGB\r\n",
    "Thumbnail type     : JpegRGB\r\n",
    "Thumbnail type     : RawBGR\r\n",
    "Thumbnail type     : JpegBGR\r\n",
};

const char* ImageTypeLine(uint16_t colorMode) {
  switch (colorMode) {
    case 0: return "Image type         : Bitmap\r\n";
    case 1: return "Image type         : Grayscale\r\n";
    case 2: return "Image type         : Indexed\r\n";
    case 3: return "Image type         : RGB\r\n";
    case 4: return "Image type         : CMYK\r\n";
    case 7: return "Image type         : Multichannel\r\n";
    case 8: return "Image type         : Duotone\r\n";
    case 9: return "Image type         : Lab\r\n";
    default: return "Image type         : Unkown color type\r\n";
  }
}

const char* CompressionLine(uint16_t compression) {
  switch (compression) {
    case 0: return "Compression        : no compress(Raw data)\r\n";
    case 1: return "Compression        : RLE compressed(PackBits)\r\n";
    case 2: return "Compression        : ZIP compressed without prediction\r\n";
    case 3: return "Compression        : ZIP compressed with prediction\r\n";
    default: return "Compression        : unkown compression\r\n";
  }
}

// The unit text carries the line end.
const char* ResolutionUnitText(int32_t unit) {
  switch (unit) {
    case 1: return "pixels/inch\r\n";
    case 2: return "pixels/cm\r\n";
    default: return "\r\n";
  }
}

// Writes one formatted line; false when the stream refused it (its code stays).
bool Line(SFStream& s, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring pass uses up `args`, so the second pass needs its own copy, taken beforehand.
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  bool ok = false;
  if (length >= 0) {
    // The extra byte holds the terminator that vsnprintf adds; it is not written to the stream. A
    // 30-character line takes a 31-byte buffer and writes 30 bytes.
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    ok = s.Write(length, text.data()) == length;
  }
  va_end(again);
  return ok;
}

// The banner, the file's name, size and format: the file kind, or -1 when the
// extension names no format of ours or a line could not be written.
int WriteReportHeader(PsdAnalyzer& a, SFStream& s, const char* baseName) {
  s.SetDirection(1);
  const char* rule = "----------------------------------------\r\n";
  if (!Line(s, "%s", rule) || !Line(s, "   ZUD_KX3.zud file report\r\n") || !Line(s, "%s", rule) ||
      !Line(s, "File name          : %s\r\n", baseName) ||
      !Line(s, "File size          : %u bytes\r\n", static_cast<unsigned>(a.fileSize)))
    return -1;
  const std::string extension = ExtensionOf(baseName);
  // The comparison is exact and includes the dot. The document formats are tried before the side
  // files.
  for (const FileFormat& format : kFileFormats)
    if (extension == format.extension) return Line(s, "%s", format.line) ? format.kind : -1;
  if (const SideFileKind* kind = SideFileOf(extension.c_str())) return Line(s, "%s", kind->formatLine) ? kSideFile : -1;
  return -1;
}

bool WriteDocumentLines(PsdAnalyzer& a, SFStream& s) {
  const char* times = Sjis("×");
  // A negative kind leaves out the whole thumbnail section. A kind of 4 or more has no name in the
  // table, so only its type line is dropped and both size lines still appear.
  if (a.thumbnailKind >= 0) {
    if (a.thumbnailKind < 4 && !Line(s, "%s", kThumbnailTypes[a.thumbnailKind])) return false;
    if (!Line(s, "Thumbnail size     : %u bytes\r\n", static_cast<unsigned>(a.thumbnailCompressedSize)) ||
        !Line(s, "Thmbnail image size: %u %s %u\r\n", static_cast<unsigned>(a.thumbnailWidth), times,
              static_cast<unsigned>(a.thumbnailHeight)))
      return false;
  }
  if (!Line(s, "%s", ImageTypeLine(a.colorMode)) ||
      !Line(s, "Image size         : %u %s %u\r\n", static_cast<unsigned>(a.columns), times,
            static_cast<unsigned>(a.rows)) ||
      !Line(s, "Channel number     : %d\r\n", static_cast<int>(a.channels)) ||
      !Line(s, "Bits/Channel       : %d\r\n", static_cast<int>(a.depth)) ||
      !Line(s, "%s", CompressionLine(a.compression)))
    return false;
  // Both units must be at least 1, or neither resolution is shown. A unit of 3, for example, still
  // prints its number, followed by just the line end.
  if (a.hResUnit >= 1 && a.vResUnit >= 1) {
    if (!Line(s, "Resolution X       : %f %s", static_cast<double>(a.hRes), ResolutionUnitText(a.hResUnit)) ||
        !Line(s, "Resolution Y       : %f %s", static_cast<double>(a.vRes), ResolutionUnitText(a.vResUnit)))
      return false;
  }
  return true;
}

// Copies the report into a movable block with a terminating zero.
HLOCAL HandOver(SFStream& s) {
  const uint32_t length = s.BytesWritten();
  // The zero-filled extra byte becomes the terminator, since the copy below fills only `length`
  // bytes: a 500-byte report gets a 501-byte block.
  HLOCAL block = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, static_cast<size_t>(length) + 1);
  if (!block) {
    SetPsdError(kErrMemory);
    return nullptr;
  }
  void* text = LocalLock(block);
  if (!text) {
    LocalFree(block);
    SetPsdError(kErrMemory);
    return nullptr;
  }
  // Direction 0 turns the stream to reading. A short read counts as failure, and the block is
  // unlocked and freed before the error code is set.
  if (!s.SetDirection(0) || s.Read(static_cast<int>(length), text) != static_cast<int>(length)) {
    LocalUnlock(block);
    LocalFree(block);
    SetPsdError(kErrStream);
    return nullptr;
  }
  LocalUnlock(block);
  return block;
}

}  // namespace

// The caller owns the returned block and must free it. A null name or an unknown extension gives
// null without an error code being set here.
HLOCAL BuildTextReport(PsdAnalyzer& a, const char* baseName) {
  if (!baseName) return nullptr;
  SFStream report;
  const int kind = WriteReportHeader(a, report, baseName);
  if (kind < 0) return nullptr;
  if (kind == kPsdDocument && !WriteDocumentLines(a, report)) return nullptr;
  return HandOver(report);
}

}  // namespace zud
