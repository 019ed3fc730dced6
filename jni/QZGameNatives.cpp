// The activity QZGame: input and sensor natives, and its static methods called back.
#include "JavaCallbacks.h"
#include "JniNames.h"
#include "JniReset.h"
#include "JniSupport.h"
#include "QZGameNatives.h"
#include "platform/AppCallbacks.h"

using namespace jnisupport;

float mOrientationX = 0.0f;
float mOrientationY = 0.0f;
float mOrientationZ = 0.0f;
const int mTimeCallbackFinished = 1;

namespace {

// The reference starts out null, so until nativeInit has run the calls below give 0, null or no
// effect.
SJavaClass mClassQZGame{"QZGame"};

// Each name is the row of its method in s_methods, so both lists must change together: kGetVersion
// is 8, and row 8, counted from 0, is getVersion. A row out of place would call another method,
// perhaps with the wrong arguments.
enum {
  kSendAppToBackground,
  kExit,
  kIsWifiEnabled,
  kIsInternetAvaliable,
  kIsExternalMusicActive,
  kIsFirmwareBefore22,
  kLaunchGetGames,
  kOpenBrowser,
  kGetVersion,
  kGetHostName,
  kOpenVexna,
  kNotifyTrophy,
  kSetSoundEnhacerActive,
  kGetWifiIP,
  kOpenQPX,
  kIsDoubleOption,
  kGetDoubleOptionText1,
  kGetDoubleOptionText2,
  kGetDoubleOptionText3,
  // Sizes the table and bounds the lookup. A name added above without its row would leave a null
  // method name for FindStaticMethods to look up.
  kMethodCount
};

SStaticMethod s_methods[kMethodCount] = {
    {"sendAppToBackground", "()V"},
    {"Exit", "()V"},
    {"IsWifiEnabled", "()I"},
    {"IsInternetAvaliable", "()I"},
    {"isExternalMusicActive", "()I"},
    {"IsFirmwareBefore22", "()I"},
    {"launchGetGames", "()V"},
    {"OpenBrowser", "(Ljava/lang/String;)V"},
    {"getVersion", "()[B"},
    {"getHostName", "()[B"},
    {"OpenVexna", "(I)V"},
    {"NotifyTrophy", "(I)V"},
    {"setSoundEnhacerActive", "(I)V"},
    {"getWifiIP", "()I"},
    {"OpenQPX", "(I)V"},
    {"IsDoubleOption", "()I"},
    {"GetDoubleOptionText1", "()[B"},
    {"GetDoubleOptionText2", "()[B"},
    {"GetDoubleOptionText3", "()[B"},
};

// The Wi-Fi address once Java gave a non-zero one. The network code may ask from its
// own threads.
std::atomic<int> ip{0};

}  // namespace

extern "C" {

// The class must be taken before the lookup, which reads it from mClassQZGame. The lookup's result
// can be ignored because a missing method leaves its exception pending, and Java sees that when
// this returns. Running it again replaces the reference and the ids but keeps a known ip.
JNIEXPORT void JNICALL KESTR_JNI(QZGame, nativeInit)(JNIEnv* env, jclass clazz) {
  TakeClassRef(env, mClassQZGame, clazz);
  FindStaticMethods(env, mClassQZGame, s_methods, kMethodCount);
}

JNIEXPORT void JNICALL KESTR_JNI(QZGame, nativeAccelerometer)(JNIEnv*, jclass, jfloat x, jfloat y, jfloat z) {
  StoreAccelerometer(x, y, z);
}

JNIEXPORT void JNICALL KESTR_JNI(QZGame, nativeOrientation)(JNIEnv*, jclass, jfloat x, jfloat y, jfloat z) {
  mOrientationX = x;
  mOrientationY = -y;
  mOrientationZ = z;
}

JNIEXPORT jint JNICALL KESTR_JNI(QZGame, nativeCanInterrupt)(JNIEnv*, jclass) { return mTimeCallbackFinished; }

JNIEXPORT void JNICALL KESTR_JNI(QZGame, nativeTouchPressed)(JNIEnv*, jclass, jint x, jint y, jint id) {
  notifyTouchPress(x, y, id);
}

JNIEXPORT void JNICALL KESTR_JNI(QZGame, nativeTouchMoved)(JNIEnv*, jclass, jint x, jint y, jint id) {
  notifyTouchMoved(x, y, id);
}

JNIEXPORT void JNICALL KESTR_JNI(QZGame, nativeTouchReleased)(JNIEnv*, jclass, jint x, jint y, jint id) {
  notifyTouchReleased(x, y, id);
}

JNIEXPORT void JNICALL KESTR_JNI(QZGame, nativeSetOnKeyDown)(JNIEnv*, jclass, jint code) { notifyKeyPressed(code); }

JNIEXPORT void JNICALL KESTR_JNI(QZGame, nativeSetOnKeyUp)(JNIEnv*, jclass, jint code) { notifyKeyReleased(code); }

}  // extern "C"

