// The software mixer against the numpy model of its steps: ramps, end fades, saturation,
// pitch limits, resampling across slots, the distance models, cone, pan, Doppler and the
// disposal of queued data; every case runs through the shipped output driver.
#include <gtest/gtest.h>
#include <kestrhost/opensles_control.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "MixScenario.h"
#include "WumTestSupport.h"
#include "support/CapturedSoundOutput.h"

namespace {

using wumtest::MixScenario;
using wumtest::sineFrames;

class MixerTest : public ::testing::Test {
 protected:
  // The captured output is cleared before the driver is built on it. A failed assertion here skips
  // the test body, so no case runs on another back end or on an inactive driver.
  void SetUp() override {
    kestrtest::resetCapturedSoundOutput();
    driver.reset(new wum::DriverAndroid());
    ASSERT_EQ(driver->GetBackEnd(), 2);
    ASSERT_TRUE(driver->IsActive());
  }
  void TearDown() override {
    // The driver has to be gone before the process-wide state it works with is reset.
    driver.reset();
    wum::DriverAndroid::ResetProcessState();
    kestrhost::ResetSL();
  }
  std::unique_ptr<wum::DriverAndroid> driver;
};

// build only scripts a scenario; the same script is then run once by the model and once by the
// driver, and the two answers are compared.
struct MixCase {
  const char* name;
  int tolerance;  // 0: sample-exact; the 3D cases allow the float rounding of one Q14 step
  std::function<void(MixScenario&)> build;
};

// The assertions return from this function only, so the caller's loop goes on to its next case. An
// empty model answer is refused first, because two empty results would otherwise count as equal.
void expectSame(const std::vector<std::vector<int>>& got, const std::vector<std::vector<int>>& want, int tolerance,
                const char* name) {
  ASSERT_FALSE(want.empty()) << name << ": the model gave no answer";
  ASSERT_EQ(got.size(), want.size()) << name;
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].size(), want[i].size()) << name << " result " << i;
    for (size_t k = 0; k < got[i].size(); ++k)
      ASSERT_LE(std::abs(got[i][k] - want[i][k]), tolerance)
          << name << " result " << i << " value " << k << ": " << got[i][k] << " vs " << want[i][k];
  }
}

// One mono voice at `rate` that plays `frames` of a sine and is filled `fills` times.
void monoSine(MixScenario& s, int rate, int frames, std::vector<int> fills) {
  s.addSource().rate = rate;
  s.upload(0, sineFrames(frames, 1, 440.0, rate, 20000.0));
  s.play(0);
  for (int n : fills) s.fill(n);
}

