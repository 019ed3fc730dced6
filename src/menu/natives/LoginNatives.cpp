// The login page: the remembered credentials, the sign-in, the test logins from the data
// folder's configuration, and the online leaderboard rows.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "game/career/XPManager.h"
#include "game/profile/IOManager.h"
#include "core/SAllocator.h"
#include "kestrbase/file/DataFolder.h"
#include "menu/TextFormat.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/natives/CarNatives.h"
#include "menu/natives/FrontEndNatives.h"
#include "menu/natives/FrontEndNetwork.h"
#include "menu/natives/FrontEndOnline.h"
#include "menu/natives/LoginNatives.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/hub/Game.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_value.h"

const char TEST_ACCOUNTS_FILE[] = "test_accounts.txt";

namespace {

enum { FILE_MULTIPLAYER = 4, LEADERBOARD_ROWS = 10 };

void Invoke(const char* function, swfcore::as_value* args, int count) {
  T_SWFManager* swf = Game::GetSWFMgr();
  if (swf && swf->GetFxByByFlashFile(FILE_MULTIPLAYER)) swf->SWFInvokeASCallback(FILE_MULTIPLAYER, "_root", function, args, count);
}

FrontEndOnline& Online() { return FrontEndOnlineServices(); }

// Test account n (1 to 4) of the data folder's configuration; false when not configured.
// Credentials stay in memory: nothing of them is logged.
bool TestAccount(int n, char* user, char* password) {
  IOManager* io = Game::GetIOManager();
  const strova::core::stringc path = strova::core::stringc(GetDataFolder()) + TEST_ACCOUNTS_FILE;
  if (!io || !io->fileExists(path.c_str())) return false;
  AFILE* file = io->open(path.c_str(), "rb");
  if (!file) return false;
  char line[128];
  int length = 0, row = 1;
  bool found = false;
  char c = 0;
  for (;;) {
    const bool more = Fread(&c, 1, 1, file) == 1;
    if (more && c != '\n' && c != '\r') {
      if (length < static_cast<int>(sizeof line) - 1) line[length++] = c;
      continue;
    }
    line[length] = '\0';
    if (length > 0) {
      if (row == n) {
        char u[64] = "", p[64] = "";
        found = std::sscanf(line, "%63s %63s", u, p) == 2;
        if (found) {
          CopyLoginText(user, u);
          CopyLoginText(password, p);
        }
        break;
      }
      ++row;
    }
    length = 0;
    if (!more) break;
  }
  io->close(file);
  return found;
}

void SetPlayer(int n) {
  if (!CurrentMenuMain()) return;
  Invoke("popMenu", nullptr, 0);
  char user[LOGIN_TEXT_LIMIT + 1], password[LOGIN_TEXT_LIMIT + 1];
  if (!TestAccount(n, user, password)) return;
  CopyLoginText(s_username, user);
  CopyLoginText(s_password, password);
  SetTextField("update_Username_txt", s_username, false);
  SetTextField("update_Password_txt", s_password, true);
}

}  // namespace

void FillCredentials() {
  GS_MenuMain* menu = CurrentMenuMain();
  if (menu && menu->m_credentialsEdited) {
    // The page keeps what the player typed.
    menu->m_credentialsEdited = false;
    return;
  }
  CopyLoginText(s_username, Online().RememberedUsername().c_str());
  CopyLoginText(s_password, Online().RememberedPassword().c_str());
  const bool remember = Online().IsSignedIn() || Online().GetRememberMe();
  SetTextField("update_Username_txt", s_username, false);
  SetTextField("update_Password_txt", s_password, true);
  swfcore::as_value arg(remember);
  Invoke("login_set_remember_me", &arg, 1);
}

void GS_MenuMain::Login() {
  if (!Online().IsLoginReady()) {
    m_loginPending = true;
    return;
  }
  m_loginPending = false;
  const bool remember = Online().GetRememberMe();
  if (Online().IsSignedIn()) {
    CopyLoginText(s_username, s_lastusername);
    CopyLoginText(s_password, s_lastpassword);
  }
  FrontEndNetworkPlay().TerminateConnection();
  FrontEndNetworkPlay().InitConnection(3);
  Online().SetRememberMe(remember);
  Online().SignIn(s_username, s_password, "Android");
  CopyLoginText(s_lastusername, s_username);
  CopyLoginText(s_lastpassword, s_password);
}

void GS_MenuMain::FillLeaderboard() {
  const int kind = Online().LeaderboardKind();
  if (kind < 1 || kind > 3) return;
  const int count = Online().LeaderboardEntryCount();
  for (int i = 0; i < count; ++i) {
    const OrbixLeaderboardEntry e = Online().LeaderboardEntry(i);
    swfcore::as_value args[7];
    args[0] = swfcore::as_value(static_cast<double>(i));
    args[1] = swfcore::as_value(static_cast<double>(e.position));
    args[2] = swfcore::as_value(e.name.c_str());
    args[3] = swfcore::as_value(strcasecmp(e.name.c_str(), s_lastusername) == 0);
    char text[64], second[64];
    int argc = 5;
    if (kind == 1) {
      Game::FormatPrecisionTimeNotFake(static_cast<unsigned>(e.score), text);
      args[4] = swfcore::as_value(text);
    } else if (kind == 2) {
      args[4] = swfcore::as_value(static_cast<double>(XPManager::GetRankForXP(e.score)));
      FormatNumber(e.score, text, sizeof text, false);
      args[5] = swfcore::as_value(text);
      argc = 6;
      if (e.name == s_lastusername) {
        Online().SetMainCharacterXP(e.score);
        FrontEndNetworkPlay().UpdatePlayerParam();
      }
    } else {
      const int first = e.hasData ? e.data[0] : 0, secondValue = e.hasData ? e.data[1] : 0;
      FormatNumber(secondValue, second, sizeof second, false);
      FormatNumber(first, text, sizeof text, false);
      args[4] = swfcore::as_value(second);
      args[5] = swfcore::as_value(text);
      const long long percent = secondValue < 1 ? 0 : static_cast<long long>(first) * 100 / secondValue;
      args[6] = swfcore::as_value(static_cast<double>(percent));
      argc = 7;
    }
    Invoke("addLeaderboardEntry", args, argc);
  }
  Online().ClearNewLeaderboardData();
}

void GS_MenuMain::ClearLeaderboard() {
  for (int i = 0; i < LEADERBOARD_ROWS; ++i) {
    swfcore::as_value args[6] = {swfcore::as_value(""), swfcore::as_value(""), swfcore::as_value(""),
                                 swfcore::as_value(false), swfcore::as_value(""), swfcore::as_value("")};
    Invoke("addLeaderboardEntry", args, 6);
  }
}

void NativeFillCredentials(const swfcore::fn_call&) {
  if (CurrentMenuMain()) FillCredentials();
}

void NativeConfirmName(const swfcore::fn_call&) {
  if (GS_MenuMain* menu = CurrentMenuMain()) menu->Login();
}

void NativeLoginRememberIsCheck(const swfcore::fn_call& fn) {
  if (CurrentMenuMain()) Online().SetRememberMe(NativeArg(fn, 0).to_bool());
}

void NativeRetrievePassword(const swfcore::fn_call&) {
  if (CurrentMenuMain()) Online().SendRequestLostPassword(s_username);
}

void NativePlayer1(const swfcore::fn_call&) { SetPlayer(1); }
void NativePlayer2(const swfcore::fn_call&) { SetPlayer(2); }
void NativePlayer3(const swfcore::fn_call&) { SetPlayer(3); }
void NativePlayer4(const swfcore::fn_call&) { SetPlayer(4); }
