// The script movie with clips on the root's timeline (support/ClipMovieWriter.h): the script
// runs in the root's first frame and the test reads the clips it left behind.
#pragma once

#include <string>
#include <vector>

#include "script_movie.h"
#include "support/ClipMovieWriter.h"

namespace scripttest {

class ClipMovie : public ScriptMovie {
 protected:
  std::vector<std::string> run_clips(const std::string& source) {
    kestrtest::ScriptCompiler compiler;
    std::vector<unsigned char> code = compiler.compile(source);
    EXPECT_FALSE(code.empty()) << compiler.error() << "\n" << source;
    kestrtest::SwfHeader header;
    header.frame = {0, 480 * 20, 0, 320 * 20};
    header.frameRate = 30 << 8;
    load_movie(kestrtest::clipMovieTags(code), header);
    stage = movie->create_instance();
    return play();
  }

  // A collection as the root runs it every two seconds of movie time.
  void collect() {
    p->set_as_garbage();
    stage->m_listener.alive();
    if (stage->get_root_movie()) stage->get_root_movie()->this_alive();
    p->clear_garbage();
  }

  sprite_instance* root_clip() { return stage ? cast_to<sprite_instance>(stage->get_root_movie()) : nullptr; }
  // The root's child of that name, or null.
  sprite_instance* clip(const char* name) {
    sprite_instance* r = root_clip();
    return r ? cast_to<sprite_instance>(r->get_display_list().get_character_by_name(bx_string(name))) : nullptr;
  }
};

}  // namespace scripttest
