package com.kestrune.android.Vantel.KestrV9QPGame.host;

import com.kestrune.android.Vantel.KestrV9QPGame.GameGLSurfaceView;
import com.kestrune.android.Vantel.KestrV9QPGame.GameRenderer;
import com.kestrune.android.Vantel.KestrV9QPGame.QZGame;

import java.io.BufferedWriter;
import java.io.IOException;
import java.lang.management.ManagementFactory;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Random;

/**
 * The render thread and the input thread of the launcher, stepping together one frame slot
 * at a time: before each slot the input thread runs the script lines of that slot (and calls
 * nativeCanInterrupt, as the activity may at any time), then the render thread draws the
 * frame unless the view is paused. Pausing releases the OpenGL context; resuming creates a
 * new one and runs the renderer's surface-created and surface-changed calls again. With a
 * frame period (--frame-ms) each frame starts no sooner than that long after the last, as
 * a display's refresh paces Android's render thread, and the library's clocks move by the
 * period as each frame begins (HostRun); without one frames run back to back.
 * After each frame the render thread reads which game state the library is in: the states
 * entered go into the summary, and the script's steps are checked against them; each step
 * reached is logged with the process's resident size and what the render thread has
 * allocated on the Java heap. During a race every race car's state is logged once a second
 * of the frame clock (each 1000 / --frame-ms frames; each 60 frames without a period).
 */
final class RenderLoop implements GameGLSurfaceView.RenderThreadControl, HostServices.Surface {
    private final HostMain.Options options;
    private final InputScript script;
    private final FrameRecorder recorder;
    private final GameRenderer renderer = new GameRenderer();
    private final GameGLSurfaceView view = new GameGLSurfaceView(this);

    // Guarded by this.
    private int requestedSlot = -1;
    private int doneSlot = -1;
    private boolean stopping;
    private boolean pauseRequested;
    private boolean renderPaused;
    private boolean scriptFinished;
    private final ArrayDeque<Runnable> renderEvents = new ArrayDeque<>();

    // Render thread only.
    private HostEGL egl;
    // The --sound-log file, null without one (render thread).
    private BufferedWriter soundLog;
    // The --audio-marks file, null without one (render thread).
    private BufferedWriter audioMarks;
    // The --digest file, null without one (render thread).
    private BufferedWriter digest;
    private int rendered;
    private double totalMs;
    private double worstMs;
    private int swapsThisFrame;
    private long lastFrameStart;
    private Throwable failure;
    int explicitSwaps;
    private final List<String> states = new ArrayList<>();
    private final List<Integer> stateFrames = new ArrayList<>();
    private int nextStep;
    private int nextLoadingText;
    private int lastPage = -1;
    private int pageFrames;  // frames that drew the current page, not counting the one that set it
    private String stepFailure;

    // The player car's steering angle to its line, read by the render thread after each
    // frame while a drive runs, used by the input thread for the next slot.
    private volatile float steerAngle;
    private volatile boolean driving;

    // Input thread only.
    private InputScript.Event drive;
    private int driveX;
    private int driveY;
    private boolean throttle;
    private int killSlot = -1;

    // Input thread only, read after it ended.
    int canInterruptCalls;
    int canInterruptOnes;

    RenderLoop(HostMain.Options options, InputScript script, FrameRecorder recorder) {
        this.options = options;
        this.script = script;
        this.recorder = recorder;
    }

    int runToEnd() throws InterruptedException {
        Thread input = new Thread(this::inputMain, "input");
        Thread render = new Thread(this::renderMain, "GLThread");
        input.setDaemon(true);
        input.start();
        render.start();
        render.join();
        synchronized (this) {
            stopping = true;
            notifyAll();
        }
        input.join(5000);
        if (failure != null) {
            HostServices.log("render thread failed: " + failure);
            failure.printStackTrace();
            return 1;
        }
        if (stepFailure == null && nextStep < script.steps.size()) {
            InputScript.Step st = script.steps.get(nextStep);
            stepFailure = "step " + st.name + " was not reached: the run ended after " + rendered + " frames in state "
                    + lastState() + " page " + lastPage;
        }
        if (stepFailure != null) {
            HostServices.log(stepFailure);
            return 3;
        }
        return 0;
    }

