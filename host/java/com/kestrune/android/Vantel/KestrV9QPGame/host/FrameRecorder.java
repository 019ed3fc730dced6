package com.kestrune.android.Vantel.KestrV9QPGame.host;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import javax.imageio.ImageIO;

/** Writes every n-th frame of the surface as a PNG file into a folder, as a screen shows it (opaque). */
final class FrameRecorder {
    private final Path folder;
    private final int every;
    private byte[] pixels = new byte[0];
    private int saved;

    FrameRecorder(Path folder, int every) {
        // Absolute from the start: the library moves the process's working directory into
        // its data folder.
        this.folder = folder != null ? folder.toAbsolutePath().normalize() : null;
        this.every = every;
    }

    void prepare() throws IOException {
        if (folder != null) Files.createDirectories(folder);
    }

    /** Whether there is a folder for frames at all (named step frames go there too). */
    boolean enabled() {
        return folder != null;
    }

    /** Frames are counted from 1; frame n is due when n is a multiple of the interval. */
    boolean due(int frame) {
        return folder != null && every > 0 && frame % every == 0;
    }

    boolean save(HostEGL egl, String name) {
        int n = egl.width * egl.height * 4;
        if (pixels.length != n) pixels = new byte[n];
        if (!egl.readPixels(pixels)) {
            HostServices.log("glReadPixels failed for " + name);
            return false;
        }
        BufferedImage image = new BufferedImage(egl.width, egl.height, BufferedImage.TYPE_INT_RGB);
        int[] row = new int[egl.width];
        for (int y = 0; y < egl.height; ++y) {
            int src = (egl.height - 1 - y) * egl.width * 4;  // OpenGL rows start at the bottom
            for (int x = 0; x < egl.width; ++x, src += 4) {
                row[x] = (pixels[src] & 0xff) << 16
                        | (pixels[src + 1] & 0xff) << 8 | (pixels[src + 2] & 0xff);
            }
            image.setRGB(0, y, egl.width, 1, row, 0, egl.width);
        }
        try {
            ImageIO.write(image, "png", folder.resolve(name).toFile());
        } catch (IOException e) {
            HostServices.log("cannot write " + name + ": " + e.getMessage());
            return false;
        }
        ++saved;
        return true;
    }

    int saved() { return saved; }
}
