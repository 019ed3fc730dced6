// The main-menu state's answers to the menus' game data: the button table of
// "buttonClick", the rooms of "Multiplayer", and the back action of each menu.
#include <cstring>

#include "JavaCallbacks.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/render/CustomSceneManager.h"
#include "game/sound/SoundManager.h"
#include "menu/FlashDataBase.h"
#include "menu/StringManager.h"
#include "menu/flash/FlashFXData.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/garage/GarageManager.h"
#include "menu/natives/CarNatives.h"
#include "menu/natives/FrontEndNatives.h"
#include "menu/natives/FrontEndNetwork.h"
#include "menu/state/GS_MenuMain.h"
#include "menu/state/MenuMainAccess.h"
#include "menu/state/RaceCarLoadingThread.h"
#include "net/core/COnline.h"
#include "platform/Application.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "scene/ICameraSceneNode.h"

namespace {

const char kTwitterAddress[] = "https://twitter.com/";

using menumain::CurrentMenu;
void Go(int menu) { Game::SetCurrentMenu(eMenus(menu), false); }
FrontEndNetwork& Net() { return FrontEndNetworkPlay(); }

// Does nothing when there is no movie manager, so callers need no check of their own. args must
// point at count values; the defaults suit a script function without arguments.
void Invoke(int file, const char* path, const char* function, swfcore::as_value* args = nullptr, int count = 0) {
  if (T_SWFManager* swf = Game::GetSWFMgr()) swf->SWFInvokeASCallback(file, path, function, args, count);
}

void PushMenu(const char* page) {
  swfcore::as_value arg(page);
  Invoke(4, "_root", "pushMenu", &arg, 1);
}

// Never returns null: a missing string manager or an unknown id yields an empty text, so the
// result can go straight into an alert or a movie value.
const char* Text(int id) {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(id) : nullptr;
  return text ? text : "";
}

bool WifiOn() { return Application::GetInstance() && Application::GetInstance()->IsWifiEnabled(); }

void Alert(int textId) {
  if (Application* app = Application::GetInstance()) app->ShowAlert("", Text(textId), Text(0x00040029));
}

void ShowNetworkError() {
  swfcore::as_value args[2] = {swfcore::as_value(Text(0x00040052)), swfcore::as_value("menu_3")};
  Invoke(4, "_root", "showErrorMessage", args, 2);
}

// The search flags are cleared before the connection starts, so that nothing from an earlier
// search carries over into it. The page is pushed first and does not wait for the connection's
// outcome.
void Connect(int provider, const char* page) {
  PushMenu(page);
  Net().ClearSearchFlags();
  Net().InitConnection(provider);
}

// The old connection must end before a new one is set up. The -1 replaces the provider numbers 1
// to 3 that Connect is given.
void Reconnect() {
  Net().TerminateConnection();
  Net().ClearSearchFlags();
  Net().InitConnection(-1);
}

void SaveProfile() {
  if (ProfileManager* profiles = Game::GetProfileManager()) profiles->SaveCurrentProfile();
}

void PlaySound(int id) {
  if (SoundManager* sound = Game::GetSoundManager()) sound->Play2D(id, false, 0, false);
}

void ClearAutoStart() {
  AppStatics::m_autoStartGame = false;
  AppStatics::m_autoStartGameStarted = false;
  AppStatics::m_autoStartGameIsHost = false;
}

int ProfileLanguage() {
  ProfileManager* profiles = Game::GetProfileManager();
  PlayerProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  return profile ? profile->GetCurrentLanguage() : 0;
}

}  // namespace

// Also false when there is no car manager or no valid index, so callers treat an unknown car as
// not owned. The index is tested before it is used for the lookup.
bool GS_MenuMain::SelectedCarOwned() const {
  CarManager* cars = Game::GetCarMgr();
  const int index = GetCarIndex();
  return cars && index >= 0 && cars->GetCarState(index) == CAR_OWNED;
}

// Pairs with CameraBack. Only the position is kept, and without an active camera the previously
// saved one stays in place.
void GS_MenuMain::SaveCamera() {
  CustomSceneManager* smgr = GetCustomSceneManager();
  if (strova::scene::ICameraSceneNode* camera = smgr ? smgr->getActiveCamera() : nullptr)
    m_savedCameraPos = camera->getPosition();
}

void GS_MenuMain::CameraBack() {
  CustomSceneManager* smgr = GetCustomSceneManager();
  if (strova::scene::ICameraSceneNode* camera = smgr ? smgr->getActiveCamera() : nullptr)
    camera->setPosition(m_savedCameraPos);
}

void GS_MenuMain::SendSelectedCarInfo() {
  SendCarInfo(GetCarIndex());
}

