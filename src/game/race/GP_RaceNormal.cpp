// The normal racing page: construction, lifecycle, HUD events and touches, the buttons
// handed to the game pad, the wheel, the camera-mode button and the game-pad shortcuts.
#include "game/race/GP_RaceNormal.h"

#include <cmath>

#include "IDevice.h"
#include "game/camera/Camera.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceWorld.h"
#include "game/career/CarManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/race/RacePageWorld.h"
#include "game/race/RaceStateAccess.h"
#include "game/render/PostEffects.h"
#include "game/world/CMinimapManager.h"
#include "game/world/TrafficManager.h"
#include "net/core/COnline.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "swfcore/display/character.h"
#include "video/driver/IVideoDriver.h"

namespace {

// Rows of the race state's HUD handles.
enum {
  HUD_WHEEL = 50, HUD_BRAKE = 52, HUD_NITRO = 53, HUD_BRAKE_ICON = 54, HUD_NITRO_ICON = 55,
  HUD_PEDAL_BRAKE = 56, HUD_PEDAL_BRAKE_RIGHT = 57, HUD_NITRO2 = 58, HUD_PEDAL = 59,
};
// Single bits of the game pad's button mask, so several can be tested in one value. The touch
// buttons are reported with the same bits.
enum { PAD_THROTTLE = 1, PAD_BRAKE = 2, PAD_LEFT = 4, PAD_RIGHT = 8, PAD_LOSE = 0x10, PAD_CAMERA = 0x40,
       PAD_WIN = 0x80, PAD_NITRO = 0x200, PAD_CONFIRM = 0x8000 };
enum { EV_PRESS = 4, EV_RELEASE = 6, EV_RELEASE_OUTSIDE = 7, EV_ROLL_OVER = 8, EV_ROLL_OUT = 9,
       EV_DRAG_OVER = 10, EV_DRAG_OUT = 11 };
const int MENU_JUMP = 32;
const int MENU_TAKEDOWN = 30;
const int CAR_INFO_CAMERA_COLUMN = 18;

// Sliding onto a button counts as pressing it, and rolling off it as letting go.
bool IsDown(int type) { return type == EV_PRESS || type == EV_DRAG_OVER; }
bool IsUp(int type) { return type == EV_RELEASE || type == EV_RELEASE_OUTSIDE || type == EV_ROLL_OUT; }
// Narrower than IsUp: the wheel uses this one, because a finger that rolls off the wheel must go
// on steering.
bool IsRelease(int type) { return type == EV_RELEASE || type == EV_RELEASE_OUTSIDE; }

strova::video::IVideoDriver* Driver() {
  strova::IDevice* device = GetGameDevice();
  return device ? device->getVideoDriver() : nullptr;
}

// Gives 0 when there is no device, driver or render target; no row of the constructor's scale
// table has that width, so the default scales stay.
int ScreenWidth() {
  strova::video::IVideoDriver* driver = Driver();
  strova::video::IRenderTarget* target = driver ? driver->getCurrentRenderTarget() : nullptr;
  if (!target) return 0;
  const strova::core::rect<int>& r = target->getViewport();
  return r.LowerRightCorner.X - r.UpperLeftCorner.X;
}

// Touch buttons enter the game as events of pad 0, so both kinds of input share one path. The
// Handle methods call this on changes only.
void LatchPad(bool pressed, int bits) {
  if (Game::s_pInstance) Game::s_pInstance->GamePadEvt(pressed, bits, 0);
}

// Shared by all instances and kept between pages. The start value of -1000 lets a camera switch
// through even at game time 0, since 0 - (-1000) is not below the 1000 ms limit.
int CameraLastTime = -1000;

}  // namespace

// Rows are the camera modes 0 to 2 and columns depend on a car info field. The countdown page and
// UpdateCameraMode both pick column 0 or 1, never the third.
const int GP_RaceNormal::aGameplayCamPosData[3][3] = {
    {6, 6, 0x60012},
    {3, 32, 0x60014},
    {4, 3, 0x60016},
};

