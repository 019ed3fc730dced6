/*
 * Gives native threads a JNI environment for the VM kept in g_vm. Each thread caches its
 * environment in t_env, and a thread attached here also stores the VM under g_detachKey, whose
 * destructor detaches it at thread end. NVThreadSpawnJNIThread builds on this by making the new
 * thread ask for its environment before the given routine runs.
 */
#include "nv_thread.h"

#include <android/log.h>

#include <atomic>
#include <new>

namespace {

std::atomic<JavaVM*> g_vm{nullptr};
// Bumped by every NVThreadInit, so environments cached for an earlier VM are not reused.
std::atomic<unsigned> g_generation{0};

pthread_key_t g_detachKey;
pthread_once_t g_keyOnce = PTHREAD_ONCE_INIT;

struct ThreadEnv {
  JNIEnv* env = nullptr;
  unsigned generation = 0;
};
thread_local ThreadEnv t_env;

// Runs when a thread that we attached ends; the key's value is the VM it was attached to.
void detachAtThreadEnd(void* value) {
  JavaVM* vm = static_cast<JavaVM*>(value);
  if (vm != nullptr) vm->DetachCurrentThread();
}

void makeKey() { pthread_key_create(&g_detachKey, detachAtThreadEnd); }

}  // namespace

extern "C" void NVThreadInit(JavaVM* vm) {
  pthread_once(&g_keyOnce, makeKey);
  g_vm.store(vm);
  g_generation.fetch_add(1);
}

extern "C" JavaVM* NVThreadGetVM(void) { return g_vm.load(); }

extern "C" JNIEnv* NVThreadGetCurrentJNIEnv(void) {
  JavaVM* vm = g_vm.load();
  if (vm == nullptr) return nullptr;
  const unsigned generation = g_generation.load();
  // After a second NVThreadInit the generation goes from 1 to 2, so an environment cached under 1
  // is looked up again.
  if (t_env.env != nullptr && t_env.generation == generation) return t_env.env;

  JNIEnv* env = nullptr;
  jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
  if (rc == JNI_EDETACHED) {
    JavaVMAttachArgs args{JNI_VERSION_1_4, const_cast<char*>("NVThread"), nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
      __android_log_print(ANDROID_LOG_ERROR, "NVThread", "AttachCurrentThread failed");
      return nullptr;
    }
    pthread_once(&g_keyOnce, makeKey);
    // Set only on this path: a thread the VM knew beforehand keeps a null value here, so the
    // destructor does not run for it and it stays attached.
    pthread_setspecific(g_detachKey, vm);
  } else if (rc != JNI_OK) {
    __android_log_print(ANDROID_LOG_ERROR, "NVThread", "GetEnv failed: %d", static_cast<int>(rc));
    return nullptr;
  }
  t_env.env = env;
  t_env.generation = generation;
  return env;
}

namespace {

struct SpawnArgs {
  void* (*start)(void*);
  void* arg;
};

void* spawnedThreadMain(void* p) {
  SpawnArgs args = *static_cast<SpawnArgs*>(p);
  // Copied and freed before the routine starts, since that may end the thread without returning.
  delete static_cast<SpawnArgs*>(p);
  // Attaches now; the thread-end destructor detaches.
  NVThreadGetCurrentJNIEnv();
  return args.start(args.arg);
}

}  // namespace

extern "C" bool NVThreadSpawnJNIThread(pthread_t* thread, pthread_attr_t const* attr,
                                       void* (*start_routine)(void*), void* arg) {
  if (g_vm.load() == nullptr || thread == nullptr || start_routine == nullptr) return false;
  SpawnArgs* args = new (std::nothrow) SpawnArgs{start_routine, arg};
  if (args == nullptr) return false;
  if (pthread_create(thread, attr, spawnedThreadMain, args) != 0) {
    // The new thread owns args once pthread_create succeeds; only on failure are they freed here.
    delete args;
    return false;
  }
  return true;
}
