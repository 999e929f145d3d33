// The analyzer of one embedded JPEG stream. It walks the stream marker by
// marker from its start-of-image marker to its end-of-image marker, beneath a
// node its caller has emitted, and shows each marker segment as a node of
// size 2 whose value is the marker code, with the segment's fields under it.
// The stream is bounded by its markers, not by a length. Failures are codes of
// the JPEG domain.
//
//   JpegAnalyzer jpeg;
//   if (!jpeg.AnalyzeJpegStream(&file, stream, level)) return false;
#pragma once
#include <cstdint>

#include "input/fields.h"
#include "input/psd_analyzer.h"
#include "jpeg/jpeg_reader.h"
#include "output/sf_stream.h"

namespace zud {

class JpegAnalyzer {
 public:
  // Analyses the stream at the file's position with its segment nodes at
  // `level` (1 to 12). Sets code 0 first; on success the file stands after the
  // end-of-image marker, or at the end of the file.
  bool AnalyzeJpegStream(InputFile* file, SFStream* stream, int level);

  // The second byte of the next marker (1 to 254), -1 at the end of the file,
  // or -2 after a code was set. Bytes that are no marker are read through.
  int FindNextMarker();
  // Reads up to `count` bytes of segment data and stops in front of a marker
  // found among them: the bytes before it, or -1 after a code was set.
  int32_t ScanSegmentData(uint32_t count);
  // A segment without an analyzer of its own: its length and its data.
  bool AnalyzeOtherSegment(int level, const char* name, uint8_t marker);

  // The segments with a layout of their own; the file stands after the marker.
  bool AnalyzeApp0Segment(int level);
  bool AnalyzeAppSegment(int level, int n);
  bool AnalyzeDqtSegment(int level);
  bool AnalyzeSof0Segment(int level);
  bool AnalyzeDhtSegment(int level);
  bool AnalyzeSosSegment(int level);
  bool AnalyzeDriSegment(int level);
  bool AnalyzeComSegment(int level);
  // The bodies after the identifier; the cursor counts the bytes the length leaves for them.
  bool AnalyzeJfifBody(Fields& f);
  bool AnalyzeJfxxBody(Fields& f);

  // For the segment analyzers.
  JpegReader& reader() { return reader_; }
  SFStream* stream() const { return context_.stream; }
  // A cursor of the fields of the segment whose node is at `level`, without
  // a count: for its length and for the fields that no length bounds.
  Fields Unbounded(int level);
  // A cursor over what the segment's `length` counts beyond the `before` bytes
  // read after the marker (the length's own 2 included); a length shorter than
  // that wraps, as the 16-bit count it is. `code` is the segment's code for
  // what does not fit in it.
  Fields Segment(int level, uint16_t length, uint16_t before, uint32_t code);
  // The node of the marker just read: at its 0xFF byte, size 2, value 0xFFxx.
  bool SegmentNode(const char* label, int level, uint8_t marker);
  // Entropy-coded data starts at `start`; the next marker ends it.
  void BeginScan(uint32_t start) {
    inScan_ = true;
    scanDataStart_ = start;
  }

 private:
  bool WalkStream(int level);
  bool AnalyzeSegment(int level, uint8_t marker);
  bool EndWithoutEndOfImage(int level);
  bool MarkerNode(const char* label, int level, uint64_t offset, uint8_t marker);

  PsdAnalyzer context_;  // the stream, the file and the JPEG domain that the cursors read with
  JpegReader reader_;
  bool inScan_ = false;
  uint32_t scanDataStart_ = 0;
};

}  // namespace zud
