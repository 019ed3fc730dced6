// The wrapper's defaults, its cursor objects and the calls it makes on the root.
#include "menu/flash/FlashFX.h"

#include "swfcore/as/as_object.h"
#include "swfcore/as/player.h"
#include "swfcore/point.h"

namespace swfcore {

// Controllers 1 to 3 start disabled and controller 0 is left as the base set it; a derived class
// can enable more in its own constructor, which runs after this one.
FlashFX::FlashFX() {
  SetEventListener(this);
  SetInputBehavior(INPUT_NO_ANIMATIONS);
  for (int controller = 1; controller < kControllerCount; ++controller) SetControllerEnabled(controller, false);
  RegisterNatives();
}

FlashFX::~FlashFX() { ReleaseCursorObjects(); }

void FlashFX::ReleaseCursorObjects() { m_cursorObjects.clear(); }

// The names came from the player's string table and the objects were made for that player, so both
// are dropped before the base unloads. Clearing the array is also what makes the next
// GetCursorState fetch them again.
void FlashFX::Unload() {
  m_nameX = m_nameY = m_nameState = nullptr;
  ReleaseCursorObjects();
  VivozuVE::Unload();
}

bool FlashFX::StartSound(const SoundEvent&) { return false; }
bool FlashFX::StopSound(const SoundEvent&) { return false; }
// NativeGetString turns this null into an empty text for the script.
const char* FlashFX::GetString(const char*, const char*) { return nullptr; }
bool FlashFX::SetLanguage(const char*) { return false; }
int FlashFX::GetKeyState(const KeyState&) { return 0; }
bool FlashFX::GetGameData(const char*, Data&) { return false; }
bool FlashFX::SetGameData(const char*, Data&) { return false; }
void FlashFX::OnEvent(VivozuVE::Event&) {}
void FlashFX::OnFSCommand(const char*, const char*) {}
bool FlashFX::CanHandleEvent(VivozuVE::Event&) { return true; }

as_object* FlashFX::GetCursorState(int controller) {
  // Four objects index four controllers: any other number has no cursor.
  if (controller < 0 || controller >= kControllerCount) return nullptr;
  player* owner = GetPlayer();
  if (!owner) return nullptr;
  // An empty array stands for objects and names alike: they are made together here and dropped
  // together in Unload, so the names can be used whenever the array is filled.
  if (m_cursorObjects.size() == 0) {
    m_cursorObjects.resize(kControllerCount);
    for (int i = 0; i < kControllerCount; ++i) m_cursorObjects[i] = new (swf::MEMHINT_DEFAULT) as_object(owner);
    m_nameX = owner->get_const_string(bx_string("x"));
    m_nameY = owner->get_const_string(bx_string("y"));
    m_nameState = owner->get_const_string(bx_string("state"));
  }
  const Cursor& cursor = GetController(controller).cursor;
  point p(cursor.x, cursor.y);
  // Without a root the position stays in screen coordinates.
  if (root* stage = GetRoot()) stage->screen_to_logical(p);
  as_object* object = m_cursorObjects[controller].get_ptr();
  // The controller's one object is refreshed on each call, so a script that kept an earlier result
  // sees its values change.
  object->set_member(bx_stringi(*m_nameX), as_value(static_cast<double>(p.m_x)));
  object->set_member(bx_stringi(*m_nameY), as_value(static_cast<double>(p.m_y)));
  object->set_member(bx_stringi(*m_nameState), as_value(static_cast<double>(cursor.state)));
  return object;
}

void FlashFX::UpdateCursor(const Cursor& cursor, int controller) {
  const bool known = controller >= 0 && controller < kControllerCount;
  // Read before the base update, so that the comparison below is with the state held until now.
  const int before = known ? GetController(controller).cursor.state : 0;
  VivozuVE::UpdateCursor(cursor, controller);
  // A cursor that only moves sends nothing to the movie. An unknown controller is still passed to
  // the base, but has no earlier state to compare and is not reported.
  if (!known || cursor.state == before) return;
  as_value args[2] = {as_value(static_cast<double>(controller)), as_value(static_cast<double>(cursor.state))};
  InvokeASCallback(GetFlashRoot(), "onReceiveCursorState", args, 2);
}

void FlashFX::SendKeyState(const KeyState& key) {
  as_value args[3] = {as_value(static_cast<double>(key.first)), as_value(static_cast<double>(key.keyCode)),
                      as_value(static_cast<double>(key.pressed))};
  InvokeASCallback(GetFlashRoot(), "onReceiveKeyState", args, 3);
}

// The controller goes to the script as a number, the enabled flag as a boolean.
void FlashFX::SendControllerState(const ControllerState& state) {
  as_value args[2] = {as_value(static_cast<double>(state.controller)), as_value(state.enabled)};
  InvokeASCallback(GetFlashRoot(), "onReceiveControllerState", args, 2);
}

}  // namespace swfcore
