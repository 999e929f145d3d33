#include "host/views/item_tables.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "host/views/host_texts.h"
#include "host/views/text_out.h"
#include "record_reader/record_tree.h"

namespace zud {
namespace host {
namespace {

template <typename T>
bool WriteAll(std::FILE* file, const std::vector<T>& values) {
  return values.empty() || std::fwrite(values.data(), sizeof(T), values.size(), file) == values.size();
}

bool Failed(const std::string& path, std::string& error) {
  error = Format(HostText::CannotWriteFile, path.c_str(), std::strerror(errno));
  return false;
}

}  // namespace

bool WriteItemTables(const std::string& tablesPath, const std::string& jsonPath, std::string_view data,
                     const DocumentInfo& info, std::string& error) {
  using decode::Item;
  using decode::Tree;
  Tree tree;
  std::string malformed;
  // Data that breaks the format gives the items before the fault, as the document does.
  tree.Read(data, malformed, Tree::LoneEnds::Dropped);
  const uint32_t n = tree.size();

  std::FILE* jsonFile = std::fopen(jsonPath.c_str(), "wb");
  if (!jsonFile) return Failed(jsonPath, error);
  std::vector<uint32_t> json(n + 1);
  size_t rollbacks = 0;
  {
    TextBuffer out(jsonFile);
    ItemHeadWriter heads(info.bytes, info.file);
    decode::ItemView levelEnd;
    levelEnd.kind = Item::LevelEnd;
    uint64_t handed = 0;  // the bytes the buffer has written to the file
    out.Put('[');
    for (uint32_t i = 0; i < n; ++i) {
      if (i) out.Put(',');
      json[i] = static_cast<uint32_t>(handed + out.Size());
      const Tree::Entry& e = tree[i];
      // What came before it in the data: a level end, when one stood between.
      if (i > 0 && !tree.FollowsBefore(i)) heads.Pass(levelEnd);
      heads.Put(out, tree.View(i));
      if (e.kind != Item::Field) {
        out.Put(']');
        if (e.closedBy >= 0) {
          out.Put(",\"end\":");
          out.Decimal(static_cast<uint64_t>(e.closedBy));
        }
        out.Put('}');
      }
      if (out.Full()) {
        handed += out.Size();
        out.Block();
      }
    }
    out.Put(']');
    json[n] = static_cast<uint32_t>(handed + out.Size());
    rollbacks = heads.Rollbacks();
    const bool written = out.Finish();
    if (std::fclose(jsonFile) != 0 || !written) return Failed(jsonPath, error);
  }

  std::vector<int32_t> parent(n);
  std::vector<uint32_t> end(n), sameLabel(n);
  std::vector<double> offset(n), size(n);
  std::unordered_map<std::string_view, uint32_t> firstOf;
  for (uint32_t i = 0; i < n; ++i) {
    const Tree::Entry& e = tree[i];
    parent[i] = e.parent == Tree::kNone ? -1 : static_cast<int32_t>(e.parent);
    end[i] = e.end;
    offset[i] = e.hasOffset ? static_cast<double>(e.offset) : -1;
    size[i] = e.hasSize ? static_cast<double>(e.size) : -1;
    sameLabel[i] = firstOf.emplace(tree.Label(i), i).first->second;
  }
  std::FILE* tablesFile = std::fopen(tablesPath.c_str(), "wb");
  if (!tablesFile) return Failed(tablesPath, error);
  const std::vector<uint32_t> head = {n, static_cast<uint32_t>(rollbacks)};
  bool written = WriteAll(tablesFile, head);
  written = WriteAll(tablesFile, parent) && written;
  written = WriteAll(tablesFile, end) && written;
  written = WriteAll(tablesFile, offset) && written;
  written = WriteAll(tablesFile, size) && written;
  written = WriteAll(tablesFile, sameLabel) && written;
  written = WriteAll(tablesFile, json) && written;
  if (std::fclose(tablesFile) != 0 || !written) return Failed(tablesPath, error);
  return true;
}

}  // namespace host
}  // namespace zud
