// The runtime home of one movie's scripts: the heap that lists every script object made
// for it, the collector over that heap, the global object, the interned member names, the
// start time of GetTimer and a weak link to the current root.
//
//   smart_ptr<player> p(new (swf::MEMHINT_DEFAULT) player(context));
//   ... every 2 seconds: p->set_as_garbage(); <root marks its own>; p->clear_garbage();
//
// This file holds what the script objects stand on; the display side of the player (stage,
// library, instance pools) lives with the display list.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/bx_string.h"
#include "base/ref_counted.h"
#include "swfcore/as_value.h"
#include "swfcore/effect.h"
#include "swfcore/static_strings.h"

namespace swfcore {

class as_object;
class character;
class player_context;
class root;

class player : public ref_counted {
 public:
  explicit player(player_context* context);
  ~player() override;

  as_object* get_global() const { return m_global.get_ptr(); }
  // The Stage object belongs to the display side of the player; null until it is made.
  as_object* get_stage() const { return m_stage.get_ptr(); }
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
  const bx_string& get_flash_vars() const { return m_flash_vars; }

  void action_init();
  void action_clear() {}
  void set_as_garbage() { ++m_current_stamp; }
  void clear_garbage();
  void clear_heap();

  static void release_in_reverse(array<smart_ptr<as_object> >* dropped);

  array<smart_ptr<as_object> > m_heap;
  // The display list's work stack: children about to be advanced or constructed.
  array<smart_ptr<character> > m_character_stack;
  permanent_string_cache m_const_strings;
  int m_current_stamp;
  smart_ptr<as_object> m_global;
  smart_ptr<as_object> m_stage;
  uint64_t m_start_time;
  weak_ptr<root> m_current_root;
  bx_string m_workdir;
  bx_string m_flash_vars;
  as_value m_movieclip_ctor;
  void* m_userdata;  // the owner's
  bool m_render_caching;
  array<blend_mode::id> m_blend_stack;
  player_context* m_context;
};

}  // namespace swfcore
