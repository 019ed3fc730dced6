// IMA ADPCM segments against sox, and rewinds: restoring a snapshot and emulating the
// decoding up to the point asked gives the same bytes as a cursor that never rewound.
#include <gtest/gtest.h>

#include <cstdlib>

#include "NativeTestSupport.h"
#include "support/TempDataFolder.h"

using namespace wum;
using namespace wumtest;
using kestrtest::WmnFile;

namespace {

// Segments of IMA ADPCM: each its own run of blocks in the audio data.
WmnFile adpcmMusic(const std::vector<std::vector<int16_t>>& segments, int channels, int blockSize) {
  WmnFile f = kestrtest::simpleWmn({}, channels, 22050);
  f.formatTag = 17;
  f.blockSize = static_cast<uint16_t>(blockSize);
  for (size_t i = 0; i < segments.size(); ++i) {
    std::vector<uint8_t> bytes = kestrtest::encodeImaAdpcm(segments[i], channels, blockSize);
    int frames = static_cast<int>(segments[i].size()) / channels;
    f.segments.push_back({static_cast<int32_t>(f.audio.size()), static_cast<int32_t>(bytes.size()), frames});
    f.audio.insert(f.audio.end(), bytes.begin(), bytes.end());
    kestrtest::WmnElement e;
    e.position = static_cast<int32_t>(i);
    e.segment = static_cast<int32_t>(i);
    f.elements.push_back(e);
  }
  return f;
}

// Decodes `before` calls of `chunk` bytes, rewinds `back` bytes, decodes to the end; the
// result must equal a fresh cursor decoded in the same calls from the rewound point.
void expectRewindIdentity(const std::vector<uint8_t>& file, int chunk, int before, const std::vector<int>& backs) {
  MusicCursor reference(file);
  std::vector<uint8_t> whole;
  std::vector<uint8_t> buffer(static_cast<size_t>(chunk));
  for (;;) {
    int n = reference.cursor->Decode(buffer.data(), chunk);
    if (n <= 0) break;
    whole.insert(whole.end(), buffer.begin(), buffer.begin() + n);
  }
  ASSERT_GT(whole.size(), static_cast<size_t>(chunk) * before);
  for (int back : backs) {
    SCOPED_TRACE(back);
    MusicCursor m(file);
    std::vector<uint8_t> got;
    for (int i = 0; i < before; ++i) {
      int n = m.cursor->Decode(buffer.data(), chunk);
      got.insert(got.end(), buffer.begin(), buffer.begin() + n);
    }
    int limit = m.cursor->GetRewindLimit();
    ASSERT_GE(limit, back);
    m.cursor->Rewind(back);
    got.resize(got.size() - static_cast<size_t>(back));
    for (;;) {
      int n = m.cursor->Decode(buffer.data(), chunk);
      if (n <= 0) break;
      got.insert(got.end(), buffer.begin(), buffer.begin() + n);
    }
    ASSERT_EQ(got.size(), whole.size());
    EXPECT_TRUE(got == whole);
  }
}

}  // namespace

TEST(WumNativeAdpcm, SegmentsDecodeAsSoxDecodesTheSameBlocks) {
  kestrtest::TempDataFolder folder;
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    int block = 512 * channels;
    std::vector<int16_t> tone = kestrtest::toneSamples(5000, channels, 330, 22050, 14000);
    WmnFile f = adpcmMusic({tone}, channels, block);
    MusicCursor m(kestrtest::writeWmn(f));
    auto* player = static_cast<WumNativeSubDecoderIMAADPCM*>(m.cursor->GetPlayer());
    EXPECT_EQ(player->GetSamplesPerBlock(), 1017);
    std::vector<int16_t> ours = m.decodeAll(700, 100000, channels);
    EXPECT_EQ(ours.size(), tone.size());  // the short last block gives only the segment's frames

    kestrtest::WavLayout wav;
    wav.formatTag = 17;
    wav.channels = static_cast<uint16_t>(channels);
    wav.blockAlign = static_cast<uint16_t>(block);
    wav.bitsPerSample = 4;
    wav.fmtSize = 20;
    wav.factSamples = 5000;
    wav.data = {std::vector<uint8_t>(f.audio.begin(), f.audio.end())};
    folder.write("seg.wav", kestrtest::writeWav(wav));
    ASSERT_EQ(system(("cd " + folder.path() + " && sox seg.wav -t s16 seg.raw").c_str()), 0);
    std::vector<int16_t> sox = asSamples(folder.read("seg.raw"));
    ASSERT_GE(sox.size(), ours.size());
    sox.resize(ours.size());
    EXPECT_TRUE(sox == ours);
  }
}

