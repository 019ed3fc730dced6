// The main-menu state's game-pad and touch input: focus rings of the main menu, the
// carousel's pad commands, the movies' own pad handlers, and the hidden tap sequences.
#include <cstring>

#include "IDevice.h"
#include "JavaCallbacks.h"
#include "game/career/CareerManager.h"
#include "game/career/CarManager.h"
#include "game/career/DecalsManager.h"
#include "game/career/EventManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TrackManager.h"
#include "game/career/TuningManager.h"
#include "game/network/NetworkManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/sound/SoundManager.h"
#include "menu/FlashDataBase.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/state/GS_MenuMain.h"
#include "menu/state/MenuMainAccess.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "video/driver/IVideoDriver.h"

namespace {

// The values are single bits, but the handlers compare the whole mask for equality. Up and left
// released together give 5, which matches no command.
enum : unsigned { PAD_UP = 1, PAD_DOWN = 2, PAD_LEFT = 4, PAD_RIGHT = 8, PAD_CONFIRM = 0x8000 };
const char kPromotionAddress[] = "https://www.example.com/games";

using menumain::CurrentMenu;

T_SWFManager* Swf() { return Game::GetSWFMgr(); }

void Invoke(int file, const char* function) {
  if (T_SWFManager* swf = Swf()) swf->SWFInvokeASCallback(file, "_root", function, nullptr, 0);
}

void PlaySound(int id) {
  if (SoundManager* sound = Game::GetSoundManager()) sound->Play2D(id, false, 0, false);
}

// The pad's four directions and confirm as the movie's own handlers.
bool ForwardToMovie(int file, unsigned released) {
  const char* function = released == PAD_UP      ? "onUp"
                         : released == PAD_DOWN  ? "onDown"
                         : released == PAD_LEFT  ? "onLeft"
                         : released == PAD_RIGHT ? "onRight"
                         : released == PAD_CONFIRM ? "onEnter"
                                                   : nullptr;
  // Tells the caller that nothing was forwarded, which covers an empty mask and any combination of
  // buttons.
  if (!function) return false;
  Invoke(file, function);
  return true;
}

// The order is the order of focus: up moves to the next entry, down to the previous one, and both
// wrap. These buttons live in Flash file 2, those of the second ring in file 6.
const char* const kMainRing[6] = {"btnCareer", "btnMoreGames", "btnOptions", "btnMultiplayer", "btnGarage", "btnQuickRace"};
const char* const kHudRing[3] = {"btn_exit", "btn_VEXNA", "btn_i"};

int IndexIn(const char* const* ring, int count, const char* name) {
  for (int i = 0; i < count; ++i)
    if (std::strcmp(ring[i], name) == 0) return i;
  return -1;
}

// The name of the character on a frame of Flash file 6, or its visibility.
int FrameOf(FlashFXHandler* hud, const char* name) {
  // A missing movie or character gives -1, which equals none of the frames that PadCarousel tests
  // for.
  swfcore::character* ch = hud ? hud->Find(name) : nullptr;
  return ch ? ch->get_current_frame() : -1;
}

bool VisibleIn(FlashFXHandler* hud, const char* name) {
  swfcore::character* ch = hud ? hud->Find(name) : nullptr;
  return ch && ch->get_visible();
}

// The hidden tap sequences: regions in screen fractions (x0, y0, x1, y1), in order.
struct Region {
  // Fractions of the screen's width and height, so the regions scale with any resolution.
  float x0, y0, x1, y1;
};
// On a 1000 by 500 screen the second region covers x from 850 to 1000 and y from 0 to 75.
const Region kUnlockTaps[6] = {{0, 0, 0.15f, 0.15f},       {0.85f, 0, 1, 0.15f}, {0, 0.85f, 0.15f, 1},
                               {0.85f, 0.85f, 1, 1},       {0, 0, 0.15f, 0.15f}, {0.85f, 0.85f, 1, 1}};
const Region kDebugTaps[6] = {{0.85f, 0, 1, 0.15f},        {0, 0, 0.15f, 0.15f}, {0.85f, 0, 1, 0.15f},
                              {0, 0, 0.15f, 0.15f},        {0.85f, 0.85f, 1, 1}, {0, 0.85f, 0.15f, 1}};
const Region kStatsToggle = {0.4f, 0, 0.6f, 0.15f};
const Region kDebugEnd = {0.4f, 0.85f, 0.6f, 1};
const Region kAcademyTap = {0.85f, 0.4f, 1, 0.6f};

// Each counter holds the number of taps matched so far and so also indexes the next region. Being
// file-wide, they outlive a state object until ResetHiddenSequences clears them. The debug counter
// may rest at 6, meaning complete.
int s_unlockProgress = 0;
int s_debugProgress = 0;
int s_lastHiddenTap = 0;

// The edges are inclusive, and a screen without a size matches nothing.
bool Inside(const Region& r, int x, int y, int w, int h) {
  return w > 0 && h > 0 && x >= r.x0 * w && x <= r.x1 * w && y >= r.y0 * h && y <= r.y1 * h;
}

int HubTime() { return Game::s_pInstance ? Game::s_pInstance->GetTime() : 0; }

// Each manager is optional, and a missing one is skipped. The profile is saved last, after the
// unlocks and the new cash value, and only if there is a current profile.
void UnlockEverything() {
  if (CareerManager* career = Game::GetCareerMgr()) career->UnlockAll();
  if (CarManager* cars = Game::GetCarMgr()) cars->UnlockAllCars();
  if (EventManager* events = Game::GetEventMgr()) events->UnlockAllEvents();
  if (TuningManager* tuning = Game::GetTuningManager()) tuning->UnlockAll();
  if (TrackManager* tracks = Game::GetTrackMgr()) tracks->UnlockAll();
  if (SponsorMng* sponsors = Game::GetSponsorMng()) sponsors->UnlockAll();
  if (DecalsManager* decals = Game::GetDecalsManager()) decals->UnlockAll();
  ProfileManager* profiles = Game::GetProfileManager();
  if (PlayerProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr) {
    profile->m_cash = 10000000u;
    profiles->SaveCurrentProfile();
  }
}

}  // namespace

