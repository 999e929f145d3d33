// The kinds of file zudhost names, one row a side-file extension: the name
// the JSON uses and the texts the views show. The extensions are the
// plug-in's own list (sidefiles/side_file_kinds.cpp); a test holds the two
// together.
#pragma once
#include <string>

#include "host/views/diff_texts.h"
#include "host/views/host_texts.h"

namespace zud {
namespace host {

struct SideFileRow {
  const char* extension;  // lower case, with its dot
  const char* name;       // as the JSON names the kind
  HostText text;
  DiffText diffText;
};

// The row of a path's side-file extension, or null.
const SideFileRow* SideFileRowOf(const std::string& path);
// The extensions, as ".atn .aco ...".
const std::string& SideFileExtensionList();
// A path's extension in lower case with its dot, or "" when it has none.
std::string LowerExtension(const std::string& path);

}  // namespace host
}  // namespace zud