void nativeSendAppBackground() { CallVoid(mClassQZGame, s_methods[kSendAppToBackground]); }

// The two calls are guarded separately: if the first throws, its exception is cleared and Exit is
// still called.
void nativeExit() {
  nativeSendAppBackground();
  CallVoid(mClassQZGame, s_methods[kExit]);
}

int nativeIsWifiEnabled() { return CallInt(mClassQZGame, s_methods[kIsWifiEnabled]); }
int AndroidOS_IsInternetAvaliable() { return CallInt(mClassQZGame, s_methods[kIsInternetAvaliable]); }
int nativeIsExternalMusicActive() { return CallInt(mClassQZGame, s_methods[kIsExternalMusicActive]); }
int nativeIsFirmwareBefore22() { return CallInt(mClassQZGame, s_methods[kIsFirmwareBefore22]); }
void nativeLaunchGetGames() { CallVoid(mClassQZGame, s_methods[kLaunchGetGames]); }
// A url that is not valid modified UTF-8 opens nothing; the only trace is a log line.
void nativeOpenBrowser(const char* url) { CallVoidText(mClassQZGame, s_methods[kOpenBrowser], url); }
char* nativeGetVersion() { return CallText(mClassQZGame, s_methods[kGetVersion]); }
char* nativeGetHostName() { return CallText(mClassQZGame, s_methods[kGetHostName]); }
void nativeOpenVexnet(int value) { CallVoidInt(mClassQZGame, s_methods[kOpenVexna], value); }
void nativeNotifyTrophy(int trophy) { CallVoidInt(mClassQZGame, s_methods[kNotifyTrophy], trophy); }
// Named like a question, but it sends value to Java and gives no answer.
void nativeIsEnhacerActive(int value) { CallVoidInt(mClassQZGame, s_methods[kSetSoundEnhacerActive], value); }

// 0 stands for "not known yet", which also covers a failed call, so the next caller asks again.
// Two threads may both find 0 and both ask Java. Once an address is kept, a later change of
// network is not noticed until QZGameResetForTests.
int GetWifiIP() {
  const int known = ip.load();
  if (known != 0) return known;
  const int answer = CallInt(mClassQZGame, s_methods[kGetWifiIP]);
  ip.store(answer);
  return answer;
}

void nativeOpenQPX(int value) { CallVoidInt(mClassQZGame, s_methods[kOpenQPX], value); }
// 0 also comes back when Java could not be asked.
int nativeIsDoubleOption() { return CallInt(mClassQZGame, s_methods[kIsDoubleOption]); }
char* nativeGetDoubleOptionText1() { return CallText(mClassQZGame, s_methods[kGetDoubleOptionText1]); }
char* nativeGetDoubleOptionText2() { return CallText(mClassQZGame, s_methods[kGetDoubleOptionText2]); }
char* nativeGetDoubleOptionText3() { return CallText(mClassQZGame, s_methods[kGetDoubleOptionText3]); }

// The reference goes while Env() may still give the means to delete it. With the ids cleared as
// well, the next nativeInit starts from the same state as in a new process.
void QZGameResetForTests() {
  ReleaseClassRef(Env(), mClassQZGame);
  ForgetMethods(s_methods, kMethodCount);
  ip.store(0);
}
