// The image resources, one row per ID: its name (shown as a text after a
// block's ID), its analyzer and its code, whose message names the resource.
#pragma once
#include <cstdint>
#include <string_view>

#include "input/psd_analyzer.h"
#include "psd/resources/resource_analyzers.h"

namespace zud {

struct ImageResourceRow {
  uint16_t id;
  std::string_view name;     // a literal: its length is known at compile time, and it ends in a zero
  ResourceAnalyzer analyze;  // null: the data is shown as one field
  uint32_t code;             // the resource's code; 0 for an ID without one
};

// The row of a resource ID, or null when the ID has none. Saved paths share
// one row for their range of IDs.
const ImageResourceRow* FindImageResource(uint32_t id);

// Every row, in ID order.
const ImageResourceRow* ImageResourceRowsBegin();
const ImageResourceRow* ImageResourceRowsEnd();

// The name of a resource ID, or null when the ID has none.
const char* ImageResourceName(uint32_t id);

// Emits the name of the resource of `row` as a text, or nothing for no row;
// false only when the stream refused it.
bool EmitImageResourceName(PsdAnalyzer& a, const ImageResourceRow* row);

}  // namespace zud
