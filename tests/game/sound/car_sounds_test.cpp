// Car engine sounds on the real engine, with loops loaded through the sound manager as the
// track scene loads them: the RPM bands, throttle fades, rumble on falling revs, the
// one-shots, the RPM filter, the turbo and the interpolation functions.
#include <gtest/gtest.h>

#include <memory>

#include "SoundTestSupport.h"
#include "game/sound/CarSounds.h"

namespace {

using kestrtest::SoundTest;

const int kOnLoops[2] = {262, 264};  // SFX_4NA_ONHIGH, SFX_4NA_ONLOW
const int kOffLoops[1] = {258};      // SFX_4NA_OFFHIGH
const int kRumble = 271;             // SFX_4T_OFFRUMBLE
const int kClutch = 545;
const int kStartup = 17;
const int kSpool = 556, kWhistle = 555, kBlowOffs[3] = {552, 553, 554};

// Each test builds its car with makeCar and then drives it through update. An engine pass lasts
// 0.033 s by default, so ten updates cover about a third of a second, longer than the
// quarter-second fades.
class CarSoundsTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // The files must exist before data() loads them. At writeSound's default rate of 22050 the
    // loops last one second and the one-shots below half a second.
    for (int id : {kOnLoops[0], kOnLoops[1], kOffLoops[0], kRumble, kSpool, kWhistle}) writeSound(id, 22050);
    for (int id : {kClutch, kStartup, kBlowOffs[0], kBlowOffs[1], kBlowOffs[2]}) writeSound(id, 11025);
    sound = makeManager();
    engine = wum::WumEngine::GetWumEngine();
  }
  void TearDown() override {
    // The car has to go before the base class ends the sound manager. Left to the fixture's
    // destructor, it would be destroyed after the manager it was built on.
    car.reset();
    SoundTest::TearDown();
  }
  wum::DataHandle data(int id) {
    sound->LoadSound(id);
    return sound->GetWumDataHandle(id);
  }
  // Two on loops {1000, 2000, 3500} and {3000, 4500, 7000}, one off loop, 800 to 7000 RPM.
  void makeCar(bool rumble = false, bool filter = false, int minRPM = 800, int maxRPM = 7000) {
    // The two counts are the numbers of on loops and off loops, and the indexes filled below stay
    // within them.
    CSInitParameters init(2, 1);
    init.minRPM = minRPM;
    init.maxRPM = maxRPM;
    init.initialRPM = 1000;
    init.initialGear = 1;
    init.excludedGears[0] = 0;
    init.excludedGears[1] = -1;
    init.onLoopsGain = 0.8f;
    // Each row holds the low, reference and high RPM of one loop. The rows overlap from 3000 to
    // 3500, which is where the crossfade between the two is tested.
    const int on[2][3] = {{1000, 2000, 3500}, {3000, 4500, 7000}};
    for (int i = 0; i < 2; ++i) {
      init.onLoopsData[i] = data(kOnLoops[i]);
      init.onLoopsLowRPM[i] = on[i][0];
      init.onLoopsRefRPM[i] = on[i][1];
      init.onLoopsHighRPM[i] = on[i][2];
    }
    init.offLoopsGain = 0.5f;
    init.offLoopsData[0] = data(kOffLoops[0]);
    init.offLoopsLowRPM[0] = 0;
    init.offLoopsRefRPM[0] = 3000;
    init.offLoopsHighRPM[0] = 7000;
    init.rumbleEnabled = rumble;
    init.rumbleData = data(kRumble);
    init.rumbleGain = 1.0f;
    init.rumbleRefRPM = 2000;
    init.rumbleLowRPM = 1000;
    init.rumbleFullGainRPM = 2000;
    init.rumbleHighRPM = 6000;
    init.clutchEnabled = true;
    init.clutchData = data(kClutch);
    init.clutchGain = 1.0f;
    init.startupEnabled = true;
    init.startupData = data(kStartup);
    init.startupGain = 1.0f;
    init.RPMFilterEnabled = filter;
    car.reset(new CarSounds());
    car->Init(&init);
  }
  // Runs one step of the car and then one engine pass, so that a check made afterwards sees what
  // the car has just asked for. State 2 plays, 1 pauses and 0 stops. Throttle 0 is released and a
  // higher value is pressed.
  void update(int rpm, int throttle, int gear = 1, int state = 2, bool startup = false) {
    CSUpdateParameters p;
    p.state = state;
    p.RPM = rpm;
    p.throttle = throttle;
    p.gear = gear;
    p.startupTrigger = startup;
    car->Update(&p);
    pass();
  }

  SoundManager* sound = nullptr;
  wum::WumEngine* engine = nullptr;
  std::unique_ptr<CarSounds> car;
};

