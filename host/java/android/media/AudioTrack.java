package android.media;

import java.io.IOException;
import java.io.RandomAccessFile;

/**
 * The platform's streaming audio track as this machine plays it: 16-bit PCM written to a WAV
 * file that a person can play (the launcher's --audio FILE, or the system property
 * "kestrv9q.audio.file"; no file: the samples go nowhere). A write returns once the track is
 * at most one track buffer ahead of real time since play, as a device's blocking write does.
 * The minimum buffer size is the system property "kestrv9q.audio.minBuffer" (default 16384;
 * a value that is not a number makes the query throw, as a failing device would).
 * With the system property "kestrv9q.audio.clock" set to "frames" (the launcher's runs with a
 * frame period) a write never waits: the library's writer keeps to the frame clock itself,
 * so the track holds what a device would have played by each frame however fast the
 * machine is.
 */
public class AudioTrack {
    private final int sampleRate;
    private final int channels;
    private final int bufferBytes;
    private RandomAccessFile file;
    private long dataBytes;
    private long writtenFrames;
    private long startNanos;
    private long pausedNanos;
    private long pauseStart = -1;
    private boolean playing;
    private final boolean frameClock = "frames".equals(System.getProperty("kestrv9q.audio.clock"));
    // Frames the latest track with a file has written into it, for the launcher's audio marks.
    private static volatile long fileFrames;

    public AudioTrack(int streamType, int sampleRateInHz, int channelConfig, int audioFormat,
                      int bufferSizeInBytes, int mode) {
        if (audioFormat != 2 || bufferSizeInBytes <= 0 || sampleRateInHz <= 0) {
            throw new IllegalArgumentException("unsupported AudioTrack format");
        }
        sampleRate = sampleRateInHz;
        channels = channelConfig == 12 ? 2 : 1;
        bufferBytes = bufferSizeInBytes;
        String path = System.getProperty("kestrv9q.audio.file");
        if (path != null && !path.isEmpty()) {
            try {
                file = new RandomAccessFile(path, "rw");
                file.setLength(0);
                writeHeader();
                fileFrames = 0;
            } catch (IOException e) {
                file = null;
                System.err.println("AudioTrack: cannot write " + path + ": " + e.getMessage());
            }
        }
    }

    /** The frames written so far into the WAV file of the latest track that has one. */
    public static long framesInFile() {
        return fileFrames;
    }

    public static int getMinBufferSize(int sampleRateInHz, int channelConfig, int audioFormat) {
        String value = System.getProperty("kestrv9q.audio.minBuffer");
        if (value == null) return 16384;
        // A value that is not a number plays a device whose query fails with an exception.
        return Integer.parseInt(value.trim());
    }

    public synchronized void play() {
        if (!playing) {
            long now = System.nanoTime();
            if (pauseStart < 0) {
                startNanos = now;
                pausedNanos = 0;
            } else {
                pausedNanos += now - pauseStart;
                pauseStart = -1;
            }
            playing = true;
        }
    }

    public synchronized void pause() {
        if (playing) {
            pauseStart = System.nanoTime();
            playing = false;
        }
    }

    public synchronized void stop() {
        playing = false;
        pauseStart = -1;
    }

    public synchronized void release() {
        stop();
        if (file != null) {
            try {
                file.close();
            } catch (IOException e) {
                System.err.println("AudioTrack: " + e.getMessage());
            }
            file = null;
        }
    }

    public int write(byte[] audioData, int offsetInBytes, int sizeInBytes) {
        if (audioData == null || offsetInBytes < 0 || sizeInBytes < 0 || offsetInBytes + sizeInBytes > audioData.length) {
            return -2;
        }
        long waitNanos;
        synchronized (this) {
            if (file != null && sizeInBytes > 0) {
                try {
                    file.seek(44 + dataBytes);
                    file.write(audioData, offsetInBytes, sizeInBytes);
                    dataBytes += sizeInBytes;
                    writeHeader();
                    fileFrames = dataBytes / (2 * channels);
                } catch (IOException e) {
                    System.err.println("AudioTrack: " + e.getMessage());
                }
            }
            writtenFrames += sizeInBytes / (2 * channels);
            waitNanos = playing && !frameClock ? aheadNanos() : 0;
        }
        while (waitNanos > 0) {
            try {
                Thread.sleep(waitNanos / 1000000, (int) (waitNanos % 1000000));
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return sizeInBytes;
            }
            synchronized (this) {
                waitNanos = playing && !frameClock ? aheadNanos() : 0;
            }
        }
        return sizeInBytes;
    }

    // How long until at most one track buffer is ahead of the time played since play().
    private long aheadNanos() {
        long played = (System.nanoTime() - startNanos - pausedNanos) * sampleRate / 1000000000L;
        long ahead = writtenFrames - played - bufferBytes / (2 * channels);
        return ahead > 0 ? ahead * 1000000000L / sampleRate : 0;
    }

    private void writeHeader() throws IOException {
        byte[] h = new byte[44];
        put(h, 0, "RIFF");
        le32(h, 4, 36 + dataBytes);
        put(h, 8, "WAVE");
        put(h, 12, "fmt ");
        le32(h, 16, 16);
        le16(h, 20, 1);
        le16(h, 22, channels);
        le32(h, 24, sampleRate);
        le32(h, 28, (long) sampleRate * channels * 2);
        le16(h, 32, channels * 2);
        le16(h, 34, 16);
        put(h, 36, "data");
        le32(h, 40, dataBytes);
        file.seek(0);
        file.write(h);
    }

    private static void put(byte[] b, int at, String s) {
        for (int i = 0; i < 4; ++i) b[at + i] = (byte) s.charAt(i);
    }

    private static void le16(byte[] b, int at, int v) {
        b[at] = (byte) v;
        b[at + 1] = (byte) (v >> 8);
    }

    private static void le32(byte[] b, int at, long v) {
        for (int i = 0; i < 4; ++i) b[at + i] = (byte) (v >> (8 * i));
    }
}
