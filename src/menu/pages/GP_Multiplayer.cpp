/*
 * Opens the multiplayer movie on the screen the hand-over flags ask for, and steps the academy
 * track from the game pad. ExecuteGPInit refreshes the lobby slots, runs the automatic start, then
 * turns the flags into ActionScript calls on the movie's root. Login and next race exclude each
 * other there, while the multiplayer menu and the academy are tested independently after them. The
 * flags are statics, so they outlive any page object and must be consumed or reset explicitly.
 */
#include "menu/pages/GP_Multiplayer.h"

#include "game/career/TrackManager.h"
#include "game/career/XPManager.h"
#include "menu/StringManager.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/pages/MultiplayerNetwork.h"
#include "platform/Application.h"
#include "platform/hub/Game.h"

bool MultiplayerFlags::nextRace = false;
bool MultiplayerFlags::goToLogin = false;
bool MultiplayerFlags::backToMultiplayerMenu = false;
bool MultiplayerFlags::goToAcademy = false;

void MultiplayerFlags::Reset() { nextRace = goToLogin = backToMultiplayerMenu = goToAcademy = false; }

namespace {

void Callback(const char* name) {
  if (T_SWFManager* swf = Game::GetSWFMgr())
    swf->SWFInvokeASCallback(GP_Multiplayer::FLASH_MULTIPLAYER, "_root", name, nullptr, 0);
}

const char* Text(int id) {
  StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(id) : nullptr;
  return text ? text : "";
}

void AutoStart(MultiplayerNetwork& net) {
  if (!AppStatics::m_autoStartGame) return;
  Application* app = Application::GetInstance();
  if (app && app->IsWifiEnabled()) {
    // The login screen follows the connection, as the main menu's automatic start does.
    net.InitConnection(GP_Multiplayer::PROVIDER_ONLINE);
    Callback("gotoLoggin");
  } else if (!AppStatics::m_autoStartDontShowWIFIWarningMessage) {
    // Latched before the alert, so the warning comes up at most once for as long as the flag stays
    // set.
    AppStatics::m_autoStartDontShowWIFIWarningMessage = true;
    if (app) app->ShowAlert("", Text(0x40052), Text(0x40029));
  }
}

void NextRace(MultiplayerNetwork& net) {
  net.SetMainCharacterXP(XPManager::GetBaseXP());
  // Cleared ahead of the branches, so every way out of here leaves the request consumed.
  MultiplayerFlags::nextRace = false;
  if (net.MatchingProvider() != GP_Multiplayer::PROVIDER_ONLINE) {
    Callback("nextRaceLobby");
    return;
  }
  net.ClearGameStarting();
  if (net.HostedLastRace()) {
    Callback("nextRaceLobby");
    return;
  }
  Callback("nextRaceNotFound");
  // A player who did not host goes looking for the last host's room. The ready state is cleared
  // before UpdatePlayerParam, so that call runs on the reset state, and the search starts last.
  net.SetSearchingLastHost(true);
  net.ClearReady();
  net.UpdatePlayerParam();
  net.SearchRoomLastHost();
}

}  // namespace

void GP_Multiplayer::ExecuteGPInit() {
  MultiplayerNetwork& net = MultiplayerNetworkPlay();
  for (int slot = 0; slot < LOBBY_SLOTS; ++slot) net.UpdateSlot(slot);
  AutoStart(net);
  // Login wins over the next race; a next-race request that loses stays set for a later init.
  if (MultiplayerFlags::goToLogin)
    Callback("gotoLoggin");
  else if (MultiplayerFlags::nextRace)
    NextRace(net);
  if (MultiplayerFlags::backToMultiplayerMenu) {
    if (net.MatchingProvider() == PROVIDER_ONLINE) {
      net.ClearGameStarting();
      net.ClearReady();
      net.UpdatePlayerParam();
    }
    MultiplayerFlags::backToMultiplayerMenu = false;
    Callback("gotoMultiMenu");
  }
  if (MultiplayerFlags::goToAcademy) {
    MultiplayerFlags::goToAcademy = false;
    net.ClearAcademyState();
    Callback("go_to_academyMenu");
    net.InitAcademy();
    net.ResetPlayers();
  }
  T_SWFManager* swf = Game::GetSWFMgr();
  if (FlashFXHandler* movie = swf ? swf->GetFxByByFlashFile(FLASH_MULTIPLAYER) : nullptr) {
    movie->RegisterDisplayCallback("menu_9.RenderCar", RenderCarMultiLobby, this);
    movie->RegisterDisplayCallback("menu_15.RenderCar", RenderCarAcademy, this);
  }
}

void GP_Multiplayer::RenderCarMultiLobby(swfcore::render_state&, void*) {}
void GP_Multiplayer::RenderCarAcademy(swfcore::render_state&, void*) {}

// Walks the ids as a ring: forward from 12 the first try is 1, and if that id is unknown the next
// is 2. Going forward, the twelfth try is t itself, so the ring is covered exactly once. Without a
// track manager t comes back unchanged.
int GP_Multiplayer::NextAcademyTrack(int t, bool forward) {
  TrackManager* tracks = Game::GetTrackMgr();
  int track = t;
  for (int tries = 0; tries < TRACK_COUNT; ++tries) {
    if (forward)
      track = track < TRACK_COUNT ? track + 1 : 1;
    else
      track = track > 2 ? track - 1 : TRACK_COUNT;
    if (tracks && tracks->GetTrackIdxFromId(track) != -1) return track;
  }
  return t;
}

void GP_Multiplayer::ExecuteGamePad(eGamePadActions kind, int) {
  if (kind != GAMEPAD_ACTION_PRESSED || !Game::s_pInstance) return;
  const unsigned w = static_cast<unsigned>(Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_PRESSED, 0));
  // The whole word is compared, so a press combined with another button does nothing; 268435456
  // steps forward, 134217728 back.
  if (w != 134217728u && w != 268435456u) return;
  MultiplayerNetwork& net = MultiplayerNetworkPlay();
  net.SetAcademyTrack(NextAcademyTrack(net.GetAcademyTrack(), w == 268435456u));
}
