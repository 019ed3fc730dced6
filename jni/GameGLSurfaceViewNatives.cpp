// The surface view GameGLSurfaceView: pause and resume, possibly on another Java thread.
#include "JniNames.h"
#include "platform/AppCallbacks.h"

extern "C" {

JNIEXPORT void JNICALL KESTR_JNI(GameGLSurfaceView, nativePause)(JNIEnv*, jobject) {
  mAppPaused.store(1);
  appPause(1);
}

JNIEXPORT void JNICALL KESTR_JNI(GameGLSurfaceView, nativeResume)(JNIEnv*, jobject) {
  mAppPaused.store(0);
  appPause(0);
}

}  // extern "C"
