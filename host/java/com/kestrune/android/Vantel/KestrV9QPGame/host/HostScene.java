package com.kestrune.android.Vantel.KestrV9QPGame.host;

/**
 * The launcher's "scene" script line: a scene file of the data folder built into the scene
 * the game shows, placed in the active camera's frame (right, up, ahead, in world units)
 * and turned as the camera. Called on the render thread between frames.
 */
final class HostScene {
    private HostScene() {}

    /** False, with the reason in the library's log, when the scene was not shown. */
    static native boolean nativeShowScene(String file, float right, float up, float ahead);
}
