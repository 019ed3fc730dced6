// Opening movie files for a player: the library by file name, the file opener, the tag
// loaders and the optional ".gsc" side file.
#include <cstdio>

#include "base/bx_assert.h"
#include "base/bx_file.h"
#include "base/bx_log.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/as/player.h"
#include "swfcore/player_hooks.h"
#include "swfcore/display/root.h"
#include "swfcore/movie/tag_table.h"

namespace swfcore {

movie_definition* player::create_movie(const char* filename) {
  BX_ASSERT(filename);
  if (!filename) return nullptr;
  if (s_use_cached_movie_def) {
    smart_ptr<character_def> known;
    if (m_chardef_library.get(bx_stringi(filename), &known)) {
      return static_cast<movie_definition*>(cast_to<movie_definition_sub>(known.get_ptr()));
    }
  }
  for (int i = 0; i < m_movies_loading.size(); ++i) {
    if (bx_stringi(m_movies_loading[i]) == bx_stringi(filename)) {
      log_error("error: '%s' is imported while it loads; refused\n", filename);
      return nullptr;
    }
  }
  file_opener_callback opener = get_file_opener_callback();
  if (!opener) {
    log_error("error: no file opener function; can't create movie.\tSee swfcore::register_file_opener_callback\n");
    return nullptr;
  }
  bx_file* in = opener(filename);
  if (!in) {
    log_error("failed to open '%s'; can't create movie.\n", filename);
    return nullptr;
  }
  if (in->get_error() != bx_file::NO_ERROR) {
    log_error("error: file opener can't open '%s'\n", filename);
    delete in;
    return nullptr;
  }

  ensure_loaders_registered();
  // Count 0 until the library or the caller takes it, as every fresh counted object.
  movie_def_impl* m = new (swf::MEMHINT_DEFAULT) movie_def_impl(this, 0, 1);
  m_movies_loading.push_back(bx_string(filename));
  m->read(in);
  m_movies_loading.resize(m_movies_loading.size() - 1);

  if (get_use_cache_files()) {
    bx_string cache_name(filename);
    cache_name += ".gsc";
    bx_file* cache = opener(cache_name.c_str());
    if (cache && cache->get_error() == bx_file::NO_ERROR) m->input_cached_data(cache);
    delete cache;
  }
  if (s_use_cached_movie_def) m_chardef_library.add(bx_stringi(filename), m);
  return m;
}

smart_ptr<root> player::load_file(const char* filename) {
  // Held here so that a definition nobody else keeps goes with a failed instance.
  smart_ptr<movie_definition> md(create_movie(filename));
  if (!md) {
    std::fprintf(stderr, "error: can't create a movie from '%s'\n", filename ? filename : "");
    return nullptr;
  }
  smart_ptr<root> r(md->create_instance());
  if (!r) {
    std::fprintf(stderr, "error: can't create movie instance\n");
    return nullptr;
  }
  return r;
}

}  // namespace swfcore
