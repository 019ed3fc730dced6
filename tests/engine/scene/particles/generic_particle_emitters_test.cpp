// The generic emitters: the shared emission timing and draw order, the five start-position
// rules, the box and point attributes, and the mesh emitters that emit nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

#include "GenericParticleTesting.h"
#include "io/CAttributes.h"
#include "scene/mesh/SAnimatedMesh.h"
#include "scene/particles/CParticleAnimatedMeshSceneNodeEmitter.h"
#include "scene/particles/CParticleBoxEmitter.h"
#include "scene/particles/CParticleCylinderEmitter.h"
#include "scene/particles/CParticleMeshEmitter.h"
#include "scene/particles/CParticlePointEmitter.h"
#include "scene/particles/CParticleRingEmitter.h"
#include "scene/particles/CParticleSphereEmitter.h"
#include "support/scene/CTestMesh.h"

using namespace strova::scene;
using namespace particletest;
using strova::core::aabbox3df;
using strova::os::Randomizer;

namespace {

// The five emitters that produce, all with rates min..max, lives 1000, colour white.
std::vector<IParticleEmitter*> producers(uint32_t minRate, uint32_t maxRate, int32_t maxAngle = 0) {
  // The order is relied on by the tests: index 0 is the point emitter and index 1 the box emitter,
  // which some tests cast to its concrete type. Each element carries the one reference from its
  // creation, so the caller has to hand the vector to dropAll.
  const vector3df up(0, 1, 0), o(0, 0, 0);
  return {
      new CParticlePointEmitter(up, minRate, maxRate, White, White, 1000, 1000, maxAngle),
      new CParticleBoxEmitter(aabbox3df(0, 0, 0, 1, 1, 1), up, minRate, maxRate, White, White, 1000, 1000, maxAngle),
      new CParticleCylinderEmitter(o, 1, up, 1, false, up, minRate, maxRate, White, White, 1000, 1000, maxAngle),
      new CParticleRingEmitter(o, 1, 1, up, minRate, maxRate, White, White, 1000, 1000, maxAngle),
      new CParticleSphereEmitter(o, 1, up, minRate, maxRate, White, White, 1000, 1000, maxAngle)};
}

// Gives back the creation references but leaves the pointers in the vector, so it must not be used
// afterwards.
void dropAll(std::vector<IParticleEmitter*>& emitters) {
  for (IParticleEmitter* e : emitters) e->drop();
}

class GenericEmitters : public ::testing::Test {
 protected:
  // Starts the engine generator at the seed that reference() uses. Without this the predicted
  // draws would depend on whatever ran before.
  void SetUp() override { Randomizer::reset(); }
  void TearDown() override { Randomizer::reset(); }
};

// A bare animated-mesh node: only its mesh matters to the emitter.
class MeshHolderNode : public IAnimatedMeshSceneNode {
 public:
  // Takes a counted reference to the mesh, which shows up in the reference counts checked by the
  // mesh emitter test.
  explicit MeshHolderNode(const boost::intrusive_ptr<IAnimatedMesh>& mesh) : Mesh(mesh) {}
  // This and the other empty or zero-returning overrides exist only because the interface demands
  // them.
  void render(void*) override {}
  const aabbox3df& getBoundingBox() const override { return Box; }
  void setCurrentFrame(float) override {}
  bool setFrameLoop(int, int) override { return false; }
  void setAnimationSpeed(float) override {}
  IShadowVolumeSceneNode* addShadowVolumeSceneNode(const boost::intrusive_ptr<IMesh>&, int, bool, float) override {
    return nullptr;
  }
  float getFrameNr() const override { return 0; }
  int getStartFrame() const override { return 0; }
  int getEndFrame() const override { return 0; }
  void setLoopMode(bool) override {}
  void setAnimationEndCallback(IAnimationEndCallBack*) override {}
  void setMesh(const boost::intrusive_ptr<IAnimatedMesh>& mesh) override { Mesh = mesh; }
  boost::intrusive_ptr<IAnimatedMesh> getMesh() override { return Mesh; }
  void setRenderFromIdentity(bool) override {}
  boost::intrusive_ptr<IAnimatedMesh> Mesh;
  aabbox3df Box;
};

}  // namespace

