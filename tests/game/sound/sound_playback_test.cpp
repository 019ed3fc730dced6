// Playback on captured output: voices one at a time, kept and one-shot plays, the music
// group while another application plays music, counted pauses, the volumes, the restricted
// 3D sounds of low-end devices and the random race music.
#include <gtest/gtest.h>

#include <algorithm>

#include "SoundTestSupport.h"

namespace {

using kestrtest::SoundTest;

int g_externalMusic = 0;
int ExternalMusic() { return g_externalMusic; }

class SoundPlaybackTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    g_externalMusic = 0;
    SoundManager::SetExternalMusicQuery(&ExternalMusic);
  }
  int playingEmitters(SoundManager* sound, int id) {
    wum::WumEngine* engine = wum::WumEngine::GetWumEngine();
    wum::DataHandle data = sound->GetWumDataHandle(id);
    wum::EmitterHandle handles[16];
    const int count = engine->GetEmitterHandles(data, handles, 16);
    int playing = 0;
    for (int i = 0; i < count; ++i) playing += engine->IsPlaying(handles[i]);
    return playing;
  }
  // Frames until the sound no longer plays (at most a few seconds of mix).
  void runUntilEnded(SoundManager* sound, int id) {
    for (int i = 0; i < 200 && sound->IsSoundPlaying(id, -1); ++i) frame();
    ASSERT_EQ(sound->IsSoundPlaying(id, -1), 0);
  }
};

TEST_F(SoundPlaybackTest, OneVoiceAtATimeAndCountdownVoicesExempt) {
  for (int id : {90, 91, 631}) writeSound(id);
  SoundManager* sound = makeManager();
  EXPECT_EQ(sound->Play2D(90, false, 0, false), -1);  // a one-shot answers -1 yet plays
  EXPECT_EQ(sound->Play2D(91, false, 0, false), -1);  // same frame: refused
  EXPECT_EQ(sound->Play2D(631, false, 0, false), -1);
  const std::vector<int16_t> out = frame();
  EXPECT_GT(energy(out), 0.0);
  EXPECT_EQ(sound->IsSoundPlaying(90, -1), 1);
  EXPECT_EQ(sound->IsSoundPlaying(91, -1), 0);
  EXPECT_EQ(sound->IsSoundPlaying(631, -1), 1);
  runUntilEnded(sound, 90);
  sound->Play2D(91, false, 0, false);
  frame();
  EXPECT_EQ(sound->IsSoundPlaying(91, -1), 1);
}

TEST_F(SoundPlaybackTest, KeptAndLoopingPlaysAnswerSlotZeroAndKeepOneEmitter) {
  writeSound(602, 22050);
  writeSound(607);
  SoundManager* sound = makeManager();
  EXPECT_EQ(sound->Play2D(607, false, 0, true), 0);  // kept one-shot
  EXPECT_EQ(sound->Play2D(602, true, 0, false), 0);
  frame();
  EXPECT_EQ(sound->Play2D(602, true, 0, false), 0);
  frame();
  frame();
  EXPECT_EQ(playingEmitters(sound, 602), 1);
  EXPECT_EQ(sound->IsSoundPlaying(602, 0), 1);
  // A stop of the kept slot forgets it; a stop of an unloaded sound does nothing.
  sound->Stop(602, 0, 0);
  frame();
  EXPECT_EQ(sound->IsSoundPlaying(602, -1), 0);
  sound->Stop(603, 100, -1);
}

TEST_F(SoundPlaybackTest, StartSoundSetsGainAndPitchOnTheKeptEmitter) {
  writeSound(602, 22050);
  SoundManager* sound = makeManager();
  wum::WumEngine* engine = wum::WumEngine::GetWumEngine();
  EXPECT_EQ(sound->StartSound(602, true, 0.25f, 1.5f, true), 0);
  frame();
  wum::EmitterHandle kept = sound->GetEntry(602).kept;
  EXPECT_FLOAT_EQ(engine->GetGain(kept), 0.25f);
  EXPECT_FLOAT_EQ(engine->GetPitch(kept), 1.5f);
  EXPECT_EQ(sound->StartSound(603, true, 0.25f, 1.5f, true), -1);  // no file
}

