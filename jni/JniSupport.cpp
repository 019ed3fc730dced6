/*
 * Carries calls from native code to static Java methods and copies their answers back. A class's
 * nativeInit stores its global reference with TakeClassRef and its method ids with
 * FindStaticMethods; from then on the Call functions go through Ready, make the call, and pass any
 * exception to ClearException before they use the result. The reference and the ids are the shared
 * state, held in atomics because other threads read them. Until both are set, a call does nothing
 * and gives its neutral answer.
 */
#include "JniSupport.h"

#include "nv_thread.h"

#include <android/log.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace jnisupport {

const char kTag[] = "JNI";

JNIEnv* Env() { return NVThreadGetCurrentJNIEnv(); }

// The what text only names the call in the log. False means there was nothing to clear, so callers
// use the answer directly as "the call threw".
bool ClearException(JNIEnv* env, const char* what) {
  if (env == nullptr || !env->ExceptionCheck()) return false;
  __android_log_print(ANDROID_LOG_ERROR, kTag, "%s threw a Java exception", what);
  env->ExceptionDescribe();  // prints and clears it
  env->ExceptionClear();
  return true;
}

// The jclass a native method receives is a local reference that dies when that method returns, so
// a global one is made to outlive it. The new reference is in place before the old one is deleted,
// and a null clazz leaves the class unknown, which makes Ready refuse it.
void TakeClassRef(JNIEnv* env, SJavaClass& cls, jclass clazz) {
  jclass global = clazz != nullptr ? static_cast<jclass>(env->NewGlobalRef(clazz)) : nullptr;
  jclass old = cls.ref.exchange(global);
  if (old != nullptr) env->DeleteGlobalRef(old);
}

// With a null env the reference is still forgotten, though it cannot be deleted.
void ReleaseClassRef(JNIEnv* env, SJavaClass& cls) {
  jclass old = cls.ref.exchange(nullptr);
  if (old != nullptr && env != nullptr) env->DeleteGlobalRef(old);
}

// Needs TakeClassRef to have run first, as the lookup uses the stored reference. Each id is stored
// as soon as it is found: if the method at index 3 is missing, 0 to 2 are usable and the later
// ones keep what they had, so Ready judges each method on its own.
bool FindStaticMethods(JNIEnv* env, const SJavaClass& cls, SStaticMethod* methods, int count) {
  jclass clazz = cls.ref.load();
  if (env == nullptr || clazz == nullptr) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "%s.nativeInit: no class", cls.name);
    return false;
  }
  for (int i = 0; i < count; ++i) {
    jmethodID id = env->GetStaticMethodID(clazz, methods[i].name, methods[i].signature);
    if (id == nullptr) {
      // NoSuchMethodError stays pending: the Java caller of nativeInit sees it thrown.
      __android_log_print(ANDROID_LOG_ERROR, kTag, "%s.nativeInit: static method %s%s not found",
                          cls.name, methods[i].name, methods[i].signature);
      return false;
    }
    methods[i].id.store(id);
  }
  return true;
}

void ForgetMethods(SStaticMethod* methods, int count) {
  for (int i = 0; i < count; ++i) methods[i].id.store(nullptr);
}

// Checks the form NewStringUTF requires, which differs from plain UTF-8: a zero character is
// written C0 80, and characters above U+FFFF are two three-byte surrogates, so a lead byte of F0
// is refused. For example C3 A9 passes with one byte to follow, while C3 41 fails.
bool IsModifiedUtf8(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    const unsigned char c = *p;
    int follow;
    if (c < 0x80) {
      follow = 0;
    } else if (c >= 0xC2 && c <= 0xDF) {
      follow = 1;
    } else if (c == 0xC0) {
      if (p[1] != 0x80) return false;  // only the encoded NUL
      follow = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      if (c == 0xE0 && p[1] < 0xA0) return false;  // overlong
      follow = 2;
    } else {
      return false;  // stray continuation byte or a four-byte form
    }
    ++p;
    for (int i = 0; i < follow; ++i, ++p) {
      // The terminating zero fails this test too, so a text cut off inside a character, such as E2
      // 82, ends here with false and is not read past its end.
      if ((*p & 0xC0) != 0x80) return false;
    }
  }
  return true;
}

// A null result has two meanings, told apart by ok: true for a null text, which may be handed to
// Java as null, and false when there is no string and the call should be given up.
jstring NewString(JNIEnv* env, const char* text, bool* ok) {
  *ok = true;
  if (text == nullptr) return nullptr;
  if (!IsModifiedUtf8(text)) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "text is not valid modified UTF-8; not passed to Java");
    *ok = false;
    return nullptr;
  }
  jstring s = env->NewStringUTF(text);
  if (s == nullptr || ClearException(env, "NewStringUTF")) {
    *ok = false;
    return nullptr;
  }
  return s;
}

