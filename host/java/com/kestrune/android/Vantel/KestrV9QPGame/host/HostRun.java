package com.kestrune.android.Vantel.KestrV9QPGame.host;

/**
 * The launcher's fixed-step run: with a frame period the library's clocks move only as each
 * frame begins, by the period, and its random sources start from the seed, so two runs with
 * the same seed, period and script draw the same frames and write the same saves. Called
 * once, after the library is loaded and before the activity initialises it.
 */
final class HostRun {
    private HostRun() {}

    static native void nativeStartFixedStep(int seed, int frameMs);

    /**
     * One draw of the library's engine generator that the run would not make (--plant-draw,
     * for tests): the difference a digest comparison must find at that frame.
     */
    static native void nativePlantDraw();
}
