/*
 * Keeps one analysed file ready for repeated reading: the constructor takes over the outcome and
 * maps the bytes, and the tree is built from both on the first call of Tree. That tree views the
 * outcome's data and points at the mapped bytes, so neither may change or move while it is in use.
 * The JSON and the diff are written from the outcome and do not build the tree.
 */
#include "python/native/document_core.h"

#include <fstream>

#include "host/views/diff.h"
#include "host/views/text_out.h"
#include "host/views/tree_printer.h"

namespace zud {
namespace py {
namespace {

int64_t SizeOfFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  return in ? static_cast<int64_t>(in.tellg()) : -1;
}

}  // namespace

// file_ is initialised from outcome_, not from the moved parameter; this relies on outcome_ being
// declared first.
DocumentCore::DocumentCore(Outcome outcome, int language)
    : outcome_(std::move(outcome)), language_(language), file_(outcome_.file) {
  // Mapped now, so that threads only ever read it.
  file_.At(0, 0);
}

const DocumentTree& DocumentCore::Tree() const {
  // Threads that arrive together wait for one build.
  std::call_once(built_, [this] { tree_.reset(new DocumentTree(outcome_.analysis.data, &file_, outcome_.file, outcome_.records)); });
  return *tree_;
}

// What zudhost's --json says beside the tree (its AnalyzeForDocument).
host::DocumentInfo DocumentCore::Info() const {
  return host::InfoOf(outcome_.file, SizeOfFile(outcome_.file), outcome_.analysis, outcome_.stopMessage, &file_);
}

std::string DocumentCore::Json() const {
  host::TextBuffer out;
  const host::DocumentInfo info = Info();
  if (outcome_.analysis.ok) {
    std::string error;
    host::PutCheckedDocumentJson(out, outcome_.analysis.data, info, error);
  } else {
    host::PutDocumentJson(out, outcome_.analysis.data, info);
  }
  return out.Take();
}

std::string DiffJson(const DocumentCore& a, const DocumentCore& b, bool japanese) {
  host::DiffSide sa, sb;
  sa.file = a.outcome().file, sa.support = a.outcome().support, sa.analysis = a.outcome().analysis;
  sb.file = b.outcome().file, sb.support = b.outcome().support, sb.analysis = b.outcome().analysis;
  host::DiffOutcome outcome = host::DiffFiles(sa, sb, true, japanese);
  std::string text = outcome.out;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace py
}  // namespace zud
