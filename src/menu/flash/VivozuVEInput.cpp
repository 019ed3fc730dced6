// Controllers, focus and UI events: cursors become hit tests, focus changes, button
// animations and events; every event goes to the listener first and reaches the movie's
// handler only when the listener leaves it unconsumed.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "menu/flash/CharacterKinds.h"
#include "menu/flash/VivozuVE.h"
#include "swfcore/point.h"

using swfcore::character;
using swfcore::smart_ptr;

namespace {

// UpdateCursor drives the pointer path: it stores the cursor, hit tests, moves the focus, sends
// roll and drag events, and ends in HandlePressAndRelease. UpdateInput is the pad path and works
// on the same focus. Both can leave a pendingClick in the Controller record, which
// CheckPendingClicks later turns into a clicked event. m_lastX and m_lastY hold the stage point in
// twips and must be set before an event with local coordinates is built. Listeners and movie
// handlers may change the focus during any event, so characters are held by smart pointers and
// c.focus is read again afterwards.
const char* const kHandlerNames[VivozuVE::EVENT_TYPE_COUNT] = {
    "on_focus_in", "on_focus_out", "on_clicked",  "",           "onPress",   "",
    "onRelease",   "onReleaseOutside", "onRollOver", "onRollOut", "onDragOver", "onDragOut"};

// A world translation as a whole number of twips; not finite: 0, beyond 2^26 (3.3 million
// pixels) cut there, so that ten times a difference, squared and summed, fits 64 bits.
int64_t Twips64(float twips) {
  // Tested before the cast, because converting a NaN or an out-of-range float to an integer is
  // undefined.
  if (!std::isfinite(twips)) return 0;
  // Two clamped values differ by at most 2^27. Ten times that is 1,342,177,280, its square about
  // 1.8e18, and two such squares about 3.6e18, below the int64_t limit of about 9.2e18.
  const float limit = 67108864.0f;
  return static_cast<int64_t>(twips < -limit ? -limit : (twips > limit ? limit : twips));
}

// There are 20 twips to a pixel: 12.5 becomes 250. The test follows the multiplication, so a
// product that overflows also becomes 0.
float FiniteTwips(float pixels) {
  const float twips = pixels * 20.0f;
  return std::isfinite(twips) ? twips : 0.0f;
}

// The stage point (twips) in the character's own coordinates.
void LocalPoint(character* ch, float x, float y, float* lx, float* ly) {
  swfcore::matrix inverse;
  inverse.set_inverse(ch->get_world_matrix());
  swfcore::point local;
  inverse.transform(&local, swfcore::point(x, y));
  *lx = local.m_x;
  *ly = local.m_y;
}

}  // namespace

const char* VivozuVE::EventHandlerName(int type) {
  // Null for a type outside the table or with an empty entry; SendEvent then makes no call into
  // the movie.
  if (type < 0 || type >= EVENT_TYPE_COUNT || !kHandlerNames[type][0]) return nullptr;
  return kHandlerNames[type];
}

// "btn" anywhere in the name, in lower case, makes a button: its enabled flag decides if it is a
// sprite, and a button of another kind is accepted. Other characters need a mouse handler of their
// own.
bool VivozuVE::CanHandleMouseEvent(character* ch) {
  if (!ch) return false;
  if (!std::strstr(ch->get_name().c_str(), "btn")) return ch->m_has_mouse_handler;
  swfcore::sprite_instance* clip = vivozu::AsSprite(ch);
  return clip ? vivozu::EnabledFlag(clip) : true;
}

void VivozuVE::SetControllerEnabled(int controller, bool enabled) { GetController(controller).enabled = enabled; }

// An index out of range falls back to controller 0, so a setter given -1 changes controller 0.
VivozuVE::Controller& VivozuVE::GetController(int controller) {
  return m_controllers[controller >= 0 && controller < kControllerCount ? controller : 0];
}

character* VivozuVE::GetCurrentCharacter(int controller) { return GetController(controller).focus.get_ptr(); }

// A path that finds nothing clears the cursor sprite, and UpdateCursor then moves none.
void VivozuVE::SetCursor(const char* path, int controller) { GetController(controller).cursorSprite = Find(path); }