    /**
     * Frames, mean and worst frame time, the game states entered in order and the frames
     * drawn in each of them ("states=GS_Init,GS_MenuMain state_frames=20,280").
     */
    String summary() {
        double mean = rendered > 0 ? totalMs / rendered : 0.0;
        StringBuilder counts = new StringBuilder();
        for (int n : stateFrames) counts.append(counts.length() > 0 ? "," : "").append(n);
        return String.format(Locale.ROOT, "frames=%d mean_ms=%.2f worst_ms=%.2f states=%s state_frames=%s", rendered,
                mean, worstMs, String.join(",", states), counts);
    }

    private String lastState() {
        return states.isEmpty() ? "" : states.get(states.size() - 1);
    }

    private static String currentState() {
        return "state " + HostProbe.nativeStateName() + " page " + HostProbe.nativeMenuPage();
    }

    // ---- render thread ----

    private void renderMain() {
        try {
            HostServices.setSurface(this);
            openSoundLog();
            if (!createSurface()) {
                failure = new IllegalStateException("no OpenGL ES context");
                return;
            }
            HostServices.log("OpenGL: " + egl.describe());
            for (int slot = 0; rendered < options.frames; ++slot) {
                stepInput(slot);
                runRenderEvents();
                if (HostServices.exitRequested()) {
                    HostServices.log("the library asked to exit after " + rendered + " frames");
                    break;
                }
                if (isRenderPaused()) {
                    if (isScriptFinished()) {
                        HostServices.log("the application stays paused: the script has ended");
                        break;
                    }
                    if (!stepInTime(slot)) break;
                    continue;
                }
                drawFrame(slot);
                if (stepFailure != null) break;
                if (!script.steps.isEmpty() && nextStep == script.steps.size()
                        && nextLoadingText == script.loadingTexts.size()) {
                    HostServices.log("every step of the script was reached after " + rendered + " frames");
                    break;
                }
            }
            // The activity goes away: the view pauses the library, then the renderer is
            // destroyed while its context (if the view still has one) is current.
            view.nativePause();
            renderer.nativeDestroy();
        } catch (Throwable t) {
            failure = t;
        } finally {
            HostServices.setSurface(null);
            if (egl != null) egl.destroy();
            egl = null;
            closeSoundLog();
        }
    }

    private void openSoundLog() throws IOException {
        if (options.audioMarks != null) audioMarks = Files.newBufferedWriter(options.audioMarks, StandardCharsets.UTF_8);
        if (options.digest != null) digest = Files.newBufferedWriter(options.digest, StandardCharsets.UTF_8);
        if (options.soundLog == null) return;
        soundLog = Files.newBufferedWriter(options.soundLog, StandardCharsets.UTF_8);
        HostProbe.nativeNoteStartedSounds(true);
    }

    /** The sounds the last frame started, each after the frame, state and page it came in. */
    private void writeStartedSounds(String state, int page) throws IOException {
        if (soundLog == null) return;
        String started = HostProbe.nativeTakeStartedSounds();
        if (started == null || started.isEmpty()) return;
        String head = String.format(Locale.ROOT, "frame %d state %s page %d sound ", rendered, state, page);
        for (String line : started.split("\n")) soundLog.write(head + line + "\n");
        // Kept on disk as it goes, so that a run that ends early leaves what it played.
        soundLog.flush();
    }

    /** Every 15th frame: where the sound file stands and the HUD's speed text. */
    private void writeAudioMark(String state, int page) throws IOException {
        if (audioMarks == null || rendered % 15 != 0) return;
        audioMarks.write(String.format(Locale.ROOT, "frame %d state %s page %d audio %d speed %s\n", rendered, state, page,
                android.media.AudioTrack.framesInFile(), HostProbe.nativeHudSpeedText()));
    }

