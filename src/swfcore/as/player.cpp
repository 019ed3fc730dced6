/*
 * Sets up and tears down a script player with its global object, character pools, definition
 * library and collected heap. Construction fills the global object from a fixed table. Characters
 * no longer in use are emptied into pools by notify_unused_instance, and the create methods hand
 * them out again and see that the heap lists them. clear_garbage drops the objects without the
 * current stamp, while clear_heap drops everything at destruction. Both cut reference cycles
 * first, which counting alone would never free, and then let go through release_in_reverse.
 */
#include "swfcore/as/player.h"

#include <cstdio>

#include "base/bx_assert.h"
#include "base/bx_random.h"
#include "base/bx_timer.h"
#include "base/bx_log.h"
#include "swfcore/as/as_key.h"
#include "swfcore/as/as_object.h"
#include "swfcore/display/character.h"
#include "swfcore/movie/character_def.h"
#include "swfcore/display/generic_character.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/player_context.h"
#include "swfcore/player_hooks.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/text/edit_text_character.h"

namespace swfcore {

namespace {

// The global object's members in their order: a native, an object from its initialiser,
// or the interned "SwfCore" version. A native or initialiser not built is null: no member.
enum global_kind { NATIVE, OBJECT, VERSION };
// Only the pointer that matches kind is read: native for NATIVE, init for OBJECT, and neither for
// VERSION.
struct global_member {
  const char* name;
  global_kind kind;
  as_c_function_ptr native;
  as_object* (*init)(player*);
};

const global_member kGlobals[] = {
    {"trace", NATIVE, &as_global_trace, nullptr},
    {"Object", NATIVE, &as_global_object_ctor, nullptr},
    {"Sound", NATIVE, &as_global_sound_ctor, nullptr},
    {"Array", OBJECT, nullptr, &array_init},
    {"MovieClip", NATIVE, &as_global_movieclip_ctor, nullptr},
    {"TextField", NATIVE, &as_global_textfield_ctor, nullptr},
    {"TextFormat", NATIVE, &as_global_textformat_ctor, nullptr},
    {"MovieClipLoader", NATIVE, &as_global_mcloader_ctor, nullptr},
    {"String", NATIVE, &as_global_string_ctor, nullptr},
    {"Number", NATIVE, &as_global_number_ctor, nullptr},
    {"Boolean", NATIVE, &as_global_boolean_ctor, nullptr},
    {"Color", NATIVE, &as_global_color_ctor, nullptr},
    {"Date", NATIVE, &as_global_date_ctor, nullptr},
    {"Selection", OBJECT, nullptr, &selection_init},
    {"ASSetPropFlags", NATIVE, &as_global_assetpropflags, nullptr},
    {"NetStream", NATIVE, &as_global_netstream_ctor, nullptr},
    {"NetConnection", NATIVE, &as_global_netconnection_ctor, nullptr},
    {"math", OBJECT, nullptr, &math_init},
    {"Key", OBJECT, nullptr, &key_init},
    {"AsBroadcaster", OBJECT, nullptr, &broadcaster_init},
    {"flash", OBJECT, nullptr, &flash_init},
    {"setInterval", NATIVE, &as_global_setinterval, nullptr},
    {"clearInterval", NATIVE, &as_global_clearinterval, nullptr},
    {"getVersion", NATIVE, &as_global_get_version, nullptr},
    {"parseFloat", NATIVE, &as_global_parse_float, nullptr},
    {"parseInt", NATIVE, &as_global_parse_int, nullptr},
    {"isNaN", NATIVE, &as_global_isnan, nullptr},
    {"$version", VERSION, nullptr, nullptr},
    {"getActiveController", NATIVE, &as_global_get_active_controller, nullptr},
};

}  // namespace

player::player(player_context* context)
    : m_current_stamp(1), m_start_time(0), m_userdata(nullptr), m_render_caching(false), m_context(context) {
  // The global object has to exist before action_init runs, which stamps it and adds members to it
  // without a null check.
  m_global = new (swf::MEMHINT_DEFAULT) as_object(this);
  m_stage = new (swf::MEMHINT_DEFAULT) as_stage(this);
  m_movieclip_ctor.set_as_c_function(&as_global_movieclip_ctor);
  action_init();
  if (m_context) m_context->m_players.push_back(this);
  // The low byte of the system time, 0 to 255, sets how many random numbers are drawn and thrown
  // away, so players made at different times can continue from different points of the sequence. A
  // time ending in 0x1F discards 31.
  const int advance = static_cast<int>(bx_timer::get_systime() & 0xFF);
  for (int i = 0; i < advance; ++i) bx_random::next_random();
}

player::~player() {
  // The pools, the root and the global object let go before clear_heap runs, so the reference
  // counts it reads no longer include theirs.
  clear_unused_instances();
  m_current_root = nullptr;
  m_global = nullptr;
  if (m_context) {
    for (int i = 0; i < m_context->m_players.size(); ++i) {
      if (m_context->m_players[i] != this) continue;
      m_context->m_players.remove(i);
      break;
    }
  }
  clear_heap();
  clear_library();
  action_clear();
  m_blend_stack.clear();
  m_movieclip_ctor = as_value();
  m_chardef_library.clear();
  m_stage = nullptr;
  m_const_strings.clear();
  m_character_stack.clear();
}

root* player::get_root() {
  root* r = m_current_root.get_ptr();
  if (!r) m_current_root = nullptr;
  return r;
}

void player::set_root(root* r) {
  BX_ASSERT(r);
  m_current_root = r;
}

void player::set_workdir(const char* dir) {
  BX_ASSERT(dir);
  if (dir) m_workdir = dir;
}

void player::notify_key_event(int key_code, bool down) {
  root* r = get_root();
  BX_ASSERT(r);
  if (r) r->notify_key_event(this, key_code, down);
}

void player::notify_key_object(int key_code, bool down) {
  as_value key;
  as_key* object = nullptr;
  // If the global member is missing or is not an as_key, the pointer stays null and the key change
  // is only logged.
  if (m_global && m_global->get_member(bx_stringi("Key"), &key)) object = cast_to<as_key>(key.to_object());
  if (!object) {
    log_error("swfcore::notify_key_event(): no Key built-in\n");
    return;
  }
  if (down) object->set_key_down(key_code);
  else object->set_key_up(key_code);
}

void player::clear_library() {
  for (chardef_library::iterator it = m_chardef_library.begin(); !it.at_end(); ++it) {
    character_def* def = it->second.get_ptr();
    // One reference belongs to the library itself. A higher count means something else still holds
    // the definition, which will therefore outlive the clear below.
    if (!def || def->get_ref_count() <= 1) continue;
    std::printf("memory leaks is found out: on exit movie_definition_sub ref_count > 1\n");
    std::printf("this = 0x%p, ref_count = %d\n", static_cast<void*>(def), def->get_ref_count());
  }
  m_chardef_library.clear();
}

// Pools

void player::reenter_heap(character* ch, int pool_refs) {
  // pool_refs is the count a character has when nothing but its pool holds it. At that count the
  // heap cannot be listing it, so it is added, going from 1 to 2. With a higher count the heap may
  // still have its entry, and a second one would list the character twice.
  if (ch->get_ref_count() == pool_refs) m_heap.push_back(smart_ptr<as_object>(ch));
  // Carrying the current stamp, the reused character is not taken for garbage by a sweep that
  // compares against it.
  ch->set_alive_stamp(m_current_stamp);
}

// Reuses the last pooled sprite, or makes a new one when the pool is empty. An entry that is not a
// sprite is thrown away and the call repeats with a pool one shorter, so the recursion ends at the
// latest when the pool runs out.
sprite_instance* player::create_sprite_instance(movie_definition_sub* def, root* r, character* parent, int id) {
  if (m_sprite_pool.size() == 0) return new (swf::MEMHINT_DEFAULT) sprite_instance(this, def, r, parent, id);
  sprite_instance* s = cast_to<sprite_instance>(m_sprite_pool.back().get_ptr());
  if (!s) {
    m_sprite_pool.pop_back();
    return create_sprite_instance(def, r, parent, id);
  }
  s->set_root(r);
  s->set_definition(def);
  s->recycle(parent, id);
  reenter_heap(s, 1);
  // Popped last because s is a plain pointer: until the heap lists the sprite, the pool's
  // reference may be the only one keeping it alive, and it is also the 1 that reenter_heap
  // compares with.
  m_sprite_pool.pop_back();
  return s;
}

character* player::create_generic_character(character_def* def, character* parent, int id) {
  BX_ASSERT(def);
  if (!def) return nullptr;
  if (m_generic_pool.size() == 0) return new (swf::MEMHINT_DEFAULT) generic_character(this, def, parent, id);
  character* ch = m_generic_pool.back().get_ptr();
  generic_character* generic = cast_to<generic_character>(ch);
  if (generic && generic->get_character_def() != def) generic->set_character_def(def);
  ch->recycle(parent, id);
  reenter_heap(ch, 1);
  m_generic_pool.pop_back();
  return ch;
}

character* player::create_edit_text_character(edit_text_character_def* def, character* parent, int id) {
  BX_ASSERT(def);
  if (!def) return nullptr;
  if (m_edit_text_pool.size() == 0) return new (swf::MEMHINT_DEFAULT) edit_text_character(this, parent, def, id);
  character* ch = m_edit_text_pool.back().get_ptr();
  edit_text_character* field = cast_to<edit_text_character>(ch);
  if (field) field->m_def = def;
  ch->recycle(parent, id);
  reenter_heap(ch, 1);
  m_edit_text_pool.pop_back();
  return ch;
}

void player::notify_unused_instance(character* ch) {
  if (!ch) return;
  // The caller's reference may go away while the character is being emptied; this one keeps it
  // alive to the end, and the pool gets its own copy.
  smart_ptr<character> hold(ch);
  ch->detach_weak_proxy();
  switch (ch->get_kind()) {
    case character::KIND_GENERIC: {
      generic_character* generic = cast_to<generic_character>(ch);
      if (generic) generic->set_character_def(nullptr);
      m_generic_pool.push_back(hold);
      break;
    }
    case character::KIND_SPRITE:
      m_sprite_pool.push_back(hold);
      break;
    case character::KIND_EDIT_TEXT: {
      // The bound variable is emptied with the text.
      edit_text_character* field = cast_to<edit_text_character>(ch);
      if (field) field->set_text_value("", false);
      m_edit_text_pool.push_back(hold);
      break;
    }
    default:
      // Returning here also skips the clearing below, so a character of any other kind keeps its
      // members and references.
      return;  // not pooled
  }
  ch->m_members.clear();
  gc_visited_set visited;
  // Cuts references that lead back to the character from what it holds. One left over would keep
  // its count above the pool's single reference, and reenter_heap would then not add it to the
  // heap on reuse.
  ch->clear_refs(&visited, ch);
}

void player::clear_unused_instances() {
  m_sprite_pool.clear();
  m_generic_pool.clear();
  m_edit_text_pool.clear();
}

void player::verbose_parse(bool on) { set_verbose_parse(on); }
void player::verbose_action(bool on) { set_verbose_action(on); }

void player::action_init() {
  m_start_time = bx_timer::get_ticks();
  m_global->set_alive_stamp(m_current_stamp);
  // Sizes the table for half as many members again, counting at least 32: an empty table asks for
  // 32 * 3 / 2 = 48, one with 40 members for 60.
  const int members = m_global->m_members.size() > 32 ? m_global->m_members.size() : 32;
  m_global->m_members.set_raw_capacity(members * 3 / 2);
  for (const global_member& g : kGlobals) {
    as_value value;
    if (g.kind == NATIVE) {
      if (!g.native) continue;
      value.set_as_c_function(g.native);
    } else if (g.kind == OBJECT) {
      if (!g.init) continue;
      // The initialiser runs while the table is still being worked through, so of these globals it
      // can rely only on the entries listed before its own.
      value.set_as_object(g.init(this));
    } else {
      value = as_value(get_const_string(bx_string("SwfCore")));
    }
    m_global->builtin_member(g.name, value);
  }
}

// The garbage that something besides the heap still holds loses the references on its
// cycles; then the heap lets go. Released objects go from the last taken out to the first,
// which for objects made in a chain releases the head before its followers, one at a time.
void player::clear_garbage() {
  // Marks what the global object reaches, so that the sweep spares it. Anything else that must
  // survive has to carry the current stamp before this call.
  if (m_global) m_global->this_alive();
  // A collection started by a destructor while the list is being released has a list
  // of its own.
  array<smart_ptr<as_object> > own;
  array<smart_ptr<as_object> >& dropped = m_dropped.size() == 0 ? m_dropped : own;
  // Room for the worst case, a heap that is all garbage, so that the list need not grow while the
  // sweep moves entries into it.
  if (dropped.capacity() < m_heap.size()) dropped.reserve(m_heap.size());
  gc_sweep_heap(&m_heap, &m_current_stamp, &m_gc_lists, &dropped);
  release_in_reverse(&dropped);
}

// Empties the heap whatever the stamps say: the cycle search gets no alive stamp, so objects still
// marked alive take part in it too.
void player::clear_heap() {
  array<as_object*> held;
  for (int i = 0; i < m_heap.size(); ++i) {
    as_object* object = m_heap[i].get_ptr();
    // A count of 1 is the heap's own reference. Nothing else refers to such an object, so it
    // cannot lie on a cycle and need not start a search.
    if (object && object->get_ref_count() > 1) held.push_back(object);
  }
  gc_break_cycles(held, nullptr);
  array<smart_ptr<as_object> > dropped;
  // The copy is back to front because the release starts at the end of the list: a heap of A, B, C
  // becomes C, B, A, and A goes first.
  for (int i = m_heap.size() - 1; i >= 0; --i) dropped.push_back(m_heap[i]);  // released first to last
  // The list still holds every object here, so shrinking the heap destroys none of them;
  // destructors run in the release below and find the heap already empty.
  m_heap.resize(0);
  release_in_reverse(&dropped);
}

// The list keeps its length until every entry has let go, so that a collection that a
// destructor starts takes a list of its own, as it does while any entry is left. The
// objects below are asked for ahead of their destructors, as the sweep does.
void player::release_in_reverse(array<smart_ptr<as_object> >* dropped) {
  // This pointer stays good only while the list is not resized. A nested clear_garbage sees a
  // nonzero size in m_dropped and fills its own list instead.
  smart_ptr<as_object>* entries = dropped->data();
  for (int i = dropped->size() - 1; i >= 0; --i) {
    gc_look_ahead(entries, i);
    entries[i] = nullptr;
  }
  dropped->resize(0);
}

}  // namespace swfcore
