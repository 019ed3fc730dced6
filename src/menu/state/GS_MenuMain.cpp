/*
 * Builds and tears down the front-end menu state, keeps its millisecond clock and sends small
 * requests to the Flash movies. The constructor sets the turntable's starting values and registers
 * the natives and the profile-reset hook before a car exists. The clock and the repeated-press
 * guard share one restart: SetFrontEndWallClock resets both, since times taken from the old count
 * mean nothing in the new one. Calls into movies are skipped while there is no movie manager.
 */
#include "menu/state/GS_MenuMain.h"
#include "menu/state/MenuMainAccess.h"

#include <sys/time.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "game/career/CareerManager.h"
#include "game/career/CarManager.h"
#include "game/career/UnlockManager.h"
#include "game/car/RaceCar.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/PostEffects.h"
#include "game/sound/SoundManager.h"
#include "menu/FlashDataBase.h"
#include "menu/natives/FrontEndNatives.h"
#include "menu/TextFormat.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/state/RaceCarLoadingThread.h"
#include "IDevice.h"
#include "platform/AppCallbacks.h"
#include "platform/Application.h"
#include "game/career/EventManager.h"
#include "video/driver/IVideoDriver.h"
#include "video/texture/CTextureManager.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"

char s_username[14], s_password[14], s_lastusername[14], s_lastpassword[14];
char loginString[20], passwordString[20], tmpPassword[26];
bool isFromShouldGoMultiMenu = false;
bool inputPassword = false, blink = false, useReturnCarrer = false;
int keyboardStyle = 1;
const int CURSOR_BLINK_TIME = 500;
unsigned mUpdatePasswordMask = 0, mUpdateCursorTextBox = 0, WaitTimeForBack = 0, WaitTimeForPad = 0;
const char CAR_POSITION_TEMPLATE[] = "Car_PositionGarage%02d_node";
const char CAR_POSITION_GARAGE01[] = "Car_PositionGarage01_node";
const char CAR_POSITION_SELECTED[] = "Car_PositionOptions_node";

namespace {

const float kSpinnerStart = -4.71238898f;  // -3pi/2
const float kIdleSpeed = 0.19634954f;      // pi/16

uint64_t SystemMicros() {
  // The cast comes before the multiplication, so the product is computed in 64 bits and does not
  // overflow where tv_sec is narrower.
  timeval now;
  gettimeofday(&now, nullptr);
  return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_usec);
}

WallClockMicros s_clock = SystemMicros;
bool s_clockStarted = false;
// The guards (their `last` times) that have taken a press since the clock started.
std::set<const unsigned*> s_pressesTaken;
uint64_t s_firstSecond = 0;

using menumain::CurrentMenu;

PlayerProfile* Profile() {
  ProfileManager* profiles = Game::GetProfileManager();
  return profiles ? profiles->GetCurrentProfile() : nullptr;
}

void Invoke(int file, const char* function, swfcore::as_value* args, int count) {
  if (T_SWFManager* swf = Game::GetSWFMgr()) swf->SWFInvokeASCallback(file, "_root", function, args, count);
}

}  // namespace

void SetFrontEndWallClock(WallClockMicros clock) {
  s_clock = clock ? clock : SystemMicros;
  s_clockStarted = false;
  s_pressesTaken.clear();
}

bool TakeRepeatedPress(unsigned& last, unsigned now) {
  // A guard is known by the address of its `last`, so that variable needs a lasting address;
  // another variable later placed at the same address would count as already pressed.
  const bool first = s_pressesTaken.insert(&last).second;
  // Unsigned subtraction stays right across a wrap of the count: last 4294967290 and now 10 are 16
  // ms apart. A gap of exactly 500 is refused and 501 is taken. A refused press leaves `last`
  // alone, so quick tapping does not push the waiting time further out.
  if (!first && now - last <= 500) return false;
  last = now;
  return true;
}

unsigned GetCurrentTimeMiliseconds() {
  const uint64_t now = s_clock();
  if (!s_clockStarted) {
    s_clockStarted = true;
    // Only the whole second becomes the origin, so the first read returns the milliseconds within
    // that second and not 0. A first read at 5.25 s gives 250, and one at 7.1 s then gives 2100.
    s_firstSecond = now / 1000000u;
  }
  const uint64_t seconds = now / 1000000u - s_firstSecond;
  return static_cast<unsigned>(seconds * 1000u + (now % 1000000u) / 1000u);
}