TEST_F(MixerTest, MixMatchesTheModel) {
  const std::vector<MixCase> cases = {
      {"first fill at full gain, end fade over R frames", 0, [](MixScenario& s) { monoSine(s, 44100, 500, {256, 256, 64}); }},
      {"end fade over the remaining frames when fewer than R", 0, [](MixScenario& s) { monoSine(s, 44100, 100, {256}); }},
      {"pause and play ramp in over 132 frames", 0,
       [](MixScenario& s) {
         // The 132 frames are about 3 ms at 44100 Hz. The fills of 300 after the play and after
         // the gain change are longer than that, so each can hold a whole ramp and the steady part
         // behind it.
         monoSine(s, 44100, 3000, {200});
         s.pause(0);
         s.fill(100);
         s.play(0);
         s.fill(300);
         s.gain(0, 0.25f);
         s.fill(300);
       }},
      {"a 22050 Hz voice ramps over 66 frames", 0,
       [](MixScenario& s) {
         // At 22050 Hz the same 3 ms are 66 source frames. A fill of 400 output frames uses about
         // 200 of them, enough to show the ramp and what follows.
         monoSine(s, 22050, 2000, {300});
         s.stop(0);
         s.upload(0, sineFrames(2000, 1, 300.0, 22050, 15000.0));
         s.play(0);
         s.fill(400);
         s.fill(400);
       }},
      {"saturation of a sum", 0,
       [](MixScenario& s) {
         // Two equal sines in phase with peaks of 30000 add up to as much as 60000, far beyond the
         // 16-bit limit of 32767.
         for (int i = 0; i < 2; ++i) {
           s.addSource().channels = 2;
           s.upload(i, sineFrames(600, 2, 200.0, 44100, 30000.0));
           s.play(i);
         }
         s.fill(600);
       }},
      {"pitch above 2 plays at 2.0", 0,
       [](MixScenario& s) {
         s.addSource().channels = 2;
         s.pitch(0, 3.0f);
         // At pitch 2.0 the 900 frames last 450 output frames, so the data ends inside the second
         // fill of 256.
         s.upload(0, sineFrames(900, 2, 300.0, 44100, 12000.0));
         s.play(0);
         s.fill(256);
         s.fill(256);
       }},
      {"pitch 0 plays at 1/16384", 0,
       [](MixScenario& s) {
         s.addSource();
         s.pitch(0, 0.0f);
         // At 1/16384 of a frame per output frame, 128 output frames advance by only 1/128 of a
         // source frame, so the voice hardly leaves its first sample.
         s.upload(0, sineFrames(50, 1, 300.0, 44100, 12000.0));
         s.play(0);
         s.fill(128);
       }},
      {"a computed step of 0 plays at step 1", 0,
       [](MixScenario& s) {
         s.addSource().rate = 8000;
         // The pitch is first raised to 1/16384, one unit in Q14. Scaled by 8000 / 44100 that is
         // about 0.18, which becomes 0 as an integer; with a step of 0 the voice would never move
         // on.
         s.pitch(0, 0.00001f);
         s.upload(0, sineFrames(50, 1, 300.0, 8000, 12000.0));
         s.play(0);
         s.fill(64);
       }},
      {"resampling across slots", 0,
       [](MixScenario& s) {
         s.addSource().channels = 2;
         s.sources(0).rate = 32000;
         // Each slot of 300 frames at 32000 Hz lasts about 413 output frames. The slot changes
         // fall near 413 and 827, inside the first and second fill, and the data runs out near
         // 1240, inside the third. The different pitches of the slots would expose a wrong slot.
         for (int i = 0; i < 3; ++i) s.upload(0, sineFrames(300, 2, 500.0 + 100 * i, 32000, 9000.0));
         s.play(0);
         for (int i = 0; i < 3; ++i) s.fill(512);
         s.offset(0);
       }},
      {"pitch glide and a pitch change while playing", 0,
       [](MixScenario& s) {
         // Even at 1.5 throughout, the later fills take 384 frames each, so about 1024 of the 4000
         // are used and no end fade mixes into the case.
         monoSine(s, 44100, 4000, {256});
         s.pitch(0, 1.5f);
         s.fill(256);
         s.fill(256);
       }},
      {"pan 11585 at the centre", 0, [](MixScenario& s) { monoSine(s, 44100, 400, {300}); }},
  };
  for (const MixCase& c : cases) {
    // Each case gets a new scenario, while the driver is shared by all of them.
    MixScenario scenario;
    c.build(scenario);
    std::vector<std::vector<int>> want = scenario.runModel();
    std::vector<std::vector<int>> got = scenario.runDriver(*driver);
    expectSame(got, want, c.tolerance, c.name);
  }
}

// A mono voice 5 units in front of the listener under one distance model.
void placed(MixScenario& s, int model, float distance) {
  wumtest::MixSourceSpec& src = s.addSource();
  src.relative = 0;
  src.pos[2] = -distance;
  // The distances used, 1, 5 and 40, fall below the reference of 2, between it and the maximum of
  // 10, and beyond the maximum.
  src.ref = 2.0f;
  src.max = 10.0f;
  src.roll = 0.8f;
  s.listener.model = model;
  s.upload(0, sineFrames(400, 1, 440.0, 44100, 20000.0));
  s.play(0);
  s.fill(300);
}

