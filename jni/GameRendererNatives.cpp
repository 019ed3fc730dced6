// The renderer GameRenderer: life cycle on the render thread, the soft keyboard and the
// explicit buffer swap.
#include "JavaCallbacks.h"
#include "JniNames.h"
#include "JniReset.h"
#include "JniSupport.h"
#include "platform/AppCallbacks.h"
#include "app/FixedStepRun.h"

using namespace jnisupport;

// While this is 0, its starting value, AndroidOS_callSwapBuffers returns without calling Java.
std::atomic<int> mbIsEnableSwapBuffer{0};

namespace {

SJavaClass mClassRenderer{"GameRenderer"};

// Positions in s_methods, whose rows must follow the same order.
enum { kGetKeyboardText, kSetKeyboard, kIsKeyboardVisible, kSwapEGLBuffers, kMethodCount };

SStaticMethod s_methods[kMethodCount] = {
    {"getKeyboardText", "()[B"},
    {"setKeyboard", "(ILjava/lang/String;I)V"},
    {"isKeyboardVisible", "()I"},
    {"swapEGLBuffers", "()V"},
};

const int kDefaultKeyboardLength = 20;

}  // namespace

extern "C" {

// The first call starts the app, marks it running and not paused, then binds the Java class. While
// mbAppRunning is set, a further call ignores its size and language and keeps the class reference
// and method ids already held.
JNIEXPORT void JNICALL KESTR_JNI(GameRenderer, nativeInit)(JNIEnv* env, jclass clazz, jint width, jint height,
                                                            jint language) {
  // A surface created again after a context loss: the resume screen recovers it.
  if (mbAppRunning.load() != 0) return;
  appInit(width, height, language);
  mbAppRunning.store(1);
  mAppPaused.store(0);
  TakeClassRef(env, mClassRenderer, clazz);
  FindStaticMethods(env, mClassRenderer, s_methods, kMethodCount);
}

JNIEXPORT void JNICALL KESTR_JNI(GameRenderer, nativeResize)(JNIEnv*, jobject, jint, jint) {}

// A fixed-step run's clocks move on as each frame begins (nothing on the phone).
JNIEXPORT void JNICALL KESTR_JNI(GameRenderer, nativeRender)(JNIEnv*, jobject) {
  FixedStepFrameBegins();
  appRender();
}

// appDeinit goes first, while the class reference and method ids are still held for calls to Java
// during shutdown.
JNIEXPORT void JNICALL KESTR_JNI(GameRenderer, nativeDestroy)(JNIEnv* env, jobject) {
  appDeinit();
  ForgetMethods(s_methods, kMethodCount);
  ReleaseClassRef(env, mClassRenderer);
}

JNIEXPORT void JNICALL KESTR_JNI(GameRenderer, onKeyboardFinish)(JNIEnv*, jobject) { AndroidOS_onKeyboardFinish(); }

}  // extern "C"

// The caller owns the text and releases it with std::free; it may be null.
char* AndroidOS_getKeyboardText() { return CallText(mClassRenderer, s_methods[kGetKeyboardText]); }

void AndroidOS_showKeyboard(int mode, const char* text, int maxLength) {
  JNIEnv* env = nullptr;
  if (!Ready(env, mClassRenderer, s_methods[kSetKeyboard])) return;
  bool ok = true;
  // Mode 0 or a null text passes a null string to Java on purpose. The ok flag tells that apart
  // from a failed NewString, which drops the call.
  jstring s = (mode != 0 && text != nullptr) ? NewString(env, text, &ok) : nullptr;
  if (!ok) return;
  // A maxLength of 0 or less becomes 20; 12 stays 12.
  env->CallStaticVoidMethod(mClassRenderer.ref.load(), s_methods[kSetKeyboard].id.load(), static_cast<jint>(mode), s,
                            static_cast<jint>(maxLength < 1 ? kDefaultKeyboardLength : maxLength));
  // A Java exception left pending would break later JNI calls on this thread.
  ClearException(env, "GameRenderer.setKeyboard");
  // Freed at once, since local references otherwise pile up until the native method returns to
  // Java.
  if (s != nullptr) env->DeleteLocalRef(s);
}

int AndroidOS_isKeyboardVisible() { return CallInt(mClassRenderer, s_methods[kIsKeyboardVisible]); }

void AndroidOS_callSwapBuffers() {
  if (mbIsEnableSwapBuffer.load() == 0) return;
  CallVoid(mClassRenderer, s_methods[kSwapEGLBuffers]);
}

void GameRendererResetForTests() {
  ReleaseClassRef(Env(), mClassRenderer);
  ForgetMethods(s_methods, kMethodCount);
  mbIsEnableSwapBuffer.store(0);
}
