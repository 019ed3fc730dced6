package com.kestrune.android.Vantel.KestrV9QPGame.host;

/**
 * The launcher's read-back of where the game is: the current game state's name and the
 * state stack's menu page. Called on the render thread between frames; neither call
 * changes the game.
 */
final class HostProbe {
    private HostProbe() {}

    /** The current state's name ("GS_MenuMain"), "" before there is one. */
    static native String nativeStateName();

    /** The current menu page, 0 before there is one. */
    static native int nativeMenuPage();
}
