// The main-menu state's frame steps that wait on network play: the login retry, the
// automatic start of a network race and the online leaderboard.
#include "menu/StringManager.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/natives/FrontEndNetwork.h"
#include "menu/natives/FrontEndOnline.h"
#include "menu/state/GS_MenuMain.h"
#include "menu/state/MenuMainAccess.h"
#include "platform/Application.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"

namespace {

const int kOnlineLobby = 3;
const int kMultiplayerMenu = 8;

// Yields an empty string when the string manager is absent or has no text for the id, so the alert
// is handed a real pointer either way.
const char* Text(int id) {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(id) : nullptr;
  return text ? text : "";
}

}  // namespace

void GS_MenuMain::RetryLogin() {
  // Login() goes out on the first frame the online services are ready. The flag is dropped before
  // the call, so a Login() that sets it again keeps its new request.
  if (!m_loginPending || !FrontEndOnlineServices().IsLoginReady()) return;
  m_loginPending = false;
  Login();
}

void GS_MenuMain::AutoStartGame() {
  // Called each frame, so the started flag limits the launch to one run.
  if (!Application::m_autoStartGame || Application::m_autoStartGameStarted) return;
  Application* app = Application::GetInstance();
  if (app && app->IsWifiEnabled()) {
    FrontEndNetwork& net = FrontEndNetworkPlay();
    net.SetLobbyReturn(false);
    net.SetHost(Application::m_autoStartGameIsHost);
    // The lobby return and the host role are set before the connection opens. UpdateLeaderboard
    // later compares Provider() with this same number.
    net.InitConnection(kOnlineLobby);
    Application::m_autoStartGameStarted = true;
    // If the multiplayer menu is already showing, its movie is told to go on; otherwise the state
    // stack is first closed down to that menu.
    if (menumain::CurrentMenu() == kMultiplayerMenu) {
      if (T_SWFManager* swf = Game::GetSWFMgr()) swf->SWFInvokeASCallback(4, "_root", "gotoLoggin", nullptr, 0);
    } else if (StateStack* stack = Game::GetStateStack()) {
      stack->CloseToMenu(eMenus(kMultiplayerMenu));
    }
    return;
  }
  if (Application::m_autoStartDontShowWIFIWarningMessage) return;
  if (app) app->ShowAlert("", Text(0x00040052), Text(0x00040029));
  // Without Wi-Fi the start is tried again every frame, so this flag keeps the alert from being
  // raised each time.
  Application::m_autoStartDontShowWIFIWarningMessage = true;
}

void GS_MenuMain::UpdateLeaderboard() {
  FrontEndNetwork& net = FrontEndNetworkPlay();
  if (net.MatchingActive() && net.Provider() == kOnlineLobby && FrontEndOnlineServices().HasNewLeaderboardData())
    FillLeaderboard();
}
