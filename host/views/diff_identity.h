// What identifies an item among its siblings, so that two versions of a
// file pair the same thing even where others were added, removed or moved
// around it, and how a person names it in a path. One table: a row per
// structure, the node and the child that names it.
//
//   Image resource block[n]   its ID            Image resource 1005 (ResolutionInfo structure)
//   a tagged block            its key           block "lfx2"
//   Layer records[n]          its layer ID, else its name    Layer record "Background"
//   Color[n] (swatches)       its name          Color "Red"
//   Action set[n], Item[n]    the action's and the command's name
//
// and the items of a descriptor, which stand as siblings in the tree ("Key[n]",
// "Type[n]", "item Type[n]"), are one unit named by its key: item "Nm  ".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zud {
namespace host {

class DiffTree;

// A label with the numbers in its brackets left out ("Color[3]" is
// "Color[]"); `buffer` holds the result when it differs from `label`.
std::string_view Unnumbered(std::string_view label, std::string& buffer);

// The identity of node `i`: false when no row of the table names it; else
// `key` the row and the naming child's value, which pairs it with the item
// of the same key in the other file. `isName` when the key is a name, which
// may change (an ID does not): such an item that finds none of its name
// still pairs by its place.
bool IdentityOf(const DiffTree& t, uint32_t i, std::string& key, bool& isName);

// How a person names item `i` in a path or a header: `Layer record "Back"`,
// `block "lyid"`; empty when nothing names it (its label is shown).
std::string NameOf(const DiffTree& t, uint32_t i);

// The siblings that make one unit with child `first` of a list ending at
// `end` (one past its last child): a descriptor item's key, type and value,
// else the item alone. Returns one past the unit's last item.
uint32_t UnitEnd(const DiffTree& t, uint32_t first, uint32_t end);

}  // namespace host
}  // namespace zud
