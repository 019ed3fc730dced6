package com.kestrune.android.Vantel.KestrV9QPGame;

import com.kestrune.android.Vantel.KestrV9QPGame.host.HostServices;

import java.io.IOException;
import java.io.RandomAccessFile;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * Resources packed in the application package. On this host the package is a folder:
 * a resource is the file of that name in it, raw sound n the file "raw/n". Names that
 * would leave the folder are missing resources.
 */
public class QZResLoader {
    public static native void nativeInit();

    private static Path resolve(String name) {
        Path root = HostServices.resourceDir();
        if (root == null || name == null || name.isEmpty()) return null;
        Path file = root.resolve(name).normalize();
        if (!file.startsWith(root) || !Files.isRegularFile(file)) return null;
        return file;
    }

    private static int length(Path file) {
        if (file == null) return 0;
        try {
            long n = Files.size(file);
            return n <= Integer.MAX_VALUE ? (int) n : 0;
        } catch (IOException e) {
            return 0;
        }
    }

    private static byte[] readAll(Path file) {
        if (file == null || length(file) <= 0) return null;
        try {
            return Files.readAllBytes(file);
        } catch (IOException | OutOfMemoryError e) {
            return null;
        }
    }

    public static int getResourceLength(String name) {
        HostServices.record("getResourceLength");
        return length(resolve(name));
    }

    public static byte[] getResourceFull(String name) {
        HostServices.record("getResourceFull");
        return readAll(resolve(name));
    }

    /** size bytes from offset; fewer when the resource ends first; null when it is missing. */
    public static byte[] getResourceBytes(String name, int offset, int size) {
        HostServices.record("getResourceBytes");
        Path file = resolve(name);
        if (file == null || offset < 0 || size < 0) return null;
        try (RandomAccessFile in = new RandomAccessFile(file.toFile(), "r")) {
            long available = Math.max(0, in.length() - offset);
            byte[] out = new byte[(int) Math.min(size, available)];
            in.seek(offset);
            in.readFully(out);
            return out;
        } catch (IOException | OutOfMemoryError e) {
            return null;
        }
    }

    public static int getResourceLengthSoundRaw(int id) {
        HostServices.record("getResourceLengthSoundRaw");
        return length(resolve("raw/" + id));
    }

    public static byte[] getSoundRaw(int id) {
        HostServices.record("getSoundRaw");
        return readAll(resolve("raw/" + id));
    }
}