void GS_MenuMain::StateOnGamePadAction(eGamePadActions action, int param) {
  BaseState::StateOnGamePadAction(action, param);
  // Only releases are acted on. The buttons come from the game object's release mask, not from
  // param, which goes to the base class alone.
  if (action != GAMEPAD_ACTION_RELEASED || !Game::s_pInstance) return;
  const unsigned released = static_cast<unsigned>(Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_RELEASED, 0));
  const int menu = CurrentMenu();
  switch (menu) {
    case 4:
      if (released) Game::SetCurrentMenu(eMenus(5), false);
      break;
    case 5: case 6: PadMainMenu(released); break;
    case 8:
      if (released == PAD_CONFIRM) {
        // Confirm goes through the repeat check with WaitTimeForPad before it reaches the movie;
        // the directions are forwarded without it.
        if (TakeRepeatedPress(WaitTimeForPad, GetCurrentTimeMiliseconds())) Invoke(4, "onEnter");
      } else if (released != PAD_CONFIRM) {
        ForwardToMovie(4, released);
      }
      break;
    case 11: case 15: PadCarousel(released); break;
    case 7: ForwardToMovie(3, released); break;
    case 13: case 16: ForwardToMovie(17, released); break;
    case 14: case 17: ForwardToMovie(18, released); break;
    case 18: ForwardToMovie(19, released); break;
    case 21: ForwardToMovie(5, released); break;
    case 23: ForwardToMovie(21, released); break;
    default: break;
  }
}