    /** The digest line of the frame just drawn. */
    private void writeDigest() throws IOException {
        if (digest == null) return;
        digest.write("frame=" + rendered + " " + HostProbe.nativeDigest() + "\n");
        // On disk at each frame: a run that is killed or stops early keeps its lines.
        digest.flush();
    }

    private void closeSoundLog() {
        if (digest != null) {
            try {
                digest.close();
            } catch (IOException e) {
                if (failure == null) failure = e;
            }
            digest = null;
        }
        if (audioMarks != null) {
            try {
                audioMarks.close();
            } catch (IOException e) {
                if (failure == null) failure = e;
            }
            audioMarks = null;
        }
        if (soundLog == null) return;
        HostProbe.nativeNoteStartedSounds(false);
        try {
            soundLog.close();
        } catch (IOException e) {
            if (failure == null) failure = e;
        }
        soundLog = null;
    }

    private boolean createSurface() {
        egl = HostEGL.create(options.width, options.height);
        if (egl == null) return false;
        // The surface-created and surface-changed calls of the renderer.
        GameRenderer.nativeInit(options.width, options.height, options.language);
        renderer.nativeResize(options.width, options.height);
        return true;
    }

    private void drawFrame(int slot) throws InterruptedException, IOException {
        waitForFrameTime();
        swapsThisFrame = 0;
        if (options.plantDraw == rendered + 1) HostRun.nativePlantDraw();
        long t0 = System.nanoTime();
        lastFrameStart = t0;
        renderer.nativeRender();
        double ms = (System.nanoTime() - t0) / 1e6;
        ++rendered;
        totalMs += ms;
        worstMs = Math.max(worstMs, ms);
        writeDigest();
        if (recorder.due(rendered)) recorder.save(egl, String.format(Locale.ROOT, "frame_%05d.png", rendered));
        followGame(slot);
        egl.swap();
    }

    /** Counts the frame to the state it drew and checks the script's steps against it. */
    private void followGame(int slot) throws IOException {
        if (driving) steerAngle = HostProbe.nativeSteerAngle(DRIVE_LOOK_AHEAD);
        String state = HostProbe.nativeStateName();
        int page = HostProbe.nativeMenuPage();
        writeStartedSounds(state, page);
        writeAudioMark(state, page);
        // The frame just drawn shows the page only when the game was on it before the frame:
        // the frame on which the page is set still draws the movie of the page before.
        boolean pageDrawn = state.equals(lastState()) && page == lastPage;
        pageFrames = pageDrawn ? pageFrames + 1 : 0;
        if (!state.equals(lastState()) || page != lastPage) {
            HostServices.log(String.format(Locale.ROOT, "frame %d: state %s page %d", rendered, state, page));
            lastPage = page;
        }
        if (!state.isEmpty() && !state.equals(lastState())) {
            states.add(state);
            stateFrames.add(0);
        }
        if (!stateFrames.isEmpty()) {
            int last = stateFrames.size() - 1;
            stateFrames.set(last, stateFrames.get(last) + 1);
        }
        readLoadingTexts(slot);
        logRaceCars();
        while (nextStep < script.steps.size()) {
            InputScript.Step st = script.steps.get(nextStep);
            if (slot < st.slot) return;
            if (!st.matches(state, page) || pageFrames < st.shown) break;
            // Standard output: one line a step, before the summary.
            System.out.println(String.format(Locale.ROOT, "step %s state=%s page=%d frame=%d", st.name, state, page,
                    rendered));
            System.out.flush();
            HostServices.log(String.format(Locale.ROOT, "step %s: resident %d kB, render thread allocated %d bytes",
                    st.name, residentKb(), allocatedBytes()));
            if (state.equals("GS_Race"))
                HostServices.log(String.format(Locale.ROOT, "step %s: speed text \"%s\"", st.name,
                        HostProbe.nativeHudSpeedText()));
            if (recorder.enabled()) recorder.save(egl, st.name + ".png");
            ++nextStep;
        }
        stepInTime(slot);
    }

