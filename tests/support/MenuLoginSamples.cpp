#include "MenuLoginSamples.h"

namespace kestrtest {
namespace menusample {

namespace {

// The keyboard's pages as the game numbers them: 0 upper case, 1 lower case, 2 digits and
// signs; key n (1 .. 26) types character n - 1 of the page.
const char* const kPages[3] = {"QWERTYUIOPASDFGHJKLZXCVBNM", "qwertyuiopasdfghjklzxcvbnm",
                               "1234567890-/:;()#*@_.,?!.$"};
// The keyboard's place on the movie (left edge and top: its ten keys a row in the middle,
// under the typed text's box and above the error notice's band), its key size and pitch;
// the typed text's box, as wide as the keys.
const int kLeft = 312, kTop = 104, kKey = 36, kPitch = 40;
const int kBoxLeft = 312, kBoxTop = 60;

std::string keyLetters(int page) {
  std::string script;
  for (int i = 0; i < 26; ++i) {
    const char c = kPages[page][i];
    script += "_root.keyboard.btn_key_" + std::to_string(i + 1) + ".label_text = '" +
              (c == '\'' || c == '\\' ? "\\" : "") + c + "'; ";
  }
  return script;
}

// A label of its own text (no string key) inside the button.
void plainLabel(MenuMovieWriter& m, const std::string& button, int w, int h, const std::string& text) {
  m.text(button, "txt_label", "label_text", "", 4, 2, w - 8, h - 4);
  m.frameScript(button, 1, "label_text = '" + text + "';");
}

}  // namespace

const std::vector<std::string>& multiplayerPages() {
  static const std::vector<std::string> pages = {"menu_3",   "menu_2",     "menu_host", "menu_17", "menu_10",
                                                 "menu_accounts", "keyboard", "Multi_menu", "menu_9", "menu_15"};
  return pages;
}

void pageStack(MenuMovieWriter& m) {
  std::string names;
  for (const std::string& page : multiplayerPages()) {
    m.clip(page, 0, 0);
    names += (names.empty() ? "'" : ", '") + page + "'";
  }
  // A page left is hidden and disabled as well, so that the game's back key, which asks
  // whether the choice page is visible or enabled, leaves the multiplayer menus from that
  // page only.
  m.frameScript("", 1,
                "_root.page_names = [" + names + "]; _root.page_stack = ['menu_3']; "
                "function show_page() { var top = _root.page_stack[_root.page_stack.length - 1]; "
                "for (k in _root.page_names) { var c = _root[_root.page_names[k]]; "
                "c._visible = _root.page_names[k] == top; c.enabled = _root.page_names[k] == top; } } "
                "function stack_index(page) { var at = -1; "
                "for (k in _root.page_stack) { if (_root.page_stack[k] == page) at = k - 0; } return at; } "
                "function is_page(page) { var known = false; "
                "for (k in _root.page_names) { if (_root.page_names[k] == page) known = true; } return known; } "
                "function backTo(page) { var at = _root.stack_index(page); "
                "if (at > -1) _root.page_stack = _root.page_stack.slice(0, at + 1); _root.show_page(); } "
                "function open_page(menu) { if (_root.is_page(menu)) { if (_root.stack_index(menu) > -1) "
                "_root.backTo(menu); else { _root.page_stack.push(menu); _root.show_page(); } } } "
                "function close_page() { if (_root.page_stack.length > 1) _root.page_stack.pop(); _root.show_page(); } "
                "function showRooms(lan) { _root.menu_17.btn_back_search._visible = lan; "
                "_root.menu_17.btn_back_join._visible = !lan; _root.open_page('menu_17'); } "
                "show_page();");
  m.function("pushMenu", {"menu"}, "_root.open_page(menu);");
  m.function("popMenu", {}, "_root.close_page();");
  // Back from a networked race the game names the page to resume: the login, the lobby for
  // the next race (online, when the player did not host it, the room list while the last
  // host's room is searched), the choice of network, or the weekly challenge from the
  // online page.
  m.function("gotoLoggin", {}, "_root.backTo('menu_3'); _root.open_page('menu_10');");
  m.function("nextRaceLobby", {}, "_root.open_page('menu_9');");
  m.function("nextRaceNotFound", {}, "_root.showRooms(false);");
  m.function("gotoMultiMenu", {}, "_root.backTo('menu_3');");
  m.function("go_to_academyMenu", {}, "_root.backTo('menu_3'); _root.open_page('Multi_menu'); _root.open_page('menu_15');");
}

void loginKeyboard(MenuMovieWriter& m) {
  // The fields open the keyboard's page on their text, left of the page's user name and
  // password; the game goes back to the login page once the keyboard is closed.
  const int* const col = kMultiplayerColumn;
  const int wide = kMultiplayerWide, high = kMultiplayerHigh;
  m.button("menu_10.btn_edit_username", col[1], multiplayerRow(0), wide, high,
           "pressTextField('UserName_txt'); _root.open_page('keyboard');");
  plainLabel(m, "menu_10.btn_edit_username", wide, high, "User name");
  m.button("menu_10.btn_edit_password", col[1], multiplayerRow(1), wide, high,
           "pressTextField('Password_txt'); _root.open_page('keyboard');");
  plainLabel(m, "menu_10.btn_edit_password", wide, high, "Password");
  // Ten keys a row, the letters' 26 then the page keys: shift (27), erase (28), the digit
  // page (29) and close (31).
  const int keys[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                      17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};
  const char* const pageKeys[] = {"^", "<", "#", "OK"};
  int at = 0;
  for (int key : keys) {
    const int x = kLeft + kPitch * (at % 10), y = kTop + kPitch * (at / 10);
    // Close, the row's last key, is twice as wide for its two letters.
    const int w = key == 31 ? kKey + kPitch : kKey;
    const std::string name = "keyboard.btn_key_" + std::to_string(key);
    m.button(name, x, y, w, kKey, "pressKeyboardKey(" + std::to_string(key) + ");");
    if (key > 26)
      plainLabel(m, name, w, kKey, pageKeys[at - 26]);
    else
      m.text(name, "txt_label", "label_text", "", 2, 2, w - 4, kKey - 4);
    ++at;
  }
  // The typed text with its cursor, above the keys.
  m.text("keyboard", "txt_keyboard", "keyboard_text", "", kBoxLeft, kBoxTop, 10 * kPitch, 32);
  m.function("update_KeyboardUserName_txt", {"t"}, "_root.keyboard.keyboard_text = t;");
  m.function("select_KeyboardStyle", {"s"},
             "if (s == 0) { " + keyLetters(0) + "} else if (s == 2) { " + keyLetters(2) + "} else { " + keyLetters(1) +
                 "}");
  m.frameScript("", 1, keyLetters(1));
}

void lobbySlots(MenuMovieWriter& m) {
  // In the lobby's second column, above its ready and start: the slots drawn again from the
  // lobby's member list, and the second slot's member kicked out (the room's host only).
  const int* const col = kMultiplayerColumn;
  const int narrow = kMultiplayerNarrow, high = kMultiplayerHigh;
  m.button("menu_9.btn_refresh_slots", col[1], multiplayerRow(0), kMultiplayerWide, high, "Multi_Refresh_Room();");
  plainLabel(m, "menu_9.btn_refresh_slots", kMultiplayerWide, high, "Refresh");
  m.button("menu_9.btn_kick_slot_1", col[1], multiplayerRow(1), kMultiplayerWide, high, "Multi_Kick_Player(1);");
  label(m, "menu_9.btn_kick_slot_1", "Multiplayer:KICK", true);
  // The friends list's first name (shown by FIND FRIEND): that friend's room searched and
  // joined, at the end of the friend's row.
  m.button("Multi_menu.btn_join_friend", col[3], multiplayerRow(2), narrow, high,
           "Join_Friend_Room(_root.Multi_menu.friend_first);");
  label(m, "Multi_menu.btn_join_friend", "Multiplayer:JOIN_ROOM", true);
  // The six slots' names one under another, right of the lobby's buttons.
  for (int i = 0; i < 6; ++i)
    m.text("menu_9", "txt_slot_" + std::to_string(i), "slot_name_" + std::to_string(i), "", col[2],
           multiplayerRow(0) + kMultiplayerHigh * i, 420, kMultiplayerHigh);
}

void lobbyControls(MenuMovieWriter& m) {
  // Under the fields' buttons: "remember me" for the sign-in that follows; on the
  // room list the online rooms asked for again; in the lobby a friend invitation to the
  // second slot's member, at the foot of the lobby's first column.
  const int* const col = kMultiplayerColumn;
  const int wide = kMultiplayerWide, high = kMultiplayerHigh;
  m.button("menu_10.btn_remember_me", col[1], multiplayerRow(2), wide, high, "Multi_login_remember_isCheck(true);");
  plainLabel(m, "menu_10.btn_remember_me", wide, high, "Keep me");
  m.button("menu_17.btn_refresh_rooms", col[0], multiplayerRow(1), wide, high, "refreshOnlineRooms();");
  plainLabel(m, "menu_17.btn_refresh_rooms", wide, high, "Rooms");
  m.button("menu_9.btn_add_friend_slot_1", col[0], multiplayerRow(5), wide, high, "Multi_Add_Friend(1);");
  plainLabel(m, "menu_9.btn_add_friend_slot_1", wide, high, "Befriend");
  // The test accounts' page, opened from the login page: the data folder's four test
  // accounts (the game fills the login with the one chosen and goes back to the login
  // page), and back, in one column.
  m.button("menu_10.btn_test_accounts", col[0], multiplayerRow(1), wide, high, "_root.open_page('menu_accounts');");
  label(m, "menu_10.btn_test_accounts", "Multiplayer:TEST_PLAYER", true);
  for (int n = 1; n <= 4; ++n) {
    const std::string button =
        n == 1 ? std::string("menu_accounts.btn_test_player") : "menu_accounts.btn_test_player_" + std::to_string(n);
    m.button(button, col[0], multiplayerRow(n - 1), wide, high, "SetPlayer" + std::to_string(n) + "();");
    plainLabel(m, button, wide, high, "P" + std::to_string(n));
  }
  m.button("menu_accounts.btn_back_accounts", col[0], multiplayerRow(4), wide, high, "_root.close_page();");
  label(m, "menu_accounts.btn_back_accounts", "MENU_TEXTS:BACK", true);
  // The rooms' kind on the room list, above its first room, written when the list is shown.
  m.text("menu_17", "txt_room_kind", "room_kind", "", col[1], multiplayerRow(0), wide, kMultiplayerHigh);
  // The sign-in's state on the online page beside its first button, asked for when the
  // sign-in succeeds, which opens that page.
  m.text("Multi_menu", "txt_online_state", "online_state", "", col[1], multiplayerRow(0), wide, kMultiplayerHigh);
  m.function("loggin_success", {"name", "extra"},
             "if (isMultiConnectionOnline()) _root.Multi_menu.online_state = 'Signed in'; "
             "else _root.Multi_menu.online_state = ''; _root.open_page('Multi_menu');");
}

std::string roomKindBody() {
  return "if (!b) _root.menu_17.room_kind = 'Online'; else if (isMultiBluetooth()) _root.menu_17.room_kind = "
         "'Bluetooth'; else _root.menu_17.room_kind = 'Wi-Fi';";
}

std::string lobbySlotBody() {
  // The host's own controls, start and kick, show only while this player hosts the room.
  std::string body =
      "var h = isHost(); _root.menu_9.btn_start._visible = h; _root.menu_9.btn_kick_slot_1._visible = h; ";
  for (int i = 0; i < 6; ++i)
    body += "if (a0 == " + std::to_string(i) + ") { if (a1) _root.menu_9.slot_name_" + std::to_string(i) +
            " = ''; else _root.menu_9.slot_name_" + std::to_string(i) + " = a2; } ";
  return body;
}

}  // namespace menusample
}  // namespace kestrtest
