// The fade's timer as one table of timelines on a test clock (phase and elapsed after each
// step), its opacity by phase, and what it hands the game scene manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/render/FadeEffect.h"

namespace {

// A step: fade (delay, fade, hold, continue) or update (dt), then the expected phase and
// elapsed.
struct Step {
  char Op;  // 'f' fade, 'u' update
  int A, B, C;
  bool Continue;
  int Phase, Elapsed;
};
Step F(int delay, int fade, int hold, bool keepGoing, int phase, int elapsed) {
  return Step{'f', delay, fade, hold, keepGoing, phase, elapsed};
}
Step U(int dt, int phase, int elapsed) { return Step{'u', dt, 0, 0, false, phase, elapsed}; }

struct Timeline {
  const char* Name;
  std::vector<Step> Steps;
};

const Timeline kTimelines[] = {
    {"a whole 0/1000/250 cycle",
     {F(0, 1000, 250, false, 2, 0), U(500, 2, 500), U(500, 3, 0), U(200, 3, 200), U(50, 4, 1000), U(600, 4, 400),
      U(400, 4, 0), U(1, 0, 0), U(1000, 0, 0)}},
    {"a delay waits first", {F(300, 100, 0, false, 1, 0), U(299, 1, 299), U(1, 2, 0), U(100, 3, 0), U(0, 4, 100)}},
    {"delay -1 stops any fade", {F(0, 100, 0, false, 2, 0), U(50, 2, 50), F(-1, 100, 0, false, 0, 0), U(500, 0, 0)}},
    {"continue while waiting restarts from clear",
     {F(100, 1000, 0, false, 1, 0), U(50, 1, 50), F(0, 500, 0, true, 2, 0), U(499, 2, 499), U(1, 3, 0)}},
    {"continue while fading in restarts the fade",
     {F(0, 1000, 0, false, 2, 0), U(300, 2, 300), F(0, 400, 100, true, 2, 0), U(400, 3, 0)}},
    {"continue during the hold holds again for the new time",
     {F(0, 100, 200, false, 2, 0), U(100, 3, 0), U(150, 3, 150), F(0, 1000, 500, true, 3, 0), U(499, 3, 499),
      U(1, 4, 1000)}},
    {"continue while fading back turns darker from the darkness reached",
     {F(0, 1000, 0, false, 2, 0), U(1000, 3, 0), U(0, 4, 1000), U(500, 4, 500), F(0, 2000, 0, true, 2, 1000),
      U(999, 2, 1999), U(1, 3, 0)}},
    // 333 / 1000 in single precision times 100 is 33.3: truncated.
    {"the scaled elapsed is truncated",
     {F(0, 1000, 0, false, 2, 0), U(1000, 3, 0), U(0, 4, 1000), U(667, 4, 333), F(0, 100, 0, true, 2, 33)}},
    {"a frame longer than a phase moves on by one phase only",
     {F(50, 100, 100, false, 1, 0), U(5000, 2, 0), U(5000, 3, 0), U(5000, 4, 100), U(5000, 0, 0)}},
    {"without continue a fading back effect starts over",
     {F(0, 100, 0, false, 2, 0), U(100, 3, 0), U(0, 4, 100), U(30, 4, 70), F(0, 100, 0, false, 2, 0)}},
    // A fade time of no length: each fading phase lasts one update; continuing a fade back
    // of no length starts the new fade at full black.
    {"a fade time of 0 lasts one update a phase",
     {F(0, 0, 100, false, 2, 0), U(16, 3, 0), U(100, 4, 0), U(0, 4, 0), F(0, 500, 0, true, 2, 500), U(0, 3, 0)}},
    {"a negative fade time continued from the fade back",
     {F(0, -5, 0, false, 2, 0), U(0, 3, 0), U(0, 4, -5), F(0, 300, 0, true, 2, 300)}},
};

TEST(FadeEffectTest, TimelinesOnATestClock) {
  for (const Timeline& timeline : kTimelines) {
    FadeEffect fade;
    for (size_t i = 0; i < timeline.Steps.size(); ++i) {
      const Step& s = timeline.Steps[i];
      if (s.Op == 'f')
        fade.fade(s.A, s.B, s.C, s.Continue);
      else
        fade.update(static_cast<unsigned int>(s.A));
      EXPECT_EQ(s.Phase, fade.m_phase) << timeline.Name << ", step " << i;
      EXPECT_EQ(s.Elapsed, fade.m_elapsed) << timeline.Name << ", step " << i;
    }
  }
}

TEST(FadeEffectTest, StartsIdleWithoutAFade) {
  FadeEffect fade;
  EXPECT_EQ(0, fade.m_phase);
  EXPECT_EQ(-1, fade.m_delay);
  EXPECT_EQ(0, fade.m_holdTime);
  EXPECT_EQ(0, fade.m_elapsed);
  EXPECT_EQ(0, fade.opacity());
}

TEST(FadeEffectTest, OpacityByPhase) {
  struct Case {
    int Phase, Elapsed, FadeTime, Opacity;
  };
  const Case cases[] = {
      {0, 500, 1000, 0},    {1, 500, 1000, 0},    {2, 0, 1000, 0},    {2, 500, 1000, 127}, {2, 999, 1000, 254},
      {2, 2000, 1000, 255}, {3, 0, 1000, 255},    {3, 0, 0, 255},     {4, 1000, 1000, 255}, {4, 250, 1000, 63},
      {4, -5, 1000, 0},     {2, 0, 0, 255},       {2, 7, -3, 255},    {4, 0, 0, 0},        {4, -3, -3, 0},
  };
  for (const Case& c : cases) {
    FadeEffect fade;
    fade.m_phase = c.Phase;
    fade.m_elapsed = c.Elapsed;
    fade.m_fadeTime = c.FadeTime;
    EXPECT_EQ(c.Opacity, fade.opacity()) << c.Phase << " " << c.Elapsed << "/" << c.FadeTime;
  }
}

TEST(FadeEffectTest, RenderWithoutASceneManagerDrawsNothing) {
  FadeEffect fade;
  fade.fade(0, 100, 0, false);
  fade.render(nullptr);
  fade.render();  // no hub: no scene manager
  EXPECT_EQ(2, fade.m_phase);
}

}  // namespace