    /** Once a second of the frame clock during a race, a "frame N: car ..." line per race car. */
    private void logRaceCars() {
        int every = options.frameMs > 0 ? Math.max(1, 1000 / options.frameMs) : 60;
        if (rendered % every != 0) return;
        String cars = HostProbe.nativeRaceCars();
        if (cars == null || cars.isEmpty()) return;
        for (String line : cars.split("\n")) HostServices.log(String.format(Locale.ROOT, "frame %d: %s", rendered, line));
    }

    /** Logs the loading screen's texts that the script asks for up to this slot. */
    private void readLoadingTexts(int slot) {
        while (nextLoadingText < script.loadingTexts.size()) {
            InputScript.LoadingText t = script.loadingTexts.get(nextLoadingText);
            if (slot < t.slot) return;
            String text = HostProbe.nativeLoadingText(t.path);
            HostServices.log(String.format(Locale.ROOT, "loading text %s at frame %d: %s", t.path, rendered,
                    text == null ? "(no loading screen)" : "\"" + text + "\""));
            ++nextLoadingText;
        }
    }

    /** The process's resident size (VmRSS of /proc/self/status), -1 where it cannot be read. */
    static long residentKb() {
        try {
            for (String line : Files.readAllLines(Paths.get("/proc/self/status"))) {
                if (!line.startsWith("VmRSS:")) continue;
                return Long.parseLong(line.substring(6).trim().split("\\s+")[0]);
            }
        } catch (IOException | RuntimeException e) {
            return -1;
        }
        return -1;
    }

    /**
     * What the calling thread has allocated on the Java heap since it started, in bytes, -1
     * where the JVM does not count it. Unlike the resident size it does not move with when
     * the collector runs or how far it lets the heap grow, so two runs of the same frames
     * give the same figure however busy the machine is.
     */
    static long allocatedBytes() {
        java.lang.management.ThreadMXBean threads = ManagementFactory.getThreadMXBean();
        if (!(threads instanceof com.sun.management.ThreadMXBean)) return -1;
        com.sun.management.ThreadMXBean counted = (com.sun.management.ThreadMXBean) threads;
        if (!counted.isThreadAllocatedMemorySupported() || !counted.isThreadAllocatedMemoryEnabled()) return -1;
        return counted.getCurrentThreadAllocatedBytes();
    }

    /** False, with the failure noted, when the step waited for is past its budget. */
    private boolean stepInTime(int slot) {
        if (nextStep >= script.steps.size()) return true;
        InputScript.Step st = script.steps.get(nextStep);
        if (slot < st.lastSlot()) return true;
        stepFailure = String.format(Locale.ROOT,
                "step %s did not come within %d frames of slot %d (waiting for %s page %s): the game is in %s",
                st.name, st.budget, st.slot, st.state, st.pagesText(),
                currentState());
        return false;
    }

    /** Waits out the rest of the frame period since the last frame began. */
    private void waitForFrameTime() throws InterruptedException {
        if (options.frameMs <= 0 || rendered == 0) return;
        long due = lastFrameStart + options.frameMs * 1_000_000L;
        for (long left = due - System.nanoTime(); left > 0; left = due - System.nanoTime()) {
            Thread.sleep(left / 1_000_000L, (int) (left % 1_000_000L));
        }
    }

    /** A swap the library asks for during a frame (loading and resume screens). */
    @Override
    public void swapFromLibrary() {
        if (egl == null) return;
        ++explicitSwaps;
        ++swapsThisFrame;
        int frame = rendered + 1;
        if (recorder.due(frame)) {
            recorder.save(egl, String.format(Locale.ROOT, "frame_%05d_swap%02d.png", frame, swapsThisFrame));
        }
        egl.swap();
    }

    /** Hands the slot to the input thread and, while it works, serves pause and resume. */
    private void stepInput(int slot) throws InterruptedException {
        synchronized (this) {
            requestedSlot = slot;
            notifyAll();
            while (doneSlot < slot) {
                serveLifecycle();
                wait();
            }
            serveLifecycle();
        }
    }