// A touch id of -1 means that no finger owns the control. The wheel scales given here hold for any
// screen width that the table below does not list.
GP_RaceNormal::GP_RaceNormal()
    : m_brakeSent(false), m_leftSent(false), m_rightSent(false), m_pedalSent(false), m_wheelSent(false),
      m_nitroTouchId(-1), m_brakeTouchId(-1), m_wheelTouchId(-1), m_leftTouchId(-1), m_rightTouchId(-1),
      m_touchId(-1), m_touchX(0), m_touchY(0), m_wheelScaleX(0.95f), m_wheelScaleY(1.5f), m_left(false),
      m_right(false), m_brake(false), m_nitro(false), m_adrenaline(false), m_pedal(false), m_wheelHeld(false),
      m_wheelLeft(false), m_cameraSwitch(false), m_nitroTimeLeft(0), m_nitroBurst(false), m_wheelCenterX(0),
      m_wheelCenterY(0) {
  struct Scale {
    int width;
    float x, y;
  };
  static const Scale kScales[] = {{480, 2.39f, 2.39f}, {854, 1.29f, 1.29f}, {960, 1.19f, 1.19f},
                                  {1024, 1.17f, 1.0f}, {1280, 0.9f, 1.0f}};
  const int width = ScreenWidth();
  for (const Scale& s : kScales) {
    // Only an exact width matches: 1024 sets 1.17 and 1.0, while 1000 keeps 0.95 and 1.5.
    if (s.width != width) continue;
    m_wheelScaleX = s.x;
    m_wheelScaleY = s.y;
  }
}

// Without a profile the type is 0. The code here singles out two values: 3, where the brake and
// nitro buttons steer left and right, and 2, where the finger on the wheel must not trigger those
// buttons.
int GP_RaceNormal::ProfileControlType() {
  ProfileManager* profiles = Game::GetProfileManager();
  PlayerProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  return profile ? profile->GetControlTypeUsed() : 0;
}

// Picks up fingers that were already down when the page opened, by asking the HUD about
// controllers 0 to 3. It only sets flags, so it has to run after ExecuteGPInit clears them and
// before the Handle methods pass them on.
void GP_RaceNormal::LatchControllers() {
  const bool twoButtons = ProfileControlType() == 3;
  for (int i = 0; i < 4; ++i) {
    if (!RaceHud::Current().ControllerDown(i)) continue;
    void* ch = RaceHud::Current().ControllerCharacter(i);
    if (!ch) continue;
    if (ch == RaceHudHandle(HUD_PEDAL)) m_pedal = true;
    // The pedal brakes brake under every control type; the plain brake button does so only while
    // it is not the left-steering button.
    if ((ch == RaceHudHandle(HUD_BRAKE) && !twoButtons) || ch == RaceHudHandle(HUD_PEDAL_BRAKE) ||
        ch == RaceHudHandle(HUD_PEDAL_BRAKE_RIGHT)) {
      m_brake = true;
      // This comes before ExecuteGPInit looks at m_adrenaline, so entering the page with the brake
      // held does not bring the adrenaline mode back.
      AdrenalineStop();
    }
    if (ch == RaceHudHandle(HUD_BRAKE) && twoButtons) m_left = true;
    if ((ch == RaceHudHandle(HUD_NITRO) && !twoButtons) || ch == RaceHudHandle(HUD_NITRO2)) m_nitro = true;
    if (ch == RaceHudHandle(HUD_NITRO) && twoButtons) m_right = true;
  }
}

void GP_RaceNormal::ExecuteGPInit() {
  m_wheelSent = m_wheelHeld = m_wheelLeft = false;
  // With the sent states cleared too, a button found held below differs from its sent state and is
  // reported to the pad again.
  m_brakeSent = m_leftSent = m_rightSent = m_pedalSent = false;
  m_left = m_right = m_brake = m_nitro = m_pedal = false;
  LatchControllers();
  m_nitroBurst = false;
  m_nitroTimeLeft = 0;
  m_cameraSwitch = false;
  RaceWorld& world = CurrentRaceWorld();
  for (int i = 0; i < world.PlayerCount(); ++i)
    if (RaceCar* car = world.Player(i)) car->InputAllow();
  const bool network = GetOnline()->IsOnlineGame();
  if (TrafficManager* traffic = Game::GetTrafficMgr()) {
    traffic->m_isEnabled = !network;
    if (network) traffic->ResetTraffic();
  }
  // m_adrenaline is deliberately not cleared above: ExecuteGPClose can leave it set for the jump
  // and takedown pages, and the mode is then applied again here.
  if (m_adrenaline) {
    if (RaceCar* player = world.Player(0)) player->SetNitroLevel(NITRO_LEVEL_2);
    RacePageWorld::Current().SetAdrenalineModeActivated(true, false);
  }
  // Held controls reach the pad and the car now instead of waiting for the first update.
  HandleBreak();
  HandleLeftRight();
  HandlePedal();
  HandleSteeringWheel();
  ProfileManager* profiles = Game::GetProfileManager();
  PlayerProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  if (CMinimapManager* minimap = CMinimapManager::PeekInstance()) minimap->m_isVisible = profile && profile->m_minimapShown;
}