TEST_F(CarSoundsTest, OverlappingBandsShareTheRPM) {
  makeCar();
  for (int i = 0; i < 10; ++i) update(3200, 1);  // past the quarter-second fade-in
  const float G = 0.8f;
  // In the overlap from 3000 to 3500 the lower loop fades out as (3500 - 3200) / 500 = 0.6 and the
  // upper one fades in as (3200 - 3000) / 500 = 0.4. Pitch is RPM over the loop's reference RPM,
  // here 3200 / 2000 = 1.6.
  EXPECT_NEAR(engine->GetGain(car->OnLoopEmitter(0)), 0.6f * G, 1e-5);
  EXPECT_NEAR(engine->GetPitch(car->OnLoopEmitter(0)), 1.6f, 1e-5);
  EXPECT_NEAR(engine->GetGain(car->OnLoopEmitter(1)), 0.4f * G, 1e-5);
  EXPECT_NEAR(engine->GetPitch(car->OnLoopEmitter(1)), 3200.0f / 4500.0f, 1e-5);
  EXPECT_NEAR(engine->GetPitch(car->OnLoopEmitter(1)), 0.711f, 1e-3);
  EXPECT_TRUE(engine->IsPlaying(car->OnLoopEmitter(0)));
  EXPECT_FALSE(engine->IsValid(car->OffLoopEmitter(0)));
  // Full gain between the neighbours' edges; the volume multiplies it.
  CSUpdateParameters p;
  p.state = 2;
  p.RPM = 2500;
  p.throttle = 1;
  p.gear = 1;
  p.volume = 0.5f;
  car->Update(&p);
  pass();
  // 2500 lies below the second loop's low edge of 3000, so the first loop has no crossfade factor:
  // 0.5 x 0.8 = 0.4.
  EXPECT_NEAR(engine->GetGain(car->OnLoopEmitter(0)), 0.5f * G, 1e-5);
}

TEST_F(CarSoundsTest, RPMIsLimitedToTheCarsRange) {
  makeCar();
  for (int i = 0; i < 10; ++i) update(9000, 1);
  EXPECT_EQ(car->GetRPM(), 7000);
  // The pitch follows the limited RPM, about 1.556, and not 9000 / 4500 = 2. The top loop keeps
  // its full gain at its own high edge, as no higher loop takes over there.
  EXPECT_NEAR(engine->GetPitch(car->OnLoopEmitter(1)), 7000.0f / 4500.0f, 1e-5);
  EXPECT_NEAR(engine->GetGain(car->OnLoopEmitter(1)), 0.8f, 1e-5);
  update(100, 1);
  EXPECT_EQ(car->GetRPM(), 800);
}

TEST_F(CarSoundsTest, ThrottleSwitchesTheSetsWithQuarterSecondFades) {
  makeCar();
  update(3200, 1);
  for (int i = 0; i < 3; ++i) update(3200, 1);
  // The handle is copied because the car forgets its own when the throttle is released, and the
  // fading emitter could then no longer be asked about.
  wum::EmitterHandle on0 = car->OnLoopEmitter(0);
  ASSERT_TRUE(engine->IsPlaying(on0));
  update(3200, 0);
  EXPECT_FALSE(car->IsOnSetActive());
  EXPECT_TRUE(car->IsOffSetActive());
  EXPECT_TRUE(car->OnLoopEmitter(0).IsInvalid());  // forgotten, still fading out
  EXPECT_TRUE(engine->IsPlaying(car->OffLoopEmitter(0)));
  frame();
  EXPECT_TRUE(engine->IsPlaying(on0) || !engine->IsDone(on0));
  // Twelve more passes add about 0.4 s, enough for the quarter-second fade to finish.
  for (int i = 0; i < 12; ++i) update(3200, 0);
  EXPECT_FALSE(engine->IsPlaying(on0));
  EXPECT_NEAR(engine->GetPitch(car->OffLoopEmitter(0)), 3200.0f / 3000.0f, 1e-5);
  // Pressing again: the reverse.
  wum::EmitterHandle off0 = car->OffLoopEmitter(0);
  update(3200, 1);
  EXPECT_TRUE(car->OffLoopEmitter(0).IsInvalid());
  EXPECT_TRUE(engine->IsPlaying(car->OnLoopEmitter(0)));
  for (int i = 0; i < 12; ++i) update(3200, 1);
  EXPECT_FALSE(engine->IsPlaying(off0));
  // Pressed to pressed keeps the set.
  update(3200, 2);
  EXPECT_TRUE(car->IsOnSetActive());
}

