// Vorbis (the engine's stb_vorbis build) and Musepack (libmpcdec) against the reference
// decoders oggdec and mpcdec; the raw decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "WumTestSupport.h"
#include "decoder/DecoderMPC8.h"
#include "decoder/DecoderRaw.h"
#include "decoder/DecoderStbVorbis.h"
#include "files/StreamCFile.h"
#include "support/TempDataFolder.h"

using namespace wum;
using kestrtest::TempDataFolder;

namespace {

// Gives the signal-to-noise ratio in dB over the samples both vectors have. A missing or extra
// tail goes unnoticed, so the callers compare the sizes separately. Equal samples, or no common
// samples at all, give 200, which also avoids dividing by zero. A steady error of 1 against
// samples of 1000 gives 10 * log10(1000000) = 60, the bound the tests use.
double snrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& test) {
  double signal = 0, noise = 0;
  size_t n = std::min(reference.size(), test.size());
  for (size_t i = 0; i < n; ++i) {
    double r = reference[i], d = r - test[i];
    signal += r * r;
    noise += d * d;
  }
  if (noise == 0) return 200;
  return 10 * std::log10(signal / noise);
}

struct Tool {
  TempDataFolder folder;
  // Each command gets its own shell from system(), so a directory change does not last and has to
  // lead every command.
  std::string cd() const { return "cd " + folder.path() + " && "; }
  bool run(const std::string& command) const { return system((cd() + command).c_str()) == 0; }
};

}  // namespace

TEST(WumVorbisDecoder, MatchesOggdec) {
  Tool t;
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    ASSERT_TRUE(t.run("sox -n -r 44100 -c " + std::to_string(channels) +
                      " -b 16 in.wav synth 1.3 sine 500:3000 sine 700 vol 0.6"));
    // The reference is decoded from the same in.ogg, not taken from in.wav, so the loss of the
    // encoding does not count as noise. The raw output has no header and goes straight into
    // asSamples.
    ASSERT_TRUE(t.run("oggenc -Q -q 6 -o in.ogg in.wav && oggdec -Q -R -o ref.raw in.ogg"));
    std::vector<int16_t> reference = wumtest::asSamples(t.folder.read("ref.raw"));
    wumtest::MemoryStream memory(t.folder.read("in.ogg"));
    DecoderInterface* decoder = DecoderStbVorbisFactory(nullptr);
    EXPECT_EQ(decoder->GetType(), 2);
    DecoderCursorInterface* cursor = decoder->CreateNewCursor(memory.cursor);
    const TrackParams& p = cursor->GetTrackParams();
    EXPECT_EQ(p.channels, channels);
    EXPECT_EQ(p.sampleRate, 44100);
    EXPECT_EQ(p.bitsPerSample, 16);
    // Frames count once for all channels, while the reference holds interleaved samples, hence the
    // factor.
    EXPECT_EQ(static_cast<size_t>(p.frames) * channels, reference.size());
    std::vector<int16_t> ours = wumtest::asSamples(wumtest::decodeAll(cursor, 4096));
    EXPECT_EQ(ours.size(), reference.size());
    EXPECT_GT(snrDb(reference, ours), 60.0);
    // Holds only because decodeAll has just run the cursor to its end; the check has to stay ahead
    // of the Seek(0) below.
    EXPECT_FALSE(cursor->HasData());

    // Only frame 0 can be sought; a loop restarts there.
    wumtest::ConsoleCapture capture;
    EXPECT_EQ(cursor->Seek(10), -1);
    EXPECT_TRUE(capture.contains("Vorbis decoder can only seek to 0"));
    EXPECT_EQ(cursor->Seek(0), 0);
    cursor->SetLoop(true);
    // A looping cursor does not run dry, so the limit ends the decoding: two rounds of samples at
    // 2 bytes each.
    std::vector<int16_t> twice = wumtest::asSamples(wumtest::decodeAll(cursor, 4096, reference.size() * 2 * 2));
    ASSERT_GE(twice.size(), reference.size() + 1000);
    // Compares the opening of the second round with that of the reference. Samples dropped or
    // added at the seam would shift the two against each other and ruin the ratio.
    EXPECT_GT(snrDb(std::vector<int16_t>(reference.begin(), reference.begin() + 1000),
                    std::vector<int16_t>(twice.begin() + reference.size(), twice.begin() + reference.size() + 1000)),
              60.0);
    decoder->DestroyCursor(cursor);
    delete decoder;
  }
}

