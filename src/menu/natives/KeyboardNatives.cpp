// The login page's text fields and the on-screen keyboard drawn in the multiplayer movie:
// typing, erasing, the masked password, the blinking cursor and the edit's end.
#include <cstring>
#include <string>

#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/natives/CarNatives.h"
#include "menu/natives/FrontEndNatives.h"
#include "menu/natives/LoginNatives.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/Application.h"
#include "platform/hub/Game.h"
#include "platform/input/Keyboard.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_value.h"

const char* const KeyboardChars[3] = {
    "QWERTYUIOPASDFGHJKLZXCVBNM",
    "qwertyuiopasdfghjklzxcvbnm",
    "1234567890-/:;()#*@_.,?!.$",
};

namespace {

enum { FILE_MULTIPLAYER = 4, KEY_CASE = 27, KEY_ERASE = 28, KEY_DIGITS = 29, KEY_CLOSE = 31 };

const char kUserField[] = "UserName_txt";
const char kPasswordField[] = "Password_txt";
const char kNameField[] = "ChangeName_txt";

Keyboard* PlatformKeyboard() {
  Application* app = Application::GetInstance();
  return app ? app->GetKeyboard() : nullptr;
}

bool Due(unsigned due) { return due != 0 && GetCurrentTimeMiliseconds() >= due; }

bool IsField(const char* edited, const char* name) { return std::strcmp(edited, name) == 0; }

}  // namespace

void CopyLoginText(char* to, const char* from) {
  const size_t length = strnlen(from ? from : "", LOGIN_TEXT_LIMIT);
  std::memcpy(to, from ? from : "", length);
  to[length] = '\0';
}

void SetTextField(const char* function, const char* text, bool masked) {
  T_SWFManager* swf = Game::GetSWFMgr();
  FlashFXHandler* movie = swf ? swf->GetFxByByFlashFile(FILE_MULTIPLAYER) : nullptr;
  swfcore::player* owner = movie ? movie->GetPlayer() : nullptr;
  if (!owner) return;
  const std::string shown = masked ? std::string(std::strlen(text ? text : ""), '*') : std::string(text ? text : "");
  swfcore::as_array* array = new (swf::MEMHINT_DEFAULT) swfcore::as_array(owner);
  array->push(swfcore::as_value(shown.c_str()));
  swfcore::as_value arg(array);
  swf->SWFInvokeASCallback(FILE_MULTIPLAYER, "_root", function, &arg, 1);
}

void SetKeyboardStyle(const char* function, int style) {
  T_SWFManager* swf = Game::GetSWFMgr();
  if (!swf || !swf->GetFxByByFlashFile(FILE_MULTIPLAYER)) return;
  swfcore::as_value arg(static_cast<double>(style));
  swf->SWFInvokeASCallback(FILE_MULTIPLAYER, "_root", function, &arg, 1);
}

void UpdatePasswodMask() {
  const size_t length = std::strlen(passwordString);
  std::memset(tmpPassword, '*', length);
  tmpPassword[length] = '\0';
  if (mUpdatePasswordMask == 0 && length > 0) tmpPassword[length - 1] = passwordString[length - 1];
  mUpdatePasswordMask = 0;
}

void UpdateCursorTextBox() {
  std::string text = inputPassword ? tmpPassword : loginString;
  if (text.size() <= 15) {
    const bool wasOn = blink;
    blink = !blink;
    if (!wasOn) text += "_";
  }
  SetTextField("update_KeyboardUserName_txt", text.c_str(), false);
  mUpdateCursorTextBox = GetCurrentTimeMiliseconds() + CURSOR_BLINK_TIME;
}

