// The Java media player QZMediaPlayer. Sound is produced natively; of its 41 static
// methods only loadMovie has a native caller, but nativeInit looks every one up so that a
// Java class missing any of them fails at once.
#include "JavaCallbacks.h"
#include "JniNames.h"
#include "JniReset.h"
#include "JniSupport.h"

using namespace jnisupport;

namespace {

SJavaClass mClassMediaPlayer{"QZMediaPlayer"};

const int kTotalSounds = 635;  // rows of the game's sound table
const int kSoundsOfSameInstance = 2;
const int kLoadMovie = 23;
const int kMethodCount = 41;

// In lookup order, loadMovie between isRecoveringAudio and isMediaPlaying.
SStaticMethod s_methods[kMethodCount] = {
    {"isMusicLoaded", "(I)I"},
    {"unloadMusic", "(I)V"},
    {"loadMusic", "(I)V"},
    {"registerSoundFile", "(ILjava/lang/String;I)V"},
    {"playMusic", "(IFI)I"},
    {"playSound", "(IFIF)I"},
    {"pauseMusic", "(I)V"},
    {"pauseAllMusic", "()V"},
    {"resumeMusic", "(IF)V"},
    {"resumeAllMusic", "(F)V"},
    {"stopMusic", "(I)V"},
    {"setVolumeOneMusic", "(IF)V"},
    {"setVolumeMusic", "(FI)V"},
    {"getVolumeMusic", "(I)F"},
    {"setMasterVolume", "(F)V"},
    {"getMasterVolume", "()F"},
    {"setPitch", "(IIF)V"},
    {"stopAllSounds", "()V"},
    {"stopAllMusic", "()V"},
    {"onRecoverAudio", "()V"},
    {"recoverAudio", "()V"},
    {"reinit", "()V"},
    {"isRecoveringAudio", "()I"},
    {"loadMovie", "(Ljava/lang/String;)V"},
    {"isMediaPlaying", "(I)Z"},
    {"isEmitterPlaying", "(II)Z"},
    {"setEmitterVolume", "(IIF)V"},
    {"setEmitterPitch", "(IIF)V"},
    {"setEmitterParams", "(IIFF)V"},
    {"stopEmitter", "(II)V"},
    {"pauseEmitter", "(II)V"},
    {"resumeEmitter", "(II)V"},
    {"getEmitter", "(I)I"},
    {"update", "()V"},
    {"loadBackground", "()V"},
    {"isFinishBackground", "()Z"},
    {"loadSoundGroup", "(IZ)V"},
    {"swapPool", "(I)V"},
    {"swapAllPools", "()V"},
    {"setSwapTimer", "(Z)V"},
    {"setEnableSwapPool", "(Z)V"},
};

}  // namespace

extern "C" {

JNIEXPORT void JNICALL KESTR_JNI(QZMediaPlayer, nativeInit)(JNIEnv* env, jclass clazz) {
  TakeClassRef(env, mClassMediaPlayer, clazz);
  FindStaticMethods(env, mClassMediaPlayer, s_methods, kMethodCount);
}

JNIEXPORT jint JNICALL KESTR_JNI(QZMediaPlayer, nativeGetTotalSounds)(JNIEnv*, jclass) { return kTotalSounds; }

JNIEXPORT jint JNICALL KESTR_JNI(QZMediaPlayer, nativeGetTotalSoundsOfSameInstance)(JNIEnv*, jclass) {
  return kSoundsOfSameInstance;
}

JNIEXPORT void JNICALL KESTR_JNI(QZMediaPlayer, nativeSetStopOnMusic)(JNIEnv*, jclass, jint) {}

}  // extern "C"

void nativeLoadMovie(const char* name) { CallVoidText(mClassMediaPlayer, s_methods[kLoadMovie], name); }

void QZMediaPlayerResetForTests() {
  ReleaseClassRef(Env(), mClassMediaPlayer);
  ForgetMethods(s_methods, kMethodCount);
}
