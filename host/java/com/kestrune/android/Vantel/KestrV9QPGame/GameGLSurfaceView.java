package com.kestrune.android.Vantel.KestrV9QPGame;

/**
 * The OpenGL surface view. As on Android, pausing first stops the render thread, which
 * gives up its OpenGL context, and then tells the library; resuming tells the library and
 * lets the render thread create a new context and surface.
 */
public class GameGLSurfaceView {
    public native void nativePause();
    public native void nativeResume();

    /** What the render thread does when the view pauses and resumes. */
    public interface RenderThreadControl {
        /** Blocks until the render thread has stopped drawing and released its context. */
        void pauseAndWait();
        /** Lets the render thread create a new context and carry on. */
        void resume();
    }

    private final RenderThreadControl control;
    private boolean paused;

    public GameGLSurfaceView(RenderThreadControl control) {
        this.control = control;
    }

    public synchronized void onPause() {
        if (paused) return;
        paused = true;
        if (control != null) control.pauseAndWait();
        nativePause();
    }

    public synchronized void onResume() {
        if (!paused) return;
        paused = false;
        nativeResume();
        if (control != null) control.resume();
    }

    public synchronized boolean isPaused() {
        return paused;
    }
}
