// The resource loader QZResLoader: raw bytes of resources packed in the application
// package. Its nativeInit also hands the file layer its package-resource source.
#include "JavaCallbacks.h"
#include "JniNames.h"
#include "JniReset.h"
#include "JniSupport.h"
#include "kestrbase/file/PackageResources.h"

#include <android/log.h>

#include <cstdlib>
#include <cstring>

using namespace jnisupport;

namespace {

SJavaClass mClassResLoader{"QZResLoader"};

// Row numbers of s_methods, in the same order; callNamed also uses them to choose the argument
// list.
enum { kGetResourceLength, kGetResourceFull, kGetResourceBytes, kGetResourceLengthSoundRaw, kGetSoundRaw, kMethodCount };

SStaticMethod s_methods[kMethodCount] = {
    {"getResourceLength", "(Ljava/lang/String;)I"},
    {"getResourceFull", "(Ljava/lang/String;)[B"},
    {"getResourceBytes", "(Ljava/lang/String;II)[B"},
    {"getResourceLengthSoundRaw", "(I)I"},
    {"getSoundRaw", "(I)[B"},
};

// Hands the block on as it is, so whoever receives it has to free it.
unsigned char* fullForFileLayer(const char* name, int* outLength) { return GetNativeResourceFull(name, outLength); }

// Has static lifetime, so the pointer given to SetPackageResourceSource in nativeInit does not go
// stale.
const SPackageResourceSource s_packageSource = {GetNativeResourceLength, fullForFileLayer};

// Calls a byte-array method with a resource name (and offset and size for ranges).
jbyteArray callNamed(JNIEnv* env, int method, const char* name, int offset, int size) {
  // Expects an env that Ready has accepted for this same method. The array it returns is a local
  // reference, which the caller deletes.
  bool ok = false;
  jstring s = NewString(env, name, &ok);
  // A null name counts as a success for NewString, but it names no resource, so it is stopped here
  // and does not reach Java.
  if (!ok || s == nullptr) return nullptr;
  // The variable arguments must fit the Java signature exactly. Only getResourceBytes takes the
  // two ints; for other methods offset and size are ignored.
  jobject r = method == kGetResourceBytes
                  ? env->CallStaticObjectMethod(mClassResLoader.ref.load(), s_methods[method].id.load(), s,
                                                static_cast<jint>(offset), static_cast<jint>(size))
                  : env->CallStaticObjectMethod(mClassResLoader.ref.load(), s_methods[method].id.load(), s);
  // The outcome is kept so that the name string is released whether or not the call threw.
  const bool threw = ClearException(env, s_methods[method].name);
  env->DeleteLocalRef(s);
  if (threw) return nullptr;
  return static_cast<jbyteArray>(r);
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL KESTR_JNI(QZResLoader, nativeInit)(JNIEnv* env, jclass clazz) {
  TakeClassRef(env, mClassResLoader, clazz);
  // The file layer gets the source only when every method was found. Otherwise its source is left
  // as it was and the lookup's exception goes back to Java.
  if (FindStaticMethods(env, mClassResLoader, s_methods, kMethodCount)) SetPackageResourceSource(&s_packageSource);
}

}  // extern "C"

// 0 also covers a null or malformed name, an exception and a class not yet initialised. A negative
// number from Java is passed on unchanged.
int GetNativeResourceLength(const char* name) {
  JNIEnv* env = nullptr;
  if (!Ready(env, mClassResLoader, s_methods[kGetResourceLength])) return 0;
  bool ok = false;
  jstring s = NewString(env, name, &ok);
  if (!ok || s == nullptr) return 0;
  const jint n = env->CallStaticIntMethod(mClassResLoader.ref.load(), s_methods[kGetResourceLength].id.load(), s);
  const bool threw = ClearException(env, "QZResLoader.getResourceLength");
  env->DeleteLocalRef(s);
  return threw ? 0 : static_cast<int>(n);
}

unsigned char* GetNativeResourceFull(const char* name, int* outLength) {
  // Cleared first, so that each early return below leaves a length of 0. An empty resource also
  // gives 0, but with a non-null block.
  if (outLength != nullptr) *outLength = 0;
  JNIEnv* env = nullptr;
  if (!Ready(env, mClassResLoader, s_methods[kGetResourceFull])) return nullptr;
  jbyteArray array = callNamed(env, kGetResourceFull, name, 0, 0);
  if (array == nullptr) return nullptr;
  unsigned char* out = CopyBytes(env, array, outLength);
  env->DeleteLocalRef(array);
  return out;
}

// Ranges that make no sense are refused before Java is asked. The block has size bytes whatever
// Java returns, and the caller is not told of a shortfall, which shows only in the log.
unsigned char* GetNativeResourceBytes(const char* name, int offset, int size) {
  if (size <= 0 || offset < 0) return nullptr;
  JNIEnv* env = nullptr;
  if (!Ready(env, mClassResLoader, s_methods[kGetResourceBytes])) return nullptr;
  jbyteArray array = callNamed(env, kGetResourceBytes, name, offset, size);
  if (array == nullptr) return nullptr;
  unsigned char* out = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(size), 1));
  if (out != nullptr) {
    // Java may give fewer bytes than asked for (the resource ends); never read past them.
    const jsize got = env->GetArrayLength(array);
    // With size 100 and 60 bytes from Java, 60 are copied and the last 40 stay zero from calloc;
    // with 120 from Java, only the 100 that fit are copied. Asking GetByteArrayRegion for more
    // than the array holds would throw and copy nothing.
    const jsize n = got < size ? got : size;
    if (got < size) {
      __android_log_print(ANDROID_LOG_WARN, kTag, "getResourceBytes(%s, %d, %d) gave %d bytes", name, offset, size,
                          static_cast<int>(got));
    }
    env->GetByteArrayRegion(array, 0, n, reinterpret_cast<jbyte*>(out));
  }
  // Outside the block above, so the array is released even when the allocation failed.
  env->DeleteLocalRef(array);
  return out;
}

// Sounds are named by number, so no Java string is needed and the method is called directly.
int GetNativeResourceSoundRawLength(int id) {
  JNIEnv* env = nullptr;
  if (!Ready(env, mClassResLoader, s_methods[kGetResourceLengthSoundRaw])) return 0;
  const jint n = env->CallStaticIntMethod(mClassResLoader.ref.load(), s_methods[kGetResourceLengthSoundRaw].id.load(),
                                          static_cast<jint>(id));
  return ClearException(env, "QZResLoader.getResourceLengthSoundRaw") ? 0 : static_cast<int>(n);
}

unsigned char* GetNativeSoundRaw(int id, int* outLength) {
  if (outLength != nullptr) *outLength = 0;
  JNIEnv* env = nullptr;
  if (!Ready(env, mClassResLoader, s_methods[kGetSoundRaw])) return nullptr;
  jobject r = env->CallStaticObjectMethod(mClassResLoader.ref.load(), s_methods[kGetSoundRaw].id.load(),
                                          static_cast<jint>(id));
  // The exception is tested first, so it is cleared even when r is null as well. A null without an
  // exception is returned without a log line.
  if (ClearException(env, "QZResLoader.getSoundRaw") || r == nullptr) return nullptr;
  unsigned char* out = CopyBytes(env, static_cast<jbyteArray>(r), outLength);
  env->DeleteLocalRef(r);
  return out;
}

void QZResLoaderResetForTests() {
  // Taken away from the file layer first, before the class behind its two functions is released.
  SetPackageResourceSource(nullptr);
  ReleaseClassRef(Env(), mClassResLoader);
  ForgetMethods(s_methods, kMethodCount);
}