TEST(WumVorbisDecoder, NotVorbisLogsTheLibraryError) {
  wumtest::ConsoleCapture capture;
  std::vector<uint8_t> junk(500, 3);
  wumtest::MemoryStream memory(junk);
  DecoderStbVorbis decoder;
  DecoderCursorInterface* cursor = decoder.CreateNewCursor(memory.cursor);
  // A failed open still yields a cursor, which reports 0 channels, decodes 0 bytes and has to be
  // destroyed like a working one.
  EXPECT_EQ(cursor->GetTrackParams().channels, 0);
  EXPECT_TRUE(capture.contains("Could not open vorbis stream, error"));
  EXPECT_EQ(cursor->Decode(junk.data(), 100), 0);
  decoder.DestroyCursor(cursor);
}

TEST(WumMusepackDecoder, MatchesMpcdec) {
  Tool t;
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    ASSERT_TRUE(t.run("sox -n -r 44100 -c " + std::to_string(channels) +
                      " -b 16 in.wav synth 1.1 sine 400:2500 sine 900 vol 0.6"));
    // The stereo round would otherwise meet the in.mpc left by the mono round.
    ASSERT_TRUE(t.run("rm -f in.mpc && mpcenc --silent --standard in.wav in.mpc 2>/dev/null && mpcdec in.mpc ref.wav 2>/dev/null"));
    // mpcdec writes a WAV file; sox strips its header so that only 16-bit samples remain.
    ASSERT_TRUE(t.run("sox ref.wav -t s16 ref.raw"));
    std::vector<int16_t> reference = wumtest::asSamples(t.folder.read("ref.raw"));
    wumtest::MemoryStream memory(t.folder.read("in.mpc"));
    DecoderInterface* decoder = DecoderMPC8Factory(nullptr);
    DecoderCursorInterface* cursor = decoder->CreateNewCursor(memory.cursor);
    const TrackParams& p = cursor->GetTrackParams();
    EXPECT_EQ(p.channels, channels);
    EXPECT_EQ(p.sampleRate, 44100);
    EXPECT_EQ(static_cast<size_t>(p.frames) * channels, reference.size());
    std::vector<int16_t> ours = wumtest::asSamples(wumtest::decodeAll(cursor, 4000));
    EXPECT_EQ(ours.size(), reference.size());
    EXPECT_GT(snrDb(reference, ours), 60.0);

    // A looping cursor fills its buffer across the end of the stream.
    EXPECT_EQ(cursor->Seek(0), 0);
    EXPECT_EQ(cursor->Seek(5), -1);
    cursor->SetLoop(true);
    // Room for one whole round plus 4410 frames, a tenth of a second, so a single Decode call has
    // to cross the end and still fill every byte.
    std::vector<int16_t> buffer(reference.size() + 4410 * channels);
    int bytes = static_cast<int>(buffer.size() * 2);
    EXPECT_EQ(cursor->Decode(buffer.data(), bytes), bytes);
    EXPECT_GT(snrDb(std::vector<int16_t>(reference.begin(), reference.begin() + 4410 * channels),
                    std::vector<int16_t>(buffer.begin() + reference.size(), buffer.end())),
              60.0);
    decoder->DestroyCursor(cursor);
    delete decoder;
  }
  // The decoder's rate parameter replaces the stream's.
  DecoderMPC8Params params{22050};
  // This is the stereo file of the last round; it is still there because the folder belongs to
  // `t`, declared outside the loop.
  wumtest::MemoryStream memory(t.folder.read("in.mpc"));
  DecoderInterface* decoder = DecoderMPC8Factory(&params);
  DecoderCursorInterface* cursor = decoder->CreateNewCursor(memory.cursor);
  EXPECT_EQ(cursor->GetTrackParams().sampleRate, 22050);
  decoder->DestroyCursor(cursor);
  delete decoder;
}

TEST(WumMusepackDecoder, FloatToShortConversion) {
  const float in[] = {1.0f, -1.0f, 0.5f, -0.5f, 2.0f, -3.0f, 0.0f, 0.99999f};
  short out[8];
  // The scale is 32768 with clamping: 0.5 gives 16384, while 1.0 would give 32768 and is held at
  // 32767. 2.0 and -3.0 stop at the two limits.
  DecoderMPC8Cursor::ConvertFloatToShort(in, out, 8);
  const short expected[] = {32767, -32768, 16384, -16384, 32767, -32768, 0, 32767};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], expected[i]) << in[i];
}

