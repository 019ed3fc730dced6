// The six generic affectors: what each does to a particle, their clocks, the per-particle
// draws of size and spin, and the positional reading of their attributes.
#include <gtest/gtest.h>

#include <cmath>

#include "GenericParticleTesting.h"
#include "io/CAttributes.h"
#include "scene/particles/CParticleAttractionAffector.h"
#include "scene/particles/CParticleFadeOutAffector.h"
#include "scene/particles/CParticleGravityAffector.h"
#include "scene/particles/CParticleRotationAffector.h"
#include "scene/particles/CParticleSizeAffector.h"
#include "scene/particles/CParticleSpinAffector.h"

using namespace strova::scene;
using namespace particletest;
using strova::os::Randomizer;

namespace {

// Sets the lifetime alone. The remaining fields keep their defaults, and several tests count on
// sizes, spins and variations starting at zero.
SParticle born(uint32_t start, uint32_t end) {
  SParticle p;
  p.startTime = start;
  p.endTime = end;
  return p;
}

class GenericAffectors : public ::testing::Test {
 protected:
  // Puts the engine generator back to its initial seed, the same start that reference() uses, so
  // that expected draws can be computed alongside. Resetting again in TearDown keeps draws made
  // here from shifting other tests.
  void SetUp() override { Randomizer::reset(); }
  void TearDown() override { Randomizer::reset(); }
};

}  // namespace

TEST_F(GenericAffectors, AttractionMovesBySpeedTimesSecondsOnTheChosenAxes) {
  struct SCase {
    bool Attract, AffectX;
    float WantX;
  };
  // Speed 10 over the half second between the two calls is a step of 5 units: 20 becomes 15 when
  // attracted and 25 when repelled. With X switched off the particle stays at 20.
  for (const SCase& c : {SCase{true, true, 15}, SCase{false, true, 25}, SCase{true, false, 20}}) {
    SDrop<CParticleAttractionAffector> a{
        new CParticleAttractionAffector(vector3df(0, 0, 0), 10, c.Attract, c.AffectX, true, true)};
    SParticle p[2];
    p[0].position.set(20, 0, 0);  // 20 units along X
    // This particle has no direction towards the point, as the difference is the zero vector. It
    // must stay exactly where it is instead of picking up a NaN from normalizing.
    p[1].position.set(0, 0, 0);   // on the point
    a->affect(1000, p, 2);        // the first call only starts the clock
    EXPECT_EQ(p[0].position.X, 20.0f);
    a->affect(1500, p, 2);
    EXPECT_FLOAT_EQ(p[0].position.X, c.WantX);
    EXPECT_EQ(p[1].position, vector3df(0, 0, 0));
  }
}

TEST_F(GenericAffectors, AttractionAndRotationClocksRunWhileDisabled) {
  SDrop<CParticleAttractionAffector> a{new CParticleAttractionAffector(vector3df(0, 0, 0), 10, true, true, true, true)};
  SDrop<CParticleRotationAffector> r{new CParticleRotationAffector(vector3df(0, 90, 0), vector3df(0, 0, 0))};
  SParticle p;
  p.position.set(20, 0, 0);
  a->affect(1000, &p, 1);
  r->affect(1000, &p, 1);
  a->setEnabled(false);
  r->setEnabled(false);
  a->affect(9000, &p, 1);
  r->affect(9000, &p, 1);
  // Eight seconds have passed on the clock, yet neither disabled affector has moved the particle.
  EXPECT_EQ(p.position, vector3df(20, 0, 0));
  a->setEnabled(true);
  a->affect(9500, &p, 1);  // half a second since the disabled call, not 8.5
  // Half a second at speed 10 takes 5 off 20. Had the clock stood still at 1000, the step would
  // have been computed from 8.5 seconds, or 85 units.
  EXPECT_FLOAT_EQ(p.position.X, 15.0f);
}

