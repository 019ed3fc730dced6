// RIFF WAVE decoding against sox and ffmpeg, and the layouts those tools never write.
#include <gtest/gtest.h>

#include <cstdlib>

#include "WumTestSupport.h"
#include "decoder/DecoderMSWav.h"
#include "files/FileSystemInterface.h"
#include "files/StreamCFile.h"
#include "support/TempDataFolder.h"
#include "support/WavWriter.h"

using namespace wum;
using kestrtest::TempDataFolder;
using kestrtest::WavLayout;

namespace {

// Zero channels in `params` is how the tests below recognise a file that the decoder could not
// use.
struct Decoded {
  TrackParams params{0, 0, 0, 0};
  std::vector<uint8_t> bytes;
};

// The parameters are read before decoding starts. The cursor goes back to the decoder that made
// it, before that decoder is deleted, and the memory stream outlives both because the cursor reads
// from it. `limit` caps the output at 64 MiB, which a looping cursor needs since it has no end.
Decoded decodeWav(const std::vector<uint8_t>& file, int chunk = 3000, bool loop = false, size_t limit = 1u << 26) {
  wumtest::MemoryStream memory(file);
  DecoderInterface* decoder = DecoderMSWavFactory(nullptr);
  DecoderCursorInterface* cursor = decoder->CreateNewCursor(memory.cursor);
  Decoded out;
  out.params = cursor->GetTrackParams();
  cursor->SetLoop(loop);
  out.bytes = wumtest::decodeAll(cursor, chunk, limit);
  decoder->DestroyCursor(cursor);
  delete decoder;
  return out;
}

}  // namespace

// Files made by sox and ffmpeg decode as `sox f.wav -t s16 -` (-t u8 for 8-bit) does;
// IMA ADPCM up to the fact chunk's count.
TEST(WumWavDecoder, MatchesSoxSampleForSample) {
  TempDataFolder folder;
  struct Case {
    const char* make;  // writes f.wav from the tone t.wav
    int channels, rate, bits;
    bool adpcm;
  } cases[] = {
      {"sox t1.wav -b 16 f.wav", 1, 22050, 16, false},
      {"sox t2.wav -r 44100 -b 16 f.wav", 2, 44100, 16, false},
      {"sox t1.wav -b 8 f.wav", 1, 22050, 8, false},
      {"sox t2.wav -r 44100 -b 8 f.wav", 2, 44100, 8, false},
      {"sox t1.wav -e ima-adpcm f.wav", 1, 22050, 16, true},
      {"sox t2.wav -r 44100 -e ima-adpcm f.wav", 2, 44100, 16, true},
      {"ffmpeg -loglevel error -y -i t1.wav -c:a adpcm_ima_wav f.wav", 1, 22050, 16, true},
      {"ffmpeg -loglevel error -y -i t2.wav -c:a adpcm_ima_wav -block_size 512 f.wav", 2, 22050, 16, true},
      {"ffmpeg -loglevel error -y -i t2.wav -ar 44100 -c:a adpcm_ima_wav -block_size 2048 f.wav", 2, 44100, 16, true},
  };
  std::string cd = "cd " + folder.path() + " && ";
  // Both sources must exist before any case runs, so a failure here stops the test. The stereo
  // file has a different tone in each channel, so swapped channels would not match the reference.
  ASSERT_EQ(system((cd + "sox -n -r 22050 -c 1 -b 16 t1.wav synth 0.7 sine 300:2000 vol 0.8").c_str()), 0);
  ASSERT_EQ(system((cd + "sox -n -r 22050 -c 2 -b 16 t2.wav synth 0.7 sine 440 sine 660 vol 0.7").c_str()), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.make);
    ASSERT_EQ(system((cd + c.make).c_str()), 0);
    // WAV stores 8-bit samples unsigned and 16-bit samples signed, so the raw reference has to use
    // the same form to be compared byte for byte.
    std::string type = c.bits == 8 ? "u8" : "s16";
    ASSERT_EQ(system((cd + "sox f.wav -t " + type + " f.raw").c_str()), 0);
    std::vector<unsigned char> reference = folder.read("f.raw");
    Decoded d = decodeWav(folder.read("f.wav"));
    EXPECT_EQ(d.params.channels, c.channels);
    EXPECT_EQ(d.params.sampleRate, c.rate);
    EXPECT_EQ(d.params.bitsPerSample, c.bits);
    size_t frameBytes = static_cast<size_t>(c.channels) * (c.bits / 8);
    // IMA ADPCM comes in whole blocks, so the reference can run past the real end of the sound. It
    // is cut to the frames the decoder reports; the check before the cut matters because resize
    // would otherwise pad a short reference with zeros.
    if (c.adpcm) {
      ASSERT_GT(d.params.frames, 0);
      ASSERT_LE(static_cast<size_t>(d.params.frames) * frameBytes, reference.size());
      reference.resize(static_cast<size_t>(d.params.frames) * frameBytes);
    } else {
      EXPECT_EQ(static_cast<size_t>(d.params.frames) * frameBytes, reference.size());
    }
    ASSERT_EQ(d.bytes.size(), reference.size());
    EXPECT_TRUE(d.bytes == reference);

    // Through a file stream (whose end is its last byte) the same samples come.
    std::string path = folder.file("f.wav");
    StreamInterface* stream = StreamCFileFactory(const_cast<char*>(path.c_str()));
    stream->Init();
    StreamCursorInterface* file = stream->CreateNewCursor();
    ASSERT_NE(file, nullptr);
    DecoderMSWav decoder;
    DecoderCursorInterface* cursor = decoder.CreateNewCursor(file);
    // A size of 2222 is not a multiple of the 4-byte frame of 16-bit stereo, so this run also
    // covers requests that have to be rounded down.
    std::vector<uint8_t> fromFile = wumtest::decodeAll(cursor, 2222);
    EXPECT_TRUE(fromFile == reference);
    // The decoder's cursor reads through the file cursor, and that one belongs to the stream, so
    // they are released in this order.
    decoder.DestroyCursor(cursor);
    stream->DestroyCursor(file);
    delete stream;
  }
  // The file streams above go through the shared file system instance, which is dropped here so
  // that the next test starts with a new one.
  FileSystemInterface::DestroyInstance();
}