TEST_F(GenericEmitters, TheEngineGeneratorIsTheStandardLinearCongruentialEngine) {
  Reference expected = reference();
  // Both sides start from the same seed and are compared number by number, stopping at the first
  // mismatch. The tests that predict positions, colours and lives with Reference rest on this
  // equality.
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(static_cast<uint32_t>(Randomizer::rand()), expected()) << i;
}

TEST_F(GenericEmitters, EmissionTimingAtRateTen) {
  struct SCase {
    std::vector<uint32_t> Elapsed;  // one call each
    std::vector<int32_t> Shapes;    // what the box, cylinder, ring and sphere return
  };
  // Rate 10 means 100 ms per particle, and the gathered time must exceed that: 100 gives nothing,
  // one more millisecond gives one. The amount is rounded, so 250 ms yields 3 and 249 ms yields 2.
  // 10000 ms would be worth 100 particles but is capped at 20, twice the rate, and the 99 ms after
  // it are too few because the surplus was discarded.
  const SCase cases[] = {{{100, 1}, {0, 1}}, {{250}, {3}}, {{249}, {2}}, {{10000, 99}, {20, 0}}, {{140, 50}, {1, 0}}};
  for (const SCase& c : cases) {
    // New emitters for each case, because the gathered time is kept between calls.
    std::vector<IParticleEmitter*> emitters = producers(10, 10);
    for (size_t call = 0; call < c.Elapsed.size(); ++call) {
      for (size_t k = 0; k < emitters.size(); ++k) {
        // The point emitter hands out a single particle per emission, however much time has
        // gathered, so any nonzero count for the shapes becomes 1 for it.
        const int32_t expected = k == 0 ? (c.Shapes[call] ? 1 : 0) : c.Shapes[call];
        EXPECT_EQ(emitOnce(emitters[k], 1000, c.Elapsed[call]), expected)
            << "emitter " << k << " call " << call << " of " << c.Elapsed[0];
      }
    }
    // An emission drops the gathered time, the part beyond the amount as well.
    EXPECT_EQ(static_cast<CParticleBoxEmitter*>(emitters[1])->getAccumulatedTime(),
              c.Shapes.back() ? 0u : c.Elapsed.back());
    dropAll(emitters);
  }
}

TEST_F(GenericEmitters, RatesOfZeroNeverEmitAndKeepGathering) {
  // A rate of 0 has no finite interval between particles, so the emitters must cope without
  // dividing by it.
  std::vector<IParticleEmitter*> emitters = producers(0, 0);
  for (IParticleEmitter* e : emitters)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(emitOnce(e, 5, 100000), 0);
  // Three calls of 100000 ms each; as nothing was emitted, none of it was dropped.
  EXPECT_EQ(static_cast<CParticleBoxEmitter*>(emitters[1])->getAccumulatedTime(), 300000u);
  dropAll(emitters);
}

TEST_F(GenericEmitters, AMaximumBelowTheMinimumWrapsAndEmitsNearlyAlways) {
  SDrop<CParticleBoxEmitter> box{
      new CParticleBoxEmitter(aabbox3df(0, 0, 0, 1, 1, 1), vector3df(0, 1, 0), 50, 50, White, White, 10, 10, 0)};
  // The setter accepts a maximum below the minimum. In unsigned 32-bit arithmetic the span 5 - 50
  // becomes 4294967251, so the drawn rate is usually enormous and a single millisecond is enough
  // to emit.
  box->setMaxParticlesPerSecond(5);
  int emitted = 0;
  for (int i = 0; i < 20; ++i) {
    const int32_t n = emitOnce(box.Object, 100 + i, 1);
    // The amount is still capped at twice the maximum, 2 * 5 = 10, however large the drawn rate
    // is.
    EXPECT_LE(n, 10);
    emitted += n > 0;
  }
  // Leaves room for one call in twenty that happens to draw a rate too small for the time
  // gathered.
  EXPECT_GE(emitted, 19);
  // A maximum of 0: the call empties the array and hands it out with nothing in it.
  box->setMaxParticlesPerSecond(0);
  // The address of a local serves purely as a marker and is not read through. If it is still there
  // after the call, the emitter did not write the output pointer.
  SParticle* out = reinterpret_cast<SParticle*>(&emitted);
  EXPECT_EQ(box->emitt(200, 1000, out), 0);
  EXPECT_NE(out, reinterpret_cast<SParticle*>(&emitted));
}

