// The newer particle system's models composed with recording emitter, forces and render
// data: defaults, births with jitter and the run's limit, order-keeping removal, tiles and
// flips, start angles, and whole systems stepped against numpy (particle_models_oracle.py).
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/ps/ParticleSteps.h"
#include "engine/ps/RecordingModels.h"
#include "ps/SNPSMotionModels.h"
#include "ps/SNPSModels.h"
#include "support/OracleJson.h"

namespace strova {
namespace ps {
namespace {

using namespace testing;
using core::vector3df;
typedef core::CMatrix4<float> Matrix;
typedef SNPSParticle P;

std::unique_ptr<IParticleSystem<P>> newer() {
  // Generation, size, colour, motion, spin and life are the real models. The emitter, forces and
  // render data only record, so they do not disturb the values under test.
  return std::unique_ptr<IParticleSystem<P>>(
      PSManager::getInstance()
          .createParticleSystem<P, SNPSGenerationModel<P>, SNPSSizeModel<P>, SNPSColorModel<P>, RecEmitter<P>,
                                SNPSMotionModel<P>, RecForces<P>, SNPSSpinModel<P>, SNPSLifeModel<P>, RecRender<P>>());
}

// Gives a reference to the live field, so a test can read or write it in place. T must be the
// registered type and the name must be registered, since nothing is checked before the pointer is
// used.
template <typename T>
T& param(IParticleSystem<P>& s, const char* name) {
  return *static_cast<T*>(s.getParameter(name));
}

class ParticleNewer : public ::testing::Test {
 protected:
  // The recording models write to a shared log in each test here, although few checks look at it;
  // clearing keeps it from growing into the next test.
  void TearDown() override { calls().clear(); }
};

TEST_F(ParticleNewer, DefaultsAsRegistered) {
  std::unique_ptr<IParticleSystem<P>> s = newer();
  EXPECT_EQ(param<float>(*s, "BirthRate"), 1.0f);
  EXPECT_EQ(param<int32_t>(*s, "MaxParticles"), 1);
  EXPECT_EQ(param<int32_t>(*s, "AnimKeyMappingType"), 1);
  EXPECT_EQ(param<float>(*s, "AnimScaleMultiplier"), 1.0f);
  EXPECT_EQ(param<int32_t>(*s, "TextureSubDiviseH"), 1);
  // Three floats for a vector, against four bytes for a packed colour below.
  EXPECT_EQ(s->getParameterWidth("TargetSize"), 12u);
  EXPECT_EQ(s->getParameterWidth("TintColor"), 4u);
  EXPECT_EQ(s->getParameterWidth("ViewRotMatrix"), sizeof(Matrix));
  EXPECT_TRUE(s->getParameters().isScaleSlot("SpeedScale"));
  EXPECT_TRUE(s->getParameters().isScaleSlot("SpinScale"));
  EXPECT_TRUE(param<Matrix>(*s, "ViewRotMatrix").isIdentity());
  EXPECT_EQ(s->getParameter("SpinAxisType"), nullptr) << "no model registers it";
  // The spin model answers the bakers' queries.
  EXPECT_FALSE(s->isAlignUp());
  // The query reads the parameter directly, so the change shows without another init.
  s->setParameter<int32_t>("AlignUpToVelocity", 1);
  EXPECT_TRUE(s->isAlignUp());
  // Returns the address of the parameter's own field, so a later write to the parameter is seen
  // through the same pointer.
  EXPECT_EQ(s->getUpVector(), &param<vector3df>(*s, "UpVector"));
  EXPECT_FALSE(s->hasColorAnimationTrack());
}

TEST_F(ParticleNewer, BirthsCarryTheirRemainderAndTheLimitDropsTheCountedOnes) {
  struct SCase {
    float Rate;
    int32_t Max;
    std::vector<size_t> Counts;  // after each 0.25 s step
  };
  // Rate x 0.25 s is added to an accumulator, and its whole part is born. A rate of 2 adds 0.5 a
  // step, so the first birth comes with the second step; 8 adds 2 every time. A maximum of 0 sets
  // no limit.
  const SCase cases[] = {
      {2.0f, 0, {0, 1, 1, 2, 2, 3}},   // total 0.5, then 1.0: one birth every second step
      {20.0f, 5, {5, 5, 5, 5, 5, 5}},  // at the limit: no births, the accumulator keeps nothing
      {8.0f, 0, {2, 4, 6, 8, 10, 12}},
  };
  for (const SCase& c : cases) {
    std::unique_ptr<IParticleSystem<P>> s = newer();
    s->setParameter("BirthRate", c.Rate);
    s->setParameter<int32_t>("MaxParticles", c.Max);
    // Far longer than the 1.5 s of the run, so no death changes the counts.
    s->setParameter("Life", 100.0f);
    s->init();
    for (size_t k = 0; k < c.Counts.size(); ++k) {
      // update takes the absolute time, not the length of the step.
      s->update(0.25f * float(k + 1));
      EXPECT_EQ(s->Particles.size(), c.Counts[k]) << "rate " << c.Rate << " step " << k;
    }
    // The accumulator is a field of the model and no parameter, so the test has to reach the model
    // itself.
    auto& generation = dynamic_cast<SNPSGenerationModel<P>&>(*s);
    // Each step counts 5 births, and once 5 particles exist they are dropped rather than saved up.
    // Otherwise a burst would follow as soon as room appeared.
    if (c.Max == 5) {
      EXPECT_FLOAT_EQ(generation.Accumulator, 0.0f);
    }
  }
}

TEST_F(ParticleNewer, EachRunMovesTheOwnersLimitWithoutDriftAndNeverBelowOne) {
  std::unique_ptr<IParticleSystem<P>> s = newer();
  s->setParameter<int32_t>("MaxParticles", 20);
  s->setParameter<int32_t>("MaxParticlesVariation", 5);
  // init writes the varied limit back into the parameter that holds the owner's value. If each run
  // varied the previous result, 50 runs could wander out of 15 to 25, so the model has to remember
  // the base.
  for (int run = 0; run < 50; ++run) {
    s->init();
    const int32_t limit = param<int32_t>(*s, "MaxParticles");
    EXPECT_GE(limit, 15);
    EXPECT_LE(limit, 25);
  }
  // A value the owner writes between runs is the new base.
  s->setParameter<int32_t>("MaxParticles", 100);
  s->init();
  // Only the lower bound is needed to show that the base is now 100 and no longer 20.
  EXPECT_GE(param<int32_t>(*s, "MaxParticles"), 95);
  s->setParameter<int32_t>("MaxParticles", 0);
  // A variation far larger than the base must not leave a negative limit behind.
  s->setParameter<int32_t>("MaxParticlesVariation", 1000);
  for (int run = 0; run < 20; ++run) {
    s->init();
    EXPECT_GE(param<int32_t>(*s, "MaxParticles"), 0);
  }
}

TEST_F(ParticleNewer, TheLifeModelRemovesTheDeadKeepingTheOrder) {
  std::unique_ptr<IParticleSystem<P>> s = newer();
  auto& life = dynamic_cast<SNPSLifeModel<P>&>(*s);
  const float ages[] = {0.5f, 1.0f, 0.2f, 3.0f, 0.1f};  // lives all 1: the second and fourth die
  for (int i = 0; i < 5; ++i) {
    P p = makeNewbornSNPSParticle();
    // applyPLife adds the time step before it judges, so the ages in the table are those after the
    // step.
    p.Age = ages[i] - 0.25f;
    p.Life = 1;
    p.Position.X = float(i);
    s->Particles.push_back(p);
  }
  // The model is called directly, without update, so the step has to be set by hand.
  s->TimeStep = 0.25f;
  life.applyPLife(s->particlesBegin(), s->particlesEnd());
  // Age 1.0 equals the life and counts as dead, as does 3.0.
  ASSERT_EQ(s->Particles.size(), 3u);
  EXPECT_EQ(s->Particles[0].Position.X, 0);
  EXPECT_EQ(s->Particles[1].Position.X, 2);
  EXPECT_EQ(s->Particles[2].Position.X, 4);
  // A negative age (a step back) removes too; the records after the range move down.
  s->TimeStep = -0.3f;
  // The ages are now 0.5, 0.2 and 0.1. The range covers two: 0.5 falls to 0.2 and stays, 0.2 falls
  // to -0.1 and goes. The third is outside the range, is not aged, and moves to index 1. The
  // iterators are fetched anew because the first call shortened the array.
  life.applyPLife(s->particlesBegin(), s->particlesBegin() + 2);
  ASSERT_EQ(s->Particles.size(), 2u);
  EXPECT_EQ(s->Particles[0].Position.X, 0);
  EXPECT_EQ(s->Particles[1].Position.X, 4);
}

TEST_F(ParticleNewer, TilesInSequenceAndFlips) {
  struct SCase {
    int32_t H, V, FlipU, FlipV;
    std::vector<std::vector<float>> Rects;  // the 1st, 5th and 9th newborn
  };
  // With 4 x 2 tiles each measures 0.25 by 0.5. The fifth newborn has index 4, which is column 0
  // of the second row, and the ninth wraps round to the first tile. A flip swaps the two edges of
  // its axis, so u runs from 1 to 0. With 2 x 2 tiles the indices 0, 4 and 8 all fall on the first
  // tile.
  const SCase cases[] = {
      {4, 2, 0, 0, {{0, 0, 0.25f, 0.5f}, {0, 0.5f, 0.25f, 1}, {0, 0, 0.25f, 0.5f}}},
      {1, 1, 1, 0, {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}}},
      {2, 2, 0, 1, {{0, 0.5f, 0.5f, 0}, {0, 0.5f, 0.5f, 0}, {0, 0.5f, 0.5f, 0}}},
      {3, 0, 0, 0, {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}}},  // no tiles down: the whole texture
  };
  for (const SCase& c : cases) {
    std::unique_ptr<IParticleSystem<P>> s = newer();
    s->setParameter<int32_t>("TextureSubDiviseH", c.H);
    s->setParameter<int32_t>("TextureSubDiviseV", c.V);
    s->setParameter<int32_t>("FlipU", c.FlipU);
    s->setParameter<int32_t>("FlipV", c.FlipV);
    // 4 births a second x 0.25 s makes exactly one newborn a step, so the array index is also the
    // place in the tile sequence.
    s->setParameter("BirthRate", 4.0f);
    s->setParameter<int32_t>("MaxParticles", 0);
    s->setParameter("Life", 100.0f);
    s->init();
    for (int k = 0; k < 9; ++k) s->update(0.25f * float(k + 1));  // one birth a step
    // Stops the case here on a wrong count, because index 8 is read below.
    ASSERT_EQ(s->Particles.size(), 9u);
    const int picks[] = {0, 4, 8};
    for (int i = 0; i < 3; ++i) {
      const float* r = s->Particles[picks[i]].TextureRect;
      EXPECT_EQ(std::vector<float>(r, r + 4), c.Rects[i]) << c.H << "x" << c.V << " newborn " << picks[i] + 1;
    }
  }
}

TEST_F(ParticleNewer, StartAngleTypesAndPivotsOfZeroSize) {
  struct SCase {
    int32_t Type;
    vector3df Velocity;
    float Want;  // radians, with the phase 30 degrees
  };
  const float phi = (30.0f / 180) * 3.1415927f;
  // Type 2 adds the angle of the motion on the screen, measured from straight up: right gives +90
  // degrees, so 30 becomes 120, and left gives -90, so 30 becomes -60. Type 1 uses the phase
  // alone.
  const SCase cases[] = {
      {2, {0, 1, 0}, phi},                       // straight up the screen
      {2, {1, 0, 0}, phi + 3.1415927f / 2},     // to the right: alpha pi/2, not negated
      {2, {-1, 0, 0}, phi - 3.1415927f / 2},
      {1, {1, 0, 0}, phi},
      {7, {1, 0, 0}, 0},                          // no rule of that number: no turn
  };
  for (const SCase& c : cases) {
    std::unique_ptr<IParticleSystem<P>> s = newer();
    s->setParameter<int32_t>("StartAngleType", c.Type);
    s->setParameter("SpinPhase", 30.0f);
    // Non-zero on purpose, so that a pivot of zero at the end can only come from the size rule.
    s->setParameter("SpinPivotPoint", vector3df(1, 2, 3));
    auto& spin = dynamic_cast<SNPSSpinModel<P>&>(*s);
    P p = makeNewbornSNPSParticle();
    p.Velocity = c.Velocity;
    s->Particles.push_back(p);
    // Called without init or update: the spin model reads its parameters straight from the fields.
    // The view matrix is still the identity, so the screen axes are the world axes.
    spin.initPSpin(s->particlesBegin(), s->particlesEnd());
    EXPECT_NEAR(s->Particles[0].SpinAngle, c.Want, 1e-6) << "type " << c.Type;
    // Size and base size 0: the pivot stays at 0, not 0 / 0.
    EXPECT_EQ(s->Particles[0].SpinPivot, vector3df(0, 0, 0));
  }
}

// The system's world: a turn of 35 degrees about (0.2, 1, 0.4) and a translation that the
// direction ignores; the camera's view: a turn of 20 degrees about z.
Matrix glmMatrix(const glm::mat4& m) {
  Matrix out;
  // Both libraries keep sixteen floats in a row with the translation in elements 12 to 14, so the
  // bytes can be copied without transposing.
  std::memcpy(out.pointer(), glm::value_ptr(m), sizeof(float) * 16);
  // The matrix starts as an identity and carries a flag saying so. Writing through the pointer
  // changes only the elements; with the flag left set, code that takes the shortcut for identities
  // would ignore them.
  out.setDefinitelyIdentityMatrix(false);
  return out;
}

// Widened to double in storage order, the form in which the oracle file takes lists of numbers.
std::vector<double> elements(const Matrix& m) {
  std::vector<double> out;
  for (int i = 0; i < 16; ++i) out.push_back(m[i]);
  return out;
}

std::vector<double> v(const vector3df& a) { return {a.X, a.Y, a.Z}; }

// The defaults describe the first recorded system; the other two override only what sets them
// apart. A field added here has to be handed on in both build and record, or the system and the
// oracle would work from different inputs.
struct SSetup {
  float BirthRate = 30, BirthRateVariation = 12, Life = 0.8f, LifeVariation = 0.4f;
  int32_t Max = 40, MaxVariation = 6;
  vector3df Target{1, 2, 0}, SizeVariation{0.3f, 0.2f, 0}, SizeScale{1.5f, 1.5f, 1};
  int32_t H = 4, V = 2, RandomPick = 1, FlipU = 0, FlipV = 1, RandomColor = 1;
  vector3df Direction{0, 1, 0}, DirectionVariation{0.3f, 0.1f, 0.3f};
  float Speed = 4, SpeedVariation = 1.5f, SpeedScale = 0.9f;
  float MotionRandom = 2, MotionRandomVariation = 0.5f, MotionRandomScale = 1.2f;
  float SpinTime = 90, SpinVariation = 30, SpinPhase = 15, SpinPhaseVariation = 10, SpinScale = 1.1f;
  vector3df SpinAxis{0, 0, 1}, SpinAxisVariation{0.2f, 0.2f, 0.1f};
  int32_t SpinLocal = 1, StartAngle = 0, KeepAligned = 0;
};

// world may be null for a system without a world matrix. The system keeps the pointer, so the
// matrix has to outlive the system returned.
std::unique_ptr<IParticleSystem<P>> build(const SSetup& u, const Matrix* world, const Matrix& view) {
  std::unique_ptr<IParticleSystem<P>> s = newer();
  s->setParameter("BirthRate", u.BirthRate);
  s->setParameter("BirthRateVariation", u.BirthRateVariation);
  s->setParameter<int32_t>("MaxParticles", u.Max);
  s->setParameter<int32_t>("MaxParticlesVariation", u.MaxVariation);
  s->setParameter("Life", u.Life);
  s->setParameter("LifeVariation", u.LifeVariation);
  s->setParameter("TargetSize", u.Target);
  s->setParameter("SizeVariation", u.SizeVariation);
  s->setParameter("SizeScale", u.SizeScale);
  s->setParameter<int32_t>("TextureSubDiviseH", u.H);
  s->setParameter<int32_t>("TextureSubDiviseV", u.V);
  // Switches are passed as 32-bit integers, because a write must match the registered width.
  s->setParameter<int32_t>("TextureSubDiviseRandomPick", u.RandomPick);
  s->setParameter<int32_t>("FlipU", u.FlipU);
  s->setParameter<int32_t>("FlipV", u.FlipV);
  s->setParameter<int32_t>("RandomColor", u.RandomColor);
  s->setParameter("Direction", u.Direction);
  s->setParameter("DirectionVariation", u.DirectionVariation);
  s->setParameter("Speed", u.Speed);
  s->setParameter("SpeedVariation", u.SpeedVariation);
  s->setParameter("SpeedScale", u.SpeedScale);
  s->setParameter("MotionRandom", u.MotionRandom);
  s->setParameter("MotionRandomVariation", u.MotionRandomVariation);
  s->setParameter("MotionRandomScale", u.MotionRandomScale);
  s->setParameter("SpinTime", u.SpinTime);
  s->setParameter("SpinVariation", u.SpinVariation);
  s->setParameter("SpinPhase", u.SpinPhase);
  s->setParameter("SpinPhaseVariation", u.SpinPhaseVariation);
  s->setParameter("SpinScale", u.SpinScale);
  s->setParameter("SpinAxis", u.SpinAxis);
  s->setParameter("SpinAxisVariation", u.SpinAxisVariation);
  s->setParameter<int32_t>("SpinAxisInLocalSpace", u.SpinLocal);
  s->setParameter<int32_t>("StartAngleType", u.StartAngle);
  s->setParameter<int32_t>("SpinKeepAlignedToMotion", u.KeepAligned);
  // Written through the reference as a whole matrix, including its translation.
  param<Matrix>(*s, "ViewRotMatrix") = view;
  s->setWorldMatrixPtr(world);
  // Comes last, since init uses the values set above, such as the limit and its variation.
  s->init();
  return s;
}

// Builds one system, writes its inputs to the file, then steps it and writes the state after every
// step. The oracle can thus repeat the run from the file alone.
void record(kestrtest::OracleJson& file, const SSetup& u, bool withWorld) {
  const Matrix world = glmMatrix(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(3, -2, 7)), glm::radians(35.0f),
                                             glm::normalize(glm::vec3(0.2f, 1, 0.4f))));
  const Matrix view = glmMatrix(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -9)), glm::radians(20.0f),
                                            glm::vec3(0, 0, 1)));
  // Declared after both matrices, so it is destroyed before the world matrix it points to.
  std::unique_ptr<IParticleSystem<P>> s = build(u, withWorld ? &world : nullptr, view);
  file.begin("systems");
  const Matrix identity;
  // A system without a world is described to the oracle by the identity, so the script needs no
  // separate case.
  file.numbers("world", elements(withWorld ? world : identity));
  Matrix flat = view;
  // The system received the view with its shift of -9 along z, the oracle receives only the turn.
  // Agreement shows that the translation has no effect.
  flat.setTranslation(vector3df(0, 0, 0));
  file.numbers("view", elements(flat));
  file.number("BirthRate", u.BirthRate);
  file.number("BirthRateVariation", u.BirthRateVariation);
  // Taken from the setup and not from the system, where init has already replaced the parameter
  // with the varied limit.
  file.integer("MaxParticles", u.Max);
  file.integer("MaxParticlesVariation", u.MaxVariation);
  file.number("Life", u.Life);
  file.number("LifeVariation", u.LifeVariation);
  file.numbers("TargetSize", v(u.Target));
  file.numbers("SizeVariation", v(u.SizeVariation));
  file.numbers("SizeScale", v(u.SizeScale));
  file.integer("TextureSubDiviseH", u.H);
  file.integer("TextureSubDiviseV", u.V);
  file.integer("TextureSubDiviseRandomPick", u.RandomPick);
  file.integer("FlipU", u.FlipU);
  file.integer("FlipV", u.FlipV);
  file.integer("RandomColor", u.RandomColor);
  file.numbers("Direction", v(u.Direction));
  file.numbers("DirectionVariation", v(u.DirectionVariation));
  file.number("Speed", u.Speed);
  file.number("SpeedVariation", u.SpeedVariation);
  file.number("SpeedScale", u.SpeedScale);
  file.number("MotionRandom", u.MotionRandom);
  file.number("MotionRandomVariation", u.MotionRandomVariation);
  file.number("MotionRandomScale", u.MotionRandomScale);
  file.number("SpinTime", u.SpinTime);
  file.number("SpinVariation", u.SpinVariation);
  file.number("SpinPhase", u.SpinPhase);
  file.number("SpinPhaseVariation", u.SpinPhaseVariation);
  file.number("SpinScale", u.SpinScale);
  file.numbers("SpinAxis", v(u.SpinAxis));
  file.numbers("SpinAxisVariation", v(u.SpinAxisVariation));
  file.integer("SpinAxisInLocalSpace", u.SpinLocal);
  file.integer("StartAngleType", u.StartAngle);
  file.integer("SpinKeepAlignedToMotion", u.KeepAligned);
  file.end();
  // Absolute times, shared with other tests through the helper.
  for (float t : mixedStepTimes()) {
    s->update(t);
    std::vector<vector3df> positions, velocities, sizes, axes;
    std::vector<double> rows;  // colour bytes, tile, spin angle, life: ten a particle
    for (const P& p : s->Particles) {
      positions.push_back(p.Position);
      velocities.push_back(p.Velocity);
      sizes.push_back(p.Size);
      axes.push_back(p.SpinAxis);
      // Four colour bytes, four tile edges, the spin angle and the life make ten values. The count
      // in the insert below must change along with this row.
      const double row[] = {double(p.Color.getRed()), double(p.Color.getGreen()), double(p.Color.getBlue()),
                            double(p.Color.getAlpha()), p.TextureRect[0], p.TextureRect[1], p.TextureRect[2],
                            p.TextureRect[3], p.SpinAngle, p.Life};
      rows.insert(rows.end(), row, row + 10);
    }
    file.begin("steps");
    file.number("time", t);
    file.points("positions", positions);
    file.points("velocities", velocities);
    file.points("sizes", sizes);
    file.points("axes", axes);
    file.numbers("rows", rows);
    // Comparing the generator's state catches a draw too many or too few even when every particle
    // value still agrees.
    file.integer("state", s->getPRand().getState());
    file.end();
  }
}

