// One analysed file as the module keeps it: the outcome of the run, the
// file's bytes (mapped when first asked for), and the tree, built on first
// use. The JSON document and the diff are written by the host's own writers.
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "host/views/file_text.h"
#include "host/views/json_output.h"
#include "python/native/analysis_bridge.h"
#include "python/native/document_tree.h"

namespace zud {
namespace py {

class DocumentCore {
 public:
  DocumentCore(Outcome outcome, int language);

  const Outcome& outcome() const { return outcome_; }
  int language() const { return language_; }
  const host::FileBytes& file() const { return file_; }
  // The tree, built once.
  const DocumentTree& Tree() const;
  // What zudhost --json prints of the file, without the line end.
  std::string Json() const;

 private:
  host::DocumentInfo Info() const;
  Outcome outcome_;
  int language_;
  host::FileBytes file_;
  mutable std::once_flag built_;
  mutable std::unique_ptr<DocumentTree> tree_;
};

// zudhost --diff --json of two analysed files: the document, without the line end.
std::string DiffJson(const DocumentCore& a, const DocumentCore& b, bool japanese);

}  // namespace py
}  // namespace zud