void VivozuVE::SendEvent(Event& event) {
  // Keeps the character alive through both calls, since the listener may drop it before the
  // movie's handler is invoked.
  smart_ptr<character> hold(event.character);
  if (m_listener) m_listener->OnEvent(event);
  const char* handler = EventHandlerName(event.type);
  if (!event.consumed && handler) InvokeASCallback(event.character, handler, nullptr, 0);
}

// The event is reset first, so x, y, state and keyFlags have to be filled in after this call.
void VivozuVE::BuildEvent(Event* event, character* ch, int type, int controller) {
  *event = Event();
  event->character = ch;
  event->name = ch ? ch->get_name().c_str() : "";
  event->type = type;
  event->controller = controller;
}

bool VivozuVE::Accepts(Event& event) { return !m_listener || m_listener->CanHandleEvent(event); }

void VivozuVE::PlayLabel(character* ch, const char* label) { PlayAnim(ch, label); }

bool VivozuVE::HasLabel(character* ch, const char* label) {
  swfcore::sprite_instance* clip = vivozu::AsSprite(ch);
  // Frame 0 is a valid answer, hence >= 0.
  return clip && clip->get_frameid_from_label(swfcore::bx_stringi(label)) >= 0;
}

// A path that finds nothing clears the focus.
void VivozuVE::SetFocus(const char* path, int controller) { SetFocus(Find(path), controller); }

void VivozuVE::SetFocus(character* ch, int controller) {
  Controller& c = GetController(controller);
  if (c.focus.get_ptr() == ch) return;
  // In this mode the focus is just stored: no animation, no events, and the listener is not asked.
  if (m_inputBehavior & INPUT_NO_ANIMATIONS) {
    c.focus = ch;
    return;
  }
  smart_ptr<character> next(ch);
  smart_ptr<character> old(c.focus);
  // c.focus still names the old character while its focus out is handled.
  if (vivozu::IsEnabledSprite(old.get_ptr())) {
    PlayLabel(old.get_ptr(), "focus_out");
    Event out;
    BuildEvent(&out, old.get_ptr(), EVENT_FOCUS_OUT, controller);
    SendEvent(out);
  }
  // The listener may have moved the focus while it handled the focus out.
  if (c.focus.get_ptr() != next.get_ptr()) c.focus = next;
  if (!next) return;
  Event in;
  BuildEvent(&in, next.get_ptr(), EVENT_FOCUS_IN, controller);
  // The listener is asked after the focus has moved. If it refuses, the old character has already
  // had its focus out, so going from A to a refused B ends with no focus, not with A.
  if (Accepts(in)) {
    PlayLabel(next.get_ptr(), "focus_in");
    SendEvent(in);
  } else {
    c.focus = nullptr;
  }
}

// Unlike SetFocus, this neither stops when ch already has the focus, nor looks at
// INPUT_NO_ANIMATIONS, nor asks the listener. Setting the same enabled sprite again replays focus
// out and focus in, and ch replaces whatever focus the listener set during the focus out.
void VivozuVE::SetFocusManual(character* ch, int controller) {
  Controller& c = GetController(controller);
  smart_ptr<character> next(ch);
  smart_ptr<character> old(c.focus);
  if (vivozu::IsEnabledSprite(old.get_ptr())) {
    PlayLabel(old.get_ptr(), "focus_out");
    Event out;
    BuildEvent(&out, old.get_ptr(), EVENT_FOCUS_OUT, controller);
    SendEvent(out);
  }
  c.focus = next;
  if (!next) return;
  Event in;
  BuildEvent(&in, next.get_ptr(), EVENT_FOCUS_IN, controller);
  PlayLabel(next.get_ptr(), "focus_in");
  SendEvent(in);
}

void VivozuVE::ResetFocus(int controller) {
  // The cast picks the character overload; a bare nullptr would fit the path overload equally well
  // and not compile.
  SetFocus(static_cast<character*>(nullptr), controller);
  GetController(controller).pressed = nullptr;
}

// Plays "activated" and reports a focus out, but leaves the controller's focus as it is.
void VivozuVE::ResetFocusManual(character* ch, int controller) {
  if (!vivozu::IsEnabledSprite(ch)) return;
  smart_ptr<character> hold(ch);
  PlayLabel(ch, "activated");
  Event out;
  BuildEvent(&out, ch, EVENT_FOCUS_OUT, controller);
  SendEvent(out);
}