    // Called with the lock held, on the render thread.
    private void serveLifecycle() {
        if (pauseRequested && !renderPaused) {
            if (egl != null) egl.destroy();
            egl = null;
            renderPaused = true;
            notifyAll();
        } else if (!pauseRequested && renderPaused) {
            if (!createSurface()) throw new IllegalStateException("no OpenGL ES context after resume");
            renderPaused = false;
            notifyAll();
        }
    }

    private synchronized boolean isRenderPaused() { return renderPaused; }
    private synchronized boolean isScriptFinished() { return scriptFinished; }

    private void runRenderEvents() {
        while (true) {
            Runnable r;
            synchronized (this) {
                r = renderEvents.poll();
            }
            if (r == null) return;
            r.run();
        }
    }

    // ---- the view's render-thread control, called on the input thread ----

    @Override
    public synchronized void pauseAndWait() {
        pauseRequested = true;
        notifyAll();
        while (!renderPaused && !stopping) {
            try {
                wait();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return;
            }
        }
    }

    @Override
    public synchronized void resume() {
        pauseRequested = false;
        notifyAll();
    }

    // ---- input thread ----

    private void inputMain() {
        int next = 0;
        int slot = -1;
        while (true) {
            synchronized (this) {
                while (requestedSlot <= slot && !stopping) {
                    try {
                        wait();
                    } catch (InterruptedException e) {
                        return;
                    }
                }
                if (stopping) return;
                slot = requestedSlot;
            }
            // The library sent the application to the background during the last frame.
            if (HostServices.takeBackgroundRequest()) view.onPause();
            while (next < script.events.size() && script.events.get(next).slot <= slot) {
                execute(script.events.get(next++));
            }
            if (killSlot >= 0 && slot >= killSlot) killNow(slot);
            steer(slot);
            ++canInterruptCalls;
            if (QZGame.nativeCanInterrupt() == 1) ++canInterruptOnes;
            synchronized (this) {
                scriptFinished = next >= script.events.size() && drive == null;
                doneSlot = slot;
                notifyAll();
            }
        }
    }

    private void execute(InputScript.Event e) {
        switch (e.kind) {
            case TOUCH_DOWN: QZGame.nativeTouchPressed(e.ints[0], e.ints[1], e.ints[2]); break;
            case TOUCH_MOVE: QZGame.nativeTouchMoved(e.ints[0], e.ints[1], e.ints[2]); break;
            case TOUCH_UP: QZGame.nativeTouchReleased(e.ints[0], e.ints[1], e.ints[2]); break;
            case KEY_DOWN: QZGame.nativeSetOnKeyDown(e.ints[0]); break;
            case KEY_UP: QZGame.nativeSetOnKeyUp(e.ints[0]); break;
            case ACCEL: QZGame.nativeAccelerometer(e.floats[0], e.floats[1], e.floats[2]); break;
            case ORIENT: QZGame.nativeOrientation(e.floats[0], e.floats[1], e.floats[2]); break;
            case DRIVE:
                endDrive();
                drive = e;
                driveX = e.ints[1];
                driveY = e.ints[2] - e.ints[3];
                QZGame.nativeTouchPressed(driveX, driveY, e.ints[4]);
                throttle = false;
                driving = true;
                break;
            case TILT:
                endDrive();
                drive = e;
                driving = true;
                break;
            case KILL:
                // The slot is drawn from the kill seed alone (the run's seed unless one is
                // given): the same seed kills at the same frame.
                killSlot = e.slot + new Random(options.killSeed != null ? options.killSeed : options.seed)
                                        .nextInt(e.ints[0] - e.slot);
                break;
            case PAUSE: view.onPause(); break;
            case RESUME: view.onResume(); break;
            case SCENE:
                // The scene is built where the GL context is, between frames.
                synchronized (this) {
                    renderEvents.add(() -> {
                        if (!HostScene.nativeShowScene(e.text, e.floats[0], e.floats[1], e.floats[2])) {
                            HostServices.log("script line " + e.line + ": scene " + e.text + " was not shown");
                        }
                    });
                }
                break;
            case TEXT:
                GameRenderer.finishTyping(e.text);
                // As on Android the renderer hears of it on its own thread.
                synchronized (this) {
                    renderEvents.add(renderer::onKeyboardFinish);
                }
                break;
        }
    }

