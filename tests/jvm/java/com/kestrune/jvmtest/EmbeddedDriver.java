package com.kestrune.jvmtest;

import com.kestrune.android.Vantel.KestrV9QPGame.GameRenderer;
import com.kestrune.android.Vantel.KestrV9QPGame.QZGame;
import com.kestrune.android.Vantel.KestrV9QPGame.QZMediaPlayer;
import com.kestrune.android.Vantel.KestrV9QPGame.QZResLoader;
import com.kestrune.android.Vantel.KestrV9QPGame.QZUtils.Device;
import com.kestrune.android.Vantel.KestrV9QPGame.host.HostServices;

import java.nio.file.Paths;
import java.util.concurrent.atomic.AtomicInteger;

/** What the C++ test host asks of the Java side. */
public final class EmbeddedDriver {
    private EmbeddedDriver() {}

    private static GameRenderer renderer;

    /** The activity's start: the library is loaded and every class initialises its native side. */
    public static void load() {
        System.loadLibrary("kestrv9q");
        QZGame.nativeInit();
        QZMediaPlayer.nativeInit();
        QZResLoader.nativeInit();
        Device.nativeInit();
    }

    /** Back to the start: no callbacks counted, the host's own answers. */
    public static void reset() {
        HostServices.resetCalls();
        HostServices.setWifiIpSource(null);
        HostServices.setResourceDir(null);
        HostServices.setVersion("1.0.0");
    }

    /** getWifiIP answers these in turn, then the last one forever. */
    public static void setWifiAnswers(int[] answers) {
        AtomicInteger next = new AtomicInteger();
        HostServices.setWifiIpSource(() -> answers[Math.min(next.getAndIncrement(), answers.length - 1)]);
    }

    public static void setWifiThrows() {
        HostServices.setWifiIpSource(() -> {
            throw new IllegalStateException("no network service");
        });
    }

    public static int calls(String callback) { return HostServices.calls(callback); }

    public static String trophies() { return HostServices.trophies(); }

    /** The last n callbacks, joined with spaces. */
    public static String lastCalls(int n) {
        String[] order = HostServices.callOrder();
        StringBuilder b = new StringBuilder();
        for (int i = Math.max(0, order.length - n); i < order.length; ++i) {
            if (b.length() > 0) b.append(' ');
            b.append(order[i]);
        }
        return b.toString();
    }

    public static void setResourceDir(String dir) { HostServices.setResourceDir(Paths.get(dir)); }
    public static void setVersion(String version) { HostServices.setVersion(version); }

    public static void startRenderer(int width, int height, int language) {
        renderer = new GameRenderer();
        GameRenderer.nativeInit(width, height, language);
        renderer.nativeResize(width, height);
    }

    public static void render(int frames) {
        for (int i = 0; i < frames; ++i) renderer.nativeRender();
    }

    public static void destroyRenderer() {
        renderer.nativeDestroy();
        renderer = null;
    }

    private static Thread touchThread;

    /**
     * A second Java thread, as the activity's input thread: one touch of pointer 7 pressed at
     * (10, 20), moved the given number of times by one pixel on both axes, then released.
     */
    public static void startTouchThread(int moves) {
        touchThread = new Thread(() -> {
            QZGame.nativeTouchPressed(10, 20, 7);
            for (int i = 1; i <= moves; ++i) {
                QZGame.nativeTouchMoved(10 + i, 20 + i, 7);
                if (i % 16 == 0) Thread.yield();
            }
            QZGame.nativeTouchReleased(10 + moves, 20 + moves, 7);
        }, "input");
        touchThread.start();
    }

    public static boolean touchThreadAlive() { return touchThread != null && touchThread.isAlive(); }

    public static void joinTouchThread() throws InterruptedException {
        if (touchThread != null) touchThread.join();
        touchThread = null;
    }

    public static void keyDown(int code) { QZGame.nativeSetOnKeyDown(code); }
    public static void keyUp(int code) { QZGame.nativeSetOnKeyUp(code); }

    /** Live threads of that name (native threads attached by the thread helper are named "NVThread"). */
    public static int threadsNamed(String name) {
        int n = 0;
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name)) ++n;
        }
        return n;
    }
}