void GS_MenuMain::PadMainMenu(unsigned released) {
  T_SWFManager* swf = Swf();
  FlashFXHandler* main = swf ? swf->GetFxByByFlashFile(2) : nullptr;
  FlashFXHandler* hud = swf ? swf->GetFxByByFlashFile(6) : nullptr;
  if (!main) return;
  swfcore::character* current = main->GetCurrentCharacter(0);
  auto focus = [main, hud](const char* name) {
    // The character is looked up in the movie that owns it, but focus is always set through the
    // main movie. That is why GetCurrentCharacter on the main movie can also return a button of
    // the second ring.
    FlashFXHandler* owner = IndexIn(kHudRing, 3, name) >= 0 ? hud : main;
    if (owner) main->SetFocusManual(owner->Find(name), 0);
  };
  // With nothing focused, the first release only places the focus, whichever button it was.
  if (!current) {
    focus("btnCareer");
    return;
  }
  const char* name = current->get_name().c_str();
  const int inMain = IndexIn(kMainRing, 6, name);
  const int inHud = IndexIn(kHudRing, 3, name);
  if (released == PAD_UP || released == PAD_DOWN) {
    PlaySound(609);
    // Adding the ring size before the remainder keeps the index from going negative. Down from
    // "btnCareer" gives (0 - 1 + 6) % 6 = 5, "btnQuickRace".
    const int step = released == PAD_UP ? 1 : -1;
    if (inMain >= 0)
      focus(kMainRing[(inMain + step + 6) % 6]);
    else if (inHud >= 0)
      focus(kHudRing[(inHud + step + 3) % 3]);
    else
      focus("btnCareer");
  } else if (released == PAD_LEFT || released == PAD_RIGHT) {
    PlaySound(609);
    // Left and right do the same thing: they swap rings and land on a fixed entry, not on the one
    // last used.
    focus(inHud >= 0 ? "btnCareer" : "btn_exit");
  } else if (released == PAD_CONFIRM) {
    PlaySound(615);
    // Some buttons go through OnButton, with -1 to stay clear of its race-button ids. "btn_VEXNA"
    // is passed on as "btn_createAccount", so the automatic start flags are not cleared, and
    // "btnMoreGames" opens a web page instead of the native call used for a touch.
    if (std::strcmp(name, "btnCareer") == 0) Game::SetCurrentMenu(eMenus(7), false);
    else if (std::strcmp(name, "btnQuickRace") == 0) Game::SetCurrentMenu(eMenus(21), false);
    else if (std::strcmp(name, "btnGarage") == 0 || std::strcmp(name, "btnMultiplayer") == 0 ||
             std::strcmp(name, "btn_exit") == 0) OnButton(name, -1);
    else if (std::strcmp(name, "btnOptions") == 0) Game::SetCurrentMenu(eMenus(18), false);
    else if (std::strcmp(name, "btnMoreGames") == 0) nativeOpenBrowser(kPromotionAddress);
    else if (std::strcmp(name, "btn_i") == 0) Game::SetCurrentMenu(eMenus(23), false);
    else if (std::strcmp(name, "btn_VEXNA") == 0) OnButton("btn_createAccount", -1);
  }
}

void GS_MenuMain::PadCarousel(unsigned released) {
  T_SWFManager* swf = Swf();
  FlashFXHandler* hud = swf ? swf->GetFxByByFlashFile(6) : nullptr;
  // The pad's position among these buttons is read back from their frames, as this method keeps no
  // focus of its own. Without the movie every test fails, and left and right simply change the
  // car.
  const bool color12 = FrameOf(hud, "btn_color") == 12;
  const bool tuning12 = FrameOf(hud, "btn_tunning") == 12;
  const bool view12 = FrameOf(hud, "btn_free_view") == 12;
  const bool any12 = color12 || tuning12 || view12;
  const bool any34 = FrameOf(hud, "btn_tunning") == 34 || FrameOf(hud, "btn_free_view") == 34;
  if (released == PAD_UP) {
    if (any12) Invoke(6, "onUp");
  } else if (released == PAD_DOWN) {
    if (!any12) Invoke(6, "onDown");
  } else if (released == PAD_LEFT || released == PAD_RIGHT) {
    if (any12 || any34) {
      Invoke(6, released == PAD_LEFT ? "onLeft" : "onRight");
    } else {
      if (released == PAD_LEFT)
        PreviousCar();
      else
        NextCar();
      PlaySound(608);
    }
  } else if (released == PAD_CONFIRM) {
    // Frame 34 is tested first and hands confirm to the movie. The race and buy buttons are
    // considered only when none of the three buttons is on a tested frame.
    if (any34) {
      Invoke(6, "onEnter");
    } else if (color12) {
      OnButton("btn_color", 58);
    } else if (tuning12) {
      // In multiplayer the car need not be owned, the same rule as for the touch button in
      // OnButton.
      if (NetworkManager::IsMultiplayer())
        Game::SetCurrentMenu(eMenus(17), false);
      else if (SelectedCarOwned())
        Game::SetCurrentMenu(eMenus(14), false);
    } else if (view12) {
      Game::SetCurrentMenu(eMenus(12), false);
    } else if (VisibleIn(hud, "btn_race")) {
      RaceButton();
    } else if (VisibleIn(hud, "btn_to_buy")) {
      Invoke(6, "onEnter");
    }
  }
}