TEST_F(CarSoundsTest, ClutchOnGearChangesOutsideTheExcludedGears) {
  makeCar();
  update(3000, 1, 1);
  update(3000, 1, 0);  // 1 to 0: 0 is excluded
  EXPECT_FALSE(engine->IsValid(car->ClutchEmitter()));
  update(3000, 1, 1);  // 0 to 1
  EXPECT_FALSE(engine->IsValid(car->ClutchEmitter()));
  // The change from 1 to 2 involves no excluded gear and starts the clutch sound. The change to 3
  // comes while it is still playing.
  update(3000, 1, 2);
  update(3000, 1, 3);
  ASSERT_TRUE(engine->IsPlaying(car->ClutchEmitter()));
  const long long first = car->ClutchEmitter().GetId();
  update(3000, 1, 4);  // still playing: nothing new
  EXPECT_EQ(car->ClutchEmitter().GetId(), first);
  // frame() pulls the mix, which update() does not, so the half-second sound can run out. The
  // update that follows lets the car drop the finished emitter. The gear stays at 4 so that no new
  // change starts another sound, and the limit of 40 stops a sound that never ends from hanging
  // the test.
  for (int i = 0; i < 40 && engine->IsValid(car->ClutchEmitter()); ++i) {
    frame();
    update(3000, 1, 4);
  }
  EXPECT_TRUE(car->ClutchEmitter().IsInvalid());
}

TEST_F(CarSoundsTest, StartupPlaysOnceOnItsTrigger) {
  makeCar();
  update(1000, 0, 1, 2, true);
  EXPECT_TRUE(engine->IsPlaying(car->StartupEmitter()));
  const long long id = car->StartupEmitter().GetId();
  // A second trigger while the sound is playing must keep the same emitter instead of starting a
  // new one.
  update(1000, 0, 1, 2, true);
  EXPECT_EQ(car->StartupEmitter().GetId(), id);
}

TEST_F(CarSoundsTest, TheRPMFilterIsAOnePoleLowPass) {
  // The range of 0 to 10000 keeps the RPM limits away from the filtered values.
  makeCar(false, true, 0, 10000);
  EXPECT_NEAR(car->GetFilterA(), 0.2677f, 1e-3);
  EXPECT_NEAR(car->GetFilterB(), -0.7323f, 1e-3);
  update(5000, 1);
  // Each output is A x input - B x previous output, cut to a whole number. The first is 0.2677 x
  // 5000 = 1338, so the filter starts from 0 and not from initialRPM. The second is 1338 + 0.7323
  // x 1338 = 2318. As A - B is 1, a steady input is reached in the end.
  EXPECT_EQ(car->GetRPM(), 1338);
  update(5000, 1);
  EXPECT_EQ(car->GetRPM(), 2318);
}

TEST_F(CarSoundsTest, RumbleSoundsOnlyWhileRevsFall) {
  makeCar(true);
  update(3000, 0);
  EXPECT_FALSE(engine->IsValid(car->RumbleEmitter()));  // steady: crossfade 0.5
  update(4000, 0);
  EXPECT_GT(car->GetCrossfade(), 0.5f);
  EXPECT_FALSE(engine->IsValid(car->RumbleEmitter()));
  // The crossfade is 0.5 at steady revs, higher when they rise and lower when they fall. Two
  // falling steps bring it below 0.3, and the rumble plays.
  update(3000, 0);
  update(2500, 0);
  EXPECT_LT(car->GetCrossfade(), 0.3f);
  ASSERT_TRUE(engine->IsPlaying(car->RumbleEmitter()));
  // Following the RPM would give 2500 / 2000 = 1.25.
  EXPECT_NEAR(engine->GetPitch(car->RumbleEmitter()), 1.0f, 1e-6);  // pitch does not follow RPM
  for (int i = 0; i < 10; ++i) update(2500, 0);
  EXPECT_TRUE(car->RumbleEmitter().IsInvalid());  // steady again: stopped at once
}

