// Helpers of the JNI boundary: the calling thread's environment, loud method lookup,
// exception checks, and the copies of Java byte arrays and strings.
#pragma once

#include <jni.h>

#include <atomic>

namespace jnisupport {

extern const char kTag[];

// One Java class as the native side holds it: a global reference and its static method
// ids. Written on the Java thread that runs nativeInit, read from any thread afterwards.
struct SJavaClass {
  const char* name;  // for log lines
  std::atomic<jclass> ref{nullptr};
};

struct SStaticMethod {
  const char* name;
  const char* signature;
  std::atomic<jmethodID> id{nullptr};
};

// The calling thread's environment, or null when there is no VM.
JNIEnv* Env();

// True (after logging it and clearing it) when a Java exception is pending.
bool ClearException(JNIEnv* env, const char* what);

// Replaces the class's global reference by one to clazz.
void TakeClassRef(JNIEnv* env, SJavaClass& cls, jclass clazz);
// Deletes the class's global reference.
void ReleaseClassRef(JNIEnv* env, SJavaClass& cls);

// Looks the methods up in order. On the first that is missing: a log line, the Java
// exception stays pending for the caller of nativeInit, and false.
bool FindStaticMethods(JNIEnv* env, const SJavaClass& cls, SStaticMethod* methods, int count);
void ForgetMethods(SStaticMethod* methods, int count);

// A Java string for text; *ok false when text is not modified UTF-8 or Java failed.
// A null text gives a null string.
jstring NewString(JNIEnv* env, const char* text, bool* ok);
bool IsModifiedUtf8(const char* text);

// Text of a byte array: n + 1 zero-filled bytes. Null for a null array.
char* CopyText(JNIEnv* env, jbyteArray array);
// The array's bytes in a block of the array's length (at least one byte); null for null.
unsigned char* CopyBytes(JNIEnv* env, jbyteArray array, int* outLength);

// Calls a static method on an initialised class; false (nothing called) when the class
// or the method is not known or there is no VM. The call's result is checked for a
// pending exception: then false, and the result must not be used.
bool Ready(JNIEnv*& env, const SJavaClass& cls, const SStaticMethod& m);

}  // namespace jnisupport

namespace jnisupport {

// Static calls on a known class and method; every Java exception is cleared and gives the
// neutral answer.
void CallVoid(const SJavaClass& cls, const SStaticMethod& m);
void CallVoidInt(const SJavaClass& cls, const SStaticMethod& m, int value);
void CallVoidText(const SJavaClass& cls, const SStaticMethod& m, const char* text);
int CallInt(const SJavaClass& cls, const SStaticMethod& m);
bool CallBoolean(const SJavaClass& cls, const SStaticMethod& m);
// ()[B methods: a NUL-terminated copy, null when Java gave nothing.
char* CallText(const SJavaClass& cls, const SStaticMethod& m);

}  // namespace jnisupport