TEST_F(GenericEmitters, BoxDrawsThreePositionsThenTheColourWithoutAngleOrLife) {
  // The extents are 8, 3 and 10, all different, so a mixed-up axis would show in the moduli below.
  const aabbox3df box(-1, 2, 3, 7, 5, 13);
  SDrop<CParticleBoxEmitter> e{new CParticleBoxEmitter(box, vector3df(0, 0.5f, 0), 10, 10, SColor(0, 0, 0, 0),
                                                       SColor(200, 100, 50, 250), 700, 700, 0)};
  SParticle* out = nullptr;
  ASSERT_EQ(emitOnce(e.Object, 4000, 250, &out), 3);
  // Follows the emitter's draws one by one: X, Y, Z, then colour for each particle. Equal minimum
  // and maximum rates and lives and an angle of 0 take no number, so an extra draw in the emitter
  // would put all later values out of step.
  Reference r = reference();
  for (int i = 0; i < 3; ++i) {
    const SParticle& p = out[i];
    // The remainder by the extent is added to the lower edge, so X runs from -1 up to but not
    // including 7.
    EXPECT_EQ(p.position.X, -1 + std::fmod(static_cast<float>(r()), 8.0f));
    EXPECT_EQ(p.position.Y, 2 + std::fmod(static_cast<float>(r()), 3.0f));
    EXPECT_EQ(p.position.Z, 3 + std::fmod(static_cast<float>(r()), 10.0f));
    // d runs from 0 to 0.99 and is the weight of the minimum colour. That colour is all zero here,
    // so only the other part remains: d = 0.25 would give a red of 0.75 * 200 = 150, with any
    // fraction cut off.
    const float d = static_cast<float>(r() % 100) / 100.0f;
    EXPECT_EQ(p.color.getRed(), static_cast<unsigned>((1 - d) * 200.0f));
    EXPECT_EQ(p.color.getAlpha(), static_cast<unsigned>((1 - d) * 250.0f));
    EXPECT_EQ(p.startColor, p.color);
    EXPECT_EQ(p.velocity, vector3df(0, 0.5f, 0));
    EXPECT_EQ(p.startVelocity, p.velocity);
    EXPECT_EQ(p.startTime, 4000u);
    EXPECT_EQ(p.endTime, 4700u);
    // The emitter leaves size and spin at zero; filling them in is the work of the affectors.
    EXPECT_EQ(p.size + p.sizeVariation + p.spinAngle + p.spinVariation, 0.0f);
  }
}

TEST_F(GenericEmitters, AnglesAreDrawnBeforeTheLifeAndABoundOfOneTurnsByMinusOneOrZero) {
  SDrop<CParticlePointEmitter> e{new CParticlePointEmitter(vector3df(0, 1, 0), 10, 10, White, White, 1000, 3000, 1)};
  Reference r = reference();
  for (int call = 0; call < 50; ++call) {
    SParticle* out = nullptr;
    // 101 ms, because the gathered time has to exceed the 100 ms interval. Each call therefore
    // emits, and the generator advances by the same five numbers per call.
    ASSERT_EQ(emitOnce(e.Object, 10000, 101, &out), 1);
    int turned = 0;
    // The modulus is twice the bound, so a bound of 1 leaves 0 or 1, and taking the bound off
    // gives -1 or 0 degrees but not +1. Three numbers are used, one for each axis, and turned
    // counts the axes that really rotate.
    for (int k = 0; k < 3; ++k) turned += static_cast<int32_t>(r() % 2) - 1 != 0;
    // The life comes after the angles: the minimum plus a remainder by the span, so 1000 to 2999
    // ms.
    const uint32_t life = 1000 + r() % 2000;
    // Both colours are white, yet the number is consumed and has to be skipped to stay in step.
    r();  // the colour
    EXPECT_EQ(out->endTime, 10000 + life);
    // A rotation keeps the length of the direction apart from rounding. The exact comparison below
    // applies only when all three angles came out as 0.
    EXPECT_LT(std::fabs(out->velocity.getLength() - 1.0f), 1e-5f);
    if (turned == 0) {
      EXPECT_EQ(out->velocity, vector3df(0, 1, 0));
    }
  }
}

