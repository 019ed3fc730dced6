// Thread helper between native threads and the Java VM.
//
// The library is handed the VM once at load (NVThreadInit). Any native thread may then ask
// for its JNI environment (NVThreadGetCurrentJNIEnv): a thread the VM does not know yet is
// attached on first use, its environment is kept in thread-local storage, and the thread is
// detached again when it ends. Threads the VM already knows (Java threads) are used as they
// are and never detached here.
//
// Without a VM (NVThreadInit never called, or called with null) every call answers null or
// false and nothing is attached.
#pragma once

#include <jni.h>
#include <pthread.h>

#ifdef __cplusplus
extern "C" {
#endif

// Keeps the VM; null forgets it (threads attached earlier still detach when they end).
void NVThreadInit(JavaVM* vm);

// The VM given to NVThreadInit, or null.
JavaVM* NVThreadGetVM(void);

// The calling thread's JNI environment, attaching the thread on first use; null without a
// VM or when the VM refuses to attach the thread.
JNIEnv* NVThreadGetCurrentJNIEnv(void);

// Starts a thread like pthread_create that is attached to the VM before start_routine runs
// and detached when it returns. Returns false (and starts nothing) without a VM or when the
// thread cannot be created.
bool NVThreadSpawnJNIThread(pthread_t* thread, pthread_attr_t const* attr,
                            void* (*start_routine)(void*), void* arg);

#ifdef __cplusplus
}
#endif
