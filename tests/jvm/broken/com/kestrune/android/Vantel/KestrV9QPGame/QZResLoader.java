package com.kestrune.android.Vantel.KestrV9QPGame;

/** A resource loader that lacks getSoundRaw and has getResourceLength with a wrong type. */
public class QZResLoader {
    public static native void nativeInit();

    public static long getResourceLength(String name) { return 0; }
    public static byte[] getResourceFull(String name) { return null; }
    public static byte[] getResourceBytes(String name, int offset, int size) { return null; }
    public static int getResourceLengthSoundRaw(int id) { return 0; }
}
