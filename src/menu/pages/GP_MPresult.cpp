/*
 * Runs the result page after a networked race and decides how the player leaves it. The movie is
 * told to list the players on opening and again each time the refresh timer runs out. A button
 * click leads to Lobby or MainMenu, which branch on the matching provider, adjust the connection
 * or room, close back to the multiplayer menu and leave their decision in the MultiplayerFlags.
 * Those flags are shared statics, so each path sets the ones it relies on and clears those that
 * would contradict them.
 */
#include "menu/pages/GP_MPresult.h"

#include <cstring>

#include "game/profile/ProfileManager.h"
#include "game/sound/SoundManager.h"
#include "menu/FlashDataBase.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/pages/GP_Multiplayer.h"
#include "menu/pages/MultiplayerNetwork.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/hub/AppStatics.h"
#include "platform/hub/Game.h"
#include "swfcore/as/as_value.h"

namespace {

enum { PROVIDER_NONE = 0, PROVIDER_LOCAL = 1, PROVIDER_BLUETOOTH = 2, PROVIDER_ONLINE = 3, ENTER = 32768 };

void Call(const char* function, swfcore::as_value* args, int count) {
  if (T_SWFManager* swf = Game::GetSWFMgr())
    swf->SWFInvokeASCallback(GP_MPresult::FLASH_MP_RESULT, "_root", function, args, count);
}

void CloseToMultiplayer() { Game::CloseMenu(eMenus(GP_MPresult::MENU_MULTIPLAYER)); }

// The online lobby: a new connection that leads to the login screen.
void Reconnect(MultiplayerNetwork& net) {
  // The old connection is ended and the search flags cleared before the new one is opened.
  net.TerminateConnection();
  net.ClearRoomSearchFlags();
  net.InitConnection(PROVIDER_ONLINE);
  CloseToMultiplayer();
  MultiplayerFlags::backToMultiplayerMenu = false;
  MultiplayerFlags::nextRace = false;
  MultiplayerFlags::goToLogin = true;
}

}  // namespace

void GP_MPresult::ExecuteGPInit() {
  MultiplayerNetwork& net = MultiplayerNetworkPlay();
  swfcore::as_value shown(true);
  Call("SetPlayersInfos", &shown, 1);
  const int provider = net.MatchingProvider();
  // Offered once there are at least as many finishers as players: with 4 players, 3 finishers hide
  // the button and 4 show it. Academy races and the online and Bluetooth providers never offer it.
  const bool lobby = net.PlayerCount() <= net.FinisherCount() && !net.AcademyRace() && provider != PROVIDER_ONLINE &&
                     provider != PROVIDER_BLUETOOTH;
  swfcore::as_value offered(lobby);
  Call("ShowLobbyButton", &offered, 1);
  m_refreshTimer = REFRESH_MS;
}

void GP_MPresult::ExecuteGPUpdate(int dt) {
  // An automatic run leaves the result page at once for menu 3 and saves the profile; the refresh
  // below still runs in that same frame.
  if (AppStatics::m_autoStartGame) {
    Game::GetSoundManager()->UnloadAllSounds();
    Game::SetCurrentMenu(eMenus(3), false);
    AppStatics::m_autoStartLeftRace = true;
    if (ProfileManager* profiles = Game::GetProfileManager()) profiles->SaveCurrentProfile();
  }
  m_refreshTimer -= dt;
  if (m_refreshTimer <= 0) {
    swfcore::as_value refresh(false);
    Call("SetPlayersInfos", &refresh, 1);
    // Starts a full interval again without carrying the overshoot, so a frame of 2500 ms causes
    // one refresh, not two.
    m_refreshTimer = REFRESH_MS;
  }
}

void GP_MPresult::ExecuteGamePad(eGamePadActions, int) {
  if (!Game::s_pInstance) return;
  const unsigned released = static_cast<unsigned>(Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_RELEASED, 0));
  // Tests a single bit, so Enter counts even when other buttons are released with it; what it does
  // is left to the movie.
  if (released & ENTER) Call("onEnter", nullptr, 0);
}

void GP_MPresult::Lobby(int provider) {
  MultiplayerNetwork& net = MultiplayerNetworkPlay();
  if (provider == PROVIDER_ONLINE) {
    Reconnect(net);
    return;
  }
  CloseToMultiplayer();
  MultiplayerFlags::nextRace = true;
  MultiplayerFlags::backToMultiplayerMenu = false;
  // Comes before HostedLastRace is asked. Only the host then unlocks and reopens the room; the AI
  // information is cleared for everyone.
  net.CopyHostedLastRace();
  if (net.HostedLastRace()) {
    net.ClearRoomLocked();
    net.OpenRoom(true);
  }
  net.ClearAIInfo();
}

// Online reconnects towards the login, Bluetooth starts its connection afresh, and the remaining
// providers just go back to the menu, leaving the room first on a local network.
void GP_MPresult::MainMenu(int provider) {
  MultiplayerNetwork& net = MultiplayerNetworkPlay();
  if (provider == PROVIDER_ONLINE) {
    Reconnect(net);
    isFromShouldGoMultiMenu = true;
    return;
  }
  if (provider == PROVIDER_BLUETOOTH) {
    // The provider is reset and matching ended before InitConnection, so the new Bluetooth
    // connection does not start on top of the old matching.
    net.SetMatchingProvider(PROVIDER_NONE);
    net.TerminateMatching();
    net.SetIsOnlineGame(false);
    net.InitConnection(PROVIDER_BLUETOOTH);
    MultiplayerFlags::backToMultiplayerMenu = true;
    MultiplayerFlags::nextRace = false;
    CloseToMultiplayer();
    return;
  }
  if (provider == PROVIDER_LOCAL) net.LeaveRoom();
  net.CopyHostedLastRace();
  // After an academy race the player is sent to the academy instead of the multiplayer menu, so
  // exactly one of the two flags is set here.
  if (net.AcademyRace()) {
    MultiplayerFlags::goToAcademy = true;
    MultiplayerFlags::backToMultiplayerMenu = false;
  } else {
    MultiplayerFlags::backToMultiplayerMenu = true;
  }
  MultiplayerFlags::nextRace = false;
  CloseToMultiplayer();
  // After an academy race backToMultiplayerMenu is false, so this is set only if goToLogin was
  // already true.
  if (MultiplayerFlags::backToMultiplayerMenu || MultiplayerFlags::goToLogin) isFromShouldGoMultiMenu = true;
}

void GP_MPresult::ExecuteSetGameData(const char* title, swfcore::FlashFXData&) {
  if (!title || std::strcmp(title, "buttonClick") != 0) return;
  const int id = Game::GetFlashDB()->GetDataID(DB_BUTTON_CLICK);
  // The id indexes STRINGDATA below, so one outside the table is dropped before the lookup.
  if (id < 0 || id >= DB_STRINGDATA_COUNT) return;
  const char* button = BaseFlashDataBase::STRINGDATA[id];
  const int provider = MultiplayerNetworkPlay().MatchingProvider();
  if (std::strcmp(button, "btnLobby") == 0)
    Lobby(provider);
  else if (std::strcmp(button, "btnMainMenu") == 0)
    MainMenu(provider);
}
