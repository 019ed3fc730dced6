// A Java VM that only knows threads: GetEnv answers for attached threads (or fails with
// the configured code), AttachCurrentThread and DetachCurrentThread are counted. The
// environments it hands out are tokens; nothing may call through them.
#pragma once

#include <jni.h>

#include <atomic>

class FakeJavaVM {
 public:
  FakeJavaVM() {
    m_functions.GetEnv = &GetEnv;
    m_functions.AttachCurrentThread = &Attach;
    m_functions.DetachCurrentThread = &Detach;
    m_vm.functions = &m_functions;
    s_self = this;
  }
  ~FakeJavaVM() { s_self = nullptr; }

  JavaVM* vm() { return &m_vm; }

  std::atomic<int> attaches{0};
  std::atomic<int> detaches{0};
  std::atomic<int> getEnvCalls{0};
  jint getEnvFailure = JNI_EDETACHED;  // what GetEnv answers for a thread not attached
  bool refuseAttach = false;

  // Marks the calling thread as one the VM started itself (a Java thread).
  static void markJavaThread() { t_attached = true; }
  static JNIEnv* tokenForThisThread() { return reinterpret_cast<JNIEnv*>(&t_token); }

 private:
  static jint JNICALL GetEnv(JavaVM*, void** env, jint) {
    ++s_self->getEnvCalls;
    if (!t_attached) return s_self->getEnvFailure;
    *env = tokenForThisThread();
    return JNI_OK;
  }
  static jint JNICALL Attach(JavaVM*, void** env, void*) {
    if (s_self->refuseAttach) return JNI_ERR;
    ++s_self->attaches;
    t_attached = true;
    *env = tokenForThisThread();
    return JNI_OK;
  }
  static jint JNICALL Detach(JavaVM*) {
    ++s_self->detaches;
    t_attached = false;
    return JNI_OK;
  }

  JNIInvokeInterface_ m_functions = {};
  JavaVM m_vm = {};
  static inline FakeJavaVM* s_self = nullptr;
  static inline thread_local bool t_attached = false;
  static inline thread_local int t_token = 0;
};
