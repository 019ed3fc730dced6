// The desktop launcher's fixed-step run: the seed and the frame step reach the library
// before the activity initialises it, and every frame the renderer draws moves the
// library's clocks on by the step (GameRendererNatives.cpp). A test plants a difference
// between two runs with one draw more.
#include "JniNames.h"
#include "app/FixedStepRun.h"
#include "app/RunDigest.h"

extern "C" {

JNIEXPORT void JNICALL KESTR_JNI(host_HostRun, nativeStartFixedStep)(JNIEnv*, jclass, jint seed, jint frameMs) {
  StartFixedStepRun(static_cast<uint32_t>(seed), frameMs);
}

JNIEXPORT void JNICALL KESTR_JNI(host_HostRun, nativePlantDraw)(JNIEnv*, jclass) { PlantRandomDraw(); }

}  // extern "C"
