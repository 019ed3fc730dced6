// The sound table's flags on a generated "Audio" folder, what Init opens, loading and
// release, and the lookup by name.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "support/WmnWriter.h"

namespace {

using kestrtest::SoundTest;

struct FlagCase {
  int id;
  uint32_t full;     // with full sounds (the default)
  uint32_t reduced;  // on a low-end device
};

const FlagCase kFlagCases[] = {
    {0, 0x1022, 0x1022},      // effect, streamed
    {56, 0x4022, 0x4022},     // interactive-music container
    {89, 0x1022, 0x1022},     // last ambience
    {90, 0x1023, 0x1023},     // first voice-over
    {255, 0x1023, 0x1023},    // last voice-over
    {256, 0x1014, 0x1014},    // player engine loop, in memory on demand
    {280, 0x1014, 0x1014},    // shares its file with 400
    {400, 0x1014, 0x1014},
    {495, 0x1014, 0x1014},    // low-fidelity loop
    {496, 0x1024, 0x1014},    // opponent loop: by the device setting
    {544, 0x1024, 0x1014},
    {545, 0x1014, 0x1014},    // gear
    {556, 0x1014, 0x1014},    // turbo
    {557, 0x1022, 0x1022},    // crash camera
    {590, 0x1021, 0x1021},    // race music
    {604, 0x4021, 0x4021},    // win container
    {606, 0x1021, 0x1021},    // loading music
    {607, 0x1022, 0x1022},    // interface
    {630, 0x1024, 0x1024},    // the menu's engine sound, streamed
    {631, 0x1023, 0x1023},    // countdown voice
    {634, 0x1023, 0x1023},
};

TEST_F(SoundTest, InitSetsTheFlagsByPrefixGroupAndExtension) {
  for (bool full : {true, false}) {
    DeviceConfig::s_useFullSounds = full;
    SoundManager* sound = makeManager();
    EXPECT_EQ(sound->GetEntryCount(), 635);
    for (const FlagCase& c : kFlagCases)
      EXPECT_EQ(sound->GetEntry(c.id).flags, full ? c.full : c.reduced) << "id " << c.id << " full " << full;
    int exactlyOne = 0;
    for (int id = 0; id < 635; ++id) {
      const uint32_t mode = sound->GetEntry(id).flags & 0x30;
      exactlyOne += mode == 0x10 || mode == 0x20;
    }
    EXPECT_EQ(exactlyOne, 635);
    SoundManager::ManageInstance(true);
  }
}

TEST_F(SoundTest, InitOpensOnlyTheStreamedSounds) {
  for (int id : {602, 607, 631, 256, 280, 400, 496, 545, 604}) writeSound(id);
  writeSound(57);  // a WAV under a container's name: the container decoder refuses it
  const std::vector<int16_t> segment = kestrtest::toneSamples(2205, 1, 330.0, 22050, 8000.0);
  folder.write(std::string("Audio/") + Audio::AUDIO_FILENAME[605], kestrtest::writeWmn(kestrtest::simpleWmn({segment}, 1, 22050)));
  for (bool full : {true, false}) {
    DeviceConfig::s_useFullSounds = full;
    SoundManager* sound = makeManager();
    for (int id : {602, 605, 607, 631}) EXPECT_TRUE(loaded(sound, id)) << id;
    for (int id : {256, 280, 400, 545}) EXPECT_FALSE(loaded(sound, id)) << id;
    EXPECT_EQ(loaded(sound, 496), full);
    EXPECT_FALSE(loaded(sound, 603));  // no file: an empty handle
    EXPECT_FALSE(loaded(sound, 57));
    SoundManager::ManageInstance(true);
  }
}

TEST_F(SoundTest, RowsSharingAFileLoadSourcesOfTheirOwn) {
  writeSound(280);
  SoundManager* sound = makeManager();
  wum::WumEngine* engine = wum::WumEngine::GetWumEngine();
  sound->LoadSound(280);
  sound->LoadSound(400);
  wum::DataHandle a = sound->GetWumDataHandle(280);
  wum::DataHandle b = sound->GetWumDataHandle(400);
  ASSERT_TRUE(engine->IsValid(a));
  ASSERT_TRUE(engine->IsValid(b));
  EXPECT_NE(a.GetId(), b.GetId());
  // A second load changes nothing.
  sound->LoadSound(280);
  EXPECT_EQ(sound->GetWumDataHandle(280).GetId(), a.GetId());
  // Unloading one in-memory row leaves the other; the copies keep their own references.
  sound->UnloadSound(280);
  EXPECT_FALSE(sound->GetWumDataHandle(280).GetId() == a.GetId());
  EXPECT_TRUE(loaded(sound, 400));
  EXPECT_TRUE(engine->IsValid(a));
}

TEST_F(SoundTest, UnloadsReleaseOnlyInMemorySounds) {
  writeSound(602);
  writeSound(256);
  SoundManager* sound = makeManager();
  sound->LoadSound(256);
  ASSERT_TRUE(loaded(sound, 256));
  sound->UnloadSound(602);  // streamed: only stopped
  EXPECT_TRUE(loaded(sound, 602));
  sound->UnloadAllSounds();
  EXPECT_TRUE(loaded(sound, 602));
  EXPECT_FALSE(loaded(sound, 256));
  // The next play loads it again.
  sound->Play2D(256, false, 0, false);
  EXPECT_TRUE(loaded(sound, 256));
}

// A sound whose file is missing is refused at every play without its file being looked for
// again (a race plays its road sound every frame); an unload makes the next play look again.
TEST_F(SoundTest, AMissingFileIsLookedForAgainOnlyAfterAnUnload) {
  SoundManager* sound = makeManager();  // 602 (streamed) finds no file at Init
  EXPECT_EQ(sound->Play2D(256, true, 0, false), -1);
  EXPECT_EQ(sound->Play2D(602, true, 0, false), -1);
  writeSound(256);
  writeSound(602);
  EXPECT_EQ(sound->Play2D(256, true, 0, false), -1);
  EXPECT_EQ(sound->Play2D(602, true, 0, false), -1);
  EXPECT_FALSE(loaded(sound, 256));
  EXPECT_FALSE(loaded(sound, 602));
  sound->UnloadSound(602);
  EXPECT_EQ(sound->Play2D(602, true, 0, false), 0);
  EXPECT_FALSE(loaded(sound, 256));
  sound->UnloadAllSounds();
  EXPECT_EQ(sound->Play2D(256, true, 0, false), 0);
  EXPECT_TRUE(loaded(sound, 256));
}

TEST_F(SoundTest, GetSoundIDMatchesIdNamesFirstThenFileNames) {
  SoundManager* sound = makeManager(false);
  const struct {
    const char* name;
    int id;
  } cases[] = {
      {"M_TITLE", 602},
      {"m_title.wav", 602},
      {"SFX_CAR_DRIFT_LOW", 0},
      {"VFX_COUNTDOWN_GO", 634},
      {"SFX_V8_SUPERCAR_ONVERYLOW_LOWFI", 495},
      {"mem_od_sfx_electric_engine_offload_high.wav", 280},  // the first row naming the file
      {"mem_od_16khz_sfx_4na_idle.wav", 376},
      {"m_electro_12.wav", 601},
      {"sfx_hyper_speed.wmn", 59},
      {"m_title", -1},
      {"m_title.WAV", -1},
      {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(sound->GetSoundID(c.name), c.id) << c.name;
  EXPECT_EQ(sound->GetSoundID(nullptr), -1);
  EXPECT_STREQ(Audio::AUDIO_ID_NAME[630], "SFX_ENGINE_MENU");
  EXPECT_STREQ(Audio::AUDIO_FILENAME[545], "mem_od_sfx_gear_308_02_outside.wav");
}

TEST_F(SoundTest, IdsOutsideTheTableAreRefused) {
  writeSound(602);
  SoundManager* sound = makeManager();
  for (int id : {-2, 635, 100000}) {
    sound->LoadSound(id);
    sound->UnloadSound(id);
    EXPECT_FALSE(loaded(sound, id));
    EXPECT_EQ(sound->Play2D(id, true, 0, true), -1);
    EXPECT_EQ(sound->Play3D(id, {1, 2, 3}, true, 1.0f), -1);
    EXPECT_EQ(sound->IsSoundPlaying(id, -1), 0);
    sound->Stop(id, 0, -1);
    sound->Pause(id);
    sound->Resume(id);
    sound->Update3DPos(id, {0, 0, 0}, -1);
    sound->SetSoundVolume(id, 0, 0.5f);
  }
  EXPECT_EQ(sound->Play2D(-1, false, 0, false), -1);
  EXPECT_EQ(sound->IsSoundPlaying(602, 1), 0);
  EXPECT_EQ(sound->IsSoundPlaying(602, -2), 0);
}

}  // namespace
