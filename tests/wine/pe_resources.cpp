// Checks the about dialog and icon resources of the Windows build by reading
// them straight from the DLL file, without loading or running it:
//
//   pe_resources DLL
//
// The PE file's resource directory is walked type -> name -> language and each
// resource's data is found through the section that holds its address. Prints
// one line per check ("ok ..." or "FAIL ..."); the exit status is 1 when any
// failed or the file is not a PE image with resources.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/wine/resource_checks.h"

namespace {

using zud_check::Check;

class PeImage {
 public:
  explicit PeImage(std::vector<uint8_t> bytes) : b_(std::move(bytes)) { ok_ = ReadHeaders(); }
  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }

  // The data of resource `type`/`id` in its first language.
  bool Find(int type, int id, const uint8_t*& bytes, size_t& size) const {
    uint32_t nameDir = 0, langDir = 0, entry = 0;
    if (!Lookup(0, static_cast<uint32_t>(type), true, nameDir) ||
        !Lookup(nameDir, static_cast<uint32_t>(id), true, langDir) || !First(langDir, entry))
      return false;
    // The data entry: address, size, code page, reserved.
    const uint32_t rva = U32(rsrc_ + entry), length = U32(rsrc_ + entry + 4);
    uint32_t at = 0;
    if (!FileOffset(rva, at) || at > b_.size() || length > b_.size() - at) return false;
    bytes = b_.data() + at;
    size = length;
    return true;
  }

 private:
  bool Fail(const char* why) {
    why_ = why;
    return false;
  }
  bool Has(size_t at, size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
  uint16_t U16(size_t at) const { return Has(at, 2) ? static_cast<uint16_t>(b_[at] | b_[at + 1] << 8) : 0; }
  uint32_t U32(size_t at) const { return static_cast<uint32_t>(U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16); }

  bool ReadHeaders() {
    if (!Has(0, 64) || b_[0] != 'M' || b_[1] != 'Z') return Fail("no MZ header");
    const uint32_t pe = U32(0x3C);
    if (!Has(pe, 24) || U32(pe) != 0x00004550) return Fail("no PE signature");
    const uint16_t sections = U16(pe + 6), optionalSize = U16(pe + 20);
    const size_t optional = pe + 24;
    if (!Has(optional, optionalSize) || U16(optional) != 0x10B) return Fail("not a PE32 optional header");
    if (U32(optional + 92) <= 2) return Fail("no resource directory entry");
    const uint32_t rsrcRva = U32(optional + 96 + 2 * 8);  // the third data directory
    for (uint16_t i = 0; i < sections; ++i) {
      const size_t s = optional + optionalSize + 40u * i;
      if (!Has(s, 40)) return Fail("section table cut short");
      sections_.push_back({U32(s + 12), U32(s + 8), U32(s + 20), U32(s + 16)});
    }
    uint32_t at = 0;
    if (rsrcRva == 0 || !FileOffset(rsrcRva, at)) return Fail("no resource section");
    rsrc_ = at;
    return true;
  }

  struct Section {
    uint32_t rva, virtualSize, raw, rawSize;
  };
  bool FileOffset(uint32_t rva, uint32_t& at) const {
    for (const Section& s : sections_) {
      const uint32_t extent = s.virtualSize ? s.virtualSize : s.rawSize;
      if (rva >= s.rva && rva - s.rva < extent && rva - s.rva < s.rawSize) {
        at = s.raw + (rva - s.rva);
        return true;
      }
    }
    return false;
  }

  // Finds the entry with the numeric id `id` in the directory at `dir` (relative
  // to the resource section); `next` is its subdirectory's offset.
  bool Lookup(uint32_t dir, uint32_t id, bool wantDirectory, uint32_t& next) const {
    const size_t d = rsrc_ + dir;
    if (!Has(d, 16)) return false;
    const uint32_t named = U16(d + 12), ids = U16(d + 14);
    for (uint32_t i = named; i < named + ids; ++i) {
      const size_t e = d + 16 + 8u * i;
      if (!Has(e, 8)) return false;
      const uint32_t target = U32(e + 4);
      if (U32(e) == id && ((target & 0x80000000u) != 0) == wantDirectory) {
        next = target & 0x7FFFFFFFu;
        return true;
      }
    }
    return false;
  }
  // The first entry of the directory at `dir`, which must be a data entry.
  bool First(uint32_t dir, uint32_t& entry) const {
    const size_t d = rsrc_ + dir;
    if (!Has(d, 24) || U16(d + 12) + U16(d + 14) == 0) return false;
    const uint32_t target = U32(d + 16 + 4);
    if (target & 0x80000000u) return false;
    entry = target;
    return true;
  }

  std::vector<uint8_t> b_;
  std::vector<Section> sections_;
  uint32_t rsrc_ = 0;
  bool ok_ = false;
  std::string why_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pe_resources DLL\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  PeImage image(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  Check(image.ok(), std::string("the file is a PE32 image with a resource section") +
                        (image.ok() ? "" : ": " + image.why()));
  if (image.ok()) {
    const zud_check::ResourceLookup lookup = [&image](int type, int id, const uint8_t*& bytes, size_t& size) {
      return image.Find(type, id, bytes, size);
    };
    zud_check::CheckDialogTemplate(lookup);
    zud_check::CheckIcon(lookup);
  }
  std::printf("%s\n", zud_check::g_failures == 0 ? "all passed" : "some checks failed");
  return zud_check::g_failures == 0 ? 0 : 1;
}