// Answers two names, "Multiplayer" and "buttonClick", after the base class has seen the data. The
// values are read from the Flash database rather than from the data argument.
void GS_MenuMain::StateOnSetGameData(const char* name, swfcore::FlashFXData& data) {
  BaseState::StateOnSetGameData(name, data);
  FlashDataBase* db = Game::GetFlashDB();
  if (!name || !db) return;
  if (std::strcmp(name, "Multiplayer") == 0) {
    // One message serves both joining and creating a room, and the flag set by "btn_next_join"
    // tells them apart. It is cleared after use, so the next "Multiplayer" message creates a room
    // again.
    if (m_joinPending) {
      Net().JoinRoom(MovieNumberToInt(db->ReadFromDBDouble(GetDBLabel("multi_roomID"))));
      m_joinPending = false;
    } else {
      Net().CreateRoom(MovieNumberToInt(db->ReadFromDBDouble(GetDBLabel("multi_trackID"))),
                       db->ReadFromDBBool(GetDBLabel("multi_private")), db->ReadFromDBBool(GetDBLabel("multi_addAI")));
    }
    return;
  }
  if (std::strcmp(name, "buttonClick") != 0) return;
  const int id = db->GetDataID(0);
  // The id indexes a fixed table of names, so a value outside it is dropped before the lookup.
  if (id >= 0 && id < DB_STRINGDATA_COUNT) OnButton(BaseFlashDataBase::STRINGDATA[id], id);
}

// Exact, case-sensitive search; the first match wins and -1 means that the label is unknown.
int GS_MenuMain::GetDBLabel(const char* label) {
  for (int i = 0; i < DB_LABEL_COUNT; ++i)
    if (std::strcmp(BaseFlashDataBase::DB_LABELS[i], label) == 0) return i;
  return -1;
}