// The RPM at which the throttle is released and the blow-off expected for it, with -1 for none.
struct BlowOffCase {
  int rpm;
  int index;
};

TEST_F(CarSoundsTest, BlowOffByBandWhenTheThrottleIsReleased) {
  for (const BlowOffCase& c : {BlowOffCase{5000, 2}, BlowOffCase{2000, 0}, BlowOffCase{7000, -1},
                               BlowOffCase{2334, 0}, BlowOffCase{2335, 1}}) {
    makeCar();
    TurboSoundSettings turbo(3);
    turbo.spoolData = data(kSpool);
    turbo.spoolGain = 1.0f;
    turbo.whistleEnabled = true;
    turbo.whistleData = data(kWhistle);
    turbo.whistleGain = 1.0f;
    turbo.pitchBlend = 0.5f;
    for (int i = 0; i < 3; ++i) turbo.blowOffData[i] = data(kBlowOffs[i]);
    turbo.blowOffGain = 1.0f;
    car->AddTurboSounds(&turbo);
    const int* table = car->GetBlowOffTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0], 0);
    // The range up to 7000 is cut into three bands with the edges rounded up: 2333.3 becomes 2334
    // and 4666.7 becomes 4667. An inner edge belongs to the band below it, so 2334 gives index 0
    // and 2335 gives 1, but the top edge of 7000 gives no blow-off.
    EXPECT_EQ(table[1], 2334);
    EXPECT_EQ(table[2], 4667);
    EXPECT_EQ(table[3], 7000);
    // The throttle has to be pressed first, since the blow-off answers the change to released and
    // not the released state itself.
    update(c.rpm, 1);
    EXPECT_EQ(car->GetBlowOffIndex(), -1);
    update(c.rpm, 0);
    EXPECT_EQ(car->GetBlowOffIndex(), c.index) << c.rpm;
    EXPECT_EQ(engine->IsValid(car->BlowOffEmitter()), c.index != -1);
    // Spool: pitch r + (1 - r) x blend with r = RPM / 2100; whistle eased to full at 7000.
    const float r = c.rpm / 2100.0f;
    // At 5000 RPM r is 2.381, and the blend of 0.5 brings the pitch halfway back to 1, to 1.690.
    EXPECT_NEAR(engine->GetPitch(car->SpoolEmitter()), r + (1.0f - r) * 0.5f, 1e-5) << c.rpm;
    EXPECT_TRUE(engine->IsPlaying(car->WhistleEmitter()));
    // At 5000 RPM the eased gain is (1 - cos(5/7 x pi)) / 2, about 0.81.
    const float whistle = c.rpm >= 7000 ? 1.0f : CarSounds::InterpolateFlatEnded(0, 7000, c.rpm, 0.0f, 1.0f);
    EXPECT_NEAR(engine->GetGain(car->WhistleEmitter()), whistle, 1e-5);
    // Each case starts with a new car, so no throttle or blow-off state carries over from the case
    // before.
    car.reset();
  }
}

