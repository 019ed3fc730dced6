package com.kestrune.android.Vantel.KestrV9QPGame.host;

/**
 * A headless OpenGL ES 2 context with a pbuffer surface (RGBA8, depth 24, stencil 8),
 * current on the thread that created it.
 */
public final class HostEGL {
    private static native long nativeCreate(int width, int height);
    private static native boolean nativeMakeCurrent(long handle);
    private static native boolean nativeSwap(long handle);
    private static native boolean nativeReadPixels(long handle, byte[] rgba);
    private static native String nativeDescribe(long handle);
    private static native void nativeDestroy(long handle);

    private long handle;
    public final int width;
    public final int height;

    private HostEGL(long handle, int width, int height) {
        this.handle = handle;
        this.width = width;
        this.height = height;
    }

    /** Null when no context could be made (the reason is in the log). */
    public static HostEGL create(int width, int height) {
        long h = nativeCreate(width, height);
        return h != 0 ? new HostEGL(h, width, height) : null;
    }

    public boolean makeCurrent() { return handle != 0 && nativeMakeCurrent(handle); }
    public boolean swap() { return handle != 0 && nativeSwap(handle); }

    /** Bottom row first, 4 bytes a pixel. */
    public boolean readPixels(byte[] rgba) { return handle != 0 && nativeReadPixels(handle, rgba); }

    public String describe() { return handle != 0 ? nativeDescribe(handle) : ""; }

    public void destroy() {
        if (handle != 0) nativeDestroy(handle);
        handle = 0;
    }
}