// Events run scripts that can remove buttons: the list is walked as strong references.
void VivozuVE::ResetButtonsBeforeRollOver() {
  swfcore::array<smart_ptr<character> > buttons;
  // The button about to be rolled over can be in this list too, and then gets its focus out before
  // its roll over.
  FindCharactersHeld(GetContext(), "btn", FIND_VISIBLE_ONLY | FIND_ENABLED_ONLY, &buttons);
  for (int i = 0; i < buttons.size(); ++i) ResetFocusManual(buttons[i].get_ptr(), 0);
}

void VivozuVE::SendIfAccepted(character* ch, int type, int controller) {
  if (!ch || !CanHandleMouseEvent(ch)) return;
  const Cursor& cursor = GetController(controller).cursor;
  Event event;
  BuildEvent(&event, ch, type, controller);
  LocalPoint(ch, m_lastX, m_lastY, &event.x, &event.y);
  event.state = cursor.state;
  if (!Accepts(event)) return;
  // Runs only once the listener has accepted, so a refused roll over leaves the other buttons
  // alone.
  if (type == EVENT_ROLL_OVER) ResetButtonsBeforeRollOver();
  SendEvent(event);
}

void VivozuVE::UpdateCursor(const Cursor& cursor, int controller) {
  // Rejected here, since the fallback in GetController would overwrite the cursor of controller 0.
  if (controller < 0 || controller >= kControllerCount) return;
  Controller& c = m_controllers[controller];
  // Copied before the overwrite: press, release and movement are found by comparing the two
  // states.
  const Cursor old = c.cursor;
  c.cursor = cursor;
  if (!m_root) return;
  m_root->m_cursor_x = cursor.x;
  m_root->m_cursor_y = cursor.y;
  m_root->m_active_controller = controller;
  swfcore::point p(cursor.x, cursor.y);
  m_root->screen_to_logical(p);
  // Placed before the enabled test, so the cursor sprite follows even a disabled controller.
  if (c.cursorSprite) {
    swfcore::matrix m;
    m.set_scale_rotation(1.0f, 1.0f, cursor.rotation);
    m.m_[0][2] = FiniteTwips(p.m_x);
    m.m_[1][2] = FiniteTwips(p.m_y);
    c.cursorSprite->set_matrix(m);
  }
  character* context = GetContext();
  // The new state is already stored, so a press made while disabled is not replayed: if state went
  // from 0 to 1 then, the next call with 1 sees no press.
  if (!c.enabled || !context || ((m_inputBehavior & INPUT_HOLD_WHILE_CLICK_PENDING) && c.pendingClick)) return;
  m_root->notify_mouse_state(static_cast<int>(p.m_x), static_cast<int>(p.m_y), 0);

  // Only a change between zero and nonzero counts, so 1 to 2 is neither press nor release.
  // Movement counts only while state is nonzero, and one update can be both press and moved.
  const bool press = cursor.state != 0 && old.state == 0;
  const bool release = cursor.state == 0 && old.state != 0;
  const bool moved = cursor.state != 0 && (cursor.x != old.x || cursor.y != old.y);
  m_lastX = FiniteTwips(p.m_x);
  m_lastY = FiniteTwips(p.m_y);

  character* start = (m_inputBehavior & INPUT_HIT_FROM_ROOT) ? GetFlashRoot() : context;
  smart_ptr<character> topmost(HitTest(start, m_lastX, m_lastY));
  smart_ptr<character> before(c.focus);

  // Needs a character under the cursor, so dragging over empty space does not take the focus away.
  const bool dragFollow = (m_inputBehavior & INPUT_FOCUS_FOLLOWS_DRAG) && moved && topmost;
  // With nothing pressed the focus follows the cursor, unless INPUT_FOCUS_ON_PRESS_ONLY makes it
  // wait for a press or a followed drag. While something is pressed, only a followed drag moves
  // it.
  if (!c.pressed) {
    if (press || !(m_inputBehavior & INPUT_FOCUS_ON_PRESS_ONLY) || dragFollow) SetFocus(topmost.get_ptr(), controller);
  } else if (dragFollow) {
    SetFocus(topmost.get_ptr(), controller);
  }
  // A press or release with the focus elsewhere cancels a click still waiting for its animation.
  if ((press || release) && c.pendingClick.get_ptr() != c.focus.get_ptr()) c.pendingClick = nullptr;
  if (c.pressed && !CanHandleMouseEvent(c.pressed.get_ptr())) c.pressed = nullptr;

  // c.hover is still the topmost character of the previous update, and so the one being left.
  if (c.focus.get_ptr() != before.get_ptr()) {
    smart_ptr<character> hover(c.hover);
    SendIfAccepted(hover.get_ptr(), EVENT_ROLL_OUT, controller);
    SendIfAccepted(topmost.get_ptr(), EVENT_ROLL_OVER, controller);
  }
  if (moved && c.focus) {
    smart_ptr<character> focus(c.focus);
    // Leaving pressed button A for empty space gives hover A and topmost null, thus drag out;
    // coming back gives hover null and topmost A, thus drag over. Both tests need the old hover,
    // so it is updated only afterwards.
    if (focus.get_ptr() == c.hover.get_ptr() && topmost.get_ptr() != focus.get_ptr()) SendIfAccepted(focus.get_ptr(), EVENT_DRAG_OUT, controller);
    if (c.hover.get_ptr() != focus.get_ptr() && focus.get_ptr() == topmost.get_ptr()) SendIfAccepted(focus.get_ptr(), EVENT_DRAG_OVER, controller);
  }
  c.hover = topmost;
  HandlePressAndRelease(c, controller, topmost.get_ptr(), press, release, moved);
}

