package com.kestrune.android.Vantel.KestrV9QPGame.host;

import com.kestrune.android.Vantel.KestrV9QPGame.QZGame;
import com.kestrune.android.Vantel.KestrV9QPGame.QZMediaPlayer;
import com.kestrune.android.Vantel.KestrV9QPGame.QZResLoader;
import com.kestrune.android.Vantel.KestrV9QPGame.QZUtils.Device;

import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Locale;

/**
 * The launcher: plays the Android application around the library. It loads the library,
 * initialises each class's native side, runs a render thread that owns a headless OpenGL ES
 * context (create, one render call and one swap a frame, pause and resume with a new
 * context, destroy), and feeds touches, keys and sensors from a script on an input thread.
 * Standard output gets one line for each step of the script as it is reached, then one
 * summary line at the end: frames, mean and worst frame time, and the game states entered
 * with the frames drawn in each. A step that does not come in time ends the run with exit
 * status 3 and the step named on standard error. With a frame period (--frame-ms) the run is
 * a fixed-step one: the library's clocks move by the period as each frame begins and its
 * random sources start from the seed (--seed, 1 by default), so the same seed, period and
 * script give the same frames and saves; without one the library runs on the wall clock.
 * With --sound-log the file gets a line for each sound the game starts, after the frame
 * that started it: "frame <n> state <state> page <page> sound <id> <id name> <file name>".
 * With --audio-marks the file gets, every 15th frame, where the --audio file stands and the
 * HUD's speed text (empty outside a race): "frame <n> state <state> page <page> audio
 * <frames in the file> speed <text>", so that the file can be matched to the game's frames
 * whatever the machine's pace.
 * With --digest the file gets a line after each frame drawn that sums up the game: "frame=<n>
 * state=<state> page=<page> car<i>=<x>,<y>,<z>,<km/h> ... rand.<generator>=<steps> ... audio_late=<n>", so
 * that two runs that should repeat each other show the first frame and the part of the game
 * where they part. --plant-draw N (for tests) makes one random draw more before frame N.
 */
public final class HostMain {
    static final class Options {
        int width = 800;
        int height = 480;
        int frames = 300;
        // The device language handed to the game: English (1), as a phone set to English
        // reports it; the game stores it in a profile that has none yet.
        int language = 1;
        int saveEvery = 30;
        int frameMs = 0;
        int seed = 1;
        // The seed a kill's frame is drawn from (--kill-seed); the run's seed when not given.
        Integer killSeed;
        Path data;
        Path out;
        Path resources;
        Path script;
        Path soundLog;
        Path audioMarks;
        Path digest;
        // The frame before which one random draw more is made; 0 for none.
        int plantDraw;
    }

    static final String USAGE = "usage: HostMain [--width N] [--height N] [--frames N] [--language N]"
            + " [--data DIR] [--out DIR] [--res DIR] [--script FILE] [--save-every N] [--frame-ms N]"
            + " [--seed N] [--kill-seed N] [--audio FILE] [--sound-log FILE] [--audio-marks FILE] [--digest FILE]"
            + " [--plant-draw N] [--wifi-ip A.B.C.D]";

    public static void main(String[] args) {
        Options o;
        try {
            o = parse(args);
        } catch (IllegalArgumentException e) {
            System.err.println("host: " + e.getMessage());
            System.err.println(USAGE);
            System.exit(2);
            return;
        }
        if (o == null) {
            System.err.println(USAGE);
            return;
        }
        int rc;
        try {
            rc = run(o);
        } catch (Throwable t) {
            System.err.println("host: failed: " + t);
            t.printStackTrace();
            rc = 1;
        }
        System.exit(rc);
    }