TEST_F(CarSoundsTest, CountsBeyondTheHandleBlocksUseTheFirstOnes) {
  CSInitParameters init(12, 11);
  init.maxRPM = 7000;
  for (int i = 0; i < 12; ++i) {
    init.onLoopsLowRPM[i] = i * 500;
    init.onLoopsRefRPM[i] = i * 500 + 500;
    init.onLoopsHighRPM[i] = i * 500 + 1000;
  }
  for (int i = 0; i < 11; ++i) {
    init.offLoopsLowRPM[i] = i * 500;
    init.offLoopsRefRPM[i] = i * 500 + 500;
    init.offLoopsHighRPM[i] = i * 500 + 1000;
  }
  // Loop 9 is the last one within the limit of ten and the only one given data. Its band runs from
  // 4500 to 5500 with its reference at 5000, the RPM used below.
  init.onLoopsData[9] = data(kOnLoops[0]);
  init.onLoopsGain = 1.0f;
  car.reset(new CarSounds());
  car->Init(&init);
  EXPECT_EQ(car->GetOnLoopsCount(), 10);
  EXPECT_EQ(car->GetOffLoopsCount(), 10);
  update(5000, 1);
  EXPECT_TRUE(engine->IsPlaying(car->OnLoopEmitter(9)));
  // Five blow-offs are cut to three before the table is built, so the first edge is 7000 / 3
  // rounded up, not 7000 / 5 = 1400.
  TurboSoundSettings turbo(5);
  car->AddTurboSounds(&turbo);
  EXPECT_EQ(car->GetBlowOffCount(), 3);
  EXPECT_EQ(car->GetBlowOffTable()[3], 7000);
  EXPECT_EQ(car->GetBlowOffTable()[1], 2334);
  update(5000, 0);  // no blow-off data: nothing plays, nothing breaks
  EXPECT_EQ(car->GetBlowOffIndex(), -1);
}

TEST_F(CarSoundsTest, PauseAndStopStates) {
  makeCar();
  update(3200, 1);
  wum::EmitterHandle on0 = car->OnLoopEmitter(0);
  // Pausing fades the sound out over the next passes but keeps the car's handle, so state 2 can
  // resume the loop. State 0 drops the handle at once, which is why the copy in on0 is needed to
  // see that the sound ends.
  update(3200, 1, 1, 1);
  for (int i = 0; i < 10; ++i) pass();
  EXPECT_FALSE(engine->IsPlaying(on0));
  EXPECT_TRUE(engine->IsValid(car->OnLoopEmitter(0)));  // paused, kept
  update(3200, 1, 1, 2);
  EXPECT_TRUE(engine->IsPlaying(car->OnLoopEmitter(0)));
  update(3200, 1, 1, 0);
  EXPECT_TRUE(car->OnLoopEmitter(0).IsInvalid());
  for (int i = 0; i < 10; ++i) pass();
  EXPECT_FALSE(engine->IsPlaying(on0));
}

// The arguments are the start and end of the range, the position, and the values at both ends. A
// falling pair works as well: 1250 is a quarter of the way from 1000 to 2000, so 2 to 0 gives 1.5.
TEST(CarSoundsInterpolation, Functions) {
  EXPECT_FLOAT_EQ(CarSounds::InterpolateLinear(1000, 2000, 1500, 0.0f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(CarSounds::InterpolateLinear(1000, 2000, 1250, 2.0f, 0.0f), 1.5f);
  EXPECT_FLOAT_EQ(CarSounds::InterpolateLinearf(0.2f, 0.3f, 0.25f, 1.0f, 0.0f), 0.5f);
  EXPECT_FLOAT_EQ(CarSounds::InterpolateFlatEnded(0, 100, 50, 0.0f, 1.0f), 0.5f);
  // The flat-ended curve is a half cosine that starts and ends level: a quarter of the way gives
  // 0.146, less than the linear 0.25.
  EXPECT_NEAR(CarSounds::InterpolateFlatEnded(0, 100, 25, 0.0f, 1.0f), (1.0 - std::cos(M_PI / 4)) / 2, 1e-6);
  EXPECT_NEAR(CarSounds::InterpolateFlatEndedf(0.0f, 1.0f, 0.75f, 2.0f, 4.0f), 2.0 + 2.0 * (1.0 - std::cos(0.75 * M_PI)) / 2,
              1e-5);
  EXPECT_FLOAT_EQ(CarSounds::InterpolateFlatEnded(0, 100, 30, 0.7f, 0.7f), 0.7f);
  EXPECT_NEAR(CarSounds::InterpolateSine(0, 100, 50, 0.0f, 1.0f), std::sin(M_PI / 4), 1e-6);
  EXPECT_FLOAT_EQ(CarSounds::InterpolateSine(0, 100, 80, 0.3f, 0.3f), 0.3f);
  // A range of zero width gives the start value, where a plain division by its width would fail.
  EXPECT_FLOAT_EQ(CarSounds::InterpolateLinear(5, 5, 5, 0.25f, 1.0f), 0.25f);
}

}  // namespace