TEST(WumRawDecoder, SeeksByFramesAndHandsOutReferencesThatWrap) {
  std::vector<uint8_t> bytes(4000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
  wumtest::MemoryStream memory(bytes);
  // Two channels of 16 bits make 4 bytes a frame, so 1000 frames cover the 4000 bytes exactly.
  TrackParams params{2, 22050, 16, 1000};
  DecoderInterface* decoder = DecoderRawFactory(&params);
  EXPECT_EQ(decoder->GetType(), 0);
  EXPECT_EQ(static_cast<TrackParams*>(decoder->GetParam())->frames, 1000);
  DecoderCursorInterface* cursor = decoder->CreateNewCursor(memory.cursor);
  // The position just past the last frame is allowed, byte 1000 * 4 = 4000; one frame further is
  // refused.
  EXPECT_EQ(cursor->Seek(1000), 0);
  EXPECT_EQ(memory.cursor->Tell(), 4000);
  EXPECT_EQ(cursor->Seek(1001), -1);
  EXPECT_TRUE(cursor->AllowBufferReference());

  // Frame 990 starts at byte 3960, which leaves 40 bytes. A reference points into the block itself
  // and cannot span its end, so the call gives less than the 100 asked for.
  cursor->Seek(990);
  cursor->SetLoop(true);
  void* ref = nullptr;
  EXPECT_EQ(cursor->DecodeRef(ref, 100), 40);  // to the end of the block, then the cursor wraps
  EXPECT_EQ(static_cast<uint8_t*>(ref), memory.stream->GetData() + 3960);
  EXPECT_EQ(cursor->DecodeRef(ref, 8), 8);
  EXPECT_EQ(static_cast<uint8_t*>(ref), memory.stream->GetData());

  // Frame 999 starts at byte 3996: the copy takes the last 4 bytes, then 8 from the start of the
  // block.
  cursor->Seek(999);
  std::vector<uint8_t> out(12);
  EXPECT_EQ(cursor->Decode(out.data(), 12), 12);  // a looping copy wraps too
  EXPECT_EQ(out[0], bytes[3996]);
  EXPECT_EQ(out[4], bytes[0]);
  decoder->DestroyCursor(cursor);
  delete decoder;
}

// C linkage carries no parameter types, so a declaration here that differs from the definition
// would still link; keep the two in step.
extern "C" int wum_stb_fgetc(wum::StreamCursorInterface* stream);
extern "C" size_t wum_stb_fread(void* buffer, size_t size, size_t count, wum::StreamCursorInterface* stream);
extern "C" long wum_stb_ftell(wum::StreamCursorInterface* stream);
extern "C" int wum_stb_fseek(wum::StreamCursorInterface* stream, long offset, int origin);
extern "C" int wum_stb_fclose(wum::StreamCursorInterface* stream);

TEST(WumVorbisDecoder, StreamShims) {
  std::vector<uint8_t> bytes = {200, 1, 2, 3, 4, 5, 6};
  wumtest::MemoryStream memory(bytes);
  StreamCursorInterface* s = memory.cursor;
  EXPECT_EQ(wum_stb_fgetc(nullptr), -1);
  EXPECT_EQ(wum_stb_fgetc(s), 200);  // as 0..255
  unsigned char out[8];
  // Reads two items of 2 bytes, moving from position 1 to 5.
  EXPECT_EQ(wum_stb_fread(out, 2, 2, s), 2u);
  EXPECT_EQ(wum_stb_fread(out, 4, 2, s), 0u);  // 2 bytes left: no whole item
  // The failed read still consumed the 2 bytes that were left, so the position is the end, 7.
  EXPECT_EQ(wum_stb_ftell(s), 7);
  EXPECT_EQ(wum_stb_ftell(nullptr), -1);
  EXPECT_EQ(wum_stb_fgetc(s), -1);
  EXPECT_EQ(wum_stb_fseek(s, 100, 0), 0);  // answers 0 whatever the cursor says
  // The seek to 100 was out of range and left the position where it was.
  EXPECT_EQ(wum_stb_ftell(s), 7);
  EXPECT_EQ(wum_stb_fseek(s, 0, 2), 0);  // the engine's end: size - 1
  EXPECT_EQ(wum_stb_ftell(s), 6);
  EXPECT_EQ(wum_stb_fseek(nullptr, 0, 0), -1);
  wumtest::ConsoleCapture capture;
  EXPECT_EQ(wum_stb_fclose(s), 0);
  EXPECT_TRUE(capture.contains("Must not use this method"));
}