TEST_F(ParticleNewer, WholeSystemsAgreeWithNumpy) {
  // All three systems go into the same file and are checked together by the one call at the end.
  kestrtest::OracleJson file;
  SSetup tiled;  // random tiles, flip v, random colours, start angles at random
  record(file, tiled, true);
  SSetup aligned;  // tiles in sequence, a start phase, kept aligned to the motion, no world
  aligned.RandomPick = 0;
  aligned.FlipU = 1;
  aligned.FlipV = 0;
  aligned.RandomColor = 0;
  aligned.StartAngle = 1;
  aligned.KeepAligned = 1;
  aligned.SpinLocal = 0;
  record(file, aligned, false);
  SSetup loose;  // random directions, start angles along the motion, no limit
  // Direction and variation both zero leave no preferred direction, which is the case where the
  // model picks one at random.
  loose.Direction = vector3df(0, 0, 0);
  loose.DirectionVariation = vector3df(0, 0, 0);
  loose.StartAngle = 2;
  // 0 lifts the limit; its variation is cleared as well, so that init does not turn it into a
  // limit again.
  loose.Max = 0;
  loose.MaxVariation = 0;
  // A single tile makes the random pick have just one possible result, the whole texture.
  loose.H = loose.V = 1;
  record(file, loose, true);
  EXPECT_TRUE(file.check("particle_models_oracle.py", "newer.json"));
}

}  // namespace
}  // namespace ps
}  // namespace strova