void GP_RaceNormal::ExecuteGPUpdate(int dt) {
  // Events still change the flags while updates are skipped; the comparison with the sent states
  // forwards the net change at the next full update.
  if (RacePauseMenuMode() == 3) return;
  HandleBreak();
  HandleLeftRight();
  HandleNitroHQ(dt);
  SetNitroHeld(m_nitro);
  HandlePedal();
  HandleSteeringWheel();
  HandleGearChange();
  UpdateCameraMode();
}

// The last finger to press or slide onto the wheel owns it, and a release by another finger is
// ignored. Leaving the wheel only sets m_wheelLeft; ExecuteFlashEventRace ends the hold when the
// finger is lifted elsewhere.
void GP_RaceNormal::WheelEvent(const VivozuVEEvent& event) {
  if (IsDown(event.type)) {
    m_wheelHeld = true;
    m_wheelLeft = false;
    m_wheelTouchId = event.controller;
  } else if (IsRelease(event.type)) {
    if (event.controller == m_wheelTouchId) {
      m_wheelHeld = false;
      m_wheelTouchId = -1;
    }
  } else if (event.type == EV_ROLL_OVER) {
    m_wheelLeft = false;
  } else if (event.type == EV_ROLL_OUT || event.type == EV_DRAG_OUT) {
    m_wheelLeft = true;
  }
}

// Releases are matched by finger and not by button, so a finger ends the action it began even if
// the control type has changed since. The flags set here are forwarded later, by the page's
// update.
void GP_RaceNormal::NitroEvent(const VivozuVEEvent& event, bool nitroButton) {
  if (IsUp(event.type)) {
    if (event.controller == m_rightTouchId) {
      m_right = false;
      m_rightTouchId = -1;
    } else if (event.controller == m_nitroTouchId) {
      m_nitro = false;
      m_nitroTouchId = -1;
    }
  } else if (IsDown(event.type)) {
    const int type = ProfileControlType();
    // Under type 2 the steering finger may slide across the button without firing nitro.
    if (type == 2 && event.controller == m_wheelTouchId) return;
    // Only the first nitro button turns into right steering; the second one gives nitro under type
    // 3 as well.
    if (type == 3 && nitroButton) {
      m_right = true;
      m_rightTouchId = event.controller;
    } else {
      m_nitro = true;
      m_nitroTouchId = event.controller;
    }
  }
}

// Mirrors NitroEvent: under type 3 the plain brake button steers left, while the pedal brakes
// still brake.
void GP_RaceNormal::BrakeEvent(const VivozuVEEvent& event, bool brakeButton) {
  if (IsUp(event.type)) {
    if (event.controller == m_brakeTouchId) {
      m_brake = false;
      m_brakeTouchId = -1;
    } else if (event.controller == m_leftTouchId) {
      m_left = false;
      m_leftTouchId = -1;
    }
  } else if (IsDown(event.type)) {
    const int type = ProfileControlType();
    if (type == 2 && event.controller == m_wheelTouchId) return;
    if (type == 3 && brakeButton) {
      m_left = true;
      m_leftTouchId = event.controller;
    } else {
      m_brake = true;
      m_brakeTouchId = event.controller;
    }
  }
}