// Buttons are matched by name, and the first matching branch wins. The id matters only for the 47
// to 54 range, so the pad code can pass -1 and never land there. The menu is read once on entry
// and does not follow later Go calls.
void GS_MenuMain::OnButton(const char* button, int id) {
  const int menu = CurrentMenu();
  auto is = [button](const char* name) { return std::strcmp(button, name) == 0; };
  if (is("btnMultiplayer")) {
    Go(8);
    if (Game::s_pInstance) Game::s_pInstance->SetRaceType(eRaceType(0), -1);
    m_loginPending = false;
  } else if (is("btn_play_now") || is("btn_join_game")) {
    // Both buttons run the same search; the play-now flag has to be set before it starts.
    if (is("btn_play_now")) Net().SetPlayNow(true);
    Net().SearchRooms();
  } else if (is("btn_option_online")) {
    // Online play needs Wi-Fi and a working internet connection, while the local option below asks
    // for Wi-Fi alone.
    if (WifiOn() && AndroidOS_IsInternetAvaliable() != 0)
      Connect(3, "menu_10");
    else
      ShowNetworkError();
  } else if (is("btn_option_local")) {
    if (WifiOn())
      Connect(1, "menu_2");
    else
      ShowNetworkError();
  } else if (is("btn_wifi")) {
    // Makes the same connection as "btn_option_local", but a failure appears as an application
    // alert instead of the movie's error screen.
    if (WifiOn())
      Connect(1, "menu_2");
    else
      Alert(0x00040052);
  } else if (is("btn_bluetooth")) {
    if (Application::GetInstance() && Application::GetInstance()->IsBluetoothEnabled())
      Connect(2, "menu_2");
    else
      Alert(0x00040053);
  } else if (is("btn_next_join")) {
    // Only notes the intent; the room is joined when the "Multiplayer" data arrives in
    // StateOnSetGameData.
    m_joinPending = true;
  } else if (is("btn_CarSelect")) {
    SelectCar();
    // The position must be saved before the carousel opens, because CameraBack restores it when
    // the player leaves.
    SaveCamera();
    Go(15);
  } else if (is("btn_readyStart")) {
    // A guest toggles its ready state and then publishes it. A host starts the race only if it is
    // also the server: through the lobby with provider 3, otherwise by loading the race directly.
    if (!Net().IsHost()) {
      Net().ToggleReady();
      Net().UpdatePlayerParam();
    } else if (GetOnline()->IsServer()) {
      if (Net().Provider() == 3) {
        Net().StartLobbyGame();
        Invoke(4, "_root", "hide_start_Btn");
      } else {
        Net().LoadRace();
      }
    }
  } else if (is("btn_back_lobby")) {
    Net().LeaveRoom();
  } else if (is("btn_back_loggin")) {
    // The signed-in flag is the sign-in object's own: it clears it when a sign-in fails or
    // the connection ends, so going back from the login page only stops a pending login.
    m_loginPending = false;
  } else if (is("btn_back_search")) {
    Reconnect();
  } else if (is("btnMoreGames")) {
    const int language = ProfileLanguage();
    // Languages 4, 5, 7 and 9 have codes of their own, and any other takes its number less one.
    // Language 6 gives 5, for example, while 7 gives 8.
    const int code = language == 4 ? 4 : language == 5 ? 3 : language == 7 ? 8 : language == 9 ? 6 : language - 1;
    nativeOpenQPX(code);
  } else if (is("btnGarage")) {
    GarageManager::ManageInstance(false)->InitGarage();
    Go(19);
  } else if (is("btnOptions")) {
    Go(18);
  } else if (is("btnCareer")) {
    Go(7);
  } else if (is("btnQuickRace")) {
    Go(21);
  } else if (is("btn_back")) {
    BackButton();
  } else if (is("btn_back_main")) {
    Reconnect();
    if (T_SWFManager* swf = Game::GetSWFMgr())
      if (FlashFXHandler* multi = swf->GetFxByByFlashFile(4)) {
        multi->SetVisible("btn_option_local", true);
        multi->SetVisible("btn_option_online", true);
        multi->SetVisible("menu_3.mc_label", true);
      }
  } else if (is("btn_next_vehicle") || is("btn_previous_vehicle")) {
    // Presses that arrive while a car change is under way are dropped. The flag is raised before
    // the change starts and is not lowered in this function.
    if (m_carChangeBusy) return;
    m_carChangeBusy = true;
    if (is("btn_next_vehicle"))
      NextCar();
    else
      PreviousCar();
  } else if (is("btn_race")) {
    RaceButton();
  } else if (id >= 47 && id <= 54) {
    // These race buttons are known by id, not by name. The test comes after the named buttons
    // above it, so those keep their own action whatever their id.
    if (Game::s_pInstance) Game::s_pInstance->SetRaceType(eRaceType(MenuBtnToRaceType(id)), -1);
    SelectCar();
    SaveCamera();
    Go(10);
  } else if (is("btn_exit")) {
    // "btn_exit" and "btn_i" open the same menu; this flag, set before the switch, is what
    // distinguishes them.
    if (Game::s_pInstance) Game::s_pInstance->m_pendingConfirmation = true;
    Go(23);
  } else if (is("btn_i")) {
    Go(23);
  } else if (is("btn_color")) {
    if (menu == 15) {
      Go(16);
      PushCustomMenu(58);
      SelectCar();
    }
    // From menu 15 the colour page opens for any car, but from menu 11 only for an owned one. The
    // menu is read afresh here, since the block above may have changed it.
    if (SelectedCarOwned() && CurrentMenu() == 11) {
      Go(13);
      PushCustomMenu(58);
      SelectCar();
    }
  } else if (is("btn_free_view")) {
    if (menu == 11) Go(12);
  } else if (is("btn_buy")) {
    CarManager* cars = Game::GetCarMgr();
    if (cars && GetCarIndex() >= 0) cars->BuyCar(GetCarIndex());
    // Ownership is asked again after the purchase, as BuyCar's result is not used. Only an owned
    // car becomes the last valid position, but the car info is sent either way.
    if (SelectedCarOwned()) SetLastValidCar(m_selectedPos);
    SendSelectedCarInfo();
  } else if (is("btn_tunning")) {
    if (Net().IsMultiplayer()) {
      Go(17);
    } else if (SelectedCarOwned()) {
      Go(14);
      Invoke(18, "_root", "init_tunning_shop");
    }
  } else if (is("btn_VEXNA") || is("btn_createAccount")) {
    // "btn_VEXNA" also cancels a pending automatic start, which "btn_createAccount" leaves alone.
    if (is("btn_VEXNA")) ClearAutoStart();
    nativeOpenVexnet(ProfileLanguage());
  } else if (is("btn_Twitter")) {
    nativeOpenBrowser(kTwitterAddress);
  } else if (is("btn_Academy_Ranking")) {
    Net().ResetWeek();
  }
}

void GS_MenuMain::RaceButton() {
  if (Net().IsMultiplayer() || !m_pCurrentCar) return;
  // The car loader must finish before the state is left. Only then is ownership tested, so an
  // unowned car keeps the player in the carousel with the camera untouched.
  raceCarLoadingFunctor.wait();
  if (!SelectedCarOwned()) return;
  CameraBack();
  Go(24);
  SaveProfile();
}

// Shared by the on-screen back button (backKey false) and BackAction (backKey true). Without a
// current car it does nothing, and it waits for the loader before leaving.
void GS_MenuMain::LeaveCarousel(bool backKey) {
  if (!m_pCurrentCar) return;
  raceCarLoadingFunctor.wait();
  // Multiplayer is decided first, so the career settings have no effect there. The player's
  // parameters are sent after the switch.
  if (Net().IsMultiplayer()) {
    CameraBack();
    Go(8);
    Net().UpdatePlayerParam();
    return;
  }
  if (m_fromCareer) {
    // On this path the movie handles the return and the camera is left as it is. Outside career
    // mode the camera is restored first in both cases.
    if (backKey && useReturnCarrer) {
      Invoke(6, "_root", "onBack");
      return;
    }
    CameraBack();
    Go(7);
    return;
  }
  CameraBack();
  if (backKey && useReturnCarrer)
    Invoke(6, "_root", "onBack");
  else
    Go(21);
}

