#include "MenuLoginSamples.h"

namespace kestrtest {
namespace menusample {

namespace {

// The keyboard's pages as the game numbers them: 0 upper case, 1 lower case, 2 digits and
// signs; key n (1 .. 26) types character n - 1 of the page.
const char* const kPages[3] = {"QWERTYUIOPASDFGHJKLZXCVBNM", "qwertyuiopasdfghjklzxcvbnm",
                               "1234567890-/:;()#*@_.,?!.$"};
// The keyboard's place on the movie (left edge, top, right of the login page's texts and
// above the error notice's band), its key size and pitch; the typed text's box.
const int kLeft = 600, kTop = 238, kKey = 27, kPitch = 30;
const int kBoxLeft = 440, kBoxTop = 290;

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

void loginKeyboard(MenuMovieWriter& m) {
  // The fields open the keyboard on their text, beside the page's user name and password.
  m.button("login.btn_edit_username", 820, 172, 120, 24, "pressTextField('UserName_txt');");
  plainLabel(m, "login.btn_edit_username", 120, 24, "User name");
  m.button("login.btn_edit_password", 820, 200, 120, 24, "pressTextField('Password_txt');");
  plainLabel(m, "login.btn_edit_password", 120, 24, "Password");
  // Ten keys a row, the letters' 26 then the page keys: shift (27), erase (28), the digit
  // page (29) and close (31).
  const int keys[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                      17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};
  const char* const pageKeys[] = {"^", "<", "#", "OK"};
  m.clip("keyboard", 0, 0);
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
  // The typed text with its cursor, left of the keys.
  m.text("", "txt_keyboard", "keyboard_text", "", kBoxLeft, kBoxTop, 150, 28);
  m.function("update_KeyboardUserName_txt", {"t"}, "_root.keyboard_text = t;");
  m.function("select_KeyboardStyle", {"s"},
             "if (s == 0) { " + keyLetters(0) + "} else if (s == 2) { " + keyLetters(2) + "} else { " + keyLetters(1) +
                 "}");
  m.frameScript("", 1, keyLetters(1));
}

void lobbySlots(MenuMovieWriter& m) {
  // Under the slots: the slots drawn again from the lobby's member list, and the second
  // slot's member kicked out (the room's host only).
  m.button("menu_3.btn_refresh_slots", 440, 232, 120, 24, "Multi_Refresh_Room();");
  plainLabel(m, "menu_3.btn_refresh_slots", 120, 24, "Refresh");
  m.button("menu_3.btn_kick_slot_1", 440, 260, 120, 24, "Multi_Kick_Player(1);");
  label(m, "menu_3.btn_kick_slot_1", "Multiplayer:KICK");
  // The friends list's first name (shown by FIND FRIEND): that friend's room searched and
  // joined.
  m.button("menu_2.btn_join_friend", 150, 132, 120, 24, "Join_Friend_Room(_root.friend_first);");
  label(m, "menu_2.btn_join_friend", "Multiplayer:JOIN_ROOM");
  for (int i = 0; i < 6; ++i)
    m.text("", "txt_slot_" + std::to_string(i), "slot_name_" + std::to_string(i), "", 440, 50 + 30 * i, 150, 28);
}

void lobbyControls(MenuMovieWriter& m) {
  // Beside the test player: "remember me" for the sign-in that follows, the online room list
  // asked for again, and a friend invitation to the second slot's member.
  m.button("login.btn_remember_me", 730, 88, 80, 24, "Multi_login_remember_isCheck(true);");
  plainLabel(m, "login.btn_remember_me", 80, 24, "Keep me");
  m.button("menu_3.btn_refresh_rooms", 730, 116, 80, 24, "refreshOnlineRooms();");
  plainLabel(m, "menu_3.btn_refresh_rooms", 80, 24, "Rooms");
  m.button("menu_3.btn_add_friend_slot_1", 730, 144, 80, 24, "Multi_Add_Friend(1);");
  plainLabel(m, "menu_3.btn_add_friend_slot_1", 80, 24, "Befriend");
  // The data folder's second to fourth test accounts, right of the pages.
  for (int n = 2; n <= 4; ++n) {
    const std::string button = "login.btn_test_player_" + std::to_string(n);
    m.button(button, 950, 4 + 28 * (n - 1), 64, 24, "SetPlayer" + std::to_string(n) + "();");
    plainLabel(m, button, 64, 24, "P" + std::to_string(n));
  }
  // The rooms' kind above the join button, written when the room list is shown.
  m.text("", "txt_room_kind", "room_kind", "", 150, 104, 120, 24);
  // The sign-in's state under the join button, asked for when the sign-in succeeds.
  m.text("", "txt_online_state", "online_state", "", 150, 160, 120, 24);
  m.function("loggin_success", {"name", "extra"},
             "if (isMultiConnectionOnline()) _root.online_state = 'Signed in'; else _root.online_state = '';");
}

std::string roomKindBody() {
  return "if (!b) _root.room_kind = 'Online'; else if (isMultiBluetooth()) _root.room_kind = 'Bluetooth'; "
         "else _root.room_kind = 'Wi-Fi';";
}

std::string lobbySlotBody() {
  // The host's own controls, start and kick, show only while this player hosts the room.
  std::string body =
      "var h = isHost(); _root.menu_3.btn_start._visible = h; _root.menu_3.btn_kick_slot_1._visible = h; ";
  for (int i = 0; i < 6; ++i)
    body += "if (a0 == " + std::to_string(i) + ") { if (a1) _root.slot_name_" + std::to_string(i) +
            " = ''; else _root.slot_name_" + std::to_string(i) + " = a2; } ";
  return body;
}

}  // namespace menusample
}  // namespace kestrtest