TEST_F(GenericAffectors, RotationTurnsXThenYThenZAboutThePivot) {
  SDrop<CParticleRotationAffector> r{new CParticleRotationAffector(vector3df(0, 90, 0), vector3df(0, 0, 0))};
  SParticle p;
  p.position.set(1, 0, 0);
  r->affect(1000, &p, 1);
  // The rotation is given in degrees per second, so one second at 90 about Y is a quarter turn and
  // carries (1, 0, 0) to (0, 0, 1). The tolerance allows for the rounding of sine and cosine.
  r->affect(2000, &p, 1);
  EXPECT_NEAR(p.position.X, 0, 1e-6);
  EXPECT_NEAR(p.position.Y, 0, 1e-6);
  EXPECT_NEAR(p.position.Z, 1, 1e-6);
  // About a pivot at (1, 0, 1), a quarter turn about X and then one about Z.
  SDrop<CParticleRotationAffector> r2{new CParticleRotationAffector(vector3df(90, 0, 90), vector3df(1, 0, 1))};
  // Relative to the pivot the particle is at (1, 0, 0). The result depends on the order of the
  // turns: a Z turn made first would move it to (0, 1, 0), and the X turn would then swing it out
  // along Z.
  p.position.set(2, 0, 1);
  r2->affect(10, &p, 1);
  // Exactly one second after the first call; only the difference between the two times matters,
  // not where they start.
  r2->affect(1010, &p, 1);
  // X turn: (2, 0, 1) stays (its y and z equal the pivot's); Z turn: y' = x - px = 1, x' = px.
  EXPECT_NEAR(p.position.X, 1, 1e-6);
  EXPECT_NEAR(p.position.Y, 1, 1e-6);
  EXPECT_NEAR(p.position.Z, 1, 1e-6);
}

TEST_F(GenericAffectors, FadeOutBlendsOverTheLastMilliseconds) {
  SDrop<CParticleFadeOutAffector> f{new CParticleFadeOutAffector(SColor(0, 0, 0, 0), 1000)};
  struct SCase {
    uint32_t Remaining;
    unsigned Channel;
  };
  // Beyond the fade time the start colour holds. With 500 of 1000 ms left the blend is 255 * 0.5 =
  // 127.5, cut to 127, and with nothing left the target colour is reached exactly.
  for (const SCase& c : {SCase{1000, 255}, SCase{1500, 255}, SCase{500, 127}, SCase{0, 0}}) {
    SParticle p = born(0, 5000 + c.Remaining);
    // Both colours are set: the blend works from the start colour, and a particle the affector
    // leaves alone still has to read as white.
    p.startColor = p.color = White;
    f->affect(5000, &p, 1);
    EXPECT_EQ(p.color, SColor(c.Channel, c.Channel, c.Channel, c.Channel)) << c.Remaining;
  }
  // A time of 0 fades over 1 ms; a particle past its end keeps its colour.
  SDrop<CParticleFadeOutAffector> quick{new CParticleFadeOutAffector(SColor(10, 20, 30, 40), 0)};
  EXPECT_EQ(quick->getFadeOutTime(), 1.0f);
  // This particle ended one millisecond before the update. The times are unsigned, so 4999 - 5000
  // would wrap to a huge remaining time if the end were not compared with the current time first.
  SParticle late = born(0, 4999);
  late.startColor = late.color = White;
  quick->affect(5000, &late, 1);
  EXPECT_EQ(late.color, White);
}

TEST_F(GenericAffectors, GravityBlendsFromGravityBackToTheStartVelocity) {
  SDrop<CParticleGravityAffector> g{new CParticleGravityAffector(vector3df(0, -1, 0), 1000)};
  struct SCase {
    uint32_t Age;
    vector3df Want;
  };
  // The share of the start velocity is age divided by 1000, capped at 1. At 500 ms the result is
  // half of (2, 0, 0) plus half of (0, -1, 0), that is (1, -0.5, 0); at 4000 ms the cap keeps it
  // at the start velocity.
  for (const SCase& c :
       {SCase{0, {0, -1, 0}}, SCase{500, {1, -0.5f, 0}}, SCase{1000, {2, 0, 0}}, SCase{4000, {2, 0, 0}}}) {
    SParticle p = born(100, 9000);
    p.startVelocity.set(2, 0, 0);
    // Birth is at 100, so an implementation that used the current time in place of the age would
    // miss the expected values.
    g->affect(100 + c.Age, &p, 1);
    EXPECT_EQ(p.velocity, c.Want) << c.Age;
  }
}

