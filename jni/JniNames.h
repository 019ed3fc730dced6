// Exported native names: Java_ + package + class + method, the package being
// com.kestrune.android.Vantel.KestrV9QPGame.
#pragma once

#include <jni.h>

#define KESTR_JNI(cls, method) Java_com_kestrune_android_Vantel_KestrV9QPGame_##cls##_##method