void GP_RaceNormal::ExecuteFlashEventRace(VivozuVEEvent& event, GS_Race*) {
  void* ch = event.character;
  // Needed because a handle can be null too: an event without a character would otherwise match
  // it.
  if (ch) {
    if (ch == RaceHudHandle(HUD_WHEEL)) {
      WheelEvent(event);
      event.handled = true;
    } else if (ch == RaceHudHandle(HUD_NITRO) || ch == RaceHudHandle(HUD_NITRO2)) {
      NitroEvent(event, ch == RaceHudHandle(HUD_NITRO));
      event.handled = true;
    } else if (ch == RaceHudHandle(HUD_BRAKE) || ch == RaceHudHandle(HUD_PEDAL_BRAKE) ||
               ch == RaceHudHandle(HUD_PEDAL_BRAKE_RIGHT)) {
      BrakeEvent(event, ch == RaceHudHandle(HUD_BRAKE));
      event.handled = true;
    } else if (ch == RaceHudHandle(HUD_PEDAL)) {
      // The pedal keeps no owning finger, so whichever finger leaves it lets it go.
      if (IsUp(event.type)) m_pedal = false;
      if (IsDown(event.type)) m_pedal = true;
      event.handled = true;
    }
  }
  // A finger that slid off the wheel still ends the steering where it is lifted.
  if (m_wheelLeft && IsRelease(event.type)) {
    if (event.controller == m_wheelTouchId) {
      m_wheelHeld = false;
      m_wheelTouchId = -1;
    }
    m_wheelLeft = false;
    event.handled = true;
  }
}

// Only the latest touch is kept, so code that reads the position must first compare m_touchId with
// its own finger. The coordinates are converted in place; without a driver they stay as delivered.
void GP_RaceNormal::ExecuteTouch(eTouchEvents, int x, int y, int pointer) {
  m_touchId = pointer;
  m_touchX = x;
  m_touchY = y;
  if (strova::video::IVideoDriver* driver = Driver()) driver->device2ScreenPos(m_touchX, m_touchY);
}

void GP_RaceNormal::HalfScreenIcon(int buttonRow, int iconRow, int touchId) {
  void* button = RaceHudHandle(buttonRow);
  RaceHud& hud = RaceHud::Current();
  hud.CallMethod(button, "halfScreenButtonGotEvent");
  // The button has been told of the event already; only the icon waits until the latest touch is
  // the finger that owns the button.
  if (m_touchId != touchId) return;
  float tx = 0, ty = 0, width = 0, height = 0;
  hud.Translation(button, &tx, &ty);
  hud.MovieSize(&width, &height);
  // The touch is scaled from native pixels to movie units and then taken relative to the button,
  // whose translation is in twips, 20 to a pixel. With a touch at 400 of 800 pixels, a movie 480
  // wide and tx = 2000, x is 240 - 100 = 140.
  const float x = -tx / 20 + static_cast<float>(m_touchX) / static_cast<float>(Game::NATIVE_SCREEN_WIDTH) * width;
  const float y = -ty / 20 + static_cast<float>(m_touchY) / static_cast<float>(Game::NATIVE_SCREEN_HEIGHT) * height;
  hud.SetPosition(RaceHudHandle(iconRow), static_cast<int>(x), static_cast<int>(y));
}

void GP_RaceNormal::HandleBreak() {
  if (m_brake != m_brakeSent) {
    // Runs on both edges, so letting go of the brake ends the adrenaline mode just as pressing it
    // does.
    AdrenalineStop();
    LatchPad(m_brake, PAD_BRAKE);
    m_brakeSent = m_brake;
  }
  // Repeated on every update while braking, so the icon follows the finger. Under type 3 the
  // button steers and gets no icon.
  if (m_brake && ProfileControlType() != 3) HalfScreenIcon(HUD_BRAKE, HUD_BRAKE_ICON, m_brakeTouchId);
}

void GP_RaceNormal::HandleLeftRight() {
  if (m_left != m_leftSent) {
    LatchPad(m_left, PAD_LEFT);
    m_leftSent = m_left;
  }
  if (m_right != m_rightSent) {
    LatchPad(m_right, PAD_RIGHT);
    m_rightSent = m_right;
  }
}

void GP_RaceNormal::HandlePedal() {
  if (m_pedal == m_pedalSent) return;
  LatchPad(m_pedal, PAD_THROTTLE);
  m_pedalSent = m_pedal;
}

