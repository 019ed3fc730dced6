// The runtime home of one movie's scripts: the heap that lists every script object made
// for it, the collector over that heap, the global object, the interned member names, the
// start time of GetTimer and a weak link to the current root.
//
//   smart_ptr<player> p(new (swf::MEMHINT_DEFAULT) player(context));
//   ... every 2 seconds: p->set_as_garbage(); <root marks its own>; p->clear_garbage();
//
// Display instances of the pooled kinds are made only through the player, which reuses the
// ones that left the stage (notify_unused_instance); the library keeps the parsed movies by
// file name.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/bx_string.h"
#include "base/ref_counted.h"
#include "base/hash.h"
#include "swfcore/as/as_stage.h"
#include "swfcore/as/as_value.h"
#include "swfcore/as/gc_walk.h"
#include "swfcore/effect.h"
#include "swfcore/static_strings.h"

namespace swfcore {

class as_object;
class character;
class character_def;
class edit_text_character_def;
class movie_definition;
class player_context;
class root;
class movie_definition_sub;
class sprite_instance;

class player : public ref_counted {
 public:
  explicit player(player_context* context);
  ~player() override;

  as_object* get_global() const { return m_global.get_ptr(); }
  as_stage* get_stage() const { return m_stage.get_ptr(); }
  // The current root; a root that died reads null and the link is forgotten.
  root* get_root();
  void set_root(root* r);
  const char* get_workdir() const { return m_workdir.c_str(); }
  void set_workdir(const char* dir);
  player_context* get_context() const { return m_context; }

  const bx_string* get_const_string(const bx_string& s) { return m_const_strings.get(s); }
  int get_current_stamp() const { return m_current_stamp; }
  uint64_t get_start_time() const { return m_start_time; }

  void set_flash_vars(const bx_string& vars) { m_flash_vars = vars; }
  // A key from the host: forwarded to the current stage, which tells the Key object and
  // the key-press listeners.
  void notify_key_event(int key_code, bool down);
  // Tells the global Key object that the key went down or up.
  void notify_key_object(int key_code, bool down);
  const bx_string& get_flash_vars() const { return m_flash_vars; }

  typedef hash<bx_stringi, smart_ptr<character_def>, stringi_hash_functor> chardef_library;
  chardef_library* get_chardef_library() { return &m_chardef_library; }
  // The definition of a movie file, opened through the file opener and parsed, or the one
  // the library holds under the name (any letter case); null when it cannot be opened.
  movie_definition* create_movie(const char* filename);
  // The definition of the file and a new stage for it with its root movie clip at frame 0;
  // null (with a line on standard error) when either cannot be made.
  smart_ptr<root> load_file(const char* filename);
  // Empties the library; definitions that others still hold are reported on standard output.
  void clear_library();

  // A movie clip of def on stage r, recycled from the pool when one waits there; never null.
  sprite_instance* create_sprite_instance(movie_definition_sub* def, root* r, character* parent, int id);
  // Movie clips alive under this player, pooled ones included. A timeline places no clip
  // past kMaxLiveClips: a small damaged movie whose sprites each place several copies of
  // the next would otherwise make clips without bound.
  static constexpr int kMaxLiveClips = 65536;
  void clip_made() { ++m_live_clips; }
  void clip_gone() { --m_live_clips; }
  int live_clips() const { return m_live_clips; }
  // State characters that buttons hold under this player. A button makes none past
  // kMaxButtonParts: buttons whose records name further buttons multiply like clips do.
  static constexpr int kMaxButtonParts = 65536;
  int m_button_parts = 0;
  // A plain instance of def, recycled from the pool when one waits there. A null def is
  // the caller's fault: logged, and no instance is made.
  character* create_generic_character(character_def* def, character* parent, int id);
  // A text field of def, recycled from the pool when one waits there (the definition
  // stored in it first); null for a null def.
  character* create_edit_text_character(edit_text_character_def* def, character* parent, int id);
  // Takes an instance that left the stage into the pool of its kind; old weak pointers to
  // it read null from now on. Kinds that are not pooled (buttons) are only cut loose.
  void notify_unused_instance(character* ch);
  void clear_unused_instances();

  // The process-wide switches for parse and action logging.
  void verbose_parse(bool on);
  void verbose_action(bool on);

  void action_init();
  void action_clear() {}
  void set_as_garbage() { ++m_current_stamp; }
  void clear_garbage();
  void clear_heap();

  static void release_in_reverse(array<smart_ptr<as_object> >* dropped);

  array<smart_ptr<as_object> > m_heap;
  // The collection's list of objects to release, kept between collections: freeing a
  // block this size after the releases would have the allocator sort through all their
  // freed memory at once.
  array<smart_ptr<as_object> > m_dropped;
  gc_search_lists m_gc_lists;  // the cycle search's, kept for the same reason
  // The display list's work stack: children about to be advanced or constructed.
  array<smart_ptr<character> > m_character_stack;
  permanent_string_cache m_const_strings;
  int m_current_stamp;
  smart_ptr<as_object> m_global;
  smart_ptr<as_stage> m_stage;
  uint64_t m_start_time;
  weak_ptr<root> m_current_root;
  bx_string m_workdir;
  chardef_library m_chardef_library;
  // Movie files being read right now: a movie that imports one of them would recurse.
  array<bx_string> m_movies_loading;
  bx_string m_flash_vars;
  as_value m_movieclip_ctor;
  void* m_userdata;  // the owner's
  bool m_render_caching;
  array<blend_mode::id> m_blend_stack;
  player_context* m_context;
  array<smart_ptr<character> > m_sprite_pool;
  array<smart_ptr<character> > m_generic_pool;
  array<smart_ptr<character> > m_edit_text_pool;
  int m_live_clips = 0;

 private:
  // Back into the heap when a collection took it out while it waited, stamped as alive.
  void reenter_heap(character* ch, int pool_refs);
};

}  // namespace swfcore
