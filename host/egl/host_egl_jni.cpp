// Natives of the launcher's com.kestrune.android.Vantel.KestrV9QPGame.host.HostEGL.
#include "host_egl.h"

#include <jni.h>

#include <cstdint>
#include <string>

namespace {

// The Java side holds the context as a long. A handle of 0 becomes null, which the hostEgl
// functions accept; a handle already given to nativeDestroy must not come back.
HostEglContext* fromHandle(jlong handle) {
  return reinterpret_cast<HostEglContext*>(static_cast<intptr_t>(handle));
}

}  // namespace

// The JVM looks natives up by this name, so it has to follow the Java package and class when they
// change.
#define HOST_EGL(name) Java_com_kestrune_android_Vantel_KestrV9QPGame_host_HostEGL_##name

extern "C" {

JNIEXPORT jlong JNICALL HOST_EGL(nativeCreate)(JNIEnv*, jclass, jint width, jint height) {
  return static_cast<jlong>(reinterpret_cast<intptr_t>(hostEglCreate(width, height)));
}

JNIEXPORT jboolean JNICALL HOST_EGL(nativeMakeCurrent)(JNIEnv*, jclass, jlong handle) {
  return hostEglMakeCurrent(fromHandle(handle)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL HOST_EGL(nativeSwap)(JNIEnv*, jclass, jlong handle) {
  return hostEglSwap(fromHandle(handle)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL HOST_EGL(nativeReadPixels)(JNIEnv* env, jclass, jlong handle,
                                                      jbyteArray out) {
  if (out == nullptr) return JNI_FALSE;
  // Passed on as outSize, so an array that is too short is refused before a pixel is written.
  const jsize n = env->GetArrayLength(out);
  jbyte* bytes = env->GetByteArrayElements(out, nullptr);
  if (bytes == nullptr) return JNI_FALSE;
  const bool ok = hostEglReadPixels(fromHandle(handle), reinterpret_cast<unsigned char*>(bytes),
                                    static_cast<size_t>(n));
  // Both results must release the elements. Mode 0 copies the pixels back into the Java array if
  // bytes was a copy, while JNI_ABORT frees them without copying after a failed read.
  env->ReleaseByteArrayElements(out, bytes, ok ? 0 : JNI_ABORT);
  return ok ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL HOST_EGL(nativeDescribe)(JNIEnv* env, jclass, jlong handle) {
  HostEglContext* ctx = fromHandle(handle);
  std::string text = std::string(hostEglVersion(ctx)) + " / " + hostEglRenderer(ctx);
  return env->NewStringUTF(text.c_str());
}

JNIEXPORT void JNICALL HOST_EGL(nativeDestroy)(JNIEnv*, jclass, jlong handle) {
  hostEglDestroy(fromHandle(handle));
}

}  // extern "C"