TEST_F(SoundPlaybackTest, ExternalMusicSilencesTheMusicGroupUntilTheNextPlay) {
  writeSound(602, 44100);
  writeSound(607);
  setMusicLevel(80.0);
  SoundManager* sound = makeManager();
  g_externalMusic = 1;
  sound->SetMusicTrack(602);
  EXPECT_FLOAT_EQ(sound->GetVolume(1), 0.0f);
  frame();
  EXPECT_EQ(energy(frame()), 0.0);
  EXPECT_EQ(sound->IsSoundPlaying(602, 0), 1);
  g_externalMusic = 0;
  EXPECT_EQ(energy(frame()), 0.0);  // nothing asks again until a play
  sound->Play2D(607, false, 0, false);
  EXPECT_FLOAT_EQ(sound->GetVolume(1), 0.8f);
  frame();
  EXPECT_GT(energy(frame()), 0.0);
}

TEST_F(SoundPlaybackTest, PausesNestAndTheLastResumeSounds) {
  writeSound(602, 44100);
  SoundManager* sound = makeManager();
  sound->SetMusicTrack(602);
  frame();
  ASSERT_GT(energy(frame()), 0.0);
  sound->PauseAllSounds();
  sound->PauseAllSounds();
  EXPECT_TRUE(sound->AllSoundsPaused());
  frame();
  EXPECT_EQ(energy(frame()), 0.0);
  sound->ResumeAllSounds();
  EXPECT_TRUE(sound->AllSoundsPaused());
  EXPECT_EQ(sound->GetPauseCount(), 1);
  frame();
  EXPECT_EQ(energy(frame()), 0.0);
  sound->ResumeAllSounds();
  EXPECT_FALSE(sound->AllSoundsPaused());
  frame();
  EXPECT_GT(energy(frame()), 0.0);
  // A resume with the count at 0 still resumes everything; a stop of all resets the count.
  sound->PauseAllSounds();
  sound->PauseAllSounds();
  sound->StopAllSounds();
  EXPECT_EQ(sound->GetPauseCount(), 0);
  EXPECT_EQ(sound->GetMusicTrack(), -1);
}

TEST_F(SoundPlaybackTest, MasterVolumeIsHalvedAndGroupsBeyondTheMaskChangeNothing) {
  SoundManager* sound = makeManager(false);
  sound->SetMasterVolume(1.0f);
  EXPECT_FLOAT_EQ(sound->GetMasterVolume(), 0.5f);
  sound->SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(sound->GetMasterVolume(), 0.25f);
  sound->SetVolume(2, 0.3f);
  EXPECT_FLOAT_EQ(sound->GetVolume(2), 0.3f);
  std::vector<float> before;
  for (int g = 0; g < 32; ++g) before.push_back(sound->GetVolume(g));
  for (int group : {32, 40, 255, -1}) sound->SetVolume(group, 0.7f);
  for (int g = 0; g < 32; ++g) EXPECT_FLOAT_EQ(sound->GetVolume(g), before[static_cast<size_t>(g)]) << g;
  sound->SetVolume(256 + 3, 0.6f);  // the low byte names group 3
  EXPECT_FLOAT_EQ(sound->GetVolume(3), 0.6f);
}

TEST_F(SoundPlaybackTest, RestrictedSoundsStopTheLastOnLowEndDevices) {
  for (int id : {31, 60, 26}) writeSound(id, 44100);
  for (bool full : {false, true}) {
    DeviceConfig::s_useFullSounds = full;
    SoundManager* sound = makeManager();
    EXPECT_EQ(sound->Play3D(31, {0, 0, 0}, true, 1.0f), 0);
    sound->Play3D(26, {0, 0, 0}, false, 1.0f);  // not restricted
    frame();
    sound->Play3D(60, {0, 0, 0}, false, 1.0f);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(sound->IsSoundPlaying(31, -1), full ? 1 : 0) << full;
    EXPECT_EQ(sound->IsSoundPlaying(26, -1), 1);
    EXPECT_EQ(sound->IsSoundPlaying(60, -1), 1);
    SoundManager::ManageInstance(true);
  }
}

