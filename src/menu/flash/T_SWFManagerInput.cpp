// The manager's frame: captured pointers and advancing, touches and pad keys, and the
// drawing of the screen planes.
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/RayCastManager.h"
#include "menu/flash/T_SWFManager.h"
#include "platform/hub/Game.h"
#include "video/IRenderTarget.h"
#include "video/driver/IVideoDriver.h"

namespace {

// Gives the current target its full area back. A movie sets a viewport of its own size, which
// would otherwise clip whatever is drawn next.
void ResetViewport() {
  strova::video::IVideoDriver* driver = GetGameDriver();
  strova::video::IRenderTarget* target = driver ? driver->getCurrentRenderTarget() : nullptr;
  if (target) target->setViewport(strova::core::rect<int>(strova::core::position2d<int>(0, 0), target->getSize()));
}

}  // namespace

// Tests the last mapped position, not whether the finger is down. The far edges are outside: a
// movie 480 wide takes x from 0 to 479. The negative positions that mark a missed screen fail
// here.
bool T_SWFManager::SWFIsFlashClicked(int plane, int pointer) const {
  FlashFXHandler* movie = GetFxByPlane(plane);
  if (!movie) return false;
  const strova::core::position2d<int>& p = m_touch[plane][pointer];
  return p.X >= 0 && p.Y >= 0 && p.X < movie->GetW() && p.Y < movie->GetH();
}

// A pointer that is down inside a movie is captured and then keeps reporting to it, even when
// dragged outside, until it is released.
bool T_SWFManager::SWFUpdate(int ms) {
  for (FlashFXHandler* movie : m_fx) {
    if (!movie->m_shown) continue;
    const int plane = movie->m_plane;
    // m_plane indexes the cursor tables below, so a movie without a valid plane is skipped.
    if (plane < 0 || plane >= PLANE_COUNT) continue;
    for (int pointer = 0; pointer < POINTER_COUNT; ++pointer) {
      const VivozuVE::Cursor& cursor = m_cursors[plane][pointer];
      if (cursor.state == 1 && SWFIsFlashClicked(plane, pointer)) m_captured[plane][pointer] = true;
      if (m_captured[plane][pointer]) movie->UpdateCursor(cursor, pointer);
      // Capture ends after UpdateCursor, so the movie still receives the release itself.
      if (cursor.state == 0) m_captured[plane][pointer] = false;
    }
    movie->Update(ms, false);
  }
  return true;
}

// Copies the position that MapTouch has just stored, so MapTouch must run first. Event types other
// than press, move and release change the position but not the state.
void T_SWFManager::SWFSetCursor(eTouchEvents type, int plane, int pointer) {
  VivozuVE::Cursor& cursor = m_cursors[plane][pointer];
  cursor.x = static_cast<float>(m_touch[plane][pointer].X);
  cursor.y = static_cast<float>(m_touch[plane][pointer].Y);
  if (type == TOUCH_EVENT_PRESS || type == TOUCH_EVENT_MOVE) cursor.state = 1;
  if (type == TOUCH_EVENT_RELEASE) cursor.state = 0;
}

// The caller must have checked that the plane holds a movie. A flat movie's position is converted
// by the driver; a 3D one's comes from a ray cast at the screen node bound to the plane.
void T_SWFManager::MapTouch(int plane, int x, int y, int pointer) {
  FlashFXHandler* movie = GetFxByPlane(plane);
  strova::core::position2d<int>& p = m_touch[plane][pointer];
  p = strova::core::position2d<int>(x, y);
  if (movie->m_is2D) {
    if (strova::video::IVideoDriver* driver = GetGameDriver()) driver->device2ScreenPos(p.X, p.Y);
    return;
  }
  const int slot = m_planeTargets[plane];
  if (slot < 0 || !m_targets[slot].node) return;
  Game::GetRayCastMgr()->GetCurrentFlashTouchPosition(plane, CurrentConfig().GetRayCastFlags(plane), p,
                                                      m_targets[slot].node, nullptr);
}

// Only records the touch; the movies learn of it in the next SWFUpdate. A touch goes to every
// shown plane, since the top one does not block those beneath.
void T_SWFManager::SWFDispatchTouchEvent(eTouchEvents type, int x, int y, int pointer) {
  if (pointer < 0 || pointer >= POINTER_COUNT) return;
  for (int plane = 0; plane < PLANE_COUNT; ++plane) {
    FlashFXHandler* movie = GetFxByPlane(plane);
    if (!movie || !movie->m_shown) continue;
    MapTouch(plane, x, y, pointer);
    SWFSetCursor(type, plane, pointer);
  }
}

// With state and capture both cleared, the next SWFUpdate sends these pointers nothing, so the
// movies see no release.
void T_SWFManager::ClearTouch() {
  for (FlashFXHandler* movie : m_fx) {
    if (!movie->m_shown || movie->m_plane < 0 || movie->m_plane >= PLANE_COUNT) continue;
    for (int pointer = 0; pointer < POINTER_COUNT; ++pointer) {
      m_cursors[movie->m_plane][pointer].state = 0;
      m_captured[movie->m_plane][pointer] = false;
    }
  }
}

// The key comes from the game's current action, not from the arguments: action 2 sends 66 as
// pressed. A release carries code 0.
void T_SWFManager::SWFDispatchKeyEvent(bool pressed, int) {
  int code = 0;
  if (pressed && Game::s_pInstance) {
    switch (Game::s_pInstance->GetCurrentSingleUserAction(GAMEPAD_ACTION_PRESSED)) {
      case 0: code = KEY_UP; break;
      case 1: code = KEY_DOWN; break;
      case 2: code = KEY_LEFT; break;
      case 3: code = KEY_RIGHT; break;
      default: break;
    }
  }
  const swfcore::FlashFX::KeyState key = {0, code, pressed ? 1 : 0};
  for (FlashFXHandler* movie : m_fx)
    if (movie->m_shown) movie->SendKeyState(key);
}

// Draws from plane 11 to plane 0, so plane 0 lands on top. The pass with targets true must come
// before the 3D scene, which shows those textures.
void T_SWFManager::SWFRender(bool targets) {
  for (int plane = PLANE_COUNT - 1; plane >= 0; --plane) {
    FlashFXHandler* movie = GetFxByPlane(plane);
    if (movie && movie->m_shown) RenderPlane(movie, plane, targets);
  }
}

void T_SWFManager::RenderPlane(FlashFXHandler* movie, int plane, bool targets) {
  strova::video::IVideoDriver* driver = GetGameDriver();
  if (!targets) {
    if (!movie->m_is2D) return;
    SWFSetBounds(movie, 0);
    movie->Render();
    ResetViewport();
    return;
  }
  const int slot = m_planeTargets[plane];
  if (movie->m_is2D || slot < 0 || !m_targets[slot].target || !driver) return;
  driver->pushRenderTarget(m_targets[slot].target);
  // Clearing to zero alpha removes the previous frame and leaves the parts the movie does not
  // cover transparent.
  driver->setClearColor(strova::video::SColor(0, 0, 0, 0));
  driver->clearBuffers(1);
  movie->Render();
  // The pop comes before the viewport reset, which acts on whichever target is current and here
  // must restore the outer one.
  driver->popRenderTarget();
  ResetViewport();
}
