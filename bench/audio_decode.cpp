// The audio engine's decoders against references in the same run: WAV PCM and IMA ADPCM
// against memcpy of the bytes they deliver, Vorbis and Musepack against their libraries
// called directly on the same file, and a rewind of the music container against decoding
// the same span. Prints each ratio (engine / reference).
#include <benchmark/benchmark.h>

#include <cstring>
#include <mpc/mpcdec.h>
#include <vector>

#include "BenchRatio.h"
#include "decoder/DecoderMPC8.h"
#include "decoder/DecoderMSWav.h"
#include "decoder/DecoderStbVorbis.h"
#include "files/StreamMemoryBuffer.h"
#include "native/DecoderNative.h"
#include "support/TempDataFolder.h"
#include "support/WavWriter.h"
#include "support/WmnWriter.h"

#define STB_VORBIS_HEADER_ONLY
#include "decoder/StbVorbisNames.h"
#include <stb/stb_vorbis.h>

using namespace wum;

namespace {

// Four seconds at 44.1 kHz; as 16-bit stereo these frames take 705,600 bytes.
const int kFrames = 44100 * 4;
const int kChunk = 4096;

// Makes the sources from one tone. The order matters: in.wav must be in the folder before the two
// encoder programs run, and their output is read back after that. The folder stays a member
// because the Musepack library case opens in.mpc by path.
struct Fixture {
  Fixture() {
    std::vector<int16_t> tone = kestrtest::toneSamples(kFrames, 2, 440, 44100, 12000);
    kestrtest::WavLayout pcm;
    pcm.channels = 2;
    pcm.sampleRate = 44100;
    pcm.blockAlign = 4;
    pcm.data = {kestrtest::pcm16Bytes(tone)};
    pcmWav = kestrtest::writeWav(pcm);
    // Starts as a copy of the PCM layout, so only the differing fields are set. A 2048-byte stereo
    // block of IMA ADPCM has 4 header bytes per channel, with one sample in each header, and 2040
    // bytes of 4-bit codes: 2040 + 1 = 2041 frames. 176,400 is no multiple of that, so the frame
    // count is given separately.
    kestrtest::WavLayout adpcm = pcm;
    adpcm.formatTag = 17;
    adpcm.blockAlign = 2048;
    adpcm.bitsPerSample = 4;
    adpcm.fmtSize = 20;
    adpcm.factSamples = kFrames;
    adpcm.data = {kestrtest::encodeImaAdpcm(tone, 2, 2048)};
    adpcmWav = kestrtest::writeWav(adpcm);
    folder.write("in.wav", pcmWav);
    std::string cd = "cd " + folder.path() + " && ";
    kestrtest::runCommand(cd + "oggenc -Q -q 5 -o in.ogg in.wav");
    kestrtest::runCommand(cd + "mpcenc --silent --standard in.wav in.mpc 2>/dev/null");
    ogg = folder.read("in.ogg");
    mpc = folder.read("in.mpc");
    kestrtest::WmnFile music = kestrtest::simpleWmn({tone}, 2, 44100);
    // The container cases keep one cursor and can ask it for more than the tone's four seconds.
    music.elements[0].loopCount = -1;
    wmn = kestrtest::writeWmn(music);
  }
  kestrtest::TempDataFolder folder;
  std::vector<uint8_t> pcmWav, adpcmWav, ogg, mpc, wmn;
};

// Built on the first call, which the cases make before their timed loop, so the encoder runs are
// not measured.
Fixture& fixture() {
  static Fixture s_fixture;
  return s_fixture;
}

// Decodes a whole source through an engine cursor.
void decodeWhole(benchmark::State& state, const std::vector<uint8_t>& bytes, DecoderInterface* decoder) {
  std::vector<unsigned char> buffer(kChunk);
  int64_t total = 0;
  for (auto _ : state) {
    // Opening belongs to each iteration, since a cursor that reached its end has nothing left to
    // decode.
    StreamMemoryBufferParams params{const_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), false, false};
    StreamMemoryBuffer stream(&params);
    StreamCursorInterface* s = stream.CreateNewCursor();
    DecoderCursorInterface* cursor = decoder->CreateNewCursor(s);
    int n;
    while ((n = cursor->Decode(buffer.data(), kChunk)) > 0) total += n;
    // The decoder's cursor was made over s, so it goes first.
    decoder->DestroyCursor(cursor);
    stream.DestroyCursor(s);
  }
  state.SetBytesProcessed(total);
}

void BM_WavPcm(benchmark::State& state) {
  DecoderMSWav decoder;
  decodeWhole(state, fixture().pcmWav, &decoder);
}

void BM_WavAdpcm(benchmark::State& state) {
  DecoderMSWav decoder;
  decodeWhole(state, fixture().adpcmWav, &decoder);
}

