// A finite double as the JSON documents write it: the shortest digits that
// Grisu2 finds, laid out like printf's %g (fixed-point from 1e-4 to below
// 1e15, with ".0" after a whole number, else "1.5e+20"), as they have been
// written since the first version of the format.
#pragma once

namespace zud {
namespace host {

// Writes `value` at `to` (at most 25 characters) and returns the end.
char* WriteJsonDouble(char* to, double value);

}  // namespace host
}  // namespace zud
