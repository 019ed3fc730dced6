// An interactive-music emitter: a state change drops the queued, unplayed music and rewinds
// the cursor by as much, so the output equals a cursor switched at that very byte.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "NativeTestSupport.h"

namespace {

using kestrtest::WmnFile;

// "calm" plays a 300 Hz tone, "race" a 700 Hz one; calm -> race changes at once with a
// short crossfade. 44100 Hz mono, so the mix reads the PCM frame for frame.
std::vector<uint8_t> twoStateTones() {
  WmnFile f = kestrtest::simpleWmn({kestrtest::toneSamples(88200, 1, 300, 44100, 9000),
                                    kestrtest::toneSamples(88200, 1, 700, 44100, 12000)},
                                   1, 44100);
  f.elements.clear();
  f.groups.clear();
  f.playlists = {{0, -1}, {0, 1}};
  f.groups = {{0, 0, -1, 1, -1}, {1, 0, -1, 1, -1}};
  kestrtest::WmnElement ea, eb;
  ea.playlist = 0;
  ea.segment = 0;
  eb.playlist = 1;
  eb.segment = 1;
  f.elements = {ea, eb};
  f.states = {{0, "calm"}, {1, "race"}};
  kestrtest::WmnRule rule;
  rule.sync = 0;
  rule.fadeInLength = 0.01f;
  rule.fadeInEnd = 0.01f;
  rule.fadeOutLength = 0.01f;
  rule.fadeOutStart = 0.0f;
  f.rules = {rule};
  f.transitions = {{0, 0, -1}, {0, 1, 0}, {1, 0, -1}, {1, 1, -1}};
  return kestrtest::writeWmn(f);
}

class EngineMusicTest : public wumtest::EngineTest {};

TEST_F(EngineMusicTest, AStateChangeRewindsTheQueue) {
  std::vector<uint8_t> bytes = twoStateTones();
  wum::StreamMemoryBufferParams params{bytes.data(), static_cast<int>(bytes.size()), true, false};
  wum::DataHandle data = engine->LoadDataSource(0, &params, 4, nullptr, 0);
  ASSERT_TRUE(engine->IsReady(data));
  wum::EmitterHandle e = engine->CreateEmitter(data, 0, nullptr);
  ASSERT_TRUE(engine->IsValid(e));
  engine->Play(e, false, 0.0f);
  const int kBuffer = 22050;  // a quarter second of 44100 Hz mono, in bytes
  for (int i = 0; i < 3; ++i) pass();
  std::vector<int16_t> out = mix(3000);
  engine->SetInteractiveMusicState(e, "race");

  // Where the emitter's cursor stands and how far it may go back, from a cursor decoded in
  // the same calls: the driver keeps 12 bytes past the 3000 frames played.
  wumtest::MusicCursor probe(bytes);
  std::vector<uint8_t> scratch(kBuffer);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(probe.cursor->Decode(scratch.data(), kBuffer), kBuffer);
  probe.cursor->SetInteractiveMusicState("race");
  int limit = probe.cursor->GetRewindLimit();
  ASSERT_GT(limit, 0);
  int switchAt = std::max(6000 + 12, 3 * kBuffer - limit);

  pass();
  for (int i = 0; i < 25; ++i) {
    std::vector<int16_t> block = mix(3000);
    out.insert(out.end(), block.begin(), block.end());
    pass();
  }

  // The reference: the same music switched once `switchAt` bytes were decoded.
  wumtest::MusicCursor reference(bytes);
  std::vector<int16_t> pcm(static_cast<size_t>(switchAt / 2));
  ASSERT_EQ(reference.cursor->Decode(pcm.data(), switchAt), switchAt);
  reference.cursor->SetInteractiveMusicState("race");
  std::vector<int16_t> rest = reference.decodeAll(4410, 200000);
  pcm.insert(pcm.end(), rest.begin(), rest.end());
  size_t frames = out.size() / 2;
  ASSERT_GT(pcm.size(), frames);
  // A centred mono voice: each side is the sample times 11585 in Q14.
  for (size_t i = 0; i < frames; ++i) {
    int expected = (pcm[i] * 11585) >> 14;
    ASSERT_EQ(out[2 * i], expected) << "frame " << i << " (switch at frame " << switchAt / 2 << ")";
    ASSERT_EQ(out[2 * i + 1], expected) << "frame " << i;
  }
  // The change happened early: the race tone is heard well before the old queue would end.
  EXPECT_LT(switchAt, 3 * kBuffer);
}

}  // namespace