TEST_F(MixerTest, ThreeDimensionalGainsMatchTheModel) {
  std::vector<MixCase> cases;
  // Eight models at three distances give 24 cases. The lambdas capture model and d by value
  // because they run after these loops have ended.
  for (int model = 0; model <= 7; ++model)
    for (float d : {1.0f, 5.0f, 40.0f})
      cases.push_back({"distance model", 1, [model, d](MixScenario& s) { placed(s, model, d); }});
  cases.push_back({"cone between inner and outer angle", 1, [](MixScenario& s) {
                     wumtest::MixSourceSpec& src = s.addSource();
                     src.relative = 0;
                     // The listener is seen from here at 45 degrees to the cone's axis (0, 0, 1).
                     // The angles are full openings, so the halves are 30 and 60 degrees and 45
                     // lies midway.
                     src.pos[0] = 3.0f;
                     src.pos[2] = -3.0f;
                     src.dir[0] = 0.0f;
                     src.dir[2] = 1.0f;
                     src.inner = 60.0f;
                     src.outer = 120.0f;
                     src.outerGain = 0.25f;
                     s.upload(0, sineFrames(400, 1, 440.0, 44100, 20000.0));
                     s.play(0);
                     s.fill(300);
                   }});
  cases.push_back({"panned to the right of the listener", 1, [](MixScenario& s) {
                     wumtest::MixSourceSpec& src = s.addSource();
                     src.relative = 0;
                     src.pos[0] = 4.0f;
                     src.pos[2] = -1.0f;
                     s.upload(0, sineFrames(400, 1, 440.0, 44100, 20000.0));
                     s.play(0);
                     s.fill(300);
                   }});
  cases.push_back({"Doppler above 2.9 gives 47513", 1, [](MixScenario& s) {
                     wumtest::MixSourceSpec& src = s.addSource();
                     src.relative = 0;
                     src.pos[2] = -5.0f;
                     // The source is at z = -5 and moves towards +z, so it closes in on the
                     // listener. At the limit of 2.9 a fill of 256 takes about 742 frames, well
                     // within the 3000 uploaded.
                     src.vel[2] = 30.0f;
                     s.upload(0, sineFrames(3000, 1, 440.0, 44100, 20000.0));
                     s.play(0);
                     s.fill(256);
                   }});
  cases.push_back({"Doppler below 0.001 gives 16", 1, [](MixScenario& s) {
                     wumtest::MixSourceSpec& src = s.addSource();
                     src.relative = 0;
                     src.pos[2] = -5.0f;
                     // Here the listener moves towards +z, away from the source behind it at z =
                     // -5.
                     s.listener.vel[2] = 34.02f;
                     s.upload(0, sineFrames(300, 1, 440.0, 44100, 20000.0));
                     s.play(0);
                     s.fill(256);
                   }});
  for (const MixCase& c : cases) {
    MixScenario scenario;
    c.build(scenario);
    // C++ leaves open which argument is evaluated first, so neither run may depend on the other
    // having been done.
    expectSame(scenario.runDriver(*driver), scenario.runModel(), c.tolerance, c.name);
  }
}

TEST_F(MixerTest, DisposalOfQueuedDataMatchesTheModel) {
  const std::vector<std::pair<int, int>> cases = {{0, 3000}, {1, 200}, {2, 2000}, {3, 100000}};
  for (auto c : cases) {
    MixScenario s;
    s.addSource();
    for (int i = 0; i < 3; ++i) s.upload(0, sineFrames(1000, 1, 200.0 + 100 * i, 44100, 10000.0));
    s.play(0);
    // The fills are 100, 500, 900 and 1300 frames. The first three stop inside the first slot of
    // 1000, the last one 300 frames into the second, so disposal is tried with different amounts
    // already played.
    s.fill(100 + 400 * c.first);
    s.freeDisposable(0, c.second);
    // The new data has its own frequency, 900 Hz against 200, 300 and 400, so the output shows
    // where it joins the queue.
    s.upload(0, sineFrames(500, 1, 900.0, 44100, 10000.0));
    s.fill(1000);
    s.fill(1000);
    expectSame(s.runDriver(*driver), s.runModel(), 0, "disposal");
  }
}

