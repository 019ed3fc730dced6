// The native side's calls into the Java application: plain functions, so that any code
// can use them without knowing JNI. Each takes the calling thread's JNI environment from
// the thread helper (attaching a native thread on first use), so they may be called from
// any thread once the class's nativeInit has run.
//
// Texts come back as new malloc'd, NUL-terminated copies that the caller frees; resource
// bytes as new malloc'd blocks. When there is no VM, the class has not been initialised,
// Java throws or returns null, a wrapper answers null or 0 (with a log line for the last
// two) and leaves no Java exception pending.
#pragma once

#include <atomic>

// QZGame (the activity).
void nativeSendAppBackground();
void nativeExit();  // sends the application to the background first
int nativeIsWifiEnabled();
int AndroidOS_IsInternetAvaliable();
int nativeIsExternalMusicActive();
int nativeIsFirmwareBefore22();
void nativeLaunchGetGames();
void nativeOpenBrowser(const char* url);
char* nativeGetVersion();
char* nativeGetHostName();
void nativeOpenVexnet(int value);
void nativeNotifyTrophy(int trophy);
void nativeIsEnhacerActive(int value);
int GetWifiIP();  // asks Java until it answers a non-zero address, then keeps it
void nativeOpenQPX(int value);
int nativeIsDoubleOption();
char* nativeGetDoubleOptionText1();
char* nativeGetDoubleOptionText2();
char* nativeGetDoubleOptionText3();

// GameRenderer (the render thread's side).
char* AndroidOS_getKeyboardText();
void AndroidOS_showKeyboard(int mode, const char* text, int maxLength);
int AndroidOS_isKeyboardVisible();
void AndroidOS_callSwapBuffers();  // only while mbIsEnableSwapBuffer is non-zero
extern std::atomic<int> mbIsEnableSwapBuffer;

// QZResLoader (resources packed in the application package). A length of 0 or less means
// a missing resource.
int GetNativeResourceLength(const char* name);
// The whole resource; its length in *outLength when given.
unsigned char* GetNativeResourceFull(const char* name, int* outLength = nullptr);
// size bytes from offset; bytes Java did not return stay zero.
unsigned char* GetNativeResourceBytes(const char* name, int offset, int size);
int GetNativeResourceSoundRawLength(int id);
unsigned char* GetNativeSoundRaw(int id, int* outLength = nullptr);

// QZMediaPlayer.
void nativeLoadMovie(const char* name);

// Tests: forgets every class reference and method id (without a VM nothing is released)
// and the cached Wi-Fi address.
void JavaCallbacksResetForTests();
