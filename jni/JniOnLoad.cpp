// The library's entry point, run once when the Java side loads it.
#include "JavaCallbacks.h"
#include "JniSupport.h"
#include "driver/DriverAndroid.h"
#include "nv_thread.h"
#include "platform/AppCallbacks.h"

#include <android/log.h>


namespace {

const jint kJniVersion = 0x00010004;  // JNI 1.4
const int kAndroidApiLevel = 8;

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  NVThreadInit(vm);
  JNIEnv* env = nullptr;
  if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) != JNI_OK) {
    __android_log_print(ANDROID_LOG_ERROR, jnisupport::kTag, "JNI_OnLoad: no JNI 1.4 environment");
    return -1;
  }
  mWaitForInit.store(3);
  // The audio engine's output (an AudioTrack below level 9) needs the VM before it starts.
  WumSetJavaVM(vm);
  WumSetAndroidAPILevel(kAndroidApiLevel);
  return kJniVersion;
}
