// The running engine (both update threads and the output's own thread) under calls from
// several threads at once: handles copied, emitters played and killed, data sources released
// while their emitters are being killed elsewhere.
#include <gtest/gtest.h>
#include <kestrhost/opensles_control.h>

#include <atomic>
#include <thread>
#include <vector>

#include "driver/DriverAndroid.h"
#include "engine/WumEngine.h"
#include "files/StreamMemoryBuffer.h"

namespace {

using wum::DataHandle;
using wum::EmitterHandle;

DataHandle loadTone(wum::WumEngine* engine, int frames, int group) {
  std::vector<int16_t> samples(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = static_cast<int16_t>((i * 97) % 20000 - 10000);
  wum::StreamMemoryBufferParams params{reinterpret_cast<unsigned char*>(samples.data()), frames * 2, true, false};
  wum::TrackParams track{1, 22050, 16, frames};
  return engine->LoadDataSource(0, &params, 0, &track, group);
}

TEST(WumEngineThreads, ManyThreadsOnARunningEngine) {
  kestrhost::ResetSL();
  wum::DriverAndroid::ResetProcessState();
  WumSetAndroidAPILevel(9);  // the output's thread plays the blocks at 44.1 kHz
  wum::WumEngine* engine = wum::WumEngine::GetWumEngine();
  engine->Initialize();
  ASSERT_TRUE(engine->IsRunning());
  DataHandle shared = loadTone(engine, 4000, 1);
  std::atomic<bool> stop{false};
  const int kRounds = 150;

  // Creates, copies, plays and kills emitters of one shared source.
  auto players = [&] {
    for (int i = 0; i < kRounds; ++i) {
      EmitterHandle e = engine->CreateEmitter(shared, i % 5, nullptr);
      EmitterHandle copy = e;
      engine->Play(copy, i % 2 == 0, 0.01f);
      engine->SetGain(e, 0.5f, 0.0f);
      engine->Set3DEmitterPosition(e, 1.0f, 0.0f, -2.0f);
      (void)engine->GetStatus(copy);
      if (i % 3 == 0) engine->KillEmitter(e);
    }
  };
  // Loads a source, hands its emitter to another thread to kill, releases the source.
  std::vector<EmitterHandle> handoff(kRounds);
  std::atomic<int> published{0};
  auto releaser = [&] {
    for (int i = 0; i < kRounds; ++i) {
      DataHandle d = loadTone(engine, 800, 2);
      handoff[static_cast<size_t>(i)] = engine->CreateEmitter(d, 0, nullptr);
      engine->Play(handoff[static_cast<size_t>(i)], true, 0.0f);
      published.store(i + 1);
      engine->ReleaseDatasource(d);
    }
  };
  auto killer = [&] {
    int done = 0;
    while (done < kRounds) {
      int ready = published.load();
      for (; done < ready; ++done) {
        EmitterHandle e = handoff[static_cast<size_t>(done)];
        engine->KillEmitter(e);
      }
      std::this_thread::yield();
    }
  };
  // Lists everything and steers the groups and the listener meanwhile.
  auto watcher = [&] {
    while (!stop.load()) {
      EmitterHandle all[64];
      int n = engine->GetAllEmitters(all, 64);
      for (int i = 0; i < n; ++i) (void)engine->IsAlive(all[i]);
      DataHandle sources[16];
      engine->GetAllDataSources(sources, 16);
      engine->SetGroupGain(0x6, 0.7f, 0.1f);
      engine->Set3DListenerPosition(0.0f, 0.0f, 1.0f);
      wum::DebugInfo info;
      engine->GetDebugInfo(info);
      std::this_thread::yield();
    }
  };
  std::thread w(watcher);
  std::vector<std::thread> threads;
  threads.emplace_back(players);
  threads.emplace_back(players);
  threads.emplace_back(releaser);
  threads.emplace_back(killer);
  for (std::thread& t : threads) t.join();
  stop.store(true);
  w.join();
  engine->SuspendEngine();
  engine->ResumeEngine();
  engine->Shutdown();
  EXPECT_FALSE(engine->IsRunning());

  // With the threads stopped, the passes finish what is left.
  handoff.clear();
  wum::WumEngineInternal* internal = wum::WumEngineInternal::Get();
  engine->StopAllEmitters(0xffffffffu, 0.0f);
  shared = DataHandle();
  for (int i = 0; i < 10; ++i) {
    internal->UpdateSources();
    internal->UpdateEmitters(0.05f);
  }
  DataHandle left[4];
  EXPECT_EQ(engine->GetAllDataSources(left, 4), 0);
  EXPECT_EQ(internal->GetDeferredSourceCount(), 0);
  EXPECT_EQ(static_cast<wum::DriverCallbackInterface*>(internal->GetDriver())->GetSourceCount(), 0);
  wum::WumEngine::DestroyWumEngine();
  wum::DriverAndroid::ResetProcessState();
  kestrhost::ResetSL();
}

}  // namespace
