// Pieces that both layouts of an actions file share.
#pragma once
#include <cstdint>

#include "input/fields.h"

namespace zud {

// A u32 length shown as "Length of string", then that many bytes shown as
// `label` (at most 255 of them; the rest is passed over).
bool LengthAndByteString(Fields& f, const char* label);

// The opening of a command: the node "Item[%d]" at `level`, the four flag
// bytes and the identifier, then the event ("TEXT": a byte string; "long":
// four characters shown as `longEventLabel`). Another identifier sets code 202.
bool CommandOpening(Fields& f, int level, int number, const char* longEventLabel);

// The node "Action set[%d]" at `level`.
bool ActionSetNode(Fields& f, int level, int number);

}  // namespace zud
