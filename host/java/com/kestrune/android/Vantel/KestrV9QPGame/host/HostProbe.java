package com.kestrune.android.Vantel.KestrV9QPGame.host;

/**
 * The launcher's read-back of where the game is: the current game state's name, the
 * state stack's menu page, the steering angle a scripted drive follows, the race HUD's
 * speed text, the sounds the game started, the texts of the loading screen and the race
 * cars' states, and the digest line of the frame. Called on the render thread between
 * frames; no call changes the game.
 */
final class HostProbe {
    private HostProbe() {}

    /** The current state's name ("GS_MenuMain"), "" before there is one. */
    static native String nativeStateName();

    /** The current menu page, 0 before there is one. */
    static native int nativeMenuPage();

    /**
     * The angle in radians from the player car's heading to the point of its navigation
     * line this many points ahead of its target, positive towards the car's local +x side;
     * 0 outside a race.
     */
    static native float nativeSteerAngle(int ahead);

    /** The text the race HUD's speed field shows ("87 km/h"), "" outside a race. */
    static native String nativeHudSpeedText();

    /**
     * One line per race car of the race being driven ("car <race index> model <model> pos
     * <x> <y> <z> speed <km/h> lap <lap> of <laps> rank <rank> takedowns <n>
     * <active|disabled>"), "" outside a race.
     */
    static native String nativeRaceCars();

    /** From now on (true) the sound manager's starts are noted; false forgets them. */
    static native void nativeNoteStartedSounds(boolean on);

    /**
     * The sounds started since the last call, in order, one "<id> <id name> <file name>"
     * line each ("" when none).
     */
    static native String nativeTakeStartedSounds();

    /**
     * The text of the loading screen's text field at a dotted path of its movie while the
     * loading screen is up; null when it is not, or when the movie has no text field there.
     */
    static native String nativeLoadingText(String path);

    /**
     * The game after the frame just drawn in one line of "key=value" words: the state and
     * page, each race car's position and speed, each random generator's steps and the frame
     * steps the sound output fell behind ("state=GS_Race page=28 car0=1520.25,31.5,-880.125,87.5
     * rand.engine=412 ... audio_late=0").
     */
    static native String nativeDigest();
}