TEST_F(GenericEmitters, EqualColoursAreExactAndTheColourIsStillDrawn) {
  // With equal colours the result must be this very colour. Blending two equal values with
  // fractional weights and cutting the result could fall one short.
  const SColor teal(10, 120, 130, 140);
  SDrop<CParticleSphereEmitter> e{
      new CParticleSphereEmitter(vector3df(0, 0, 0), 2, vector3df(0, 1, 0), 10, 10, teal, teal, 0, 0, 0)};
  SParticle* out = nullptr;
  ASSERT_EQ(emitOnce(e.Object, 50, 250, &out), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(out[i].color, teal);
    // Minimum and maximum life are both 0, so a particle ends at the moment it starts.
    EXPECT_EQ(out[i].endTime, out[i].startTime);
  }
  Reference r = reference();
  // Fifteen numbers in all; equal lives and an angle bound of 0 add none. The next number of the
  // engine has to match, so a skipped colour draw would be noticed.
  r.discard(3 * 5);  // four position draws and the colour per particle
  EXPECT_EQ(static_cast<uint32_t>(Randomizer::rand()), r());
}

TEST_F(GenericEmitters, ShapesPutTheirParticlesWhereTheirRulesSay) {
  const vector3df up(0, 1, 0);
  SDrop<CParticleCylinderEmitter> cylinder{
      new CParticleCylinderEmitter(vector3df(0, 0, 0), 1, up, 2, true, up, 100, 100, White, White, 1, 1, 0)};
  SDrop<CParticleRingEmitter> ring{
      new CParticleRingEmitter(vector3df(3, 4, 5), 10, 2, up, 100, 100, White, White, 1, 1, 0)};
  SDrop<CParticleSphereEmitter> sphere{
      new CParticleSphereEmitter(vector3df(1, 1, 1), 1, up, 100, 100, White, White, 1, 1, 0)};
  // Ten rounds of 20 particles give 200 samples per shape, so the bounds are tried over many draws
  // and not just a lucky few.
  for (int round = 0; round < 10; ++round) {
    SParticle* out = nullptr;
    // 200 ms at 100 particles per second is 20, still below the cap of twice the rate.
    int32_t n = emitOnce(cylinder.Object, 1, 200, &out);
    ASSERT_EQ(n, 20);
    for (int i = 0; i < n; ++i) {
      // With the outline option on, the particles lie on the surface. The expected distance from
      // the axis is the radius times the square root of 2, about 1.414 for a radius of 1.
      EXPECT_NEAR(std::hypot(out[i].position.X, out[i].position.Z), std::sqrt(2.0), 1e-5);
      EXPECT_GE(out[i].position.Y, 0.0f);
      EXPECT_LT(out[i].position.Y, 2.0f);
    }
    n = emitOnce(ring.Object, 1, 200, &out);
    for (int i = 0; i < n; ++i) {
      // The ring carries the same factor, so it is divided out first. What remains is the radius
      // of 10 give or take half the thickness of 2, that is 9 to 11, and the height stays that of
      // the centre.
      const double d = std::hypot(out[i].position.X - 3, out[i].position.Z - 5) / std::sqrt(2.0);
      EXPECT_GT(d, 9 - 1e-4);
      EXPECT_LT(d, 11 + 1e-4);
      EXPECT_EQ(out[i].position.Y, 4.0f);
    }
    n = emitOnce(sphere.Object, 1, 200, &out);
    // The bound is the square root of 3 and not the radius of 1: it is the corner distance of a
    // cube reaching one radius along each axis.
    for (int i = 0; i < n; ++i) EXPECT_LE((out[i].position - vector3df(1, 1, 1)).getLength(), std::sqrt(3.0f) + 1e-5f);
  }
}

