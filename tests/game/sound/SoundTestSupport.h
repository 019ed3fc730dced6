// A sound manager on a started and stopped engine: the manager made the engine and its
// OpenSL ES driver (manual mode, API level 9), its update threads are stopped, and the
// tests run the engine's passes and pull the mix themselves. Sound files are written into
// the "Audio" folder of a fresh data folder.
#pragma once

#include <gtest/gtest.h>
#include <kestrhost/opensles_control.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/DriverAndroid.h"
#include "driver/DriverCallbackSource.h"
#include "engine/WumEngineInternal.h"
#include "game/sound/SoundManager.h"
#include "kestrbase/file/DataFolder.h"
#include "menu/FlashDataBase.h"
#include "platform/hub/DeviceConfig.h"
#include "support/TempDataFolder.h"
#include "support/WavWriter.h"
#include "support/CapturedSoundOutput.h"

namespace kestrtest {

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kestrtest::resetCapturedSoundOutput();
    SetDataFolderOverride(folder.path().c_str());
    ::mkdir(folder.file("Audio").c_str(), 0755);
    DeviceConfig::ResetForTests();
    setMusicLevel(100.0);
  }
  void TearDown() override {
    SoundManager::ManageInstance(true);
    wum::DriverAndroid::ResetProcessState();
    kestrhost::ResetSL();
    SoundManager::SetExternalMusicQuery(nullptr);
    FlashDataBase::ManageInstance(true);
    DeviceConfig::ResetForTests();
    SetDataFolderOverride(nullptr);
  }

  // A mono (or stereo) tone under a row's file name.
  void writeSound(int id, int frames = 2205, int channels = 1, double frequency = 440.0, int rate = 22050) {
    WavLayout layout;
    layout.channels = static_cast<uint16_t>(channels);
    layout.sampleRate = static_cast<uint32_t>(rate);
    layout.blockAlign = static_cast<uint16_t>(2 * channels);
    layout.data.push_back(pcm16Bytes(toneSamples(frames, channels, frequency, rate, 12000.0)));
    folder.write(std::string("Audio/") + Audio::AUDIO_FILENAME[id], writeWav(layout));
  }

  // The music level the Flash data base holds, a percentage.
  static void setMusicLevel(double level) { FlashDataBase::ManageInstance(false)->WriteToDB<double>(DB_SOUND_MUSIC, level); }

  // The manager with its update threads stopped; Init when asked.
  SoundManager* makeManager(bool init = true) {
    SoundManager* sound = SoundManager::ManageInstance(false);
    sound->Shutdown();
    internal = wum::WumEngineInternal::Get();
    driver = internal ? static_cast<wum::DriverAndroid*>(internal->GetDriver()) : nullptr;
    if (init) sound->Init();
    return sound;
  }
  static bool loaded(SoundManager* sound, int id) {
    wum::DataHandle data = sound->GetWumDataHandle(id);
    return wum::WumEngine::GetWumEngine()->IsValid(data);
  }
  void pass(float dt = 0.033f) {
    internal->UpdateSources();
    internal->UpdateEmitters(dt);
  }
  // One pass, then frames of the mix (interleaved stereo).
  std::vector<int16_t> frame(int frames = 1024) {
    pass();
    std::vector<short> out(static_cast<size_t>(frames) * 2, 0);
    if (driver) driver->FillBuffer(out.data(), frames);
    return std::vector<int16_t>(out.begin(), out.end());
  }
  static double energy(const std::vector<int16_t>& pcm, int channel) {
    double sum = 0.0;
    for (size_t i = static_cast<size_t>(channel); i < pcm.size(); i += 2) sum += std::abs(static_cast<int>(pcm[i]));
    return sum;
  }
  static double energy(const std::vector<int16_t>& pcm) { return energy(pcm, 0) + energy(pcm, 1); }

  TempDataFolder folder;
  wum::WumEngineInternal* internal = nullptr;
  wum::DriverAndroid* driver = nullptr;
};

}  // namespace kestrtest
