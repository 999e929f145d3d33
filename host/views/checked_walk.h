// A walk for a view that shows the analyzed data whole or not at all, with
// one pass over the data where it can: what the view makes is held in its
// output until the walk has passed the whole data. Once the text held fills a
// block, the rest of the data is checked instead (one quick pass, see
// Walker::RestIsWellFormed) and the text is handed on from then on.
#pragma once
#include <string>
#include <string_view>

#include "record_reader/record_walker.h"
#include "host/views/text_out.h"

namespace zud {
namespace host {

class CheckedWalk {
 public:
  CheckedWalk(TextBuffer& out, std::string_view data) : out_(out), walker_(data) { out_.Hold(); }
  CheckedWalk(const CheckedWalk&) = delete;
  CheckedWalk& operator=(const CheckedWalk&) = delete;

  // The next item, as Walker::Next gives it; false at the end of the data,
  // and at once when the rest of the data turns out to be malformed.
  bool Next(decode::ItemView& item) {
    if (out_.Held() && out_.Full()) {
      if (!walker_.RestIsWellFormed(error_)) return false;
      out_.Release();
    }
    return walker_.Next(item);
  }

  // After the walk: true when the data was well-formed, its text then handed
  // on; false with `error` set and the text dropped otherwise.
  bool Finish(std::string& error) {
    if (error_.empty()) error_ = walker_.Error();
    error = error_;
    if (!error_.empty()) {
      out_.Discard();
      return false;
    }
    out_.Release();
    return true;
  }

 private:
  TextBuffer& out_;
  decode::Walker walker_;
  std::string error_;
};

}  // namespace host
}  // namespace zud
