/*
 * Keeps the children of a container in an array sorted by depth, and creates, moves, replaces,
 * removes, advances and draws them in that order. Lookups by depth use a binary search that reads
 * the depth from each child, so a child's depth and its place in the array have to change
 * together. A second index maps names to children and is maintained on adding and removing.
 * Removal runs script handlers that may alter the list, so positions are looked up again
 * afterwards. Construct and advance walk a snapshot on the player's shared stack, while drawing
 * walks the live array and tracks the open masks.
 */
#include "swfcore/display/display_list.h"

#include <cstdio>

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/display/character.h"
#include "swfcore/cxform.h"
#include "swfcore/effect.h"
#include "swfcore/as/event_id.h"
#include "swfcore/matrix.h"
#include "swfcore/as/player.h"
#include "swfcore/render_handler.h"
#include "swfcore/display/root.h"

namespace swfcore {

int display_object_info::compare(const display_object_info& a, const display_object_info& b) {
  const int da = a.m_character->get_depth();
  const int db = b.m_character->get_depth();
  return da < db ? -1 : (da == db ? 0 : 1);
}

character* display_list::get_character(int index) const {
  if (index < 0 || index >= m_objects.size()) return nullptr;
  return m_objects[index].m_character.get_ptr();
}

// Lookups

int display_list::find_display_index(int depth) const {
  // Gives the first index whose depth is not below the one asked for, which is both the first
  // match and the place to insert; n when all are lower. With depths 1, 3, 5, 7 and a search for
  // 4, index 2 holds 5 and index 1 holds 3, so the answer is 2.
  const int n = m_objects.size();
  if (n == 0) return 0;
  int jump = n / 2;
  int index = jump;
  for (;;) {
    // The step halves but stays at least 1, so the search can still reach a neighbour after the
    // halving is used up.
    jump = jump / 2 > 1 ? jump / 2 : 1;
    const int here = m_objects[index].m_character->get_depth();
    if (here < depth) {
      if (index == n - 1) return n;
      index += jump;
      if (index > n - 1) index = n - 1;
    } else if (here > depth) {
      if (index == 0 || m_objects[index - 1].m_character->get_depth() < depth) return index;
      index -= jump;
      if (index < 0) index = 0;
    } else {
      while (index > 0 && m_objects[index - 1].m_character->get_depth() == depth) --index;
      BX_ASSERT(index >= 0 && index <= n);
      return index;
    }
  }
}

int display_list::get_display_index(int depth) const {
  // The search also answers for a free depth, so the child found there must be checked for an
  // exact match.
  const int index = find_display_index(depth);
  if (index >= m_objects.size() || m_objects[index].m_character->get_depth() != depth) return -1;
  return index;
}

character* display_list::get_character_at_depth(int depth) const {
  const int index = get_display_index(depth);
  return index < 0 ? nullptr : m_objects[index].m_character.get_ptr();
}

// Goes by identity and not by depth, so it works while several children share a depth or the order
// is in doubt.
int display_list::get_character_by_ptr(const character* ch) const {
  for (int i = 0; i < m_objects.size(); ++i)
    if (m_objects[i].m_character.get_ptr() == ch) return i;
  return -1;
}

character* display_list::get_character_by_name(const bx_string& name) const {
  // Compares the names the children hold now; among equal names the one earliest in the array
  // wins.
  for (int i = 0; i < m_objects.size(); ++i) {
    character* ch = m_objects[i].m_character.get_ptr();
    if (ch->get_name() == name) return ch;
  }
  return nullptr;
}

character* display_list::get_character_by_name_i(const bx_stringi& name) const {
  character* ch = nullptr;
  // Answers from the index, whose entry was made under the name the child had when it was added.
  return m_name_index.get(name, &ch) ? ch : nullptr;
}

int display_list::get_highest_depth() const {
  // Starting one below the script range makes an empty list, or one with only lower children,
  // answer kScriptDepthOffset itself. A child at kScriptDepthOffset + 4 gives + 5.
  int highest = kScriptDepthOffset - 1;
  for (int i = 0; i < m_objects.size(); ++i) {
    const int depth = m_objects[i].m_character->get_depth();
    if (depth > highest) highest = depth;
  }
  return highest + 1;
}

// Changes

void display_list::add_display_object(character* ch, int depth, bool replace_if_depth_is_occupied, const cxform* cx,
                                      const matrix* m, const effect* fx, float ratio, uint16_t clip_depth) {
  BX_ASSERT(ch);
  if (!ch) return;
  // Without replacement, a new child at an occupied depth goes in front of those already there,
  // because the search gives the first of them.
  int index = find_display_index(depth);
  if (replace_if_depth_is_occupied && index < m_objects.size() && m_objects[index].m_character->get_depth() == depth)
    remove(index);
  ch->set_depth(depth);
  smart_ptr<character> hold(ch);

  const cxform* use_cx = cx ? cx : &cxform::identity;
  // The pointers are compared, not the values: the cached world transform goes stale only when the
  // child is pointed at another placement.
  if (use_cx != ch->m_cxform) {
    ch->m_cxform = use_cx;
    ch->m_world_cxform_dirty = true;
  }
  const matrix* use_m = m ? m : &matrix::identity;
  if (use_m != ch->m_matrix) {
    ch->m_matrix = use_m;
    ch->m_world_matrix_dirty = true;
  }
  ch->set_ratio(ratio);
  ch->set_clip_depth(clip_depth);
  ch->m_effect = fx ? fx : &effect::identity;

  display_object_info info;
  info.m_character = ch;
  m_objects.insert(index, info);
  BX_ASSERT(find_display_index(depth) == index);

  const bx_string& name = ch->get_name();
  if (name.size() > 0) {
    bx_stringi key(name);
    // The first child to take a name keeps the entry; a later one with the same name is listed but
    // not indexed.
    if (m_name_index.find_index(key) < 0) m_name_index.add(key, ch);
  }
  // The child is already in the array and in the index when the tags of its first frame run.
  ch->execute_frame_tags(0, false);
  add_keypress_listener(ch);
}

// Puts ch in the place of the first child at this depth, or simply adds it when the depth is free.
// A null cx, m or fx means that the old child's value carries over, unlike in add_display_object,
// where null means identity.
void display_list::replace_display_object(character* ch, int depth, const cxform* cx, const matrix* m,
                                          const effect* fx, float ratio, uint16_t clip_depth) {
  BX_ASSERT(ch);
  if (!ch) return;
  const int index = find_display_index(depth);
  if (index >= m_objects.size() || m_objects[index].m_character->get_depth() != depth) {
    add_display_object(ch, depth, true, cx, m, fx, ratio, clip_depth);
    return;
  }
  // The old child's placement, as a shared reference or as a copy of its own values,
  // taken before the removal may recycle it.
  character* old = m_objects[index].m_character.get_ptr();
  character::custom* own = old->get_custom();
  // A pointer into the old child's own side record must not outlive that child, so such values are
  // copied; a pointer to a shared constant can be handed on as it is.
  const bool cx_own = own && old->m_cxform == &own->m_cxform;
  const bool m_own = own && old->m_matrix == &own->m_matrix;
  const bool fx_own = own && old->m_effect == &own->m_effect;
  const cxform* old_cx = old->m_cxform;
  const matrix* old_m = old->m_matrix;
  const effect* old_fx = old->m_effect;
  cxform saved_cx = *old_cx;
  matrix saved_m = *old_m;
  effect saved_fx;
  if (fx_own) saved_fx = *old_fx;

  // Removes the old child and gives ch the identity for each null argument; the steps below then
  // put the inherited values in.
  add_display_object(ch, depth, true, cx, m, fx, ratio, clip_depth);

  if (!cx) {
    if (cx_own) {
      ch->set_cxform(saved_cx);
    } else {
      ch->set_const_cxform(old_cx);
    }
  }
  if (!m) {
    if (m_own) {
      ch->set_matrix(saved_m);
    } else {
      ch->set_const_matrix(old_m);
    }
  }
  if (!fx) {
    if (fx_own) {
      // The effect has no copying setter like those of the matrix and colour transform, so the
      // side record is filled and pointed at by hand.
      character::custom* record = ch->get_or_make_custom();
      record->m_effect = saved_fx;
      ch->m_effect = &record->m_effect;
    } else {
      ch->set_const_effect(old_fx);
    }
  }
}

// A null cx, m or fx leaves that part of the placement alone, but the ratio is always written. The
// clip depth argument is ignored.
void display_list::move_display_object(int depth, const cxform* cx, const matrix* m, const effect* fx, float ratio,
                                       uint16_t) {
  if (m_objects.size() == 0) {
    log_error("error: move_display_object() -- no objects on display list\n");
    return;
  }
  const int index = find_display_index(depth);
  if (index >= m_objects.size()) return;
  character* ch = m_objects[index].m_character.get_ptr();
  if (ch->get_depth() != depth) {
    log_error("error: move_display_object() -- no object at depth %d\n", depth);
    return;
  }
  // A child that refuses timeline moves keeps its ratio too.
  if (!ch->get_accept_anim_moves()) return;
  // Only the pointer is stored, so the values passed in must live as long as the child uses them.
  if (cx) ch->set_const_cxform(cx);
  if (m) ch->set_const_matrix(m);
  if (fx) ch->set_const_effect(fx);
  ch->set_ratio(ratio);
}

void display_list::unindex(character* ch) {
  bx_stringi key(ch->get_name());
  character* found = nullptr;
  // The entry may belong to another child of the same name, so it is erased only when it points to
  // this one.
  if (key.size() > 0 && m_name_index.get(key, &found) && found == ch) {
    m_name_index.erase(m_name_index.find(key));
    return;
  }
  // Renamed since it was added: its entry sits under the old name.
  for (hash<bx_stringi, character*, stringi_hash_functor>::iterator it = m_name_index.begin(); !it.at_end(); ++it) {
    if (it->second != ch) continue;
    m_name_index.erase(it);
    return;
  }
}

void display_list::remove(int index) {
  BX_ASSERT(index >= 0 && index < m_objects.size());
  if (index < 0 || index >= m_objects.size()) return;
  character* ch = m_objects[index].m_character.get_ptr();
  // The child's own children go first, and both events run while it is still listed with its
  // depth.
  ch->clear_display_objects();
  ch->on_event(event_id(event_id::KILLFOCUS));
  ch->on_event(event_id(event_id::UNLOAD));
  // Handlers may have changed the list: the entry is found again by identity.
  index = get_character_by_ptr(ch);
  // A handler has already taken the child out, so there is nothing left to undo.
  if (index < 0) return;
  // Depth 0 is what makes is_alive() answer false for a child that has a parent.
  ch->set_depth(0);
  remove_keypress_listener(ch);
  // Removing the array entry drops the list's reference; this one keeps ch usable for the lines
  // after it.
  smart_ptr<character> hold(ch);
  unindex(ch);
  m_objects.remove(index);
  // One of the counted references is hold, so at most one other holder remains when the player is
  // told.
  if (ch->get_ref_count() <= 2) {
    player* owner = ch->get_player();
    if (owner) owner->notify_unused_instance(ch);
  }
}

void display_list::remove_display_object(int depth, int id) {
  if (m_objects.size() == 0) return;
  int index = find_display_index(depth);
  if (index >= m_objects.size() || m_objects[index].m_character->get_depth() != depth) return;
  // An id of -1 takes the first child at the depth, whatever its id.
  if (id == -1) {
    remove(index);
    return;
  }
  // Children of equal depth sit side by side, so the walk ends at the first other depth.
  for (int i = index; i < m_objects.size() && m_objects[i].m_character->get_depth() == depth; ++i) {
    if (m_objects[i].m_character->get_id() == id) {
      remove(i);
      return;
    }
  }
  log_error("remove_display_object: no character at depth %d with id %d\n", depth, id);
}

void display_list::remove_display_object(character* ch) {
  const int index = get_character_by_ptr(ch);
  if (index >= 0) remove(index);
}

void display_list::clear() {
  while (m_objects.size() > 0) {
    const int before = m_objects.size();
    remove(0);
    // An unload handler that put the child back keeps it at the front: take it out plainly.
    if (m_objects.size() >= before) {
      character* ch = m_objects[0].m_character.get_ptr();
      ch->set_depth(0);
      // Done before the array entry goes, since that may release the last reference. No unload
      // event is sent on this path, so the handler cannot put the child back again.
      unindex(ch);
      m_objects.remove(0);
    }
  }
}

void display_list::clear_unaffected(const array<int>& keep_depths) {
  int i = 0;
  while (i < m_objects.size()) {
    character* ch = m_objects[i].m_character.get_ptr();
    bool keep = false;
    for (int k = 0; k < keep_depths.size() && !keep; ++k) keep = keep_depths[k] == ch->get_depth();
    if (keep) {
      ++i;
      continue;
    }
    const int before = m_objects.size();
    // The next child slides into slot i, so i stays. With depths 1, 2, 3 and 2 kept, slot 0 is
    // removed, 2 moves there and is passed over, then 3 is removed from slot 1.
    remove(i);
    if (m_objects.size() >= before) ++i;  // a handler kept it: walk on
  }
}

// Exchanges only the array slots. The depths stay with the children, so the caller has to exchange
// those as well to keep the array sorted.
void display_list::swap_characters(character* a, character* b) {
  if (a == b) return;
  const int ia = get_character_by_ptr(a);
  const int ib = get_character_by_ptr(b);
  if (ia < 0 || ib < 0) return;
  display_object_info t = m_objects[ia];
  m_objects[ia] = m_objects[ib];
  m_objects[ib] = t;
}

void display_list::change_character_depth(character* ch, int depth) {
  // The new depth has to be free; nothing is replaced here.
  BX_ASSERT(get_display_index(depth) == -1);
  const int index = get_character_by_ptr(ch);
  if (index < 0) return;
  smart_ptr<character> hold(ch);
  // Taken out before its depth changes, so the search for the new place runs over a sorted array.
  // No events are sent and the name index is untouched.
  m_objects.remove(index);
  ch->set_depth(depth);
  display_object_info info;
  info.m_character = ch;
  m_objects.insert(find_display_index(depth), info);
}

// Passes over the children

bool display_list::walk(bool advancing, float delta_seconds) {
  const int n = m_objects.size();
  if (n == 0) return false;
  player* owner = m_objects[0].m_character->get_player();
  if (!owner) return false;
  array<smart_ptr<character> >& stack = owner->m_character_stack;
  const int base = stack.size();
  // Pushed last to first, so the first child is on top and is visited first. The stack's
  // references keep children alive that a handler removes; children added meanwhile wait for the
  // next pass.
  for (int i = n - 1; i >= 0; --i) stack.push_back(m_objects[i].m_character);
  bool busy = false;
  for (int k = 0; k < n; ++k) {
    // A plain pointer, because nested walks push onto the same stack and may move its elements.
    character* ch = stack.back().get_ptr();
    if (advancing) {
      if (ch->get_need_advance()) {
        ch->advance(delta_seconds);
        // Read again because advance() may have changed the flag; busy tells the caller that a
        // child still wants the next pass.
        if (ch->get_need_advance()) busy = true;
      }
    } else {
      ch->construct();
    }
    stack.pop_back();
  }
  // Each nested walk must leave the stack at the height it found; surplus entries are logged and
  // dropped, so the outer walk finds its own child on top.
  if (stack.size() != base) {
    BX_ASSERT(!(advancing ? "advance" : "construct"));
    while (stack.size() > base) stack.pop_back();
  }
  return busy;
}

void display_list::construct() { walk(false, 0.0f); }

bool display_list::advance(float delta_seconds) { return walk(true, delta_seconds); }

void display_list::display() {
  // Masks opened in the current region; a mask met inside a region nests in it, and the
  // region's end closes every one, so each begin is matched by a disable.
  int open_masks = 0;
  int highest_masked = 0;
  for (int i = 0; i < m_objects.size(); ++i) {
    smart_ptr<character> ch = m_objects[i].m_character;
    if (!ch->get_visible()) continue;
    const cxform& cx = ch->get_cxform();
    // Alpha multiplier and offset both zero draw nothing, whatever the source alpha. A mask
    // skipped here opens no region.
    if (cx.m_[3][0] == 0.0f && cx.m_[3][1] == 0.0f) continue;
    // A mask at depth 5 with clip depth 8 covers the children up to depth 8; one at 9 closes it
    // before being drawn.
    if (open_masks > 0 && ch->get_depth() > highest_masked) {
      for (; open_masks > 0; --open_masks)
        if (s_render_handler) s_render_handler->disable_mask();
    }
    blend_mode::id blend = 0;
    const bool is_mask = ch->get_clip_depth() != 0;
    if (is_mask) {
      player* owner = ch->get_player();
      // Remembered so that the blend mode in force can be set again once the mask has been
      // submitted.
      if (owner && owner->m_blend_stack.size() > 0) blend = owner->m_blend_stack.back();
      if (s_render_handler) s_render_handler->begin_submit_mask();
    }
    ch->display();
    if (is_mask) {
      if (s_render_handler) s_render_handler->end_submit_mask();
      highest_masked = ch->get_clip_depth();
      if (blend != 0 && s_render_handler) s_render_handler->set_blend_mode(blend);
      ++open_masks;
    }
  }
  // Closes masks whose range reaches past the last child drawn, so none leaks into what is drawn
  // next.
  for (; open_masks > 0; --open_masks)
    if (s_render_handler) s_render_handler->disable_mask();
}

void display_list::clear_refs(gc_visited_set* visited, as_object* x) {
  for (int i = 0; i < m_objects.size(); ++i) m_objects[i].m_character->clear_refs(visited, x);
}

void display_list::dump(bx_string& indent) const {
  // The caller's string is extended in place, so it is put back before returning.
  bx_string saved(indent);
  indent += "  ";
  std::printf("%s*** displaylist ***\n", indent.c_str());
  for (int i = 0; i < m_objects.size(); ++i) {
    const bx_string& name = m_objects[i].m_character->get_name();
    if (name.size() > 0) {
      std::printf("%s%s\n", indent.c_str(), name.c_str());
    } else {
      std::printf("%s<noname>\n", indent.c_str());
    }
  }
  indent = saved;
}

void display_list::add_keypress_listener(character* ch) {
  if (!ch || !ch->has_keypress_event()) return;
  root* r = ch->get_root();
  if (r) r->m_keypress_listener.add(ch);
}

void display_list::remove_keypress_listener(character* ch) {
  if (!ch) return;
  root* r = ch->get_root();
  // Does not ask has_keypress_event(), so a child that lost its handler since it was added is
  // still taken off.
  if (r) r->m_keypress_listener.remove(ch);
}

}  // namespace swfcore
