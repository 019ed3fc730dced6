// The library's entry point, run once when the Java side loads it.
#include "JavaCallbacks.h"
#include "JniSupport.h"
#include "WumJavaHooks.h"
#include "nv_thread.h"
#include "platform/AppCallbacks.h"

#include <android/log.h>

#include <atomic>

namespace {

const jint kJniVersion = 0x00010004;  // JNI 1.4
const int kAndroidApiLevel = 8;

std::atomic<const SWumJavaHooks*> s_wumHooks{nullptr};

}  // namespace

void SetWumJavaHooks(const SWumJavaHooks* hooks) { s_wumHooks.store(hooks); }

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  NVThreadInit(vm);
  JNIEnv* env = nullptr;
  if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) != JNI_OK) {
    __android_log_print(ANDROID_LOG_ERROR, jnisupport::kTag, "JNI_OnLoad: no JNI 1.4 environment");
    return -1;
  }
  mWaitForInit.store(3);
  if (const SWumJavaHooks* hooks = s_wumHooks.load()) {
    if (hooks->WumSetJavaVM != nullptr) hooks->WumSetJavaVM(vm);
    if (hooks->WumSetAndroidAPILevel != nullptr) hooks->WumSetAndroidAPILevel(kAndroidApiLevel);
  }
  return kJniVersion;
}