    static Options parse(String[] args) {
        Options o = new Options();
        for (int i = 0; i < args.length; ++i) {
            String a = args[i];
            if (a.equals("--help") || a.equals("-h")) return null;
            if (i + 1 >= args.length) throw new IllegalArgumentException("missing value after " + a);
            String v = args[++i];
            switch (a) {
                case "--width": o.width = positive(a, v); break;
                case "--height": o.height = positive(a, v); break;
                case "--frames": o.frames = positive(a, v); break;
                case "--language": o.language = Integer.parseInt(v); break;
                case "--save-every": o.saveEvery = Math.max(0, Integer.parseInt(v)); break;
                case "--frame-ms": o.frameMs = Math.max(0, Integer.parseInt(v)); break;
                // With a frame period: the seed every random source of the library starts from.
                case "--seed": o.seed = (int) Long.parseLong(v); break;
                // Runs that play the same way and are killed at different frames share a seed
                // and differ in this one.
                case "--kill-seed": o.killSeed = (int) Long.parseLong(v); break;
                // Paths are taken from the folder the launcher starts in: the game moves the
                // process into its data folder while it initialises, before files are opened.
                case "--data": o.data = fromStart(v); break;
                case "--out": o.out = fromStart(v); break;
                case "--res": o.resources = fromStart(v); break;
                case "--script": o.script = fromStart(v); break;
                // The sound output's AudioTrack writes what it plays into this WAV file.
                case "--audio": System.setProperty("kestrv9q.audio.file", fromStart(v).toString()); break;
                // Each sound the game's sound manager starts, a line each with its frame.
                case "--sound-log": o.soundLog = fromStart(v); break;
                case "--audio-marks": o.audioMarks = fromStart(v); break;
                // A line per frame that sums up the game, for comparing two runs.
                case "--digest": o.digest = fromStart(v); break;
                // Tests: a difference planted between two runs of one seed.
                case "--plant-draw": o.plantDraw = positive(a, v); break;
                // The Wi-Fi address the game sees (network play on one machine uses 127.0.0.1).
                case "--wifi-ip": {
                    final int packed = packedAddress(v);
                    HostServices.setWifiIpSource(() -> packed);
                    break;
                }
                default: throw new IllegalArgumentException("unknown option " + a);
            }
        }
        return o;
    }

    /**
     * A dotted IPv4 address packed as Android's WifiInfo.getIpAddress packs it (first byte in
     * the lowest bits); anything but four numbers 0 to 255 is refused.
     */
    static int packedAddress(String v) {
        String[] parts = v.split("\\.", -1);
        if (parts.length != 4) throw new IllegalArgumentException("--wifi-ip must be A.B.C.D");
        int packed = 0;
        for (int i = 0; i < 4; ++i) {
            if (!parts[i].matches("[0-9]{1,3}")) throw new IllegalArgumentException("--wifi-ip must be A.B.C.D");
            int b = Integer.parseInt(parts[i]);
            if (b > 255) throw new IllegalArgumentException("--wifi-ip must be A.B.C.D");
            packed |= b << (8 * i);
        }
        return packed;
    }

    /** The path as given, made absolute against the launcher's start folder. */
    static Path fromStart(String v) {
        return Paths.get(v).toAbsolutePath().normalize();
    }

    private static int positive(String name, String v) {
        int n = Integer.parseInt(v);
        if (n <= 0) throw new IllegalArgumentException(name + " must be positive");
        return n;
    }

    static int run(Options o) throws Exception {
        InputScript script;
        try {
            script = InputScript.load(o.script);
        } catch (InputScript.ParseError e) {
            System.err.println("host: script " + o.script + ": " + e.getMessage());
            return 2;
        }
        checkDataFolder(o.data);
        HostServices.setResourceDir(o.resources);
        FrameRecorder recorder = new FrameRecorder(o.out, o.saveEvery);
        recorder.prepare();

        System.loadLibrary("kestrhost_egl");
        System.loadLibrary("kestrv9q");
        if (o.frameMs > 0) {
            // The sound output keeps to the frame clock too (the library steps its mixer).
            System.setProperty("kestrv9q.audio.clock", "frames");
            HostRun.nativeStartFixedStep(o.seed, o.frameMs);
        }
        // The activity's start: each class initialises its native side.
        QZGame.nativeInit();
        QZMediaPlayer.nativeInit();
        QZResLoader.nativeInit();
        Device.nativeInit();

        RenderLoop loop = new RenderLoop(o, script, recorder);
        int rc = loop.runToEnd();
        if (rc != 0) return rc;
        HostServices.log(String.format(Locale.ROOT,
                "nativeCanInterrupt answered 1 on %d of %d calls; %d frames saved; %d explicit swaps",
                loop.canInterruptOnes, loop.canInterruptCalls, recorder.saved(), loop.explicitSwaps));
        System.out.println(loop.summary());
        System.out.flush();
        return 0;
    }

    /** The library reads its data folder from KESTRV9Q_DATA_DIR, which the launch script sets. */
    private static void checkDataFolder(Path data) {
        String env = System.getenv("KESTRV9Q_DATA_DIR");
        if (data == null) {
            if (env == null) HostServices.log("no data folder given: the library uses its default folder");
            return;
        }
        Path want = data.toAbsolutePath().normalize();
        if (env == null || !Paths.get(env).toAbsolutePath().normalize().equals(want)) {
            HostServices.log("warning: --data " + data + " but KESTRV9Q_DATA_DIR is "
                    + (env == null ? "unset" : env) + "; the library reads the environment variable");
        }
    }
}