TEST(WumNativeRewind, PcmLoopsAndSegmentsRewindToTheSameBytes) {
  std::vector<int16_t> a = kestrtest::toneSamples(9000, 2, 200, 22050, 9000);
  std::vector<int16_t> b = kestrtest::toneSamples(20000, 2, 500, 22050, 7000);
  WmnFile f = kestrtest::simpleWmn({a, b}, 2, 22050);
  f.cues = {{0, 1000}, {0, 7000}};
  f.elements[0].loopCount = 3;
  f.elements[0].preEntry = 1;
  // One second is 88200 bytes: several snapshots turn over before the rewinds.
  expectRewindIdentity(kestrtest::writeWmn(f), 4096, 20, {4, 8, 4096, 5000, 30000, 60000});
}

TEST(WumNativeRewind, AdpcmRewindToTheSameBytesWithAShortLastBlock) {
  std::vector<int16_t> a = kestrtest::toneSamples(30000, 1, 250, 22050, 12000);
  std::vector<int16_t> b = kestrtest::toneSamples(12345, 1, 800, 22050, 9000);
  WmnFile f = adpcmMusic({a, b}, 1, 512);
  f.cues = {{0, 3000}, {0, 25000}};
  f.elements[0].loopCount = 2;
  f.elements[0].preEntry = 1;
  expectRewindIdentity(kestrtest::writeWmn(f), 2048, 20, {2, 1000, 2048, 9000, 20000, 30000});
}

TEST(WumNativeRewind, CrossfadesRewindToTheSameBytes) {
  // Overlapping ADPCM segments, three slots at once: every slot keeps a block buffer of its own.
  std::vector<int16_t> a = kestrtest::toneSamples(20000, 1, 200, 22050, 9000);
  std::vector<int16_t> b = kestrtest::toneSamples(20000, 1, 300, 22050, 9000);
  std::vector<int16_t> c = kestrtest::toneSamples(20000, 1, 400, 22050, 9000);
  WmnFile f = adpcmMusic({a, b, c}, 1, 256);
  f.cues = {{1, 15000}, {2, 18000}};
  f.elements[1].preEntry = 1;
  f.elements[2].preEntry = 1;
  std::vector<uint8_t> file = kestrtest::writeWmn(f);
  {
    MusicCursor m(file);
    // The dying slot lives for one call; the two that remain hold different buffers.
    int overlapping = 0;
    for (int i = 0; i < 40; ++i) {
      m.decode(512);
      const PlayerFields& p = m.cursor->GetPlayer()->Fields();
      if (p.slotCount >= 2) {
        ++overlapping;
        EXPECT_NE(p.slots[0].decodingBuffer, p.slots[1].decodingBuffer);
        EXPECT_GE(p.slots[0].decodingBuffer, 0);
        EXPECT_GE(p.slots[1].decodingBuffer, 0);
      }
    }
    EXPECT_GT(overlapping, 20);
  }
  expectRewindIdentity(file, 1024, 30, {1024, 2048, 10240});
}

TEST(WumNativeRewind, NoRewindAcrossAStateChange) {
  WmnFile f = kestrtest::simpleWmn({dc(60000, 5), dc(60000, 9)}, 1, 22050);
  f.playlists.push_back({0, 1});
  f.groups.push_back({1, 0, -1, 1, -1});
  kestrtest::WmnElement e;
  e.playlist = 1;
  e.segment = 1;
  f.elements.push_back(e);
  f.states.push_back({1, "b"});
  kestrtest::WmnRule rule;
  f.rules = {rule};
  f.transitions = {{0, 0, -1}, {0, 1, 0}};
  MusicCursor m(kestrtest::writeWmn(f));
  for (int i = 0; i < 30; ++i) m.decode(1024);
  EXPECT_GT(m.cursor->GetRewindLimit(), 0);
  m.cursor->SetInteractiveMusicState("b");
  m.decode(1024);
  EXPECT_EQ(m.cursor->GetRewindLimit(), 0);
  m.cursor->Rewind(100);
  EXPECT_EQ(m.decode(1)[0], 9);
}
