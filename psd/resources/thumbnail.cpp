// The thumbnail resource: a 28-byte header, then raw pixels or a JPEG stream.
// Resource 1036 holds the newer kind, 1033 the older one with its pixels in
// blue-green-red order. The kind, the compressed size and the dimensions are
// kept for the report. A JPEG stream is walked by its markers, which may end
// before the resource does or run past it; the file is set to the resource's
// end afterwards either way.
#include "errors/error_codes.h"
#include "input/fields.h"
#include "jpeg/jpeg_analyzer.h"
#include "psd/resources/resource_analyzers.h"
#include "psd/resources/resource_dispatch.h"

namespace zud {

namespace {

constexpr uint32_t kThumbnailHeaderSize = 28;
constexpr uint32_t kRawRgb = 0;
constexpr uint32_t kJpegRgb = 1;

// 0 raw RGB, 1 JPEG RGB, 4 for any other format; 2 more for the older kind.
int32_t ThumbnailKind(uint32_t format, bool newer) {
  const int32_t kind = format == kRawRgb ? 0 : format == kJpegRgb ? 1 : 4;
  return newer ? kind : kind + 2;
}

const char* FormatNote(uint32_t format) {
  if (format == kRawRgb) return "kRawRGB";
  if (format == kJpegRgb) return "kJpegRGB";
  return nullptr;
}

}  // namespace

bool AnalyzeThumbnail(Fields& f, bool newer) {
  if (!f.depthFits(11)) return false;
  // The sizes are left in the context for the report, and the JPEG data goes
  // to an analyzer of its own with the context's file and stream.
  PsdAnalyzer& a = f.analyzer();
  const int level = f.level();
  const uint32_t size = f.remaining();
  const int64_t start = static_cast<int64_t>(f.position64());
  if (size < kThumbnailHeaderSize) return AnalyzeResourceData(f);
  if (!ResourceNode(f, "Thumbnail resource header", size)) return false;

  const uint32_t format = f.u32("format");
  if (!f.note(FormatNote(format))) return false;
  a.thumbnailKind = ThumbnailKind(format, newer);
  a.thumbnailWidth = f.u32("Width(Width of thumbnail image in pixels)");
  a.thumbnailHeight = f.u32("Height(Height of thumbnail image in pixels)");
  f.u32("Widthbytes(Padded row bytes)");
  f.u32("Size(Widthbytes * Height * Planes)");
  a.thumbnailCompressedSize = f.u32("Compressed size");
  f.u16("Bitspixel");
  f.u16("Planes");
  if (!f) return false;

  if (format != kJpegRgb) {
    // Shown even when empty.
    if (!f.item("Thumbnail image data", f.position(), f.remaining())) return false;
  } else {
    if (!f.node("Thumbnail image data(Jpeg image)", level + 1, f.position(), f.remaining())) return false;
    JpegAnalyzer jpeg;
    if (!jpeg.AnalyzeJpegStream(a.file, a.stream, level + 2)) return false;  // its JPEG code stays
  }
  return f.seekTo(static_cast<uint64_t>(start) + size);
}

bool AnalyzeOlderThumbnail(Fields& data) { return AnalyzeThumbnail(data, false); }

bool AnalyzeNewerThumbnail(Fields& data) { return AnalyzeThumbnail(data, true); }

}  // namespace zud