TEST_F(GenericEmitters, AZeroSizeInAPositionRuleGivesAnOffsetOfZeroNotNaN) {
  const vector3df up(0, 1, 0), c(1, 2, 3);
  // The box is flat in X and Z, the cylinder and the sphere have radius 0, and the ring has
  // thickness 0. Each of these sizes would be the divisor of a floating-point remainder, and fmod
  // by 0 gives NaN.
  std::vector<IParticleEmitter*> emitters = {
      new CParticleBoxEmitter(aabbox3df(1, 2, 3, 1, 5, 3), up, 10, 10, White, White, 1, 1, 0),
      new CParticleCylinderEmitter(c, 0, up, 0, false, up, 10, 10, White, White, 1, 1, 0),
      new CParticleRingEmitter(c, 4, 0, up, 10, 10, White, White, 1, 1, 0),
      new CParticleSphereEmitter(c, 0, up, 10, 10, White, White, 1, 1, 0)};
  for (IParticleEmitter* e : emitters) {
    SParticle* out = nullptr;
    ASSERT_EQ(emitOnce(e, 1, 1000, &out), 10);
    for (int i = 0; i < 10; ++i) {
      const vector3df p = out[i].position;
      ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z)) << e->getType();
      // On the flat axes the box has to return its lower edge exactly; Y still varies between 2
      // and 5.
      if (e->getType() == EPET_BOX) {
        EXPECT_EQ(p.X, 1.0f);
        EXPECT_EQ(p.Z, 3.0f);
      }
      // With no extent left these two must place particles right on the centre. The ring keeps its
      // radius of 4, so for it only finiteness is checked.
      if (e->getType() == EPET_SPHERE || e->getType() == EPET_CYLINDER) {
        EXPECT_EQ(p, c);
      }
    }
  }
  dropAll(emitters);
}

TEST_F(GenericEmitters, AnAngleBoundOfTheLowestIntTurnsWithoutDividingByZero) {
  strova::io::CAttributes in;
  // The angle draw uses twice the bound as its modulus, and twice INT_MIN wraps to 0 in 32 bits.
  // An integer remainder by 0 must not be reached.
  in.addInt("MaxAngleDegrees", INT_MIN, false);
  in.addInt("MinParticlesPerSecond", 100, false);
  in.addInt("MaxParticlesPerSecond", 100, false);
  SDrop<CParticlePointEmitter> e{new CParticlePointEmitter(vector3df(0, 1, 0), 1, 1, White, White, 1, 1, 0)};
  e->deserializeAttributes(0, &in, nullptr);
  // The value is stored unclamped, so the emission below really works with this bound.
  EXPECT_EQ(e->getMaxAngleDegrees(), INT_MIN);
  EXPECT_EQ(emitOnce(e.Object, 1, 100), 1);
}

