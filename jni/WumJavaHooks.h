// The audio engine's share of the library load: it receives the Java VM and the Android
// API level from JNI_OnLoad through these hooks, which the audio engine installs. With
// none installed JNI_OnLoad passes nothing on.
#pragma once

#include <jni.h>

struct SWumJavaHooks {
  void (*WumSetJavaVM)(JavaVM* vm);
  void (*WumSetAndroidAPILevel)(int level);
};

// The record must outlive the library; null removes it.
void SetWumJavaHooks(const SWumJavaHooks* hooks);
