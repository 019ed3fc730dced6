package com.kestrune.android.Vantel.KestrV9QPGame;

import com.kestrune.android.Vantel.KestrV9QPGame.host.HostServices;

import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

/**
 * The Java media player. The library produces its sound natively, so this player only
 * keeps the bookkeeping the Java side is asked for: registered files, loaded music, volumes
 * and pitches. The host has no Java audio output, so nothing it starts is ever heard and a
 * started sound or music ends at once.
 */
public class QZMediaPlayer {
    public static native void nativeInit();
    public static native int nativeGetTotalSounds();
    public static native int nativeGetTotalSoundsOfSameInstance();
    public static native void nativeSetStopOnMusic(int value);

    private static final Map<Integer, String> soundFiles = new HashMap<>();
    private static final Set<Integer> loadedMusic = new HashSet<>();
    private static final Map<Integer, Float> musicVolume = new HashMap<>();
    private static final Map<Long, Float> emitterVolume = new HashMap<>();
    private static final Map<Long, Float> emitterPitch = new HashMap<>();
    private static float masterVolume = 1.0f;
    private static float allMusicVolume = 1.0f;
    private static int nextEmitter = 1;
    private static boolean swapTimer;
    private static boolean swapPoolEnabled;
    private static String movie;

    private static long emitterKey(int sound, int emitter) {
        return ((long) sound << 32) | (emitter & 0xffffffffL);
    }

    public static synchronized int isMusicLoaded(int id) { return loadedMusic.contains(id) ? 1 : 0; }
    public static synchronized void unloadMusic(int id) { loadedMusic.remove(id); }
    public static synchronized void loadMusic(int id) { loadedMusic.add(id); }

    public static synchronized void registerSoundFile(int id, String file, int type) {
        soundFiles.put(id, file);
    }

    public static synchronized int playMusic(int id, float volume, int loop) {
        loadedMusic.add(id);
        musicVolume.put(id, volume);
        return id;
    }

    public static synchronized int playSound(int id, float volume, int loop, float pitch) {
        int emitter = nextEmitter++;
        emitterVolume.put(emitterKey(id, emitter), volume);
        emitterPitch.put(emitterKey(id, emitter), pitch);
        return emitter;
    }

    public static void pauseMusic(int id) {}
    public static void pauseAllMusic() {}
    public static void resumeMusic(int id, float volume) { setVolumeOneMusic(id, volume); }
    public static void resumeAllMusic(float volume) { setVolumeMusic(volume, 0); }
    public static void stopMusic(int id) {}
    public static synchronized void setVolumeOneMusic(int id, float volume) { musicVolume.put(id, volume); }
    public static synchronized void setVolumeMusic(float volume, int id) { allMusicVolume = volume; }

    public static synchronized float getVolumeMusic(int id) {
        Float v = musicVolume.get(id);
        return v != null ? v : allMusicVolume;
    }

    public static synchronized void setMasterVolume(float volume) { masterVolume = volume; }
    public static synchronized float getMasterVolume() { return masterVolume; }
    public static synchronized void setPitch(int sound, int emitter, float pitch) {
        emitterPitch.put(emitterKey(sound, emitter), pitch);
    }
    public static synchronized void stopAllSounds() { emitterVolume.clear(); emitterPitch.clear(); }
    public static void stopAllMusic() {}
    public static void onRecoverAudio() {}
    public static void recoverAudio() {}
    public static synchronized void reinit() { stopAllSounds(); loadedMusic.clear(); }
    public static int isRecoveringAudio() { return 0; }

    public static synchronized void loadMovie(String name) {
        HostServices.record("loadMovie");
        movie = name;
        HostServices.log("loadMovie " + name + ": no video playback on this host");
    }

    public static boolean isMediaPlaying(int id) { return false; }
    public static boolean isEmitterPlaying(int sound, int emitter) { return false; }

    public static synchronized void setEmitterVolume(int sound, int emitter, float volume) {
        emitterVolume.put(emitterKey(sound, emitter), volume);
    }

    public static synchronized void setEmitterPitch(int sound, int emitter, float pitch) {
        emitterPitch.put(emitterKey(sound, emitter), pitch);
    }

    public static synchronized void setEmitterParams(int sound, int emitter, float volume, float pitch) {
        setEmitterVolume(sound, emitter, volume);
        setEmitterPitch(sound, emitter, pitch);
    }

    public static synchronized void stopEmitter(int sound, int emitter) {
        emitterVolume.remove(emitterKey(sound, emitter));
        emitterPitch.remove(emitterKey(sound, emitter));
    }

    public static void pauseEmitter(int sound, int emitter) {}
    public static void resumeEmitter(int sound, int emitter) {}
    /** No emitter of a sound is ever playing here. */
    public static int getEmitter(int sound) { return -1; }
    public static void update() {}
    public static void loadBackground() {}
    public static boolean isFinishBackground() { return true; }
    public static void loadSoundGroup(int group, boolean load) {}
    public static void swapPool(int pool) {}
    public static void swapAllPools() {}
    public static synchronized void setSwapTimer(boolean on) { swapTimer = on; }
    public static synchronized void setEnableSwapPool(boolean on) { swapPoolEnabled = on; }

    public static synchronized String lastMovie() { return movie; }
}