TEST(WumWavDecoder, LayoutsToolsDoNotWrite) {
  std::vector<int16_t> first = kestrtest::toneSamples(1000, 2, 440, 22050, 9000);
  std::vector<int16_t> second = kestrtest::toneSamples(600, 2, 880, 22050, 5000);
  std::vector<uint8_t> a = kestrtest::pcm16Bytes(first), b = kestrtest::pcm16Bytes(second);
  std::vector<uint8_t> both = a;
  both.insert(both.end(), b.begin(), b.end());

  WavLayout two;
  two.channels = 2;
  two.blockAlign = 4;
  two.data = {a, b};
  two.extraBeforeData = {{"LIST", {1, 2, 3}}};  // odd size: a pad byte follows
  // The two chunks hold 1000 and 600 frames, reported as one length of 1600. The request of 1001
  // bytes is not a whole number of 4-byte frames, and no byte may be lost or repeated because of
  // that.
  Decoded d = decodeWav(kestrtest::writeWav(two), 1001);
  EXPECT_EQ(d.params.frames, 1600);
  EXPECT_TRUE(d.bytes == both);  // both chunks, in order, as one stream

  // Longer format chunks push the data further back, so the reader has to move on by the chunk's
  // stated size and not by a fixed 16 bytes.
  for (int fmtSize : {18, 20}) {
    WavLayout l = two;
    l.fmtSize = fmtSize;
    EXPECT_TRUE(decodeWav(kestrtest::writeWav(l)).bytes == both) << fmtSize;
  }

  // A data chunk that claims more than the file holds counts only what is there.
  WavLayout cut;
  cut.channels = 2;
  cut.blockAlign = 4;
  cut.data = {both};
  std::vector<uint8_t> file = kestrtest::writeWav(cut);
  size_t header = file.size() - both.size();
  // The sizes in the headers still describe all 1600 frames, while the file ends after 1000 frames
  // and 2 bytes. The frame count has to come from the bytes present, with the half frame left out.
  cut.truncateTo = header + 1000 * 4 + 2;  // half a frame at the end
  Decoded t = decodeWav(kestrtest::writeWav(cut));
  EXPECT_EQ(t.params.frames, 1000);
  // Only the 4000 bytes of whole frames are compared; the size check comes first so that the
  // comparison cannot read past the end of the output.
  ASSERT_GE(t.bytes.size(), 4000u);
  EXPECT_TRUE(std::equal(t.bytes.begin(), t.bytes.begin() + 4000, a.begin()));
}

