// Movies of text tags written by SwfTextWriter, read by a player whose context may carry
// glyph providers; the player's error log and assertion lines are captured, and a plain
// display instance of the player stands in for the clip a text is placed in.
#pragma once

#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <string>
#include <vector>

#include "base/bx_file.h"
#include "base/bx_log.h"
#include "support/SwfTextWriter.h"
#include "support/SwfWriter.h"
#include "swfcore/as/player.h"
#include "swfcore/display/character.h"
#include "swfcore/movie/font.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/movie/tag_table.h"
#include "swfcore/player_context.h"
#include "swfcore/tag_loaders.h"
#include "swfcore/text/text_fixture.h"

namespace swfcore {
namespace texttest {

// A display instance with nothing of its own: world matrix and colour transform as set.
class plain_instance : public character {
 public:
  explicit plain_instance(player* p) : character(p, nullptr, -1, KIND_GENERIC) {}
};

class TextMovieFixture : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    ensure_loaders_registered();
    p = new (swf::MEMHINT_DEFAULT) player(context.get_ptr());
  }
  void TearDown() override {
    instance = nullptr;
    movie = nullptr;
    p = nullptr;
    context = nullptr;
    clears_tag_loaders();
    TextFixture::TearDown();
  }
  // Replaces the player with one over a context of these providers (either may be null).
  void use_context(player_context* c) {
    instance = nullptr;
    movie = nullptr;
    p = nullptr;
    context = c;
    p = new (swf::MEMHINT_DEFAULT) player(context.get_ptr());
  }
  // The movie of the tags; font_shapes 0 reads glyph outlines.
  movie_def_impl* load(std::vector<kestrtest::SwfTag> tags, int font_shapes = 1) {
    tags.push_back({1, {}});
    tags.push_back({0, {}});
    kestrtest::SwfHeader header;
    bytes = kestrtest::writeSwfFile(header, tags, false);
    movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, font_shapes);
    movie->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    return movie.get_ptr();
  }
  character* make_instance() {
    instance = new (swf::MEMHINT_DEFAULT) plain_instance(p.get_ptr());
    return instance.get_ptr();
  }

  std::vector<unsigned char> bytes;
  smart_ptr<player_context> context;
  smart_ptr<player> p;
  smart_ptr<movie_def_impl> movie;
  smart_ptr<character> instance;
};

}  // namespace texttest
}  // namespace swfcore