// The extra zeroed byte is the terminator, since the Java array carries none. An empty array
// therefore gives an empty text and not null; a zero byte inside the array ends the text early for
// C string functions.
char* CopyText(JNIEnv* env, jbyteArray array) {
  if (array == nullptr) return nullptr;
  const jsize n = env->GetArrayLength(array);
  char* out = static_cast<char*>(std::calloc(static_cast<size_t>(n) + 1, 1));
  if (out == nullptr) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "out of memory for %d bytes", static_cast<int>(n));
    return nullptr;
  }
  env->GetByteArrayRegion(array, 0, n, reinterpret_cast<jbyte*>(out));
  return out;
}

unsigned char* CopyBytes(JNIEnv* env, jbyteArray array, int* outLength) {
  if (outLength != nullptr) *outLength = 0;
  if (array == nullptr) return nullptr;
  const jsize n = env->GetArrayLength(array);
  // malloc(0) may return null, which would look like a failure. Asking for at least one byte lets
  // an empty array come back as a non-null block with length 0.
  unsigned char* out = static_cast<unsigned char*>(std::malloc(n > 0 ? static_cast<size_t>(n) : 1));
  if (out == nullptr) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "out of memory for %d bytes", static_cast<int>(n));
    return nullptr;
  }
  env->GetByteArrayRegion(array, 0, n, reinterpret_cast<jbyte*>(out));
  if (outLength != nullptr) *outLength = n;
  return out;
}

// The class and the method are tested before Env(), so a call made before nativeInit leaves the
// thread alone. On true, env is set and has no exception pending; on false it must not be used.
bool Ready(JNIEnv*& env, const SJavaClass& cls, const SStaticMethod& m) {
  if (cls.ref.load() == nullptr || m.id.load() == nullptr) return false;
  env = Env();
  if (env == nullptr) return false;
  // Whatever ran before on this thread may have left an exception; JNI calls are not
  // allowed over one.
  ClearException(env, "an earlier Java call");
  return true;
}

}  // namespace jnisupport

namespace jnisupport {

namespace {

// "Class.method" for log lines.
struct SWhat {
  // Longer names are cut to 95 characters by snprintf. The callers build this as a temporary
  // inside the call that logs it, where it lives until that call has returned.
  char text[96];
  SWhat(const SJavaClass& cls, const SStaticMethod& m) {
    std::snprintf(text, sizeof(text), "%s.%s", cls.name, m.name);
  }
};

}  // namespace

// When the class is not ready the call is dropped without a log line, and the caller is not told.
void CallVoid(const SJavaClass& cls, const SStaticMethod& m) {
  JNIEnv* env = nullptr;
  if (!Ready(env, cls, m)) return;
  env->CallStaticVoidMethod(cls.ref.load(), m.id.load());
  ClearException(env, SWhat(cls, m).text);
}

void CallVoidInt(const SJavaClass& cls, const SStaticMethod& m, int value) {
  JNIEnv* env = nullptr;
  if (!Ready(env, cls, m)) return;
  env->CallStaticVoidMethod(cls.ref.load(), m.id.load(), static_cast<jint>(value));
  ClearException(env, SWhat(cls, m).text);
}

// A null text still reaches Java, as a null string; a text that is not valid modified UTF-8 means
// that the method is not called at all.
void CallVoidText(const SJavaClass& cls, const SStaticMethod& m, const char* text) {
  JNIEnv* env = nullptr;
  if (!Ready(env, cls, m)) return;
  bool ok = false;
  jstring s = NewString(env, text, &ok);
  if (!ok) return;
  env->CallStaticVoidMethod(cls.ref.load(), m.id.load(), s);
  ClearException(env, SWhat(cls, m).text);
  // A native thread attached to the VM does not return to Java after each call, so its local
  // references would pile up if they were not deleted here.
  if (s != nullptr) env->DeleteLocalRef(s);
}

// 0 can be Java's own answer, an exception or a class not yet initialised; callers cannot tell
// these apart.
int CallInt(const SJavaClass& cls, const SStaticMethod& m) {
  JNIEnv* env = nullptr;
  if (!Ready(env, cls, m)) return 0;
  const jint r = env->CallStaticIntMethod(cls.ref.load(), m.id.load());
  return ClearException(env, SWhat(cls, m).text) ? 0 : static_cast<int>(r);
}

bool CallBoolean(const SJavaClass& cls, const SStaticMethod& m) {
  JNIEnv* env = nullptr;
  if (!Ready(env, cls, m)) return false;
  const jboolean r = env->CallStaticBooleanMethod(cls.ref.load(), m.id.load());
  return ClearException(env, SWhat(cls, m).text) ? false : r == JNI_TRUE;
}

char* CallText(const SJavaClass& cls, const SStaticMethod& m) {
  JNIEnv* env = nullptr;
  if (!Ready(env, cls, m)) return nullptr;
  jobject array = env->CallStaticObjectMethod(cls.ref.load(), m.id.load());
  // The exception test comes before any look at array, because the result of a call that threw
  // means nothing.
  if (ClearException(env, SWhat(cls, m).text)) return nullptr;
  if (array == nullptr) {
    __android_log_print(ANDROID_LOG_WARN, kTag, "%s returned null", SWhat(cls, m).text);
    return nullptr;
  }
  char* out = CopyText(env, static_cast<jbyteArray>(array));
  env->DeleteLocalRef(array);
  return out;
}

}  // namespace jnisupport