TEST_F(GenericAffectors, GravityThatIsLostAtOnceGivesTheStartVelocity) {
  SDrop<CParticleGravityAffector> g{new CParticleGravityAffector(vector3df(0, -1, 0), 0)};
  // Age 0 is the delicate case: dividing it by a loss time of 0 would be 0 / 0 and give NaN.
  for (uint32_t age : {0u, 1u, 500u}) {
    SParticle p = born(100, 9000);
    p.startVelocity.set(2, 3, 4);
    g->affect(100 + age, &p, 1);
    EXPECT_EQ(p.velocity, vector3df(2, 3, 4)) << age;
  }
}

TEST_F(GenericAffectors, SizeGrowsInAndFadesOutFromTheFullSize) {
  SDrop<CParticleSizeAffector> grow{new CParticleSizeAffector(10, 0, 1000, 0)};
  SDrop<CParticleSizeAffector> both{new CParticleSizeAffector(10, 0, 1000, 1000)};
  struct SCase {
    CParticleSizeAffector* Affector;
    uint32_t Age, Life;
    float Want;
  };
  // The grow rows are plain shares of 10: 500 of 1000 ms gives 5, and from 1000 ms on the size is
  // full. In the first fade row 200 ms are left, so the size is 10 * 0.2 = 2. Growth alone would
  // have given 8 at that age, and fading from the grown size 1.6, so the row shows that the fade
  // starts from the full size.
  for (const SCase& c :
       {SCase{grow.Object, 500, 5000, 5}, SCase{grow.Object, 1000, 5000, 10}, SCase{grow.Object, 3000, 5000, 10},
        SCase{both.Object, 800, 1000, 2}, SCase{both.Object, 4800, 5000, 2}}) {
    SParticle p = born(1000, 1000 + c.Life);
    c.Affector->affect(1000 + c.Age, &p, 1);
    EXPECT_FLOAT_EQ(p.size, c.Want) << c.Age;
  }
}

TEST_F(GenericAffectors, SpinTurnsOncePerSpinTime) {
  SDrop<CParticleSpinAffector> s{new CParticleSpinAffector(1000, 0)};
  SDrop<CParticleSpinAffector> defaulted{new CParticleSpinAffector(0, 0)};
  // The constructor replaces a spin time of 0 with 1000, unlike the setter used further down.
  EXPECT_EQ(defaulted->getSpinTime(), 1000.0f);
  struct SCase {
    uint32_t Age;
    float Want;
  };
  // The angle is the age's share of a full turn in radians: 500 of 1000 ms is pi and 250 ms is pi
  // / 2. A complete turn comes back to 0 and not to 2 pi.
  for (const SCase& c : {SCase{500, 3.1415927f}, SCase{1000, 0}, SCase{250, 3.1415927f / 2}}) {
    SParticle p = born(7, 99999);
    s->affect(7 + c.Age, &p, 1);
    EXPECT_FLOAT_EQ(p.spinAngle, c.Want) << c.Age;
  }
  s->setSpinTime(0.0f);  // kept: no period, no spin
  SParticle p = born(7, 99999);
  // A nonzero starting angle, so that the check below shows the affector writing 0 and not merely
  // skipping the particle.
  p.spinAngle = 1;
  s->affect(500, &p, 1);
  EXPECT_EQ(p.spinAngle, 0.0f);
}