void NativePressTextField(const swfcore::fn_call& fn) {
  GS_MenuMain* menu = CurrentMenuMain();
  if (!menu) return;
  swfcore::bx_string buffer;
  const std::string name = NativeArg(fn, 0).to_string(&buffer).c_str();
  menu->SetTextFieldInEditMode(name.c_str());
  const unsigned now = GetCurrentTimeMiliseconds();
  bool known = true;
  if (name == kUserField) {
    CopyLoginText(loginString, s_username);
    inputPassword = false;
  } else if (name == kPasswordField) {
    CopyLoginText(passwordString, s_password);
    inputPassword = true;
    mUpdatePasswordMask = now + 1;
  } else if (name == kNameField) {
    ProfileManager* profiles = Game::GetProfileManager();
    PlayerProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    // The name may come from "localname.txt": only the field's 13 characters are kept.
    CopyLoginText(loginString, profile ? profile->GetPlayerName() : "");
    inputPassword = false;
  } else {
    known = false;
  }
  if (known) {
    mUpdateCursorTextBox = now + 1;
    SetTextField("update_KeyboardUserName_txt", inputPassword ? passwordString : loginString, inputPassword);
  }
  if (Keyboard* keyboard = PlatformKeyboard()) keyboard->ShowKeyboard();
  keyboardStyle = 1;
}

void NativePressKeyboardKey(const swfcore::fn_call& fn) {
  if (!CurrentMenuMain()) return;
  const double number = NativeArg(fn, 0).to_number();
  if (!(number >= 1)) return;  // below 1, or not a number
  const int key = number > 1000 ? 1000 : static_cast<int>(number);
  char* target = inputPassword ? passwordString : loginString;
  const size_t length = std::strlen(target);
  if (key <= 26) {
    if (length <= LOGIN_TEXT_LIMIT - 1) {
      const int style = keyboardStyle >= 0 && keyboardStyle <= 2 ? keyboardStyle : 1;
      target[length] = KeyboardChars[style][key - 1];
      target[length + 1] = '\0';
    }
  } else if (key == KEY_CASE) {
    keyboardStyle = keyboardStyle == 1 ? 0 : 1;
  } else if (key == KEY_ERASE) {
    if (length > 0) target[length - 1] = '\0';
  } else if (key == KEY_DIGITS) {
    keyboardStyle = 2;
  } else if (key == KEY_CLOSE) {
    if (Keyboard* keyboard = PlatformKeyboard()) {
      keyboard->HideKeyboard();
      keyboard->m_editing = false;
    }
  }
  SetKeyboardStyle("select_KeyboardStyle", keyboardStyle);
  if (inputPassword) {
    if (key != KEY_CLOSE) {
      mUpdatePasswordMask = key == KEY_ERASE ? 1 : 0;
      UpdatePasswodMask();
      mUpdatePasswordMask = GetCurrentTimeMiliseconds() + PASSWORD_CLEAR_TIME;
    }
  } else {
    mUpdatePasswordMask = 0;
  }
  UpdateCursorTextBox();
}

void GS_MenuMain::UpdateTextEntry() {
  if (m_editedTextField[0] == '\0') return;
  Keyboard* keyboard = PlatformKeyboard();
  const bool open = keyboard && (keyboard->m_visible || keyboard->m_editing);
  if (!open) {
    if (IsField(m_editedTextField, kUserField)) {
      CopyLoginText(s_username, loginString);
      SetTextField("update_Username_txt", s_username, false);
    } else if (IsField(m_editedTextField, kPasswordField)) {
      CopyLoginText(s_password, passwordString);
      SetTextField("update_Password_txt", s_password, true);
    } else if (IsField(m_editedTextField, kNameField)) {
      ProfileManager* profiles = Game::GetProfileManager();
      if (PlayerProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr) profile->SetPlayerName(loginString);
    }
    m_editedTextField[0] = '\0';
    m_credentialsEdited = true;
    T_SWFManager* swf = Game::GetSWFMgr();
    if (swf && swf->GetFxByByFlashFile(FILE_MULTIPLAYER)) swf->SWFInvokeASCallback(FILE_MULTIPLAYER, "_root", "popMenu", nullptr, 0);
    return;
  }
  if (Due(mUpdatePasswordMask) && IsField(m_editedTextField, kPasswordField)) UpdatePasswodMask();
  const bool known = IsField(m_editedTextField, kUserField) || IsField(m_editedTextField, kPasswordField) ||
                     IsField(m_editedTextField, kNameField);
  if (Due(mUpdateCursorTextBox) && known) UpdateCursorTextBox();
}
