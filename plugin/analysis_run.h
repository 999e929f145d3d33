// One analysis run: open the file, name it, pick its analyzer, and hand the
// analyzed data (and the report) to the host in movable memory blocks.
#pragma once
#include <cstdint>

#include "platform/local_memory.h"
#include "plugin/psd_analyzer.h"

namespace zud {

// 1 on success with `size` and `data` set; 0 on failure with the code set.
int AnalyzeFile(PsdAnalyzer& a, const char* path, uint32_t* size, HLOCAL* data, HLOCAL* report);

// An analyzer of a whole file, called with tree level 1; nonzero on success.
typedef int (*FileAnalyzer)(PsdAnalyzer& a, int level);

// The analyzer of a side file by its lower-cased extension; null when the
// extension is not one of the side files or its analyzer is not present.
// `known` tells whether the extension names a side file at all.
FileAnalyzer SideFileAnalyzer(const char* extension, bool* known);

}  // namespace zud