TEST_F(MixerTest, ThreeDimensionalValuesOfTheEdges) {
  wum::TrackParams mono{1, 44100, 16, 0};
  int buffers = 3;
  auto* source = static_cast<wum::DriverCallbackSourceInterface*>(driver->CreateDriverSource(&mono, &buffers, 0));
  ASSERT_NE(source, nullptr);
  int relative = 1;
  // The value is passed as an untyped pointer, so the property number must match what it points
  // to: here an int for 0, one float for 1 to 4 and three floats for 8 to 10.
  source->Set3DParameter(0, &relative);
  int left = 0, right = 0;
  source->GetStereoPanning(left, right);
  // 11585 is 16384 divided by the square root of 2: both sides are equal and their squares add up
  // to full power.
  EXPECT_EQ(left, 11585);
  EXPECT_EQ(right, 11585);
  // Model 6 below the reference distance: 1.0; model 3 beyond the maximum: 0.
  float pos[3] = {0, 0, 0.5f};
  source->Set3DParameter(8, pos);
  wum::ListenerParameters listener{{0, 0, 0}, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}};
  // This call is static, so the listener is not tied to one source. The three values in braces are
  // the Doppler factor, the speed of sound and the distance model.
  wum::DriverCallbackSourceInterface::Set3DParameters(listener, {1.0f, 34.029f, 6});
  EXPECT_EQ(source->GetDistanceGain(), 16384);
  float maxDistance = 10.0f;
  source->Set3DParameter(1, &maxDistance);
  float far[3] = {0, 0, 50.0f};
  source->Set3DParameter(8, far);
  wum::DriverCallbackSourceInterface::Set3DParameters(listener, {1.0f, 34.029f, 3});
  EXPECT_EQ(source->GetDistanceGain(), 0);
  // A reference distance far beyond the source under model 1 would ask for a huge gain:
  // limited to 4.0, so that the Q14 products stay inside 32 bits.
  float ref = 1000.0f, roll = 1.0f;
  source->Set3DParameter(2, &ref);
  source->Set3DParameter(3, &roll);
  float near[3] = {0, 0, 2000.0f};
  source->Set3DParameter(8, near);
  float tinyRoll = 0.0001f;
  source->Set3DParameter(3, &tinyRoll);
  wum::DriverCallbackSourceInterface::Set3DParameters(listener, {1.0f, 34.029f, 5});
  EXPECT_LE(source->GetDistanceGain(), 4 * 16384);
  float hugeRoll = -0.9f;  // 1000 / (1000 - 0.9 x 1000) = 10: above 4
  source->Set3DParameter(3, &hugeRoll);
  wum::DriverCallbackSourceInterface::Set3DParameters(listener, {1.0f, 34.029f, 1});
  // The gain of 10 would be 163840 in Q14 and is held at 65536. Reaching the limit also shows that
  // model 1 ignores the maximum distance of 10 set earlier: with the distance cut to 10 the gain
  // would be only about 0.53.
  EXPECT_EQ(source->GetDistanceGain(), 4 * 16384);
  // A cone at the listener's own position: full gain; NaN positions give no NaN in the mix.
  float cone = 30.0f, dir[3] = {1, 0, 0}, zero[3] = {0, 0, 0};
  source->Set3DParameter(4, &cone);
  source->Set3DParameter(10, dir);
  // At distance zero there is no direction to the listener, hence no angle to compare with the
  // cone.
  source->Set3DParameter(8, zero);
  EXPECT_EQ(source->GetDirectionalGain(), 16384);
  float nan3[3] = {std::nanf(""), 0, 0};
  source->Set3DParameter(8, nan3);
  // NaN fails every comparison, so ordinary limits would let it through. The expected answer is a
  // centred pan and a distance gain of 0, which makes the source silent.
  source->GetStereoPanning(left, right);
  EXPECT_EQ(left, 11585);
  EXPECT_EQ(source->GetDistanceGain(), 0);
  // Doppler: a source closing in fast on the listener, and a listener running from it.
  int notRelative = 0;
  // From here the position and velocity count in world space, so the listener's own movement
  // matters.
  source->Set3DParameter(0, &notRelative);
  float ahead[3] = {0, 0, -5.0f}, closing[3] = {0, 0, 30.0f}, still[3] = {0, 0, 0};
  source->Set3DParameter(8, ahead);
  source->Set3DParameter(9, closing);
  wum::DriverCallbackSourceInterface::Set3DParameters(listener, {1.0f, 34.029f, 6});
  // 34.029 / (34.029 - 30) is about 8.4, held at 2.9; 2.9 x 16384 = 47513.6, cut to 47513.
  EXPECT_EQ(source->GetDopplerPitch(), 47513);
  source->Set3DParameter(9, still);
  wum::ListenerParameters running = listener;
  running.velocity[2] = 34.02f;
  wum::DriverCallbackSourceInterface::Set3DParameters(running, {1.0f, 34.029f, 6});
  // (34.029 - 34.02) / 34.029 is about 0.00026, raised to 0.001; 0.001 x 16384 = 16.4, cut to 16.
  EXPECT_EQ(source->GetDopplerPitch(), 16);
  wum::DriverCallbackSourceInterface::Set3DParameters(running, {0.0f, 34.029f, 6});
  EXPECT_EQ(source->GetDopplerPitch(), 16384);  // no Doppler factor
  // The source goes back through the driver that created it, while that driver is still alive.
  driver->DestroyDriverSource(source);
}