TEST(WumWavDecoder, SeekAndLoopTable) {
  std::vector<int16_t> first = kestrtest::toneSamples(1000, 1, 440, 22050, 9000);
  std::vector<int16_t> second = kestrtest::toneSamples(500, 1, 880, 22050, 5000);
  WavLayout two;
  two.data = {kestrtest::pcm16Bytes(first), kestrtest::pcm16Bytes(second)};
  std::vector<uint8_t> file = kestrtest::writeWav(two);
  std::vector<int16_t> all = first;
  all.insert(all.end(), second.begin(), second.end());

  wumtest::MemoryStream memory(file);
  DecoderMSWav decoder;
  DecoderCursorInterface* cursor = decoder.CreateNewCursor(memory.cursor);
  struct Case {
    unsigned frame;
    int result;
  } seeks[] = {{1200, 0}, {0, 0}, {999, 0}, {1000, 0}, {1499, 0}, {1500, 0}, {1501, -1}};
  for (const Case& c : seeks) {
    EXPECT_EQ(cursor->Seek(c.frame), c.result) << c.frame;
    if (c.result != 0 || c.frame >= 1500) continue;
    int16_t got[1];
    ASSERT_EQ(cursor->Decode(got, 2), 2);
    EXPECT_EQ(got[0], all[c.frame]) << c.frame;
  }
  // A request that is not a multiple of block align gives one.
  cursor->Seek(0);
  unsigned char buffer[16];
  // Mono 16-bit frames take 2 bytes, so 7 is rounded down to 6.
  EXPECT_EQ(cursor->Decode(buffer, 7), 6);

  // A looping cursor asked for more than the file holds wraps to the start.
  cursor->Seek(1400);
  cursor->SetLoop(true);
  std::vector<int16_t> wrapped(300);
  // From frame 1400 there are 100 frames left, which fill entries 0 to 99. The other 200 come from
  // the start, so entry 100 is frame 0 and entry 299 is frame 199, all within a single call.
  EXPECT_EQ(cursor->Decode(wrapped.data(), 600), 600);
  EXPECT_EQ(wrapped[99], all[1499]);
  EXPECT_EQ(wrapped[100], all[0]);
  EXPECT_EQ(wrapped[299], all[199]);
  EXPECT_TRUE(cursor->HasData());
  decoder.DestroyCursor(cursor);

  // A second cursor reuses the parsed header.
  wumtest::MemoryStream again(file);
  // The first cursor is already destroyed, so the parsed header has to live in the decoder and not
  // in a cursor.
  DecoderCursorInterface* second_cursor = decoder.CreateNewCursor(again.cursor);
  EXPECT_EQ(second_cursor->GetTrackParams().frames, 1500);
  decoder.DestroyCursor(second_cursor);
}

