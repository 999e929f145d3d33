// The names of the image resource IDs, shown as a text after a block's ID.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

// The name of a resource ID, or null when the ID has none.
const char* ImageResourceName(uint32_t id);

// Emits the name of `id` as a text, or nothing; false only when the stream refused it.
bool EmitImageResourceName(PsdAnalyzer& a, uint32_t id);

}  // namespace zud
