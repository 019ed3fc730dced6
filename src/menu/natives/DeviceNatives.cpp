// The small natives of the options, the information screen and the device.
#include <string>

#include "JavaCallbacks.h"
#include "game/network/NetworkManager.h"
#include "game/profile/ProfileManager.h"
#include "menu/StringManager.h"
#include "menu/natives/CarNatives.h"
#include "menu/natives/FrontEndNatives.h"
#include "menu/natives/FrontEndNetwork.h"
#include "menu/natives/FrontEndOnline.h"
#include "menu/natives/LoginNatives.h"
#include "platform/Application.h"
#include "platform/hub/Game.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/as_value.h"

namespace {

enum { TABLE_GENERAL = 6, TABLE_CREDITS = 7 };

// Falls back to "" for a missing manager or text, because the credits append the result to a
// std::string, which needs a non-null pointer.
const char* TableText(int table, int index) {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(table, index) : nullptr;
  return text ? text : "";
}

// Checks the state again, although most callers have done so: arguments are evaluated before the
// call, so the caller's own test is what keeps the services from being queried outside the main
// menu.
void Answer(const swfcore::fn_call& fn, bool value) {
  if (CurrentMenuMain()) *fn.result = swfcore::as_value(value);
}

}  // namespace

void NativeIsMultiConnectionOnline(const swfcore::fn_call& fn) {
  if (CurrentMenuMain()) Answer(fn, FrontEndOnlineServices().IsSignedIn());
}

void NativeIsBluetooth(const swfcore::fn_call& fn) {
  if (CurrentMenuMain()) Answer(fn, FrontEndNetworkPlay().Provider() == 2);
}

void NativeIsHost(const swfcore::fn_call& fn) {
  if (CurrentMenuMain()) Answer(fn, NetworkManager::GetInstance()->m_isHost);
}

void NativeIsAcademy(const swfcore::fn_call& fn) {
  if (CurrentMenuMain()) Answer(fn, NetworkManager::GetInstance()->m_academyRace || NetworkManager::GetInstance()->m_academyRaceDone);
}

void NativeDoesDeviceSupportsBluetooth(const swfcore::fn_call& fn) {
  Application* app = Application::GetInstance();
  Answer(fn, app && app->IsBluetoothSupported());
}

void NativeIsGamepadOpen(const swfcore::fn_call& fn) { Answer(fn, false); }

// The argument goes through NativeArg, so a call without one converts an undefined value and does
// not read past the arguments.
void NativeHideStatusBar(const swfcore::fn_call& fn) {
  Application* app = Application::GetInstance();
  if (CurrentMenuMain() && app) app->m_hideStatusBar = NativeArg(fn, 0).to_bool();
}

// Appends three objects, each with a "text" member, to the array the movie passes in. Nothing is
// cleared first, so a second call with the same array adds three more.
void NativeGetCameraSettings(const swfcore::fn_call& fn) {
  swfcore::as_array* list = swfcore::cast_to<swfcore::as_array>(NativeArg(fn, 0).to_object());
  swfcore::player* owner = fn.get_player();
  if (!CurrentMenuMain() || !list || !owner) return;
  for (int index : {18, 20, 22}) {
    swfcore::as_object* item = new (swf::MEMHINT_DEFAULT) swfcore::as_object(owner);
    item->set_member("text", swfcore::as_value(TableText(TABLE_GENERAL, index)));
    list->push(swfcore::as_value(item));
  }
}

// Joins the entries with three line breaks between them and three at the end; an empty table gives
// an empty text.
void NativeGetCreditString(const swfcore::fn_call& fn) {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  if (!CurrentMenuMain()) return;
  const int count = strings ? strings->GetTableLength("Credits") : 0;
  std::string text;
  if (count > 0) {
    text = TableText(TABLE_CREDITS, 0);
    for (int i = 1; i < count; ++i) {
      text += "\n\n\n";
      text += TableText(TABLE_CREDITS, i);
      // The version is filled in once, after entry 1 has been added, so a "%v" is found in entries
      // 0 and 1 but not in later ones.
      if (i == 1) {
        const size_t at = text.find("%v");
        Application* app = Application::GetInstance();
        if (at != std::string::npos) text.replace(at, 2, app ? app->GetVersion() : "");
      }
    }
    text += "\n\n\n";
  }
  *fn.result = swfcore::as_value(text.c_str());
}

void NativeIsOnIpad(const swfcore::fn_call&) {}

// Saves the profile before asking the platform to exit, as code after that call may not get to
// run. Without a profile manager the exit still happens.
void NativeExitApplication(const swfcore::fn_call&) {
  if (!CurrentMenuMain()) return;
  if (ProfileManager* profiles = Game::GetProfileManager()) profiles->SaveCurrentProfile();
  nativeExit();
}
