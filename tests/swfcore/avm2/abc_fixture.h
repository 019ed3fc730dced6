// A movie carrying one DoABC tag (and, when given, a SymbolClass tag and a clip), loaded
// through the tag loaders, with the assertion lines captured.
#pragma once

#include <kestrhost/log_capture.h>

#include <string>
#include <utility>
#include <vector>

#include "../as/classes/script_movie.h"
#include "support/AbcWriter.h"
#include "swfcore/avm2/as_3_function.h"
#include "swfcore/movie/abc_def.h"
#include "swfcore/movie/tag_table.h"

namespace abctest {

using namespace swfcore;

class AbcFixture : public scripttest::ScriptMovie {
 protected:

  abc_def* load(const kestrtest::AbcWriter& w, std::vector<kestrtest::SwfTag> extra = {}) {
    std::vector<kestrtest::SwfTag> tags = {{82, w.doAbcBody("frame1")}};
    tags.insert(tags.end(), extra.begin(), extra.end());
    tags.push_back({1, {}});
    load_movie(tags);
    return movie ? movie->m_abc.get_ptr() : nullptr;
  }

  // "function: line" of the block reader's (or another file's) assertions.
  bool asserted(const std::string& function, int line) const {
    return m_asserts.contains("ASSERT", function + ": " + std::to_string(line));
  }
  bool any_assert() const {
    for (const kestrhost::LogLine& l : m_asserts.lines())
      if (l.tag == "ASSERT") return true;
    return false;
  }

  kestrhost::LogCapture m_asserts;
};

}  // namespace abctest