TEST_F(GenericEmitters, BoxAttributesRoundTripAndReadWithTheirRules) {
  SDrop<CParticleBoxEmitter> box{
      new CParticleBoxEmitter(aabbox3df(0, 0, 0, 4, 2, 2), vector3df(0, 0, 2), 7, 9, Black, White, 100, 900, 15)};
  strova::io::CAttributes out;
  box->serializeAttributes(&out, nullptr);
  const char* names[] = {
      "Box",           "Direction",   "MinParticlesPerSecond", "MaxParticlesPerSecond", "MinStartColor",
      "MaxStartColor", "MinLifeTime", "MaxLifeTime",           "MaxAngleDegrees"};
  ASSERT_EQ(out.getAttributeCount(), 9u);
  for (int i = 0; i < 9; ++i) EXPECT_STREQ(out.getAttributeName(i), names[i]);
  // The box is written as its half extents: 4, 2, 2 becomes 2, 1, 1. Its position is not saved,
  // which is why the box read back is centred on the origin.
  EXPECT_EQ(out.getVector3d("Box"), vector3df(2, 1, 1));
  // Built with values that differ from the saved ones, so that each getter below proves a real
  // read.
  SDrop<CParticleBoxEmitter> back{new CParticleBoxEmitter(aabbox3df(), vector3df(), 1, 1, White, White, 0, 0, 0)};
  // The start index of 5 does not limit the reading: attributes stored before it are found too, as
  // they are looked up by name. The result is the index of "MaxAngleDegrees", the last of the
  // nine.
  EXPECT_EQ(back->deserializeAttributes(5, &out, nullptr), 8);
  EXPECT_EQ(back->getBox(), aabbox3df(-2, -1, -1, 2, 1, 1));
  EXPECT_EQ(back->getDirection(), vector3df(0, 0, 2));
  EXPECT_EQ(back->getMinParticlesPerSecond(), 7u);
  EXPECT_EQ(back->getMaxParticlesPerSecond(), 9u);
  EXPECT_EQ(back->getMinStartColor(), Black);
  EXPECT_EQ(back->getMaxLifeTime(), 900u);
  EXPECT_EQ(back->getMaxAngleDegrees(), 15);

  struct SCase {
    vector3df Half;
    int Rates[2], Lives[2];
    aabbox3df Box;
    uint32_t WantRates[2], WantLives[2];
  };
  // Half extents of 0 or less become 1. Rates are held between 1 and 200, and a minimum above the
  // maximum is lowered to it: 50 and 20 give 20 and 20. Lives go the other way, with the maximum
  // raised to the minimum: 3000 and 1000 give 3000 and 3000.
  const SCase cases[] = {
      {{2, 0, -1}, {300, 500}, {3000, 1000}, {-2, -1, -1, 2, 1, 1}, {200, 200}, {3000, 3000}},
      {{0, 0, 0}, {0, 0}, {0, 1000}, {-1, -1, -1, 1, 1, 1}, {1, 1}, {0, 1000}},
      {{1, 1, 1}, {50, 20}, {5, 5}, {-1, -1, -1, 1, 1, 1}, {20, 20}, {5, 5}},
  };
  for (const SCase& c : cases) {
    strova::io::CAttributes in;
    in.addVector3d("Box", c.Half, false);
    in.addInt("MinParticlesPerSecond", c.Rates[0], false);
    in.addInt("MaxParticlesPerSecond", c.Rates[1], false);
    in.addInt("MinLifeTime", c.Lives[0], false);
    in.addInt("MaxLifeTime", c.Lives[1], false);
    EXPECT_EQ(back->deserializeAttributes(0, &in, nullptr), -1);  // no "MaxAngleDegrees"
    EXPECT_EQ(back->getBox(), c.Box);
    // No direction is stored, which reads as zero and is replaced by a small upward one, so the
    // emitter does not end up without a direction.
    EXPECT_EQ(back->getDirection(), vector3df(0, 0.01f, 0));
    EXPECT_EQ(back->getMinParticlesPerSecond(), c.WantRates[0]);
    EXPECT_EQ(back->getMaxParticlesPerSecond(), c.WantRates[1]);
    EXPECT_EQ(back->getMinLifeTime(), c.WantLives[0]);
    EXPECT_EQ(back->getMaxLifeTime(), c.WantLives[1]);
    // A missing colour is read as zero and overwrites the earlier value; reading does not keep
    // what the emitter had before.
    EXPECT_EQ(back->getMinStartColor(), SColor(0));
  }
}