character* VivozuVE::HitTest(character* start, float x, float y) {
  if (!start) return nullptr;
  // The player tests points in the parent's coordinates of where it starts.
  float px = x, py = y;
  if (character* parent = start->get_parent()) LocalPoint(parent, x, y, &px, &py);
  return start->get_topmost_mouse_entity(px, py);
}

// Events go to the focus, not to topmost, which just tells whether the cursor is over it.
// INPUT_FOCUS_OWNS_PRESS drops that condition, so a release anywhere counts as one on the focus.
void VivozuVE::HandlePressAndRelease(Controller& c, int controller, character* topmost, bool press, bool release,
                                     bool moved) {
  smart_ptr<character> focus(c.focus);
  if (!focus || !CanHandleMouseEvent(focus.get_ptr())) return;
  const bool ownsPress = (m_inputBehavior & INPUT_FOCUS_OWNS_PRESS) != 0;
  const bool quiet = (m_inputBehavior & INPUT_NO_ANIMATIONS) != 0;
  Event event;
  BuildEvent(&event, focus.get_ptr(), EVENT_PRESS, controller);
  LocalPoint(focus.get_ptr(), m_lastX, m_lastY, &event.x, &event.y);
  event.state = c.cursor.state;
  // Tested before moved, because a press at a new position sets both.
  if (press) {
    if (ownsPress || topmost) {
      if (!quiet) PlayLabel(focus.get_ptr(), "pressed");
      SendEvent(event);
      c.pressed = focus;
    } else {
      ResetFocus(controller);
    }
  } else if (release && (ownsPress || topmost == focus.get_ptr())) {
    event.type = EVENT_RELEASE;
    ReleaseFocus(c, controller, focus.get_ptr(), event);
    c.pressed = nullptr;
  } else if (release) {
    event.type = EVENT_RELEASE_OUTSIDE;
    SendEvent(event);
    ResetFocus(controller);
    c.pressed = nullptr;
  } else if (moved) {
    event.type = EVENT_MOVE_PRESSED;
    if (!quiet) SendEvent(event);
    // A drag that reached this focus makes it the pressed character, so later updates treat it
    // like one pressed directly.
    c.pressed = focus;
  } else if (!ownsPress && !topmost && !c.pressed) {
    ResetFocus(controller);
  }
}

// A release on the focus: clicked follows at once, or once the "released" or "clicked"
// animation has stopped (Update checks the pending click).
void VivozuVE::ReleaseFocus(Controller& c, int controller, character* focus, Event& release) {
  // A refused release gives no click either; the caller still clears c.pressed.
  if (!Accepts(release)) return;
  Event clicked;
  BuildEvent(&clicked, focus, EVENT_CLICKED, controller);
  clicked.x = release.x;
  clicked.y = release.y;
  if (m_inputBehavior & INPUT_NO_ANIMATIONS) {
    SendEvent(release);
    SendEvent(clicked);
  } else if (HasLabel(focus, "released")) {
    PlayLabel(focus, "released");
    SendEvent(release);
    c.pendingClick = focus;
  } else {
    const bool animated = PlayAnim(focus, "clicked");
    SendEvent(release);
    if (animated)
      c.pendingClick = focus;
    else
      SendEvent(clicked);
  }
}

