// The script fixture with a movie written from tags and its stage: the movie reads the
// bytes in place, frames are counted from the show-frame tags, and the teardown empties
// the root clip, releases stage and movie and puts the tag loaders back.
#pragma once

#include <vector>

#include "base/bx_file.h"
#include "script_fixture.h"
#include "support/SwfWriter.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/movie/character_def.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/display/root.h"
#include "swfcore/tag_loaders.h"

namespace scripttest {

class MovieFixture : public ScriptFixture {
 protected:
  void TearDown() override {
    if (stage && stage->get_root_movie()) stage->get_root_movie()->clear_display_objects();
    stage = nullptr;
    movie = nullptr;
    clears_tag_loaders();
    ScriptFixture::TearDown();
  }
  // The movie of the tags (its end tag added) with the header's frame and rate. With
  // pictures_as_leaves its bitmaps enter the dictionary as placeable characters that draw
  // and hit, standing in for shapes.
  movie_def_impl* load_movie(std::vector<kestrtest::SwfTag> tags, kestrtest::SwfHeader header = kestrtest::SwfHeader(),
                                      bool pictures_as_leaves = true) {
    int frames = 0;
    for (const kestrtest::SwfTag& tag : tags) frames += tag.type == 1;
    tags.push_back({0, {}});
    header.frameCount = static_cast<uint16_t>(frames);
    bytes = kestrtest::writeSwfFile(header, tags, false);
    movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, 1);
    movie->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    if (pictures_as_leaves)
      for (auto it = movie->m_bitmap_characters.begin(); !it.at_end(); ++it)
        movie->add_character(it->first, static_cast<character_def*>(it->second.get_ptr()));
    return movie.get_ptr();
  }

  std::vector<unsigned char> bytes;
  smart_ptr<movie_def_impl> movie;
  smart_ptr<root> stage;
};

}  // namespace scripttest
