package com.kestrune.android.Vantel.KestrV9QPGame.host;

import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.zip.CRC32;
import java.util.zip.Deflater;

/**
 * Writes every n-th frame of the surface as a PNG file into a folder, as a screen shows it
 * (opaque, 8-bit RGB). The encoder keeps its buffers from one frame to the next: a long run
 * saves hundreds of frames, and a fresh image and its copies for every one of them would
 * grow the Java heap's young generation (and so the process) by megabytes a frame until the
 * collector comes round.
 */
final class FrameRecorder {
    private static final byte[] SIGNATURE = {(byte) 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    private static final int FILTER_SUB = 1;  // each byte less the byte of the pixel on its left

    private final Path folder;
    private final int every;
    private byte[] pixels = new byte[0];   // glReadPixels' RGBA rows, bottom row first
    private byte[] row = new byte[0];      // one filtered RGB row with its filter byte
    private final byte[] chunk = new byte[1 << 16];  // deflated data of one IDAT chunk
    private final byte[] header = new byte[8];
    private final Deflater deflater = new Deflater(Deflater.DEFAULT_COMPRESSION);
    private final CRC32 crc = new CRC32();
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
        try (OutputStream out = new FileOutputStream(folder.resolve(name).toFile())) {
            writePng(out, egl.width, egl.height);
        } catch (IOException e) {
            HostServices.log("cannot write " + name + ": " + e.getMessage());
            return false;
        }
        ++saved;
        return true;
    }

    int saved() { return saved; }

    private void writePng(OutputStream out, int width, int height) throws IOException {
        out.write(SIGNATURE);
        byte[] ihdr = new byte[13];
        putInt(ihdr, 0, width);
        putInt(ihdr, 4, height);
        ihdr[8] = 8;  // bits per sample
        ihdr[9] = 2;  // RGB; compression, filter method and interlace stay 0
        writeChunk(out, "IHDR", ihdr, ihdr.length);
        int stride = 1 + width * 3;
        if (row.length != stride) row = new byte[stride];
        deflater.reset();
        int filled = 0;
        for (int y = 0; y < height; ++y) {
            int src = (height - 1 - y) * width * 4;  // OpenGL rows start at the bottom
            row[0] = FILTER_SUB;
            byte r = 0, g = 0, b = 0;
            for (int x = 0, dst = 1; x < width; ++x, src += 4, dst += 3) {
                row[dst] = (byte) (pixels[src] - r);
                row[dst + 1] = (byte) (pixels[src + 1] - g);
                row[dst + 2] = (byte) (pixels[src + 2] - b);
                r = pixels[src];
                g = pixels[src + 1];
                b = pixels[src + 2];
            }
            boolean last = y == height - 1;
            deflater.setInput(row, 0, stride);
            if (last) deflater.finish();
            // Drained into IDAT chunks of the buffer's size until the row is taken in
            // (the last row: until the stream is complete).
            for (;;) {
                filled += deflater.deflate(chunk, filled, chunk.length - filled);
                if (filled == chunk.length) {
                    writeChunk(out, "IDAT", chunk, filled);
                    filled = 0;
                } else if (last ? deflater.finished() : deflater.needsInput()) {
                    break;
                }
            }
        }
        if (filled > 0) writeChunk(out, "IDAT", chunk, filled);
        writeChunk(out, "IEND", chunk, 0);
    }

    private void writeChunk(OutputStream out, String type, byte[] data, int length) throws IOException {
        putInt(header, 0, length);
        for (int i = 0; i < 4; ++i) header[4 + i] = (byte) type.charAt(i);
        crc.reset();
        crc.update(header, 4, 4);
        crc.update(data, 0, length);
        out.write(header, 0, 8);
        out.write(data, 0, length);
        putInt(header, 0, (int) crc.getValue());
        out.write(header, 0, 4);
    }

    private static void putInt(byte[] b, int at, int v) {
        b[at] = (byte) (v >>> 24);
        b[at + 1] = (byte) (v >>> 16);
        b[at + 2] = (byte) (v >>> 8);
        b[at + 3] = (byte) v;
    }
}
