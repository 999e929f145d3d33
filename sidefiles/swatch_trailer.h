// The tagged block that recent editors write after the last section of a
// swatch file: "8BIM", a key, a 32-bit length and that many bytes, which hold
// a descriptor of the swatch groups in the full form.
#pragma once
#include <cstdint>

#include "input/fields.h"

namespace zud {

// Shows what follows the last section, from `at` where its first four bytes
// `head` (read already) stand: the block when the bytes have its shape,
// otherwise one unknown-data field up to the end of the file. `file` is the
// swatch file's cursor, its count the bytes after `head`. False with the code
// set on a failure.
bool AnalyzeSwatchTrailer(Fields& file, uint32_t head, uint32_t at);

}  // namespace zud