TEST(WumWavDecoder, ImaAdpcmEdgeCases) {
  wumtest::ConsoleCapture capture;
  std::vector<int16_t> tone = kestrtest::toneSamples(3000, 1, 300, 22050, 12000);
  WavLayout mono;
  // Format tag 17 is IMA ADPCM. This layout is the good one, and the cases further down copy it
  // and change one thing at a time.
  mono.formatTag = 17;
  mono.blockAlign = 512;
  mono.bitsPerSample = 4;
  mono.fmtSize = 20;
  mono.factSamples = 3000;
  mono.data = {kestrtest::encodeImaAdpcm(tone, 1, 512)};
  std::vector<uint8_t> file = kestrtest::writeWav(mono);
  {
    wumtest::MemoryStream memory(file);
    DecoderMSWav decoder;
    DecoderCursorInterface* cursor = decoder.CreateNewCursor(memory.cursor);
    auto* sub = static_cast<WumMSWavSubDecoderIMAADPCM*>(static_cast<DecoderMSWavCursor*>(cursor)->GetSubDecoder());
    // A mono block starts with a 4-byte header that carries one sample, and each remaining byte
    // holds two: (512 - 4) * 2 + 1 = 1017.
    EXPECT_EQ(sub->GetSamplesPerBlock(), 1017);
    std::vector<uint8_t> all = wumtest::decodeAll(cursor, 1000);
    // Two full blocks give 2034 samples and the short third one the remaining 966, which makes
    // 3000 samples of 2 bytes.
    EXPECT_EQ(all.size(), 6000u);  // the fact count, the short last block included
    std::vector<int16_t> samples = wumtest::asSamples(all);
    // A seek lands on the same samples as decoding from the start.
    for (unsigned frame : {0u, 1016u, 1017u, 2500u, 2999u}) {
      ASSERT_EQ(cursor->Seek(frame), 0) << frame;
      int16_t s;
      ASSERT_EQ(cursor->Decode(&s, 2), 2);
      EXPECT_EQ(s, samples[frame]) << frame;
    }
    // Unlike the PCM case above, a seek to the exact end is refused here.
    EXPECT_EQ(cursor->Seek(3000), -1);
    EXPECT_EQ(cursor->Seek(3001), -1);
    decoder.DestroyCursor(cursor);
  }
  // This has to run before the table below, whose first case logs this very text into the same
  // capture.
  EXPECT_FALSE(capture.contains("not compatible"));

  // `expectedChannels` 0 marks a header rejected as a whole. Three channels are logged but keep
  // their parameters, and a missing fact chunk, written as -1, keeps the channel count but gives 0
  // frames and no data. A stereo block of 7 bytes cannot hold two 4-byte headers.
  struct Bad {
    const char* what;
    uint16_t channels, blockAlign;
    int32_t fact;
    int expectedChannels;
    const char* log;
  } cases[] = {
      {"three channels", 3, 512, 100, 3, "Block size of adpcm is not compatible with 3 channels"},
      {"no fact chunk", 1, 512, -1, 1, nullptr},
      {"block below the headers", 2, 7, 100, 0, "Unusable WAV data"},
      {"no channels", 0, 512, 100, 0, "Unusable WAV data"},
      {"nine channels", 9, 512, 100, 0, "Unusable WAV data"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    WavLayout l = mono;
    l.channels = c.channels;
    l.blockAlign = c.blockAlign;
    l.factSamples = c.fact;
    Decoded d = decodeWav(kestrtest::writeWav(l));
    EXPECT_EQ(d.params.channels, c.expectedChannels);
    if (c.fact < 0) {
      EXPECT_EQ(d.params.frames, 0);
    }
    if (c.fact < 0 || c.expectedChannels == 0) {
      EXPECT_TRUE(d.bytes.empty());
    }
    if (c.log) {
      EXPECT_TRUE(capture.contains(c.log));
    }
  }

  // A block header whose step index is above 88 is limited to 88, not read past the table.
  std::vector<uint8_t> bad = mono.data[0];
  // Byte 2 of a block header is the step index, after the two bytes of the first sample. The
  // samples of this block change, so only the length is checked: all 3000 must still come out.
  bad[2] = 200;
  WavLayout l = mono;
  l.data = {bad};
  Decoded d = decodeWav(kestrtest::writeWav(l));
  EXPECT_EQ(d.bytes.size(), 6000u);
}

TEST(WumWavDecoder, PcmWithoutFrameSizeIsUnusable) {
  wumtest::ConsoleCapture capture;
  for (uint16_t blockAlign : {uint16_t(0), uint16_t(2)}) {
    WavLayout l;
    l.blockAlign = blockAlign;
    // Each pass sets one of the two fields to 0, first the block align and then the bits per
    // sample. Either one alone has to make the file unusable.
    l.bitsPerSample = blockAlign == 0 ? 16 : 0;
    l.data = {std::vector<uint8_t>(100, 1)};
    Decoded d = decodeWav(kestrtest::writeWav(l));
    EXPECT_EQ(d.params.channels, 0) << blockAlign;
    EXPECT_TRUE(d.bytes.empty());
  }
  EXPECT_TRUE(capture.contains("PCM frame size or block align 0"));
}

TEST(WumWavDecoder, NotAWaveFileReportsAndHasNoParameters) {
  wumtest::ConsoleCapture capture;
  WavLayout l;
  // The file is a well-formed RIFF WAVE, but tag 3, floating-point samples, has no sub-decoder.
  // The junk below fails earlier, having no RIFF header, and ends in the same zero parameters.
  l.formatTag = 3;
  l.data = {std::vector<uint8_t>(8, 0)};
  Decoded d = decodeWav(kestrtest::writeWav(l));
  EXPECT_EQ(d.params.channels, 0);
  EXPECT_TRUE(capture.contains("Could not initialize MSWav subdecoder"));
  EXPECT_TRUE(capture.contains("Not MSWav subdecoder, cannot decode"));
  std::vector<uint8_t> junk(64, 'x');
  EXPECT_EQ(decodeWav(junk).params.channels, 0);
}
