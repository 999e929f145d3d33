#include "jpeg/jpeg_analyzer.h"

#include <cstdio>

#include "errors/last_error.h"
#include "jpeg/jpeg_codes.h"
#include "jpeg/marker_names.h"
#include "jpeg/segment_fields.h"
#include "output/records.h"

namespace zud {

namespace {

constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;

bool Fail(uint32_t code) {
  SetJpegError(code);
  return false;
}

// The markers with a segment analyzer of their own; every other one is shown
// by AnalyzeOtherSegment under its name.
struct SegmentRow {
  uint8_t first;
  uint8_t last;
  bool (*analyze)(JpegAnalyzer& jpeg, int level, uint8_t marker);
};

const SegmentRow kSegments[] = {
    {0xC0, 0xC0, [](JpegAnalyzer& j, int level, uint8_t) { return j.AnalyzeSof0Segment(level); }},
    {0xC4, 0xC4, [](JpegAnalyzer& j, int level, uint8_t) { return j.AnalyzeDhtSegment(level); }},
    {0xDA, 0xDA, [](JpegAnalyzer& j, int level, uint8_t) { return j.AnalyzeSosSegment(level); }},
    {0xDB, 0xDB, [](JpegAnalyzer& j, int level, uint8_t) { return j.AnalyzeDqtSegment(level); }},
    {0xDD, 0xDD, [](JpegAnalyzer& j, int level, uint8_t) { return j.AnalyzeDriSegment(level); }},
    {0xE0, 0xE0, [](JpegAnalyzer& j, int level, uint8_t) { return j.AnalyzeApp0Segment(level); }},
    {0xE1, 0xEF, [](JpegAnalyzer& j, int level, uint8_t m) { return j.AnalyzeAppSegment(level, m - 0xE0); }},
    {0xFE, 0xFE, [](JpegAnalyzer& j, int level, uint8_t) { return j.AnalyzeComSegment(level); }},
};

}  // namespace

bool JpegAnalyzer::AnalyzeJpegStream(InputFile* file, SFStream* stream, int level) {
  SetJpegError(kJpegNoError);
  if (!file || !file->IsOpen() || !stream || level < 1 || level > 12) return Fail(kJpegArgument);
  // An inner stream (a thumbnail inside a JFIF extension) runs on the same
  // object and file; the outer one resumes with its own stream.
  SFStream* const outerStream = context_.stream;
  context_.stream = stream;
  context_.file = file;
  context_.domain = kJpegDomain;
  reader_.Attach(file);
  inScan_ = false;
  const bool ok = WalkStream(level);
  context_.stream = outerStream;
  inScan_ = false;
  return ok;
}

bool JpegAnalyzer::WalkStream(int level) {
  uint8_t start[2];
  if (reader_.Read(2, start) != 2 || start[0] != 0xFF || start[1] != kStartOfImage) return Fail(kJpegNotJpeg);
  if (!SegmentNode("SOI(Start of Image)", level, kStartOfImage)) return false;
  for (;;) {
    const int marker = FindNextMarker();
    if (marker == -1) return EndWithoutEndOfImage(level);
    if (marker < 0) return false;
    if (inScan_) {
      // Everything from the scan data start up to the 0xFF of the marker.
      const int64_t end = reader_.Tell() - 2;
      if (EmitItem(stream(), "Compressed image data", kFieldLevel, scanDataStart_,
                   static_cast<uint32_t>(end - scanDataStart_), nullptr, kUnsigned) < 0)
        return false;
      inScan_ = false;
    }
    if (marker == kEndOfImage) return SegmentNode("EOI(End of image)", level, kEndOfImage);
    if (marker == kStartOfImage) return Fail(kJpegFormat);
    if (!AnalyzeSegment(level, static_cast<uint8_t>(marker))) return false;
  }
}

bool JpegAnalyzer::AnalyzeSegment(int level, uint8_t marker) {
  for (const SegmentRow& row : kSegments)
    if (marker >= row.first && marker <= row.last) return row.analyze(*this, level, marker);
  return AnalyzeOtherSegment(level, JpegMarkerName(marker).text, marker);
}

// The file ended before an end-of-image marker was found: the stream is
// still complete when the file's last two bytes are one (its data was read
// over as the contents of a segment).
bool JpegAnalyzer::EndWithoutEndOfImage(int level) {
  const int64_t at = reader_.Move(-2, SEEK_END);
  uint8_t last[2];
  if (at < 0 || reader_.Read(2, last) != 2) return Fail(kJpegRead);
  if (last[0] != 0xFF || last[1] != kEndOfImage) return Fail(kJpegFormat);
  return MarkerNode("EOI(End of image)", level, static_cast<uint64_t>(at), kEndOfImage);
}

bool JpegAnalyzer::SegmentNode(const char* label, int level, uint8_t marker) {
  return MarkerNode(label, level, static_cast<uint64_t>(reader_.Tell() - 2), marker);
}

bool JpegAnalyzer::MarkerNode(const char* label, int level, uint64_t offset, uint8_t marker) {
  return EmitItem64U16(stream(), label, level, offset, static_cast<uint16_t>(0xFF00 | marker)) >= 0;
}

Fields JpegAnalyzer::Unbounded(int level) { return Fields(context_, level, nullptr, kJpegFormat, kJpegFormat); }

Fields JpegAnalyzer::Segment(int level, uint16_t length, uint16_t before, uint32_t code) {
  return Fields(context_, level, uint32_t{static_cast<uint16_t>(length - before)}, code, kJpegFormat);
}

int JpegAnalyzer::FindNextMarker() {
  bool afterFF = false;
  for (;;) {
    if (!afterFF) {  // anything up to the next 0xFF is data
      const int n = reader_.SkipPast(0xFF);
      if (n == kJpegEndOfFile) return -1;
      if (n != 1) {
        SetJpegReadError(n);
        return -2;
      }
      afterFF = true;
      continue;
    }
    uint8_t b = 0;
    const int n = reader_.ReadU8(&b);
    if (n == kJpegEndOfFile) return -1;
    if (n != 1) {
      SetJpegReadError(n);
      return -2;
    }
    if (b == 0x00) {  // a stuffed byte
      afterFF = false;
      continue;
    }
    if (b == 0xFF) {  // fill bytes are not accepted
      SetJpegError(kJpegMarker);
      return -2;
    }
    return b;
  }
}

int32_t JpegAnalyzer::ScanSegmentData(uint32_t count) {
  bool afterFF = false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!afterFF) {  // bytes other than 0xFF are data: pass over them a block at a time
      i += reader_.SkipWhileNot(0xFF, count - i);
      if (i == count) break;
    }
    uint8_t b = 0;
    const int n = reader_.ReadU8(&b);
    if (n != 1) {
      SetJpegReadError(n);
      return -1;
    }
    if (afterFF && b != 0x00 && b != 0xFF) {
      // A marker: leave it to the marker search.
      if (reader_.Move(-2, SEEK_CUR) < 0) {
        SetJpegError(kJpegRead);
        return -1;
      }
      return static_cast<int32_t>(i - 1);
    }
    afterFF = b == 0xFF;
  }
  return static_cast<int32_t>(count);
}

bool JpegAnalyzer::AnalyzeOtherSegment(int level, const char* name, uint8_t marker) {
  if (!SegmentNode(name, level, marker)) return false;
  Fields head = Unbounded(level);
  const uint16_t length = head.u16("Length");
  if (!head) return false;
  // The data ends where the length says, or at a marker found before.
  Fields f = Segment(level, length, 2, kJpegFormat);
  const uint64_t dataStart = f.position64();
  const int32_t data = ScanSegmentData(f.remaining());
  if (data < 0) return false;
  return f.item32("Data", dataStart, static_cast<uint32_t>(data));
}

}  // namespace zud