void VivozuVE::CheckPendingClicks() {
  for (int i = 0; i < kControllerCount; ++i) {
    Controller& c = m_controllers[i];
    smart_ptr<character> pending(c.pendingClick);
    swfcore::sprite_instance* clip = vivozu::AsSprite(pending.get_ptr());
    // A clip that is still playing keeps its click for a later check.
    if (!clip || clip->get_play_state() != character::STOP) continue;
    Event clicked;
    BuildEvent(&clicked, pending.get_ptr(), EVENT_CLICKED, i);
    SendEvent(clicked);
    // Cleared after the event and only if unchanged, so a new pending click set by a handler
    // survives.
    if (c.pendingClick.get_ptr() == pending.get_ptr()) c.pendingClick = nullptr;
  }
}

// Pad navigation: the nearest button in the asked direction, the other axis weighing ten
// times as much; distances in 64 bits, as twips squared pass 2^31.
void VivozuVE::UpdateInput(int keyFlags, int controller) {
  Controller& c = GetController(controller);
  smart_ptr<character> focus(c.focus);
  if (!focus || keyFlags == 0 || c.pendingClick) return;
  Event key;
  BuildEvent(&key, focus.get_ptr(), EVENT_KEY, controller);
  key.keyFlags = keyFlags;
  SendEvent(key);
  if (key.consumed) return;
  // The axis asked for counts once, the other ten times. For KEY_DOWN, a button 400 twips down and
  // 100 aside scores 400² + 1000² = 1,160,000 and loses to one 900 straight down, at 810,000.
  const int64_t vertical = (keyFlags & (KEY_UP | KEY_DOWN)) ? 1 : 10;
  const int64_t horizontal = (keyFlags & (KEY_LEFT | KEY_RIGHT)) ? 1 : 10;
  const swfcore::matrix& from = focus->get_world_matrix();
  const int64_t fx = Twips64(from.m_[0][2]);
  const int64_t fy = Twips64(from.m_[1][2]);
  enum { ABOVE, BELOW, LEFT, RIGHT };
  smart_ptr<character> best[4];
  int64_t bestDistance[4];
  // Also the reach of the search: a weighted distance of 46,341 twips (about 2,317 pixels) or more
  // is never chosen.
  for (int64_t& d : bestDistance) d = int64_t(1) << 31;
  swfcore::array<smart_ptr<character> > buttons;
  FindCharactersHeld(GetContext(), "btn", FIND_VISIBLE_ONLY | FIND_ENABLED_ONLY, &buttons);
  for (int i = 0; i < buttons.size(); ++i) {
    const swfcore::matrix& m = buttons[i]->get_world_matrix();
    const int64_t dy = vertical * (Twips64(m.m_[1][2]) - fy);
    const int64_t dx = horizontal * (Twips64(m.m_[0][2]) - fx);
    const int64_t distance = dy * dy + dx * dx;
    // The focused button has dx and dy of 0, lies on no side and cannot choose itself. One up and
    // to the left competes for both sides.
    const bool side[4] = {dy < 0, dy > 0, dx < 0, dx > 0};
    for (int s = 0; s < 4; ++s) {
      if (side[s] && distance < bestDistance[s]) {
        bestDistance[s] = distance;
        best[s] = buttons[i];
      }
    }
  }
  const int asked[4] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
  // Same order as the enum above. With several keys held, the first direction that has a button
  // wins.
  for (int s = 0; s < 4; ++s) {
    if ((keyFlags & asked[s]) && best[s]) {
      SetFocus(best[s].get_ptr(), controller);
      return;
    }
  }
  // Reached only if no direction moved the focus. The click itself comes later, from
  // CheckPendingClicks.
  if ((keyFlags & KEY_SELECT) && m_listener && !(m_inputBehavior & INPUT_NO_ANIMATIONS)) {
    PlayLabel(focus.get_ptr(), "clicked");
    c.pendingClick = focus;
  }
}
