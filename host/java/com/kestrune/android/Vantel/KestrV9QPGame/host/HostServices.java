package com.kestrune.android.Vantel.KestrV9QPGame.host;

import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.IntSupplier;

/**
 * What the application's Java classes share with the launcher: the resource folder, the
 * version, the surface that swaps, the background and exit requests of the library, and a
 * count of every callback the library made (the order of the most recent ones too).
 */
public final class HostServices {
    private HostServices() {}

    /** The launcher's surface: swaps on behalf of the library during a frame. */
    public interface Surface {
        void swapFromLibrary();
    }

    private static final int ORDER_KEPT = 1024;

    private static volatile String version = System.getProperty("kestrv9q.version", "1.0.0");
    private static volatile Path resourceDir;
    private static volatile IntSupplier wifiIpSource = NetInfo::wifiAddress;
    private static volatile Surface surface;
    private static volatile String lastUrl;
    private static volatile int soundEnhancer;
    private static final AtomicBoolean backgroundRequested = new AtomicBoolean();
    private static final AtomicBoolean exitRequested = new AtomicBoolean();
    private static final Map<String, AtomicInteger> counts = new ConcurrentHashMap<>();
    private static final ArrayDeque<String> order = new ArrayDeque<>();
    private static final List<Integer> trophies = new ArrayList<>();

    public static void record(String callback) {
        counts.computeIfAbsent(callback, k -> new AtomicInteger()).incrementAndGet();
        synchronized (order) {
            if (order.size() == ORDER_KEPT) order.removeFirst();
            order.addLast(callback);
        }
    }

    public static int calls(String callback) {
        AtomicInteger n = counts.get(callback);
        return n != null ? n.get() : 0;
    }

    /** The most recent callbacks, oldest first. */
    public static String[] callOrder() {
        synchronized (order) {
            return order.toArray(new String[0]);
        }
    }

    public static void resetCalls() {
        counts.clear();
        synchronized (trophies) {
            trophies.clear();
        }
        synchronized (order) {
            order.clear();
        }
        backgroundRequested.set(false);
        exitRequested.set(false);
    }

    public static void log(String text) {
        System.err.println("host: " + text);
    }

    public static byte[] utf8(String text) {
        return text.getBytes(StandardCharsets.UTF_8);
    }

    public static String version() { return version; }
    public static void setVersion(String v) { version = v; }

    public static Path resourceDir() { return resourceDir; }
    public static void setResourceDir(Path dir) {
        resourceDir = dir != null ? dir.toAbsolutePath().normalize() : null;
    }

    public static int wifiIP() { return wifiIpSource.getAsInt(); }
    public static void setWifiIpSource(IntSupplier source) {
        wifiIpSource = source != null ? source : NetInfo::wifiAddress;
    }

    public static void setSurface(Surface s) { surface = s; }
    public static void swapFromLibrary() {
        Surface s = surface;
        if (s != null) s.swapFromLibrary();
    }

    public static void requestBackground() { backgroundRequested.set(true); }
    public static boolean takeBackgroundRequest() { return backgroundRequested.getAndSet(false); }
    public static void requestExit() { exitRequested.set(true); }
    public static boolean exitRequested() { return exitRequested.get(); }

    public static void setLastUrl(String url) { lastUrl = url; }
    public static String lastUrl() { return lastUrl; }
    public static void setSoundEnhancer(int v) { soundEnhancer = v; }
    public static int soundEnhancer() { return soundEnhancer; }

    public static void addTrophy(int trophy) {
        synchronized (trophies) {
            trophies.add(trophy);
        }
    }

    /** The trophy numbers notified since the last reset, in order, separated by spaces. */
    public static String trophies() {
        synchronized (trophies) {
            StringBuilder out = new StringBuilder();
            for (int trophy : trophies) {
                if (out.length() > 0) out.append(' ');
                out.append(trophy);
            }
            return out.toString();
        }
    }
}