GS_MenuMain::GS_MenuMain()
    : m_sortedCars(nullptr), m_selectedPos(-1), m_lastValidPos(0), m_placeCarPending(false), m_joinPending(false),
      m_fromCareer(false), m_carReloaded(false), m_carChangeBusy(false), m_dragY(0), m_pinching(false),
      m_cameraPitch(0), m_pitchSpeed(0), m_zoom(0), m_dragDivisor(4.0f), m_decorNodes{nullptr, nullptr, nullptr},
      m_projectorNode(nullptr), m_editedTextField{}, m_hiddenTapStarted(false), m_loginPending(false),
      m_credentialsEdited(false), m_carCount(0), m_requestId(0),
      m_lastDragX(0), m_lastDragY(0) {
  m_spinner.m_value = kSpinnerStart;
  m_spinner.m_speed = kIdleSpeed;
  m_spinner.m_direction = 0;
  // The minimum equals the idle speed. HandleMenuVehicle lowers it to 0 on a press and puts the
  // same pi/16 back when the last finger lifts.
  m_spinner.m_minSpeed = kIdleSpeed;
  m_spinner.m_maxSpeed = 25.1327412f;  // 8pi
  m_spinner.m_decay = 0.5f;
  m_spinner.m_held = false;
  m_spinner.m_dragged = false;
  RegisterFrontEndNatives();
  RegisterProfileResetGarage();
  m_pCurrentCar = nullptr;
  m_pAcademyCar = nullptr;
}

GS_MenuMain::~GS_MenuMain() {
  // The cars outlive no state: the shown car and the loader's cache go with it.
  raceCarLoadingFunctor.manage(m_pCurrentCar);
  // Must follow manage, so that the shown car is already with the loader when the loader is
  // emptied.
  raceCarLoadingFunctor.clear();
  delete[] m_sortedCars;
  // SetAcademyCar creates this car outside the loader, so it is deleted here; deleting null does
  // nothing.
  delete m_pAcademyCar;
}

bool GS_MenuMain::IsCarouselMenu(int menu) {
  return menu == 11 || menu == 12 || menu == 13 || menu == 15 || menu == 16;
}

int GS_MenuMain::GetCarIndex() const {
  // Gives -1 before the list is built and for a position outside it, such as the starting -1, so
  // callers test for a negative index.
  return m_sortedCars && m_selectedPos >= 0 && m_selectedPos < m_carCount ? m_sortedCars[m_selectedPos] : -1;
}

int GS_MenuMain::MenuBtnToRaceType(int button) {
  static const int kTypes[8] = {0, 1, 5, 4, 3, 2, 8, 9};
  // Button 47 is entry 0 of the table: button 49 reads entry 2 and gives race type 5. Other
  // buttons give -1.
  return button >= 47 && button <= 54 ? kTypes[button - 47] : -1;
}

void GS_MenuMain::SetTextFieldInEditMode(const char* name) {
  // The movie's text is unbounded: keep what fits with its terminator.
  std::strncpy(m_editedTextField, name ? name : "", EDITED_FIELD_SIZE - 1);
  // strncpy writes no terminator when the name fills all 254 characters it may copy, so the last
  // byte is set by hand.
  m_editedTextField[EDITED_FIELD_SIZE - 1] = '\0';
}

void GS_MenuMain::PushCustomMenu(int id) {
  T_SWFManager* swf = Game::GetSWFMgr();
  if (!swf || !swf->GetFxByByFlashFile(17)) return;
  swfcore::as_value arg;
  // Any other id still calls pushMenu, with a default-constructed value as its argument.
  if (id == 58) arg = swfcore::as_value("color_menu");
  swf->SWFInvokeASCallback(17, "_root", "pushMenu", &arg, 1);
}

void GS_MenuMain::UpdateKeyboardStateOnMenu() {
  const int menu = CurrentMenu();
  T_SWFManager* swf = Game::GetSWFMgr();
  if (!swf) return;
  // Menus 5 and 6 share movie 2, whose handler drops its own focus before the movie's script is
  // told; the other menus only get the script call.
  if (menu == 5 || menu == 6) {
    if (FlashFXHandler* fx = swf->GetFxByByFlashFile(2)) fx->ResetFocusManual(fx->GetCurrentCharacter(0), 0);
    swf->SWFInvokeASCallback(2, "_root", "onResetFocus", nullptr, 0);
    return;
  }
  // The two tables are paired by position: menu 13 is the fourth entry and so goes to file 17. A
  // new menu needs an entry in both, and the loop's count of 9 must follow.
  static const int kMenus[9] = {7, 8, 11, 13, 15, 16, 18, 21, 23};
  static const int kFiles[9] = {3, 4, 6, 17, 6, 17, 19, 17, 21};
  for (int i = 0; i < 9; ++i)
    if (kMenus[i] == menu) swf->SWFInvokeASCallback(kFiles[i], "_root", "onResetFocus", nullptr, 0);
}

void GS_MenuMain::ShowCareerCompletion() {
  char text[32];
  const CareerManager* career = Game::GetCareerMgr();
  FormatNumber(career ? career->GetCompletion() : 0, text, sizeof text, false);
  FormatAddUnit(text, sizeof text, "%");
  swfcore::as_value arg(text);
  Invoke(2, "apply_CarrerBtn_String", &arg, 1);
}

void GS_MenuMain::StateCreate() {
  BaseState::StateCreate();
  PlayerProfile* profile = Profile();
  if (profile && profile->GetCurrentLanguage() < 0) Game::SetCurrentMenu(eMenus(22), false);
}

GS_MenuMain* GS_MenuMain::FromState(BaseState* state) {
  if (!state || std::strcmp(state->GetName(), "GS_MenuMain") != 0) return nullptr;
  return dynamic_cast<GS_MenuMain*>(state);
}
