// What the plug-in writes to standard error while it analyses a file (its
// stand-in of a warning box), caught so that zudhost can say which file it
// belongs to. Where the plug-in shows real windows (Windows) nothing is
// caught: the box is the warning.
#pragma once
#include <string>
#include <vector>

namespace zud {
namespace host {

class StderrCapture {
 public:
  // Standard error goes to a scratch file until Stop.
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Puts standard error back; the lines written meanwhile, without their
  // line ends (empty ones left out).
  std::vector<std::string> Stop();

 private:
  int saved_ = -1;
  void* file_ = nullptr;
};

}  // namespace host
}  // namespace zud