void GS_MenuMain::StateOnTouch(eTouchEvents event, int x, int y, int id) {
  BaseState::StateOnTouch(event, x, y, id);
  const int menu = CurrentMenu();
  // The carousel receives every touch event with the coordinates as they came in. The tap
  // sequences below see presses only, after the conversion to screen positions.
  if (IsCarouselMenu(menu)) HandleMenuVehicle(event, x, y, id);
  if (event != TOUCH_EVENT_PRESS) return;
  strova::IDevice* device = GetGameDevice();
  strova::video::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
  if (driver) driver->device2ScreenPos(x, y);
  const int w = Game::NATIVE_SCREEN_WIDTH, h = Game::NATIVE_SCREEN_HEIGHT;
  const int now = HubTime();
  // A completed debug sequence lapses when more than 8000 units of the game clock have passed
  // since the last matching tap.
  if (s_debugProgress == 6 && now - s_lastHiddenTap > 8000) s_debugProgress = 0;

  // A press that misses the expected region, or comes in another menu, restarts the sequence and
  // does not itself count as a first tap. The counter returns to 0 on reaching 6, so the index
  // stays within the table.
  if (menu == 18 && Inside(kUnlockTaps[s_unlockProgress], x, y, w, h)) {
    // Set by the first matching tap already, not by the full sequence; the academy tap in menu 8
    // depends on it.
    m_hiddenTapStarted = true;
    s_lastHiddenTap = now;
    if (++s_unlockProgress == 6) {
      UnlockEverything();
      s_unlockProgress = 0;
    }
  } else {
    s_unlockProgress = 0;
  }

  // Must be tested before the table is indexed, since 6 lies past its end. Top centre toggles the
  // statistics and ends the sequence; bottom centre, or any other press in menu 18, just ends it.
  // Presses elsewhere leave it armed.
  if (s_debugProgress == 6) {
    if (Inside(kStatsToggle, x, y, w, h)) {
      DebugStatsShown() = !DebugStatsShown();
      s_debugProgress = 0;
    } else if (Inside(kDebugEnd, x, y, w, h) || menu == 18) {
      s_debugProgress = 0;
    }
  } else if (menu == 18) {
    if (Inside(kDebugTaps[s_debugProgress], x, y, w, h)) {
      s_lastHiddenTap = now;
      if (++s_debugProgress == 6) DebugMemoryShown() = true;
    } else {
      s_debugProgress = 0;
    }
  }

  if (menu == 8 && m_hiddenTapStarted && Inside(kAcademyTap, x, y, w, h)) {
    NetworkManager& net = *NetworkManager::GetInstance();
    // The track is advanced first, so the movie receives the new number as its fourth argument.
    net.IncAcademyTrack();
    swfcore::as_value args[5] = {swfcore::as_value(""), swfcore::as_value(""), swfcore::as_value(""),
                                 swfcore::as_value(static_cast<double>(net.GetAcademyTrack())),
                                 swfcore::as_value(static_cast<double>(net.GetAcademyCar()))};
    if (T_SWFManager* swf = Swf()) swf->SWFInvokeASCallback(4, "_root", "updateAcademyChallenge", args, 5);
  }
}

// Returns a reference to a single static flag, so all state objects share it and callers can
// assign through it. It starts as false.
bool& GS_MenuMain::DebugMemoryShown() {
  static bool shown = false;
  return shown;
}

bool& GS_MenuMain::DebugStatsShown() {
  static bool shown = false;
  return shown;
}

// Clears the tap progress only; the two display flags and m_hiddenTapStarted keep their values.
void GS_MenuMain::ResetHiddenSequences() {
  s_unlockProgress = 0;
  s_debugProgress = 0;
  s_lastHiddenTap = 0;
}