TEST_F(GenericAffectors, VariationsAreDrawnOnlyInTheEmissionUpdate) {
  SDrop<CParticleSizeAffector> size{new CParticleSizeAffector(10, 50, 0, 0)};
  SDrop<CParticleSpinAffector> spin{new CParticleSpinAffector(1000, 20)};
  // Only the first particle's start time equals the update time of 100; the affectors take that
  // equality as the sign of a fresh emission.
  SParticle p[2] = {born(100, 9000), born(50, 9000)};  // the second was emitted earlier
  size->affect(100, p, 2);
  spin->affect(100, p, 2);
  Reference r = reference();
  // The variation times 100 is the modulus, so 50 draws from 0 to 49.99 in steps of a hundredth,
  // and 20 in the next line from 0 to 19.99. The size affector ran first, so it owns the first
  // number of the sequence.
  const float sizeVariation = static_cast<float>(r() % 5000) / 100.0f;
  const float spinVariation = static_cast<float>(r() % 2000) / 100.0f;
  EXPECT_EQ(p[0].sizeVariation, sizeVariation);
  EXPECT_EQ(p[0].spinVariation, spinVariation);
  // The variation is a percentage taken off the target size: a draw of 25 would leave 7.5 of 10.
  EXPECT_FLOAT_EQ(p[0].size, 10 - 10 * sizeVariation / 100);
  EXPECT_EQ(p[1].sizeVariation, 0.0f);
  size->affect(200, p, 2);  // no new draw
  EXPECT_EQ(p[0].sizeVariation, sizeVariation);
  // The engine's next number must be the third of the sequence, which proves that the two
  // affectors drew exactly twice in total.
  EXPECT_EQ(static_cast<uint32_t>(Randomizer::rand()), r());
}

TEST_F(GenericAffectors, AVariationBelowAHundredthDrawsZeroInsteadOfDividingByZero) {
  // Scaled by 100 this is 0.5, which becomes 0 as an integer modulus. The remainder by 0 has to be
  // avoided, but the sequence must advance as it would for a larger variation.
  SDrop<CParticleSizeAffector> size{new CParticleSizeAffector(10, 0.005f, 0, 0)};
  SDrop<CParticleSpinAffector> spin{new CParticleSpinAffector(1000, 0.005f)};
  SParticle p = born(100, 9000);
  size->affect(100, &p, 1);
  spin->affect(100, &p, 1);
  EXPECT_EQ(p.sizeVariation, 0.0f);
  EXPECT_EQ(p.spinVariation, 0.0f);
  EXPECT_EQ(p.size, 10.0f);
  Reference r = reference();
  r.discard(2);  // both draws are still made
  EXPECT_EQ(static_cast<uint32_t>(Randomizer::rand()), r());
}

TEST_F(GenericAffectors, DisabledAffectorsLeaveParticlesAlone) {
  SDrop<CParticleFadeOutAffector> f{new CParticleFadeOutAffector(SColor(0), 1000)};
  SDrop<CParticleGravityAffector> g{new CParticleGravityAffector(vector3df(0, -1, 0), 1000)};
  SDrop<CParticleSizeAffector> s{new CParticleSizeAffector(10, 50, 1000, 0)};
  SDrop<CParticleSpinAffector> sp{new CParticleSpinAffector(1000, 50)};
  IParticleAffector* all[] = {f.Object, g.Object, s.Object, sp.Object};
  // Chosen so that each affector would have something to do if enabled: the update at 100 is the
  // emission update, and just 100 ms of life are left, well inside the fade time.
  SParticle p = born(100, 200);
  p.color = p.startColor = White;
  for (IParticleAffector* a : all) {
    a->setEnabled(false);
    a->affect(100, &p, 1);
  }
  EXPECT_EQ(p.color, White);
  EXPECT_EQ(p.velocity, vector3df(0, 0, 0));
  EXPECT_EQ(p.size + p.spinAngle + p.sizeVariation + p.spinVariation, 0.0f);
}

