// A file whose reads fail part-way: this process's memory read through
// /proc ends in a read error where a mapping ends.
#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "input/input_file.h"

namespace zud {
namespace testing {

// Reading this process's memory through /proc ends in a read error where a
// mapping ends: the bytes before it arrive, the next read fails. That gives a
// file whose read fails part-way through a number.
class MemoryFile {
 public:
  MemoryFile() {
    page_ = sysconf(_SC_PAGESIZE);
    void* p = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    base_ = static_cast<uint8_t*>(p);
    munmap(base_ + page_, page_);
    for (int i = 1; i <= 8; ++i) base_[page_ - i] = static_cast<uint8_t>(0x10 * i + i);
  }
  ~MemoryFile() {
    if (base_) munmap(base_, page_);
  }
  // Opens the memory with `before` bytes left before the error; false where
  // the system does not behave so.
  bool OpenAt(InputFile& f, int before) {
    if (!base_ || !f.Open("/proc/self/mem")) return false;
    return f.SeekTo(static_cast<int64_t>(reinterpret_cast<uintptr_t>(base_ + page_ - before)));
  }
  bool Usable() {
    InputFile f;
    uint8_t b[4];
    return OpenAt(f, 2) && ReadBytes(f, 4, b) == 2 && ReadBytes(f, 1, b) == -1;
  }

 private:
  long page_ = 0;
  uint8_t* base_ = nullptr;
};

}  // namespace testing
}  // namespace zud