// Turns the owning finger's position into a wheel angle and a steering input from -1 to 1, and
// resets both once when the hold ends.
void GP_RaceNormal::HandleSteeringWheel() {
  RaceCar* player = CurrentRaceWorld().Player(0);
  void* wheel = RaceHudHandle(HUD_WHEEL);
  if (m_wheelHeld != m_wheelSent) {
    m_wheelSent = m_wheelHeld;
    if (!m_wheelSent) {
      RaceHud::Current().Rotate(wheel, 0.0f);
      if (player) player->m_steeringWheelInput = 0.0f;
    }
  }
  // After the release above, further updates leave the car's input alone. While another finger
  // made the latest touch, the wheel keeps its last angle.
  if (!m_wheelSent || m_touchId != m_wheelTouchId) return;
  const float x = static_cast<float>(static_cast<int>(static_cast<float>(m_touchX) * m_wheelScaleX) - 2);
  const float y = static_cast<float>(static_cast<int>(static_cast<float>(m_touchY) * m_wheelScaleY));
  float vx = x - m_wheelCenterX;
  const float vy = y - m_wheelCenterY;
  const float length = std::sqrt(vx * vx + vy * vy);
  // The horizontal share of the distance is the sine of the angle from the vertical: an offset of
  // (30, -40) has length 50, so the input is 0.6 and the wheel turns by asin(0.6), about 37
  // degrees. A finger exactly on the centre gives 0 instead of a division by zero.
  vx = length > 0.0f ? vx / length : 0.0f;
  // Rounding could push the quotient just past 1, where asin returns NaN.
  const float s = vx < -1.0f ? -1.0f : (vx > 1.0f ? 1.0f : vx);
  RaceHud::Current().Rotate(wheel, std::asin(s));
  if (player) player->m_steeringWheelInput = s;
}

void GP_RaceNormal::AdrenalineStart() {
  if (m_adrenaline) return;
  if (PostEffects* chain = Game::s_pInstance ? Game::s_pInstance->m_pPostEffects : nullptr) chain->ActivateEffect(6);
  m_adrenaline = true;
  RacePageWorld::Current().SetAdrenalineModeActivated(true, true);
}

void GP_RaceNormal::AdrenalineStop() {
  // Several paths call this whenever the brake is involved; the test makes repeated calls do
  // nothing.
  if (!m_adrenaline) return;
  m_adrenaline = false;
  RacePageWorld::Current().SetAdrenalineModeActivated(false, false);
}

void GP_RaceNormal::CameraPresetBlend(Camera* camera, int preset) {
  if (camera) camera->StartBlend(preset, 1000);
}

void GP_RaceNormal::UpdateCameraMode() {
  const int now = Game::s_pInstance ? Game::s_pInstance->GetTime() : 0;
  // As unsigned, a negative difference becomes huge, so a game clock that went back does not block
  // the button. After a switch at 5000, a press at 5999 is dropped, not queued, and one at 6000 is
  // accepted.
  if (static_cast<unsigned>(now - CameraLastTime) < 1000u) {
    m_cameraSwitch = false;
    return;
  }
  if (!m_cameraSwitch) return;
  CameraLastTime = now;
  ProfileManager* profiles = Game::GetProfileManager();
  PlayerProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  int mode = (profile ? profile->GetCameraUsed() : 0) + 1;
  // The modes run 0, 1, 2 and back to 0. Without a profile the count starts from 0 each time, so
  // the result is mode 1.
  if (mode > 2 || mode < 0) mode = 0;
  RaceCar* player = CurrentRaceWorld().Player(0);
  CarManager* cars = Game::GetCarMgr();
  const int column = player && cars ? cars->GetCarInfo(player->BaseCar::m_carIndex, CAR_INFO_CAMERA_COLUMN) : 0;
  CameraPresetBlend(Game::GetCamera(), aGameplayCamPosData[mode][column == 1 ? 1 : 0]);
  if (profile) {
    // The countdown page reads this stored mode to choose the camera it blends to, so the choice
    // carries over to the next race.
    profile->SetCameraUsed(mode);
    profiles->SaveCurrentProfile();
  }
  m_cameraSwitch = false;
}

void GP_RaceNormal::PauseMenuNavigation() {
  if (!Game::s_pInstance) return;
  static const struct {
    int bit;
    const char* function;
  } kKeys[] = {{PAD_THROTTLE, "onUp"}, {PAD_BRAKE, "onDown"}, {PAD_LEFT, "onLeft"}, {PAD_RIGHT, "onRight"},
               {PAD_CONFIRM, "onEnter"}};
  for (const auto& key : kKeys) {
    // Acts on releases, and the first match in table order ends the call, so one call moves the
    // menu by one step at most.
    if (!Game::s_pInstance->IsGamePadButtonActive(GAMEPAD_ACTION_RELEASED, key.bit, 0)) continue;
    RaceHud::Current().InvokeMenu(key.function);
    return;
  }
}