TEST_F(GenericAffectors, AttributesAreWrittenInOrderAndReadBackByPosition) {
  SDrop<CParticleFadeOutAffector> f{new CParticleFadeOutAffector(SColor(1, 2, 3, 4), 250)};
  SDrop<CParticleGravityAffector> g{new CParticleGravityAffector(vector3df(0, -2, 1), 300)};
  SDrop<CParticleSizeAffector> s{new CParticleSizeAffector(3, 4, 5, 6)};
  SDrop<CParticleSpinAffector> sp{new CParticleSpinAffector(700, 8)};
  strova::io::CAttributes out;
  // Occupies index 0, so the affectors' attributes begin at 1 and a reader that ignored its start
  // index would be noticed.
  out.addInt("Before", 1, false);
  f->serializeAttributes(&out, nullptr);
  g->serializeAttributes(&out, nullptr);
  s->serializeAttributes(&out, nullptr);
  sp->serializeAttributes(&out, nullptr);
  ASSERT_EQ(out.getAttributeCount(), 11u);
  // "Variation" occurs twice, at 6 for size and at 10 for spin. A lookup by name could not tell
  // them apart, which is why reading goes by position.
  const char* names[] = {"Before",    "TargetColor", "FadeOutTime", "Gravity",  "TimeForceLost", "TargetSize",
                         "Variation", "GrowForTime", "FadeForTime", "SpinTime", "Variation"};
  for (int i = 0; i < 11; ++i) EXPECT_STREQ(out.getAttributeName(i), names[i]);

  SDrop<CParticleFadeOutAffector> f2{new CParticleFadeOutAffector(SColor(0), 1)};
  SDrop<CParticleGravityAffector> g2{new CParticleGravityAffector(vector3df(), 1)};
  SDrop<CParticleSizeAffector> s2{new CParticleSizeAffector(0, 0, 0, 0)};
  SDrop<CParticleSpinAffector> sp2{new CParticleSpinAffector(1, 0)};
  // Each call returns the index after the last attribute it consumed, and that is the start index
  // of the next reader: 1, 3, 5, 9 and finally 11, the attribute count.
  EXPECT_EQ(f2->deserializeAttributes(1, &out, nullptr), 3);
  EXPECT_EQ(g2->deserializeAttributes(3, &out, nullptr), 5);
  EXPECT_EQ(s2->deserializeAttributes(5, &out, nullptr), 9);
  EXPECT_EQ(sp2->deserializeAttributes(9, &out, nullptr), 11);
  EXPECT_EQ(f2->getTargetColor(), SColor(1, 2, 3, 4));
  EXPECT_EQ(f2->getFadeOutTime(), 250.0f);
  EXPECT_EQ(g2->getGravity(), vector3df(0, -2, 1));
  EXPECT_EQ(g2->getTimeForceLost(), 300.0f);
  EXPECT_EQ(s2->getFadeForTime(), 6.0f);
  EXPECT_EQ(sp2->getSpinTime(), 700.0f);
  // 8 is the spin affector's own variation; the size affector's attribute of the same name holds
  // 4.
  EXPECT_EQ(sp2->getVariation(), 8.0f);
  // A name out of place stops the reading: at the start, or after the colour.
  EXPECT_EQ(g2->deserializeAttributes(1, &out, nullptr), 1);
  strova::io::CAttributes partial;
  partial.addColor("TargetColor", SColor(9, 9, 9, 9), false);
  partial.addFloat("Other", 5, false);
  // The colour at index 0 is consumed and the reader stops at index 1, so the fade time keeps the
  // 250 read earlier.
  EXPECT_EQ(f2->deserializeAttributes(0, &partial, nullptr), 1);
  EXPECT_EQ(f2->getFadeOutTime(), 250.0f);
  // No clamping: a spin time of 0 stays 0.
  strova::io::CAttributes zero;
  zero.addFloat("SpinTime", 0, false);
  // Only one attribute exists, so reading ends after it and returns 1. The 0 is stored as it is,
  // where the constructor would have put 1000.
  EXPECT_EQ(sp2->deserializeAttributes(0, &zero, nullptr), 1);
  EXPECT_EQ(sp2->getSpinTime(), 0.0f);
  EXPECT_EQ(sp2->getType(), EPAT_SPIN);
}