// Pages opened from a carousel return to the one they came from: 12, 13 and 14 to menu 11, 16 and
// 17 to menu 15. Pages 13 and 16 save the profile first, while 14 and 17 resend the car info after
// the switch.
void GS_MenuMain::BackButton() {
  switch (CurrentMenu()) {
    case 7: ReturnCar(); Go(5); break;
    case 8:
      ClearAutoStart();
      Net().TerminateConnection();
      GetOnline()->SetIsOnlineGame(false);
      ReturnCar();
      Go(5);
      break;
    case 11: case 15: LeaveCarousel(false); break;
    case 12: Go(11); break;
    case 13: SaveProfile(); Go(11); break;
    case 14: Go(11); SendSelectedCarInfo(); break;
    case 16: SaveProfile(); Go(15); break;
    case 17: Go(15); SendSelectedCarInfo(); break;
    case 18: Invoke(19, "_root", "option_menu_back"); break;
    case 21: ReturnCar(); Invoke(5, "_root", "quickrace_menu_back"); break;
    case 41: Go(5); break;
    default: break;
  }
}

// Returns false only while "menu_Reset" is visible on a frame other than 21; menus without a case
// still return true.
bool GS_MenuMain::BackAction() {
  T_SWFManager* swf = Game::GetSWFMgr();
  switch (CurrentMenu()) {
    case 4: nativeSendAppBackground(); break;
    case 5: case 6:
      if (SoundManager* sound = Game::GetSoundManager()) {
        sound->ResumeAllSounds();
        sound->ResumeEngine();
      }
      if (Game::s_pInstance) Game::s_pInstance->m_pendingConfirmation = true;
      Go(23);
      break;
    case 7: ReturnCar(); Go(5); break;
    case 8: {
      FlashFXHandler* multi = swf ? swf->GetFxByByFlashFile(4) : nullptr;
      swfcore::character* error = multi ? multi->Find("error_screen") : nullptr;
      swfcore::character* menu3 = multi ? multi->Find("menu_3") : nullptr;
      swfcore::character* menu17 = multi ? multi->Find("menu_17") : nullptr;
      // The layers are tried in order: a visible error screen on frame 10 takes the press, then
      // "menu_3" leaves multiplayer altogether, and anything else pops one page.
      if (error && error->get_visible() && error->get_current_frame() == 10) {
        multi->InvokeASCallback(error, "onRelease", nullptr, 0);
      } else if (menu3 && (menu3->get_visible() || menu3->is_enabled())) {
        ClearAutoStart();
        Net().TerminateConnection();
        ReturnCar();
        Go(5);
      } else {
        // Backing out of "menu_17" restarts the connection before the page is popped.
        if (menu17 && (menu17->get_visible() || menu17->is_enabled())) Reconnect();
        Invoke(4, "_root", "popMenu");
      }
      PlaySound(607);
      break;
    }
    case 11: case 15: LeaveCarousel(true); PlaySound(607); break;
    case 12: PlaySound(607); Go(11); break;
    case 13: SaveProfile(); PlaySound(607); Go(11); break;
    case 14: PlaySound(607); Go(11); SendSelectedCarInfo(); break;
    case 16: PlaySound(607); SaveProfile(); Go(15); break;
    case 17: PlaySound(607); Go(15); SendSelectedCarInfo(); break;
    case 18: PlaySound(607); Invoke(19, "_root", "option_menu_back"); break;
    case 21: ReturnCar(); PlaySound(607); Invoke(5, "_root", "quickrace_menu_back"); break;
    case 23: {
      FlashFXHandler* info = swf ? swf->GetFxByByFlashFile(21) : nullptr;
      swfcore::character* reset = info ? info->Find("menu_Reset") : nullptr;
      // Leaves before any menu change, script call or sound, so the press has no effect here.
      if (reset && reset->get_visible() && reset->get_current_frame() != 21) return false;
      swfcore::character* page = info ? info->Find("menu_Info") : nullptr;
      swfcore::character* confirm = info ? info->Find("menu_Confirm") : nullptr;
      if ((page && page->get_visible()) || (confirm && confirm->get_visible())) Go(5);
      Invoke(21, "_root", "popMenu");
      PlaySound(607);
      break;
    }
    case 41: PlaySound(607); Go(5); break;
    default: break;
  }
  return true;
}
