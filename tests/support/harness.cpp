/*
 * Runs an analysis on bytes a test supplies and hands back its result, error code and records as
 * text. The bytes go to a file in a temporary directory, which is then read either through the
 * plug-in's export or by a single analyzer on a stream set up here. Both ways decode the emitted
 * records with the same decoder, and both remove the input file before returning. The error state
 * and the warning hooks belong to the whole process, so runs and warning counts depend on being
 * made one after another.
 */
#include "tests/support/harness.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <memory>

#include "record_reader/record_decoder.h"
#include "output/records.h"
#include "platform/local_memory.h"
#include "platform/user_interface.h"
#include "plugin/zud_api.h"

namespace zud {
namespace testing {
namespace {

struct TempDir {
  std::string path;
  // mkdtemp writes the final name over the X's, so the template has to be a writable array and not
  // a string literal.
  TempDir() {
    char templ[] = "/tmp/zudtest-XXXXXX";
    const char* made = mkdtemp(templ);
    path = made ? made : "/tmp";
  }
  ~TempDir() {
    // The fallback /tmp is shared with other programs, so only a directory made here is deleted.
    if (path != "/tmp") {
      std::string cmd = "rm -rf '" + path + "'";
      if (std::system(cmd.c_str()) != 0) {
      }
    }
  }
};

// Drops the first item, which is the label AnalyzePart emits ahead of the analyzer's own records.
std::string DumpWithoutRoot(const std::vector<uint8_t>& bytes, std::string& error) {
  std::vector<decode::Item> items;
  if (!decode::Decode(bytes.data(), bytes.size(), items, error)) return std::string();
  items.erase(items.begin());
  return decode::Dump(items);
}

// The hook takes no context argument, so its counts live in globals. There is one slot for the
// previous hooks, so a second WarningCounter must not start while another lives.
int g_warnings = 0;
std::string g_lastWarning;
platform::UiHooks g_previous;
void CountWarning(const char* text, const char*) {
  ++g_warnings;
  g_lastWarning = text;
}

// With ZUD_FIXTURE_COPY_DIR set, every file a test analyses through the
// export is also kept as DIR/<test>.<process>.<count>/<name>, so that other
// builds of the plug-in can be run on the same files (tests/wine).
void KeepCopy(const std::string& name, const std::vector<uint8_t>& bytes) {
  const char* dir = std::getenv("ZUD_FIXTURE_COPY_DIR");
  if (!dir || !*dir) return;
  static int count = 0;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string id = test ? std::string(test->test_suite_name()) + "." + test->name() : "no-test";
  // Parameterised tests have slashes in their names: "Sizes/Foo.Bar/0" becomes "Sizes_Foo.Bar_0",
  // one directory level.
  for (char& c : id)
    if (c == '/') c = '_';
  const std::string sub = std::string(dir) + "/" + id + "." + std::to_string(getpid()) + "." + std::to_string(++count);
  // mkdir makes one level only, so the directory named by the variable must already exist or no
  // copy is kept.
  if (mkdir(sub.c_str(), 0755) != 0) return;
  if (FILE* f = std::fopen((sub + "/" + name).c_str(), "wb")) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

}  // namespace

std::string TempPath(const std::string& name) {
  // Created on the first call and shared by later ones, so a repeated name refers to the same
  // file.
  static TempDir dir;
  return dir.path + "/" + name;
}

std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = TempPath(name);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

RunResult Analyze(const std::string& name, const std::vector<uint8_t>& bytes, bool wantReport) {
  RunResult r;
  std::string path = WriteTemp(name, bytes);
  KeepCopy(name, bytes);
  HLOCAL data = nullptr;
  HLOCAL report = nullptr;
  r.size = ZUD_GetHeadAnalyzedData(path.c_str(), &data, nullptr, 0, 0, wantReport ? &report : nullptr);
  r.domain = CurrentError().domain;
  r.code = CurrentError().code;
  if (r.size > 0 && data) {
    const uint8_t* p = static_cast<const uint8_t*>(LocalLock(data));
    r.data.assign(p, p + r.size);
    LocalUnlock(data);
    LocalFree(data);
    std::vector<decode::Item> items;
    if (decode::Decode(r.data.data(), r.data.size(), items, r.decodeError)) r.dump = decode::Dump(items);
  }
  // Tested apart from the size, so a report is kept even when the run returned no data.
  if (report) {
    r.hasReport = true;
    const char* p = static_cast<const char*>(LocalLock(report));
    r.report = p;
    LocalUnlock(report);
    LocalFree(report);
  }
  std::remove(path.c_str());
  return r;
}

PartResult AnalyzePart(const std::vector<uint8_t>& bytes, const std::function<int(PsdAnalyzer&)>& analyzer,
                       int64_t start) {
  PartResult r;
  std::string path = WriteTemp("part.bin", bytes);
  FillFileReader();
  // Clears the code left by an earlier run, which would otherwise be reported as this one's.
  SetPsdError(0);
  PsdAnalyzer a;
  SFStream stream;
  InputFile file;
  file.Open(path.c_str());
  file.SeekTo(start);
  a.stream = &stream;
  a.file = &file;
  a.fileSize = static_cast<uint32_t>(bytes.size());
  EmitFileName(&stream, "part");
  r.result = analyzer(a);
  r.code = CurrentError().code;
  r.domain = CurrentError().domain;
  r.position = file.Tell();
  // The stream has been written up to here; the direction changes before the records are read
  // back.
  stream.SetDirection(0);
  std::vector<uint8_t> out(stream.BytesWritten());
  if (!out.empty()) stream.Read(static_cast<int>(out.size()), out.data());
  r.dump = DumpWithoutRoot(out, r.decodeError);
  std::remove(path.c_str());
  return r;
}

std::vector<std::string> CorpusFiles(std::initializer_list<const char*> extensions) {
  std::vector<std::string> files;
  const char* dir = std::getenv("ZUD_CORPUS_DIR");
  std::error_code error;
  if (!dir || !std::filesystem::is_directory(dir, error)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // With no extensions the loop below does nothing and this value decides. Otherwise it starts
    // false and one match suffices: "A.PSD" is lowered to ".psd" and matches ".psd", so callers
    // pass lower case with the dot.
    bool wanted = extensions.size() == 0 ? ext != ".json" : false;
    for (const char* e : extensions) wanted = wanted || ext == e;
    if (wanted) files.push_back(entry.path().string());
  }
  // Directory iteration has no specified order; sorting keeps runs comparable.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

WarningCounter::WarningCounter() {
  g_warnings = 0;
  g_lastWarning.clear();
  g_previous = platform::SetUiHooks(platform::UiHooks{CountWarning, nullptr});
}
WarningCounter::~WarningCounter() { platform::SetUiHooks(g_previous); }
int WarningCounter::count() const { return g_warnings; }
std::string WarningCounter::lastText() const { return g_lastWarning; }

}  // namespace testing
}  // namespace zud