void BM_Memcpy(benchmark::State& state) {
  const std::vector<uint8_t>& source = fixture().pcmWav;
  std::vector<unsigned char> buffer(kChunk);
  for (auto _ : state) {
    // Starting at 44 skips the header of a WAV file with a plain 16-byte fmt chunk. The condition
    // keeps each copy inside the vector, so a tail shorter than a chunk is not copied.
    for (size_t at = 44; at + kChunk <= source.size(); at += kChunk) {
      std::memcpy(buffer.data(), source.data() + at, kChunk);
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrames * 4);
}

void BM_VorbisEngine(benchmark::State& state) {
  DecoderStbVorbis decoder;
  decodeWhole(state, fixture().ogg, &decoder);
}

void BM_VorbisLibrary(benchmark::State& state) {
  const std::vector<uint8_t>& ogg = fixture().ogg;
  // 2048 shorts are 1024 stereo frames, the same 4096 bytes per call as on the engine's side. The
  // library takes the size in shorts but returns frames, and 0 at the end of the stream.
  std::vector<short> buffer(kChunk / 2);
  for (auto _ : state) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(ogg.data(), static_cast<int>(ogg.size()), &error, nullptr);
    while (stb_vorbis_get_samples_short_interleaved(v, 2, buffer.data(), kChunk / 2) > 0) {
    }
    stb_vorbis_close(v);
  }
}

void BM_MusepackEngine(benchmark::State& state) {
  DecoderMPC8 decoder(nullptr);
  decodeWhole(state, fixture().mpc, &decoder);
}

void BM_MusepackLibrary(benchmark::State& state) {
  std::string path = fixture().folder.file("in.mpc");
  std::vector<float> samples(MPC_DECODER_BUFFER_LENGTH);
  std::vector<short> out(MPC_DECODER_BUFFER_LENGTH);
  for (auto _ : state) {
    mpc_reader reader;
    mpc_reader_init_stdio(&reader, path.c_str());
    mpc_demux* demux = mpc_demux_init(&reader);
    for (;;) {
      mpc_frame_info frame;
      frame.buffer = samples.data();
      // The end of the stream comes with an OK status and bits set to -1, so both tests are needed
      // to leave the loop.
      if (mpc_demux_decode(demux, &frame) != MPC_STATUS_OK || frame.bits == -1) break;
      // The library delivers floats; converting them here makes the reference end in 16-bit
      // samples too. The count is per channel, hence the times 2.
      DecoderMPC8Cursor::ConvertFloatToShort(samples.data(), out.data(), static_cast<int>(frame.samples) * 2);
    }
    mpc_demux_exit(demux);
    mpc_reader_exit_stdio(&reader);
  }
}

// A music cursor that decoded a second; the span to take back.
const int kSpan = 44100 * 4 / 2;

void BM_ContainerRewind(benchmark::State& state) {
  const std::vector<uint8_t>& wmn = fixture().wmn;
  StreamMemoryBufferParams params{const_cast<unsigned char*>(wmn.data()), static_cast<int>(wmn.size()), false, false};
  StreamMemoryBuffer stream(&params);
  StreamCursorInterface* s = stream.CreateNewCursor();
  DecoderNative decoder;
  DecoderCursorInterface* cursor = decoder.CreateNewCursor(s);
  std::vector<unsigned char> buffer(kChunk);
  // 60 full chunks are 245,760 bytes, more than the 88,200 of kSpan, so the first Rewind has
  // enough behind it.
  for (int i = 0; i < 60; ++i) cursor->Decode(buffer.data(), kChunk);
  for (auto _ : state) {
    cursor->Rewind(kSpan);
    state.PauseTiming();
    // Untimed: moves the cursor forward again for the next Rewind. It takes 22 chunks to cover
    // kSpan, and when full they make 90,112 bytes, so a round ends 1,912 bytes further on than it
    // began.
    for (int done = 0; done < kSpan; done += kChunk) cursor->Decode(buffer.data(), kChunk);
    state.ResumeTiming();
  }
  decoder.DestroyCursor(cursor);
  stream.DestroyCursor(s);
}

void BM_ContainerDecodeSpan(benchmark::State& state) {
  const std::vector<uint8_t>& wmn = fixture().wmn;
  StreamMemoryBufferParams params{const_cast<unsigned char*>(wmn.data()), static_cast<int>(wmn.size()), false, false};
  StreamMemoryBuffer stream(&params);
  StreamCursorInterface* s = stream.CreateNewCursor();
  DecoderNative decoder;
  // One cursor serves all iterations: opening is not timed, and each iteration goes on where the
  // last one stopped.
  DecoderCursorInterface* cursor = decoder.CreateNewCursor(s);
  std::vector<unsigned char> buffer(kChunk);
  int64_t total = 0;
  for (auto _ : state) {
    for (int done = 0; done < kSpan; done += kChunk) total += cursor->Decode(buffer.data(), kChunk);
  }
  state.SetBytesProcessed(total);
  decoder.DestroyCursor(cursor);
  stream.DestroyCursor(s);
}

BENCHMARK(BM_WavPcm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WavAdpcm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VorbisEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VorbisLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MusepackEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MusepackLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerRewind)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContainerDecodeSpan)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv,
                                   {{"BM_WavPcm", "BM_Memcpy"},
                                    {"BM_WavAdpcm", "BM_Memcpy"},
                                    {"BM_VorbisEngine", "BM_VorbisLibrary"},
                                    {"BM_MusepackEngine", "BM_MusepackLibrary"},
                                    {"BM_ContainerRewind", "BM_ContainerDecodeSpan"}});
}
