// A started and stopped facade: Initialize made the driver (OpenSL ES in manual mode, so no
// thread of the output runs) and the two update threads, Shutdown stopped the threads; the
// tests then run the passes and the mix themselves.
#pragma once

#include <gtest/gtest.h>
#include <kestrhost/opensles_control.h>

#include <cstdint>
#include <vector>

#include "driver/DriverAndroid.h"
#include "engine/WumEngine.h"
#include "files/StreamMemoryBuffer.h"
#include "support/CapturedSoundOutput.h"

namespace wumtest {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kestrtest::resetCapturedSoundOutput();
    engine = wum::WumEngine::GetWumEngine();
    ASSERT_NE(engine, nullptr);
    engine->Initialize();
    engine->Shutdown();
    internal = wum::WumEngineInternal::Get();
    ASSERT_NE(internal, nullptr);
    driver = static_cast<wum::DriverAndroid*>(internal->GetDriver());
    ASSERT_NE(driver, nullptr);
    kestrhost::TakeSLPcm();
  }
  void TearDown() override {
    wum::WumEngine::DestroyWumEngine();
    wum::DriverAndroid::ResetProcessState();
    kestrhost::ResetSL();
  }

  // Raw 16-bit PCM in memory (the engine keeps its own copy).
  wum::DataHandle loadRaw(const std::vector<int16_t>& samples, int channels, int rate, int group = 0) {
    wum::StreamMemoryBufferParams params{
        reinterpret_cast<unsigned char*>(const_cast<int16_t*>(samples.data())), static_cast<int>(samples.size() * 2),
        true, false};
    wum::TrackParams track{channels, rate, 16, static_cast<int>(samples.size()) / channels};
    return engine->LoadDataSource(0, &params, 0, &track, group);
  }
  void pass(float dt = 0.033f) {
    internal->UpdateSources();
    internal->UpdateEmitters(dt);
  }
  std::vector<int16_t> mix(int frames) {
    std::vector<short> out(static_cast<size_t>(frames) * 2, 0);
    driver->FillBuffer(out.data(), frames);
    return std::vector<int16_t>(out.begin(), out.end());
  }

  wum::WumEngine* engine = nullptr;
  wum::WumEngineInternal* internal = nullptr;
  wum::DriverAndroid* driver = nullptr;
};

}  // namespace wumtest