TEST_F(SoundPlaybackTest, WithoutACameraPositionsAreAtTheListener) {
  SoundManager* sound = makeManager(false);
  const strova::core::vector3d<float> relative = sound->GetRelativeToListener({100, 20, -5});
  EXPECT_EQ(relative.X, 0.0f);
  EXPECT_EQ(relative.Y, 0.0f);
  EXPECT_EQ(relative.Z, 0.0f);
}

// The draw as the generator defines it: two steps of the LCG, then the upper half mod 12.
uint32_t Step(uint32_t seed) { return seed * 1664525u + 1013904223u; }

TEST_F(SoundPlaybackTest, RaceMusicNeverRepeatsOneOfTheLastThree) {
  SoundManager* sound = makeManager(false);
  EXPECT_EQ(sound->GetMusicSeed() < 1000u, true);
  for (uint32_t seed : {0u, 1u, 999u, 123456789u}) {
    SoundManager::ManageInstance(true);  // a fresh manager: no recent tracks
    sound = makeManager(false);
    sound->SetMusicSeed(seed);
    sound->SetRandomMusic();
    const uint32_t expectedSeed = Step(Step(seed));
    EXPECT_EQ(sound->GetMusicTrack(), 590 + static_cast<int>((expectedSeed >> 16) % 12)) << seed;
    std::deque<int> last(sound->GetRecentTracks());
    for (int draw = 0; draw < 300; ++draw) {
      sound->SetRandomMusic();
      const int track = sound->GetMusicTrack();
      ASSERT_GE(track, 590);
      ASSERT_LE(track, 601);
      EXPECT_EQ(std::find(last.begin(), last.end(), track), last.end()) << "seed " << seed << " draw " << draw;
      last = sound->GetRecentTracks();
      ASSERT_LE(last.size(), 3u);
      EXPECT_EQ(last.front(), track);
    }
  }
}

TEST_F(SoundPlaybackTest, RandomMusicStartsTheNextTrackWhenOneEndsAndPausesHoldIt) {
  for (int id = 590; id <= 601; ++id) writeSound(id, 2205, 1, 300.0 + 20 * id);
  SoundManager* sound = makeManager();
  sound->SetMusicSeed(7);
  sound->SetRandomMusic();
  const int first = sound->GetMusicTrack();
  frame();
  EXPECT_EQ(sound->IsSoundPlaying(first, 0), 1);
  // Race tracks loop; a paused game draws nothing and the last resume turns random music on.
  sound->PauseAllSounds();
  EXPECT_FALSE(sound->IsRandomMusic());
  sound->RandomMusicUpdate();
  EXPECT_EQ(sound->GetMusicTrack(), first);
  sound->ResumeAllSounds();
  EXPECT_TRUE(sound->IsRandomMusic());
  // The track ends when its emitter stops.
  wum::EmitterHandle kept = sound->GetEntry(first).kept;
  wum::WumEngine::GetWumEngine()->Stop(kept, 0.0f);
  frame();
  sound->RandomMusicUpdate();
  EXPECT_NE(sound->GetMusicTrack(), first);
  frame();
  EXPECT_EQ(sound->IsSoundPlaying(sound->GetMusicTrack(), 0), 1);
  // Music off stops the track; a fixed track ends random music.
  sound->SetMusicPlaying(false);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(energy(frame()), 0.0);
  sound->SetMusicTrack(602);
  EXPECT_FALSE(sound->IsRandomMusic());
  EXPECT_FALSE(sound->IsMusicPlaying());
}

}  // namespace