void GP_RaceNormal::ExecuteGamePad(eGamePadActions, int) {
  Game* pad = Game::s_pInstance;
  if (!pad) return;
  const int pressed = pad->GetGamePadAction(GAMEPAD_ACTION_PRESSED, 0);
  const int released = pad->GetGamePadAction(GAMEPAD_ACTION_RELEASED, 0);
  if (released == PAD_BRAKE) AdrenalineStop();
  // The pad writes the same flag as the touch button; the next update passes it on through
  // SetNitroHeld.
  if (pressed & PAD_NITRO) m_nitro = true;
  if (released & PAD_NITRO) m_nitro = false;
  if (released & PAD_CAMERA) {
    // Steps through presets 0 to 39, with 39 followed by 0. Unlike the camera-mode button, this
    // stores nothing in the profile.
    if (Camera* camera = Game::GetCamera()) CameraPresetBlend(camera, camera->m_presetIndex + 1 > 39 ? 0 : camera->m_presetIndex + 1);
  }
  RaceCar* player = CurrentRaceWorld().Player(0);
  if (released & PAD_WIN) {
    // The rank is set before the race is ended, so it is already in place when RaceEndNow runs.
    if (player) player->SetRank(1);
    RaceEndNow(true);
  }
  if (released & PAD_LOSE) {
    if (player) player->SetRank(6);
    RaceEndNow(false);
  }
  if (RacePauseMenuMode() != 0) PauseMenuNavigation();
}

void GP_RaceNormal::ExecuteGPClose() {
  if (PostEffects* chain = Game::s_pInstance ? Game::s_pInstance->m_pPostEffects : nullptr) chain->DesactivateEffect();
  StateStack* stack = Game::GetStateStack();
  // While the page closes, the stack's current menu is read as the page that comes next. Without a
  // stack, -1 matches neither special case and the adrenaline mode ends.
  const int next = stack ? static_cast<int>(stack->m_currentMenu) : -1;
  if (next == MENU_TAKEDOWN) {
    // Switches the mode off for the takedown view but leaves m_adrenaline set, so that
    // ExecuteGPInit can restore it on return. The jump page keeps the mode running untouched.
    RacePageWorld::Current().SetAdrenalineModeActivated(false, false);
  } else if (next != MENU_JUMP) {
    AdrenalineStop();
  }
  // Cleared before the handlers run, so that each one sees a change and sends the release;
  // otherwise the pad would keep a button down, or the car a steering input, after the page is
  // gone.
  m_brake = m_pedal = m_left = m_right = m_wheelHeld = m_wheelLeft = false;
  HandleSteeringWheel();
  HandleBreak();
  HandlePedal();
  HandleLeftRight();
  if (CMinimapManager* minimap = CMinimapManager::PeekInstance()) minimap->m_isVisible = false;
}

void GP_RaceNormal::rotateCh(swfcore::character* ch, float angle) {
  if (!ch) return;
  swfcore::matrix m = ch->get_matrix();
  const float det = m.m_[0][0] * m.m_[1][1] - m.m_[1][0] * m.m_[0][1];
  float xScale = std::sqrt(m.m_[0][0] * m.m_[0][0] + m.m_[0][1] * m.m_[0][1]);
  // A square root loses the sign, so a mirrored character, whose determinant is negative, gets it
  // back on the x scale: a diagonal of -2 and 3 has determinant -6 and gives scales -2 and 3.
  if (det < 0) xScale = -xScale;
  const float yScale = std::sqrt(m.m_[1][0] * m.m_[1][0] + m.m_[1][1] * m.m_[1][1]);
  // The matrix is rebuilt from scales and angle, so the angle replaces the earlier rotation and is
  // not added to it.
  m.set_scale_rotation(xScale, yScale, angle);
  ch->set_matrix(m);
}

// These values outlive the page object, so creating a new page does not reset them.
void GP_RaceNormal::ResetStatics() {
  CameraLastTime = -1000;
  ResetNitroStatics();
}
