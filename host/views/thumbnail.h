// Finds the thumbnail of a Photoshop document by walking its image resource
// blocks in the file itself, so that the page can show it whatever the
// analyzers made of it.
#pragma once
#include <cstdint>
#include <string>

namespace zud {
namespace host {

struct Thumbnail {
  int resource = 0;     // 1036, or 1033 for the old kind
  uint64_t offset = 0;  // where the JPEG data starts in the file
  std::string jpeg;     // the JPEG data, from its start-of-image marker on
};

// True when the file is a document (or large document) whose resource 1036
// or 1033 holds JPEG data after its 28-byte header; 1036 wins when both do.
bool FindThumbnail(const std::string& path, Thumbnail& out);

}  // namespace host
}  // namespace zud
