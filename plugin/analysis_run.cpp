#include "plugin/analysis_run.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "input/names.h"
#include "plugin/zud_api.h"
#include "psd/document/document.h"
#include "report/text_report.h"
#include "sidefiles/side_files.h"

namespace zud {
namespace {

bool Fail(uint32_t code) {
  SetPsdError(code);
  return false;
}

// Chooses the analyzer: a side file by its extension, anything else by the
// document signature. A file that is neither yields its name alone.
bool Dispatch(PsdAnalyzer& a, const std::string& extension) {
  if (const SideFileKind* kind = SideFileOf(extension.c_str())) return AnalyzeSideFile(a, *kind, 1);
  uint32_t signature = 0;
  int n = Readers().readU32(*a.file, &signature);
  if (n != 4) return Fail(kErrRead);
  if (signature != kPsdSignature) return true;
  return AnalyzeDocument(a, 1, signature);
}

void RestoreError(const LastError& e) {
  switch (e.domain) {
    case ErrorDomain::Stream: SetStreamError(e.code); break;
    case ErrorDomain::Jpeg: SetJpegError(e.code); break;
    case ErrorDomain::Psd: SetPsdError(e.code); break;
  }
}

// How much the hand-over block grows at a time.
constexpr uint32_t kHandOverStep = 512 * 1024;

// Copies the stream into a movable block for the host. The block grows a
// step at a time while the stream gives back the chunks it has copied, so
// the analyzed data is held about once, not twice, while it changes hands.
// Every byte of the block is written from the stream, or the block is freed.
bool HandOver(PsdAnalyzer& a, uint32_t* size, HLOCAL* data) {
  const uint32_t length = a.stream->BytesWritten();
  *size = length;
  *data = nullptr;
  if (length > INT32_MAX) return Fail(kErrMemory);
  uint32_t capacity = std::min(length, kHandOverStep);
  HLOCAL block = LocalAlloc(LMEM_MOVEABLE, capacity);
  if (!block) return Fail(kErrMemory);
  a.stream->SetDirection(0);
  for (uint32_t done = 0; done < length; done = capacity) {
    if (done == capacity) {
      capacity = done + std::min(length - done, kHandOverStep);
      HLOCAL grown = LocalReAlloc(block, capacity, LMEM_MOVEABLE);
      if (!grown) {
        LocalFree(block);
        return Fail(kErrMemory);
      }
      block = grown;
    }
    uint8_t* bytes = static_cast<uint8_t*>(LocalLock(block));
    const int piece = static_cast<int>(capacity - done);
    const bool copied = bytes && a.stream->Drain(piece, bytes + done) == piece;
    if (bytes) LocalUnlock(block);
    if (!copied) {
      LocalFree(block);
      return false;
    }
  }
  *data = block;
  return true;
}

// Opens the file, names the root after it and has its analyzer dissect it.
bool Analyze(PsdAnalyzer& a, const char* path, std::string& name) {
  if (!a.file->Open(path)) return Fail(kErrOpen);
  int64_t fileSize = a.file->FileSize();
  if (fileSize <= 0) return Fail(kErrFormat);
  if (fileSize > 0xFFFFFFFFll) return Fail(kErrFileTooLarge);
  a.fileSize = static_cast<uint32_t>(fileSize);

  name = BaseName(path);
  if (EmitFileName(a.stream, name.c_str()) < 0) return false;
  return Dispatch(a, ExtensionOf(name));
}

// One whole run. `finish` (analysed, base name) runs while the stream and
// the file are still there, on success and failure alike, and its result is
// the run's.
template <typename Finish>
int RunWith(PsdAnalyzer& a, const char* path, Finish finish) {
  FillFileReader();
  SetPsdError(kErrNone);
  a.Reset();
  if (!path) return Fail(kErrArgument);
  std::unique_ptr<SFStream> stream(new (std::nothrow) SFStream());
  if (!stream) return Fail(kErrMemory);
  InputFile file;
  a.stream = stream.get();
  a.file = &file;
  std::string name;
  const bool analysed = Analyze(a, path, name);
  const bool ok = finish(analysed, name);
  a.stream = nullptr;
  a.file = nullptr;
  return ok ? 1 : 0;
}

}  // namespace

int AnalyzeFile(PsdAnalyzer& a, const char* path, uint32_t* size, HLOCAL* data, HLOCAL* report) {
  return RunWith(a, path, [&](bool analysed, const std::string& name) {
    if (!analysed || !HandOver(a, size, data)) return false;
    if (report) *report = BuildTextReport(a, name.c_str());
    return true;
  });
}

int AnalyzeFileKeepingData(PsdAnalyzer& a, const char* path, bool wantReport, KeptRun* out) {
  *out = KeptRun();
  return RunWith(a, path, [&](bool analysed, const std::string& name) {
    out->ok = analysed;
    if (a.file->IsOpen()) out->position = a.file->Tell();
    // Reading the stream back sets stream codes of its own; the failure's code is the one to keep.
    const LastError failure = CurrentError();
    const uint32_t length = a.stream->BytesWritten();
    out->data.resize(length);
    a.stream->SetDirection(0);
    if (length > 0 && length <= INT32_MAX) {
      const int got = a.stream->Read(static_cast<int>(length), out->data.data());
      out->data.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    if (analysed && wantReport) {
      HLOCAL block = BuildTextReport(a, name.c_str());
      if (block) {
        const char* text = static_cast<const char*>(LocalLock(block));
        if (text) out->report.assign(text, strnlen(text, LocalSize(block)));
        out->hasReport = text != nullptr;
        if (text) LocalUnlock(block);
        LocalFree(block);
      }
    }
    if (!analysed) RestoreError(failure);
    return analysed;
  });
}

}  // namespace zud

extern "C" ZUD_EXPORT uint32_t ZUD_CALL ZUD_GetHeadAnalyzedData(const char* path, HLOCAL* data, void*, uint32_t,
                                                               int, HLOCAL* report) {
  // The run stores the block in the host's handle: a failure to allocate or
  // fill it leaves a null handle there; earlier failures leave it untouched.
  uint32_t size = 0;
  HLOCAL own = nullptr;
  HLOCAL* target = data ? data : &own;
  if (!zud::AnalyzeFile(zud::Analyzer(), path, &size, target, report)) return 0;
  if (!data) LocalFree(own);
  return size;
}