TEST_F(GenericEmitters, ThePointEmitterWritesNoBoxAndTheShapesWriteNothing) {
  strova::io::CAttributes out;
  SDrop<CParticlePointEmitter> point{new CParticlePointEmitter(vector3df(1, 0, 0), 1, 2, Black, White, 3, 4, 5)};
  point->serializeAttributes(&out, nullptr);
  // The nine attributes of the box emitter without "Box", so the direction moves up to index 0.
  EXPECT_EQ(out.getAttributeCount(), 8u);
  EXPECT_STREQ(out.getAttributeName(0), "Direction");
  std::vector<IParticleEmitter*> emitters = producers(1, 1);
  // Starts behind the point emitter and skips the box, which leaves the cylinder, ring and sphere.
  for (size_t k = 1; k < emitters.size(); ++k) {
    if (emitters[k]->getType() == EPET_BOX) continue;
    strova::io::CAttributes none;
    emitters[k]->serializeAttributes(&none, nullptr);
    EXPECT_EQ(none.getAttributeCount(), 0u);
    // These three ignore both the attributes offered and the start index: the result is 0, not the
    // 3 passed in.
    EXPECT_EQ(emitters[k]->deserializeAttributes(3, &out, nullptr), 0);
  }
  dropAll(emitters);
}

TEST_F(GenericEmitters, MeshEmittersCountTheirMeshAndEmitNothing) {
  boost::intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
  // Buffers of 3 and 6 vertices: the total of 9 and the second buffer's count of 6 can then not be
  // confused with each other.
  mesh->addBuffer(kestrtest::triangleBuffer({0, 0, 0, 1, 0, 0, 0, 1, 0}));
  mesh->addBuffer(kestrtest::triangleBuffer({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 2, 0, 3, 3, 0}));
  SDrop<CParticleMeshEmitter> e{
      new CParticleMeshEmitter(mesh, true, vector3df(0, 1, 0), 2.5f, 1, true, 10, 10, White, White, 100, 100, 0)};
  // One reference is held by the test and one by the emitter.
  EXPECT_EQ(mesh->getReferenceCount(), 2);
  EXPECT_EQ(e->getVertexCounts().BufferCount, 2);
  EXPECT_EQ(e->getVertexCounts().TotalVertexCount, 9);
  EXPECT_EQ(e->getVertexCounts().BufferVertexCounts[1], 6);
  EXPECT_EQ(e->getMBNumber(), 1);
  EXPECT_TRUE(e->getUseNormalDirection());
  EXPECT_EQ(e->getNormalDirectionModifier(), 2.5f);
  // The same rate and time make the producing emitters hand out particles, so the 0 comes from the
  // mesh emitter itself and not from a lack of gathered time.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(emitOnce(e.Object, 1000, 10000), 0);
  e->setMesh(nullptr);
  // Clearing the mesh gives the emitter's reference back at once and takes the vertex counts down
  // with it.
  EXPECT_EQ(mesh->getReferenceCount(), 1);
  EXPECT_EQ(e->getVertexCounts().TotalVertexCount, 0);

  boost::intrusive_ptr<SAnimatedMesh> animated = new SAnimatedMesh(mesh);
  // A raw pointer whose single reference belongs to this test. It has to outlive the emitter
  // below, which keeps the node without counting it.
  MeshHolderNode* node = new MeshHolderNode(animated);
  {
    // The inner scope destroys the emitter before the node is dropped, so it cannot be left with a
    // dangling node pointer.
    SDrop<CParticleAnimatedMeshSceneNodeEmitter> a{new CParticleAnimatedMeshSceneNodeEmitter(
        node, false, vector3df(0, 1, 0), 1, 0, false, 10, 10, White, White, 100, 100, 0)};
    EXPECT_EQ(a->getAnimatedMeshSceneNode(), node);
    EXPECT_EQ(node->getReferenceCount(), 1);  // not held
    EXPECT_EQ(a->getVertexCounts().TotalVertexCount, 9);
    // The frame mesh is the very mesh inside the animated one, not a copy, and the vertex counts
    // are taken from it.
    EXPECT_EQ(a->getFrameMesh().get(), mesh.get());
    EXPECT_EQ(emitOnce(a.Object, 1000, 10000), 0);
    a->setAnimatedMeshSceneNode(nullptr);
    EXPECT_EQ(a->getVertexCounts().BufferCount, 0);
  }
  // No reference is left over from the emitter, although it had fetched the animated mesh through
  // the node.
  EXPECT_EQ(animated->getReferenceCount(), 2);  // ours and the node's
  node->drop();
}