TEST_F(MixerTest, SourceControlsAndTheirLogs) {
  wumtest::ConsoleCapture console;
  wum::TrackParams mono{1, 44100, 16, 0};
  int buffers = 2;
  wum::DriverSourceInterface* source = driver->CreateDriverSource(&mono, &buffers, 0);
  ASSERT_NE(source, nullptr);
  // Gains and pitches limited, NaN as 0.
  const std::vector<std::pair<float, float>> gains = {{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.5f, 0.5f}, {std::nanf(""), 0.0f}};
  for (auto g : gains) {
    source->SetGain(g.first);
    EXPECT_FLOAT_EQ(source->GetGain(), g.second);
  }
  // Each pair is the value set and the value expected back. The floor of 1/16384 is the smallest
  // Q14 step, so no pitch can stop a source completely.
  const std::vector<std::pair<float, float>> pitches = {
      {3.0f, 2.0f}, {0.0f, 1.0f / 16384}, {-1.0f, 1.0f / 16384}, {std::nanf(""), 1.0f / 16384}, {0.75f, 0.75f}};
  for (auto p : pitches) {
    source->SetPitch(p.first);
    EXPECT_FLOAT_EQ(source->GetPitch(), p.second);
  }
  // UploadData counts bytes: 100 samples of 16 bits are 200. Two uploads fill the two buffers, and
  // the third is dropped with a warning.
  std::vector<int16_t> block(100, 1000);
  EXPECT_TRUE(source->NeedData());
  source->UploadData(block.data(), 200);
  source->UploadData(block.data(), 200);
  EXPECT_FALSE(source->NeedData());
  source->UploadData(block.data(), 200);
  float seven = 1.0f;
  source->Set3DParameter(7, &seven);
  unsigned id = static_cast<wum::DriverCallbackSourceInterface*>(source)->GetSourceId();
  EXPECT_TRUE(console.contains("[WUM W3] Trying to upload to source " + std::to_string(id) + ", but no buffer free"));
  // Level 4 is never queued: the log goes nowhere, and the value changes nothing.
  EXPECT_FALSE(console.contains("Remote IO source doesn't support property 7"));
  // A playing source whose data ran out reports 3 but keeps playing when more comes.
  source->SetPitch(1.0f);
  source->Play();
  std::vector<short> out(400);
  // 400 shorts hold 200 stereo frames, exactly the two queued blocks of 100 mono frames. This
  // needs the pitch of 1.0: at the 0.75 left by the loop only 150 would be used and the source
  // would not run dry.
  driver->FillBuffer(out.data(), 200);
  EXPECT_EQ(source->GetState(), 3);
  source->UploadData(block.data(), 200);
  // The upload alone brings the state back to 1, without a second Play.
  EXPECT_EQ(source->GetState(), 1);
  driver->DestroyDriverSource(source);
}

}  // namespace
