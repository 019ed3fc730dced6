// The multiplayer movie's login page and its on-screen keyboard drawn in Flash (Flash
// file 4), the leaderboard rows, and the small natives of the options, information screen
// and device.
//
//   "pressTextField"("Password_txt")   // the edit starts: masked text, blinking cursor
//   "pressKeyboardKey"(5)              // types the page's fifth character
//   menu->UpdateTextEntry();           // each frame: mask and cursor refreshes, the edit's end
//   menu->Login();                     // sent at once, or pending until the login component is ready
//
// Render thread only.
#pragma once

namespace swfcore {
struct fn_call;
}

enum { LOGIN_TEXT_LIMIT = 13, PASSWORD_CLEAR_TIME = 3000, TEST_ACCOUNT_COUNT = 4 };
// The keyboard pages of styles 0 (upper case), 1 (lower case) and 2 (digits and signs).
extern const char* const KeyboardChars[3];
// The data folder's file of the test logins: up to four lines "user password".
extern const char TEST_ACCOUNTS_FILE[];

// Copies at most the fields' 13 characters and the terminator.
void CopyLoginText(char* to, const char* from);
void SetTextField(const char* function, const char* text, bool masked);
void SetKeyboardStyle(const char* function, int style);
void UpdatePasswodMask();
void UpdateCursorTextBox();
void FillCredentials();

void NativePressTextField(const swfcore::fn_call& fn);
void NativePressKeyboardKey(const swfcore::fn_call& fn);
void NativeFillCredentials(const swfcore::fn_call& fn);
void NativeConfirmName(const swfcore::fn_call& fn);
void NativeLoginRememberIsCheck(const swfcore::fn_call& fn);
void NativeRetrievePassword(const swfcore::fn_call& fn);
void NativePlayer1(const swfcore::fn_call& fn);
void NativePlayer2(const swfcore::fn_call& fn);
void NativePlayer3(const swfcore::fn_call& fn);
void NativePlayer4(const swfcore::fn_call& fn);
void NativeIsMultiConnectionOnline(const swfcore::fn_call& fn);
void NativeIsBluetooth(const swfcore::fn_call& fn);
void NativeIsHost(const swfcore::fn_call& fn);
void NativeIsAcademy(const swfcore::fn_call& fn);
void NativeDoesDeviceSupportsBluetooth(const swfcore::fn_call& fn);
void NativeIsGamepadOpen(const swfcore::fn_call& fn);
void NativeHideStatusBar(const swfcore::fn_call& fn);
void NativeGetCameraSettings(const swfcore::fn_call& fn);
void NativeGetCreditString(const swfcore::fn_call& fn);
void NativeIsOnIpad(const swfcore::fn_call& fn);
void NativeExitApplication(const swfcore::fn_call& fn);
