// The engine through its facade: handles, data sources and their release, emitters and their
// requests, the emitter pass with groups, master gain, banks and suspension.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "EngineTestSupport.h"
#include "MixScenario.h"
#include "WumTestSupport.h"

namespace {

using wum::DataHandle;
using wum::EmitterHandle;
using wumtest::EngineTest;

std::vector<int16_t> ramp(int samples, int step = 7) {
  std::vector<int16_t> out(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) out[static_cast<size_t>(i)] = static_cast<int16_t>((i * step) % 30000 - 15000);
  return out;
}

TEST_F(EngineTest, InvalidAndDeadHandlesGiveTheDefaults) {
  EmitterHandle invalid;
  DataHandle data = loadRaw(ramp(2000), 1, 44100);
  EmitterHandle dead = engine->CreateEmitter(data, 0, nullptr);
  ASSERT_TRUE(engine->IsValid(dead));
  engine->KillEmitter(dead);
  for (EmitterHandle* h : {&invalid, &dead}) {
    EXPECT_TRUE(engine->IsDone(*h));
    EXPECT_FALSE(engine->IsPlaying(*h));
    EXPECT_FALSE(engine->IsValid(*h));
    EXPECT_FALSE(engine->IsAlive(*h));
    EXPECT_EQ(engine->GetUserData(*h).value, -1);
    EXPECT_EQ(engine->GetStatus(*h), 0);
    EXPECT_EQ(engine->GetGain(*h), 0.0f);
    EXPECT_TRUE(engine->GetData(*h).IsInvalid());
    engine->Play(*h, false, 0.0f);  // does nothing
  }
  DataHandle invalidData;
  EXPECT_FALSE(engine->IsValid(invalidData));
  EXPECT_EQ(engine->GetUid(invalidData), -1);
  EXPECT_EQ(engine->GetUserData(invalidData).value, -1);
  EXPECT_EQ(engine->GetDuration(invalidData), 0.0f);
  EXPECT_TRUE(engine->CreateEmitter(invalidData, 0, nullptr).IsInvalid());
}

TEST_F(EngineTest, HandlesCompareByIdAndKeepTheirObjectAlive) {
  DataHandle data = loadRaw(ramp(4410), 1, 44100);
  EmitterHandle h = engine->CreateEmitter(data, 0, nullptr);
  std::unique_ptr<EmitterHandle> copy(new EmitterHandle(h));
  EXPECT_TRUE(*copy == h);
  // A stale stamp does not change equality: kill an emitter of another slot's cycle.
  for (int i = 0; i < 16; ++i) {
    EmitterHandle other = engine->CreateEmitter(data, 0, nullptr);
    engine->KillEmitter(other);
  }
  EXPECT_TRUE(*copy == h);
  EXPECT_TRUE(engine->IsValid(*copy));  // found again by id after its slot's stamp moved
  engine->Play(h, false, 0.0f);
  for (int i = 0; i < 10; ++i) pass();
  for (int i = 0; i < 20; ++i) mix(1010);
  pass();
  pass();
  h = EmitterHandle();
  EXPECT_TRUE(engine->IsDone(*copy));
  EXPECT_TRUE(engine->IsValid(*copy));  // finished but still held
  pass();
  EXPECT_TRUE(engine->IsValid(*copy));
  copy.reset();  // the last copy: gone at the next pass
  EmitterHandle all[4];
  EXPECT_EQ(engine->GetAllEmitters(all, 4), 1);
  all[0] = EmitterHandle();  // the listed handle held it too
  pass();
  EXPECT_EQ(engine->GetAllEmitters(all, 4), 0);
}

TEST_F(EngineTest, AStereoSourcePlaysSampleForSample) {
  std::vector<int16_t> pcm = ramp(2 * 3000, 13);
  DataHandle data = loadRaw(pcm, 2, 44100);
  EmitterHandle h = engine->CreateEmitter(data, 0, nullptr);
  engine->Play(h, false, 0.0f);
  pass();
  EXPECT_EQ(engine->GetStatus(h), 1);
  std::vector<int16_t> out;
  for (int i = 0; i < 3; ++i) {
    std::vector<int16_t> block = mix(1000);
    out.insert(out.end(), block.begin(), block.end());
    pass();
  }
  // Full gain from the first fill; the last fill fades over the final 132 frames.
  ASSERT_EQ(out.size(), pcm.size());
  for (size_t i = 0; i < 2 * (3000 - 132); ++i) ASSERT_EQ(out[i], pcm[i]) << i;
}

TEST_F(EngineTest, StopFadesAndStatus) {
  DataHandle data = loadRaw(ramp(44100 * 4), 1, 44100);
  struct Case {
    float first, second, expectRemaining;
  };
  for (Case c : {Case{2.0f, 0.5f, 0.5f}, Case{0.5f, 2.0f, 0.5f}}) {
    EmitterHandle h = engine->CreateEmitter(data, 0, nullptr);
    engine->Play(h, false, 0.1f);
    pass(0.05f);
    EXPECT_EQ(engine->GetStatus(h), 17);  // playing, fading in
    pass(0.05f);
    pass(0.05f);
    EXPECT_EQ(engine->GetStatus(h), 1);
    engine->Stop(h, c.first);
    engine->Stop(h, c.second);
    pass(0.1f);
    EXPECT_EQ(engine->GetStatus(h), 33);  // playing, fading out
    int passes = 0;
    while (engine->GetStatus(h) != 4 && passes < 100) {
      pass(0.1f);
      ++passes;
    }
    // The shorter fade holds: about five more passes of 0.1 s, not twenty.
    EXPECT_LE(passes, 6) << c.first << " then " << c.second;
    EXPECT_TRUE(engine->IsDone(h));
    engine->KillEmitter(h);
  }
}

TEST_F(EngineTest, PauseResumeAndRestart) {
  DataHandle data = loadRaw(ramp(44100 * 2), 1, 44100);
  EmitterHandle h = engine->CreateEmitter(data, 0, nullptr);
  engine->Play(h, false, 0.0f);
  pass();
  engine->Pause(h, 1.0f);
  pass(0.05f);
  pass(0.05f);
  float during = engine->GetGain(h);
  EXPECT_NEAR(during, 0.9f, 0.01f);
  engine->Resume(h, 1.0f);  // from the current value, no jump
  pass(0.05f);
  EXPECT_NEAR(engine->GetGain(h), during + 0.05f * (1.0f - during), 0.01f);
  // A paused emitter given a play cursor is stopped.
  engine->Pause(h, 0.0f);
  pass();
  pass();
  EXPECT_EQ(engine->GetStatus(h), 2);
  engine->SetPlayCursor(h, 0.5f);
  EXPECT_NEAR(engine->GetPlayCursor(h), 0.5f, 1e-4f);
  pass();
  EXPECT_EQ(engine->GetStatus(h), 4);
  // SetGroup outside 0..31 logs and uses 0.
  wumtest::ConsoleCapture console;
  engine->SetGroup(h, 40);
  EXPECT_EQ(engine->GetGroup(h), 0);
  EXPECT_TRUE(console.contains("Emitter group Id cannot be 40 (needs 0~31), set to k_nWumGroupId_default"));
}

TEST_F(EngineTest, PriorityBanks) {
  DataHandle data = loadRaw(ramp(44100), 1, 44100);
  struct Case {
    int behavior;
    std::vector<int> priorities;  // of the voices, then the newcomer
    std::vector<bool> playingAfter;
  };
  const std::vector<Case> cases = {
      {3, {0, 0, 0}, {true, true, false}},
      {0, {0, 0, 0}, {false, true, true}},
      {1, {3, 3, 5}, {false, true, true}},
      {1, {5, 5, 5}, {true, true, false}},
      {2, {5, 5, 5}, {false, true, true}},
      {2, {5, 4, 5}, {true, false, true}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(engine->SetPriorityBank(0, -100, 2, static_cast<wum::PriorityBankBehavior>(c.behavior)));
    std::vector<EmitterHandle> hs;
    for (int p : c.priorities) hs.push_back(engine->CreateEmitter(data, p, nullptr));
    for (EmitterHandle& h : hs) engine->Play(h, false, 0.0f);
    pass();
    for (size_t i = 0; i < hs.size(); ++i)
      EXPECT_EQ(engine->IsPlaying(hs[i]), c.playingAfter[i]) << "behaviour " << c.behavior << " voice " << i;
    for (EmitterHandle& h : hs) engine->KillEmitter(h);
  }
  wumtest::ConsoleCapture console;
  EXPECT_FALSE(engine->SetPriorityBank(1, 0, 2, wum::WUM_PRIORITY_BANK_REFUSE));
  EXPECT_FALSE(engine->SetPriorityBank(-1, 0, 2, wum::WUM_PRIORITY_BANK_REFUSE));
  EXPECT_TRUE(console.contains("SetPriorityBank : Priority bank 1 not defined"));
  EXPECT_TRUE(console.contains("SetPriorityBank : Invalid priority bank id : -1"));
  // The default bound reserves a small room, not 2147483647 voices.
  ASSERT_TRUE(engine->SetPriorityBank(0, -2147483647, 2147483647, wum::WUM_PRIORITY_BANK_REFUSE));
  EXPECT_LE(internal->GetPriorityBankManager()->GetReserved(0), 64u);
}

TEST_F(EngineTest, NestedSuspend) {
  wumtest::ConsoleCapture console;
  engine->SuspendEngine();
  engine->SuspendEngine();
  EXPECT_EQ(kestrhost::LastSLPlayState(), 2u);  // paused once
  engine->ResumeEngine();
  EXPECT_TRUE(engine->IsEngineSuspended());
  engine->ResumeEngine();
  EXPECT_FALSE(engine->IsEngineSuspended());
  EXPECT_EQ(kestrhost::LastSLPlayState(), 3u);
  engine->ResumeEngine();
  EXPECT_TRUE(console.contains("[WUM W1] Trying to resume a non-suspended engine"));
  // While suspended nothing advances: fades stand, asynchronous loads wait.
  DataHandle data = loadRaw(ramp(4410), 1, 44100);
  EmitterHandle h = engine->CreateEmitter(data, 0, nullptr);
  engine->Play(h, false, 0.0f);
  engine->SuspendEngine();
  pass();
  EXPECT_EQ(engine->GetStatus(h), 4);
  engine->ResumeEngine();
  pass();
  EXPECT_EQ(engine->GetStatus(h), 1);
}

TEST_F(EngineTest, GroupAndMasterGains) {
  wumtest::ConsoleCapture console;
  engine->SetGroupGain(0x6, 0.5f, 0.0f);
  pass();
  for (int g = 0; g < 4; ++g)
    EXPECT_FLOAT_EQ(internal->GetEffectiveGroupGain(g), (g == 1 || g == 2) ? 0.5f : 1.0f) << g;
  engine->SetMasterGain(1.5f, 0.0f);
  EXPECT_FLOAT_EQ(engine->GetMasterGain(), 1.0f);
  engine->SetMasterGain(0.2f, 10.0f);
  EXPECT_FLOAT_EQ(engine->GetMasterGain(), 0.2f);
  pass(0.1f);
  EXPECT_NEAR(internal->GetEffectiveGroupGain(0), 1.0f - 0.8f * 0.1f / 10.001f, 1e-4f);
  engine->SetGroupGain(0, 0.3f, 0.0f);
  EXPECT_FLOAT_EQ(engine->GetGroupGain(0), 1.0f);
  // A 5 s stall moves fades by 0.1 s only.
  DataHandle data = loadRaw(ramp(44100), 1, 44100);
  EmitterHandle h = engine->CreateEmitter(data, 0, nullptr);
  engine->Play(h, true, 0.0f);
  engine->SetGain(h, 0.0f, 1.0f);
  pass(5.0f);
  EXPECT_NEAR(engine->GetGain(h), 0.9f * internal->GetEffectiveGroupGain(0), 1e-4f);
}

TEST_F(EngineTest, SourcesDieWhenUnreferencedOrReleased) {
  unsigned slot;
  {
    DataHandle data = loadRaw(ramp(100), 1, 44100);
    unsigned stamp;
    data.GetTimeStamp(stamp, slot);
  }
  unsigned before = internal->GetTimeStamp(static_cast<int>(slot));
  pass();
  EXPECT_EQ(internal->GetTimeStamp(static_cast<int>(slot)), before + 1);
  DataHandle none[8];
  EXPECT_EQ(engine->GetAllDataSources(none, 8), 0);

  DataHandle g3 = loadRaw(ramp(100), 1, 44100, 3);
  pass();  // live
  DataHandle g3new = loadRaw(ramp(100), 1, 44100, 3);  // still new
  DataHandle g1 = loadRaw(ramp(100), 1, 44100, 1);
  engine->ReleaseDatasource(0u);
  pass();
  EXPECT_EQ(engine->GetAllDataSources(none, 8), 3);
  loadRaw(ramp(100), 1, 44100, 2);
  engine->ReleaseDatasource(1u << 3);
  EXPECT_FALSE(engine->IsReady(g3));
  pass();
  EXPECT_FALSE(engine->IsValid(g3));
  EXPECT_FALSE(engine->IsValid(g3new));
  EXPECT_TRUE(engine->IsValid(g1));

  // A source with a live emitter and no handle stays; its release kills the emitter.
  EmitterHandle e;
  {
    DataHandle data = loadRaw(ramp(44100), 1, 44100);
    e = engine->CreateEmitter(data, 0, nullptr);
    engine->Play(e, true, 0.0f);
  }
  pass();
  pass();
  DataHandle back = engine->GetData(e);
  ASSERT_TRUE(engine->IsValid(back));
  engine->ReleaseDatasource(back);
  pass();
  EXPECT_FALSE(engine->IsValid(e));
  EXPECT_FALSE(engine->IsValid(back));
}

TEST_F(EngineTest, AsynchronousLoadsAndConversions) {
  DataHandle stream = loadRaw(ramp(22050), 1, 22050);
  DataHandle raw = engine->ConvertToRawSource(stream);
  DataHandle ram = engine->ConvertToRamBufferSource(stream);
  EXPECT_TRUE(engine->IsReady(raw));
  EXPECT_TRUE(engine->IsReady(ram));
  EXPECT_FLOAT_EQ(engine->GetDuration(raw), 1.0f);
  // Registering beyond 31 types fails; type 5 exists and loads nothing.
  wum::StreamMemoryBufferParams p{nullptr, 0, false, false};
  EXPECT_TRUE(engine->LoadDataSource(0, &p, 5, nullptr, 0).IsInvalid());
  int type = 0;
  for (int i = 0; i < 40 && type != -1; ++i) type = engine->RegisterDecoderType(nullptr);
  EXPECT_EQ(type, -1);
}

TEST_F(EngineTest, DestroyingTheEngineLeavesHandlesInert) {
  DataHandle data = loadRaw(ramp(100), 1, 44100);
  std::unique_ptr<EmitterHandle> e(new EmitterHandle(engine->CreateEmitter(data, 0, nullptr)));
  std::unique_ptr<DataHandle> copy(new DataHandle(data));
  wum::WumEngine::DestroyWumEngine();
  wumtest::ConsoleCapture console;
  e.reset();
  copy.reset();
  EXPECT_FALSE(engine == nullptr);
  engine = wum::WumEngine::GetWumEngine();  // a fresh one for TearDown
  ASSERT_NE(engine, nullptr);
}

}  // namespace

namespace {

TEST_F(EngineTest, AsynchronousEmittersAndRestarts) {
  DataHandle data = loadRaw(ramp(4410), 1, 44100);
  EmitterHandle e = engine->CreateEmitterAsync(data, 0, nullptr);
  ASSERT_TRUE(engine->IsValid(e));
  EXPECT_FALSE(engine->IsReady(e));  // cursor and buffers come with the first update
  engine->Play(e, true, 0.0f);
  pass();
  EXPECT_TRUE(engine->IsReady(e));
  EXPECT_EQ(engine->GetStatus(e), 1);
  // Looping: the play cursor wraps at the end of the data.
  for (int i = 0; i < 6; ++i) {
    mix(1000);
    pass();
  }
  float cursor = engine->GetPlayCursor(e);
  EXPECT_GE(cursor, 0.0f);
  EXPECT_LT(cursor, 0.1f);
  // Play on a playing emitter restarts it from the beginning, fading in from silence.
  engine->Play(e, true, 0.5f);
  pass(0.01f);
  pass(0.01f);
  EXPECT_LT(engine->GetGain(e), 0.1f);
  EXPECT_LT(engine->GetPlayCursor(e), 0.01f);
  EXPECT_EQ(engine->GetStatus(e), 17);
  // An emitter of a source that is not ready yet cannot be made.
  wum::StreamMemoryBufferParams p{reinterpret_cast<unsigned char*>(const_cast<char*>("RIFF")), 4, true, false};
  DataHandle loading = engine->LoadDataSourceAsync(0, &p, 1, nullptr, 0, wum::WUM_SOURCE_LOADING_ASYNC);
  EXPECT_TRUE(engine->IsValid(loading));
  EXPECT_TRUE(engine->CreateEmitter(loading, 0, nullptr).IsInvalid());
  EXPECT_TRUE(engine->ConvertToRawSource(loading).IsInvalid());
  pass();
  EXPECT_TRUE(engine->IsValid(loading));  // failed (state -1), never ready
  EXPECT_FALSE(engine->IsReady(loading));
  DataHandle copy = loading;
  copy = DataHandle();  // a lost reference queues it: the next examination destroys it
  pass();
  EXPECT_FALSE(engine->IsValid(loading));
}

}  // namespace

namespace {

TEST_F(EngineTest, ListenerValuesReachTheMixAtTheNextPass) {
  DataHandle data = loadRaw(std::vector<int16_t>(44100, 8192), 1, 44100);
  EmitterHandle e = engine->CreateEmitter(data, 0, nullptr);
  engine->Set3DEmitterParameteri(e, 0, 0);  // placed in the world, not relative
  engine->Set3DEmitterPosition(e, 5.0f, 0.0f, 0.0f);
  engine->Play(e, false, 0.0f);
  pass();
  std::vector<int16_t> right = mix(400);
  // To the listener's right: all on the right side.
  EXPECT_EQ(right[2 * 300], 0);
  EXPECT_EQ(right[2 * 300 + 1], 8192);
  engine->Set3DListenerPosition(10.0f, 0.0f, 0.0f);
  float x, y, z;
  engine->Get3DListenerPosition(x, y, z);
  EXPECT_EQ(x, 10.0f);
  std::vector<int16_t> still = mix(400);
  EXPECT_EQ(still[2 * 300 + 1], 8192);  // not before the pass
  pass();
  std::vector<int16_t> ramping = mix(400);  // ramps over 132 frames (integer steps)
  EXPECT_GT(ramping[2 * 300], 8100);
  EXPECT_LT(ramping[2 * 300 + 1], 100);
  std::vector<int16_t> left = mix(400);  // the targets from the fill's end on
  EXPECT_EQ(left[2 * 300], 8192);
  EXPECT_EQ(left[2 * 300 + 1], 0);
  // General parameters: wrong kinds log and change nothing.
  wum::Wum3DGeneralParameters general{0.5f, 300.0f, 1};
  engine->Set3DGeneralParameter(general);
  int model = -1;
  float doppler = -1.0f;
  engine->Get3DGeneralParameteri(2, model);
  engine->Get3DGeneralParameterf(0, doppler);
  EXPECT_EQ(model, 1);
  EXPECT_FLOAT_EQ(doppler, 0.5f);
  engine->Set3DGeneralParameteri(0, 7);
  engine->Get3DGeneralParameterf(0, doppler);
  EXPECT_FLOAT_EQ(doppler, 0.5f);
  EXPECT_EQ(engine->GetOutputMode(), wum::WUM_OUTPUT_MODE_DEFAULT);
  // The debug report lists the source and its emitter.
  wumtest::ConsoleCapture console;
  engine->PrintDebug();
  wum::ReportAssertion("test", 1, "flush\n");
  EXPECT_TRUE(console.contains("#    Data source Id : "));
  EXPECT_TRUE(console.contains("  #    Emitter Id : "));
}

}  // namespace