    /**
     * Ends the process with SIGKILL between two frames: the render thread waits for this
     * slot, so no frame is being drawn. The signal comes from outside the JVM (kill(1)), as
     * the system's would; this thread waits for it.
     */
    private void killNow(int slot) {
        int drawn;
        synchronized (this) {
            drawn = rendered;
        }
        System.out.println(String.format(Locale.ROOT, "kill slot=%d frame=%d", slot, drawn));
        System.out.flush();
        HostServices.log(String.format(Locale.ROOT, "killed before slot %d after %d frames", slot, drawn));
        try {
            ProcessBuilder kill = new ProcessBuilder("kill", "-KILL", Long.toString(ProcessHandle.current().pid()));
            // kill(1) is not the library's: it runs without the sanitizer runtime.
            kill.environment().remove("LD_PRELOAD");
            kill.inheritIO();
            kill.start().waitFor();
            for (;;) Thread.sleep(1000);
        } catch (IOException | InterruptedException e) {
            HostServices.log("the kill failed: " + e);
            Runtime.getRuntime().halt(4);
        }
    }

    // Navigation points ahead of the car's target that a drive steers at, the steering
    // (full lock) per radian of angle to that point, and the angle above which the pedal
    // is let go so that the car slows into a bend it cannot hold at speed.
    static final int DRIVE_LOOK_AHEAD = 2;
    static final float DRIVE_GAIN = 2.0f;
    static final float DRIVE_LIFT_ANGLE = 0.35f;

    /** Moves the drive's fingers for this slot, or lifts them at the drive's end. */
    private void steer(int slot) {
        if (drive == null || slot <= drive.slot) return;
        if (slot >= drive.ints[0]) {
            endDrive();
            return;
        }
        float angle = steerAngle;
        float s = Math.max(-1.0f, Math.min(1.0f, angle * DRIVE_GAIN));
        if (drive.kind == InputScript.Kind.TILT) {
            // The line's angle counts towards the car's local x; the tilt control steers
            // that way for a lean the other way about the device's long axis.
            tilt(-s * drive.floats[0]);
            return;
        }
        int r = drive.ints[3];
        driveX = drive.ints[1] + Math.round(s * r);
        driveY = drive.ints[2] - Math.round((float) Math.sqrt(1.0f - s * s) * r);
        QZGame.nativeTouchMoved(driveX, driveY, drive.ints[4]);
        boolean want = Math.abs(angle) < DRIVE_LIFT_ANGLE;
        if (want != throttle) {
            if (want) {
                QZGame.nativeTouchPressed(drive.ints[5], drive.ints[6], drive.ints[7]);
            } else {
                QZGame.nativeTouchReleased(drive.ints[5], drive.ints[6], drive.ints[7]);
            }
            throttle = want;
        }
    }

    // Gravity along the device's axes when it leans by the given angle about its long axis.
    static final float GRAVITY = 9.81f;

    private static void tilt(float angle) {
        QZGame.nativeAccelerometer(0.0f, GRAVITY * (float) Math.sin(angle), GRAVITY * (float) Math.cos(angle));
    }

    /** Lifts the fingers of the drive that runs (or lays the device level), if one does. */
    private void endDrive() {
        if (drive == null) return;
        if (drive.kind == InputScript.Kind.TILT) {
            tilt(0.0f);
        } else {
            QZGame.nativeTouchReleased(driveX, driveY, drive.ints[4]);
            if (throttle) QZGame.nativeTouchReleased(drive.ints[5], drive.ints[6], drive.ints[7]);
        }
        throttle = false;
        drive = null;
        driving = false;
    }
}
