/*
 * Answers the sound calls without doing any sound work: each function ignores its arguments, keeps
 * no state and returns at once. Those with a result give a fixed number, so calls may come in any
 * order and from any thread, and no call changes what a later one answers.
 */
#include "OldSoundInterface.h"

// Ready from the first call on; nothing has to be set up before.
int nativeGetSoundReady() { return 1; }
int nativeStopVoice(int) { return 1; }
// The only negative answer here, so it cannot be taken for an emitter numbered 0.
int AndroidOS_GetEmitter(int) { return -1; }
int nativePlayMusic(int, float, int) { return 0; }
int AndroidOS_playSound(int, float, int, float) { return 0; }
int nativeGetMusicVolume(int) { return 0; }
int nativeIsMediaPlaying(int) { return 0; }
int AndroidOS_IsEmitterPlaying(int, int) { return 0; }
int nativeGetVoiceDuration(int) { return 0; }
int nativeIsSoundPlaying(int) { return 0; }
// Stays 0 even after AndroidOS_LoadSoundBackground, so a loop waiting for another value would not
// end.
int AndroidOS_IsFinishLoadBackground() { return 0; }
void nativeRegisterSoundFile(int, const char*, int) {}
void nativeLoadSound(int) {}
void nativeLoadMusic(int) {}
void nativePlaySoundAsync(int, float) {}
void nativePlaySound(int, float) {}
void AndroidOS_playEmitter(int, int) {}
void nativePauseSound(int) {}
void nativePauseMusic(int) {}
void nativeResumeSound(int) {}
void nativePauseAllMusic() {}
void nativeResumeMusic(int, float) {}
void nativeResumeAllMusic(float) {}
void nativeStopSound(int) {}
void nativeStopMusic(int) {}
void AndroidOS_StopEmitter(int, int) {}
void AndroidOS_PauseEmitter(int, int) {}
void AndroidOS_ResumeEmitter(int, int) {}
void nativeUnloadSound(int) {}
void nativeUnloadMusic(int) {}
// Returns nothing despite its name, as do nativeisMusicLoaded, nativeGetMasterVolume and
// AndroidOS_IsRecoveringAudio.
void nativeIsSoundLoaded(int) {}
void nativeisMusicLoaded(int) {}
void nativeSetVolume(int, float) {}
void AndroidOS_SetEmitterVolume(int, int, float) {}
void nativeSetVolumeOneMusic(int, float) {}
void nativeSetMusicVolume(float) {}
void nativeSetMasterVolume(float) {}
void nativeGetMasterVolume() {}
void nativeResetSound() {}
void nativeSetPitch(int, int, float) {}
void AndroidOS_SetEmitterPitch(int, int, float) {}
void AndroidOS_SetEmitterParams(int, int, float, float) {}
void nativeStopAllSounds() {}
void nativeStopAllFX() {}
void nativeStopAllMusic() {}
void AndroidOS_RecoverAudio() {}
void AndroidOS_ReinitAudio() {}
void AndroidOS_OnRecoverAudio() {}
void AndroidOS_IsRecoveringAudio() {}
void AndroidOS_LoadSoundBackground() {}
void AndroidOS_LoadSoundGroup(int, bool) {}
void AndroidOS_AudioSwapAllPool() {}
void AndroidOS_AudioSetSwapTimer(bool) {}
void AndroidOS_AudioSetSwapEnable(bool) {}
void AndroidOS_AudioSwapPool(int) {}
void nativeResumeSoundEngine() {}
void nativesetfxMusicRes(int) {}
