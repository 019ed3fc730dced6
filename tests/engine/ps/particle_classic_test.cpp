// The classic system's models composed with the shared emitter and forces models: carried
// births and the particle limit, life, growth and fade, colour-track offsets, motion and
// spin, and the order of their draws.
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
#include "ps/PClassicMotionModels.h"
#include "ps/PEmitterModel.h"
#include "ps/PForceProxy.h"
#include "ps/PForcesModel.h"
#include "support/OracleJson.h"

namespace strova {
namespace ps {
namespace {

using namespace testing;
using core::vector3df;
typedef core::CMatrix4<float> Matrix;

// Builds the system the tests drive: the real classic models, the shared emitter and forces
// models, and RecRender in the renderer's place. The caller owns the result through the
// unique_ptr.
std::unique_ptr<IParticleSystem<SParticle>> classic() {
  return std::unique_ptr<IParticleSystem<SParticle>>(
      PSManager::getInstance()
          .createParticleSystem<SParticle, PGenerationModel<SParticle>, PSizeModel<SParticle>, PColorModel<SParticle>,
                                PEmitterModel<SParticle>, PMotionModel<SParticle>, PForcesModel<SParticle>,
                                PSpinModel<SParticle>, PLifeModel<SParticle>, RecRender<SParticle>>());
}

// Gives a typed reference to a parameter's own storage, so a test can read a default or write a
// vector or pointer in place. The cast from an untyped pointer checks nothing: T must be the type
// the model registered, and the name must be a registered one.
template <typename T>
T& param(IParticleSystem<SParticle>& s, const char* name) {
  return *static_cast<T*>(s.getParameter(name));
}

// Reads the parameters straight after creation, before init or a first update. Other tests lean on
// these defaults: the limit of 1 is what keeps a high birth rate down to a single particle.
TEST(ParticleClassic, DefaultsAsRegistered) {
  std::unique_ptr<IParticleSystem<SParticle>> s = classic();
  EXPECT_EQ(param<float>(*s, "BirthRate"), 1.0f);
  EXPECT_EQ(param<int32_t>(*s, "MaxParticles"), 1);
  EXPECT_EQ(param<float>(*s, "TargetSize"), 1.0f);
  EXPECT_EQ(param<int32_t>(*s, "AnimKeyMappingType"), 0);
  EXPECT_EQ(param<float>(*s, "AnimScaleMultiplier"), 0.0f);
  EXPECT_EQ(s->getParameterWidth("Direction"), 12u);
  // The parameter stores a pointer to the track record, so its width follows the platform, while
  // Direction is three floats.
  EXPECT_EQ(s->getParameterWidth("DiffuseColorTrack"), sizeof(void*));
  EXPECT_EQ(param<int32_t>(*s, "SpinAxisType"), 0);
  EXPECT_FALSE(s->hasColorAnimationTrack());
  // calls() is reached without naming a system, so what it holds would carry over into the next
  // test if it were not cleared.
  calls().clear();
}

TEST(ParticleClassic, CarriedBirthsAndTheLimit) {
  std::unique_ptr<IParticleSystem<SParticle>> s = classic();
  // Rate x step = 0.5 in exact binary steps: one birth every second update.
  s->setParameter("BirthRate", 8.0f);
  // Zero means no limit, which lets the count pass the default of 1.
  s->setParameter<int32_t>("MaxParticles", 0);
  // Nothing dies before the last update at 11 s, so the count changes only through births and the
  // limit.
  s->setParameter("Life", 100.0f);
  s->init();
  // The half birth left over by one update is kept for the next: 0.5 gives none, 0.5 + 0.5 gives
  // one and leaves nothing, and so on to the third birth at the sixth update.
  const size_t want[] = {0, 1, 1, 2, 2, 3};
  for (int k = 0; k < 6; ++k) {
    // update takes the absolute time, not the step. Multiples of 1/16 are exact in floats, so the
    // carried sum reaches 1 exactly and no birth slips to a later update.
    s->update(0.0625f * (k + 1));
    EXPECT_EQ(s->Particles.size(), want[k]) << k;
  }
  s->setParameter<int32_t>("MaxParticles", 5);
  s->setParameter("BirthRate", 100.0f);
  // The clock stands at 0.375 s, so the first of these steps alone asks for about 62 births (0.625
  // x 100); the limit cuts that to 5.
  for (int k = 0; k < 4; ++k) s->update(1 + k);
  EXPECT_EQ(s->Particles.size(), 5u);
  s->setParameter<int32_t>("MaxParticles", 2);
  // A limit lowered below the live count also removes particles already alive, 5 down to 2 here,
  // rather than only holding back new ones.
  s->update(10);
  EXPECT_EQ(s->Particles.size(), 2u);
  s->setParameter<int32_t>("MaxParticles", -4);  // counts as 1
  s->update(11);
  EXPECT_EQ(s->Particles.size(), 1u);
  calls().clear();
}

// Size at each age for growth 1 s, fade 1 s and life 1.5 s: the fade wins where both apply.
TEST(ParticleClassic, GrowthAndFade) {
  std::unique_ptr<IParticleSystem<SParticle>> s = classic();
  s->setParameter("TargetSize", 2.0f);
  s->setParameter("SizeGrowthTime", 1.0f);
  s->setParameter("SizeFadeTime", 1.0f);
  s->setParameter("Life", 1.5f);
  s->setParameter("BirthRate", 100.0f);  // one particle: the limit is 1
  s->init();
  // This bears the one particle (0.01 x 100). A newborn is advanced by the whole step that bears
  // it, so from here on its age equals the clock time.
  s->update(0.01f);
  ASSERT_EQ(s->Particles.size(), 1u);
  // Growth gives 2 x age and fade gives 2 x the life left. At 0.25 s only growth applies: 0.5. At
  // 0.6 s growth would give 1.2 but the fade gives 2 x 0.9 = 1.8. At 1.2 s the 0.3 s left give
  // 0.6.
  const struct {
    float Time, Size;
  } rows[] = {{0.25f, 0.5f}, {0.6f, 1.8f}, {0.75f, 1.5f}, {1.2f, 0.6f}};
  for (const auto& r : rows) {
    s->update(r.Time);
    EXPECT_NEAR(s->Particles[0].Size, r.Size, 1e-5) << r.Time;
  }
  calls().clear();
}

TEST(ParticleClassic, MotionDirectionsAndSpinAxes) {
  Matrix world;
  world[0] = 0;  // a quarter turn about z: x goes to y
  world[1] = 1;
  world[4] = -1;
  world[5] = 0;
  // The offset must not reach the velocities: only the rotation may turn the direction, or the
  // expected (0, 2, 0) would be shifted by 5 on each axis.
  world.setTranslation(vector3df(5, 5, 5));
  std::unique_ptr<IParticleSystem<SParticle>> s = classic();
  s->setParameter("Speed", 2.0f);
  s->setParameter<int32_t>("MaxParticles", 0);
  s->setParameter("BirthRate", 100.0f);
  s->setParameter("Life", 10.0f);
  s->setParameter("SpinTime", 2.0f);
  s->setParameter<int32_t>("SpinAxisType", 2);
  param<vector3df>(*s, "Direction") = vector3df(1, 0, 0);
  s->setWorldMatrixPtr(&world);
  s->init();
  s->update(0.05f);
  // 100 births a second over 0.05 s.
  ASSERT_EQ(s->Particles.size(), 5u);
  for (const SParticle& p : s->Particles) {
    EXPECT_NEAR(p.Velocity.X, 0, 1e-5);
    EXPECT_NEAR(p.Velocity.Y, 2, 1e-5);  // (1, 0, 0) turned by the world's rotation
    EXPECT_NEAR(p.SpinAxis.Y, 1, 1e-5);  // along the velocity
    // SpinTime is the seconds for one full turn, so the angle is 2 pi / 2 s x 0.05 s, about 0.157.
    // The newborns have already spun for the whole first step.
    EXPECT_NEAR(p.SpinAngle, 6.2831855f / 2 * 0.05f, 1e-6);
  }
  // A zero direction has no heading to turn, so the newborns get random ones; their speed must
  // still be 2.
  param<vector3df>(*s, "Direction") = vector3df(0, 0, 0);
  s->update(0.1f);
  // Newborns are appended and nothing has died, so the first five entries still carry the old
  // direction and the check starts after them.
  for (size_t i = 5; i < s->Particles.size(); ++i) {
    EXPECT_NEAR(s->Particles[i].Velocity.getLength(), 2, 1e-5);
  }
  calls().clear();
}

// Draw order of a batch of two with every varied value on: life, colour offsets, size,
// box position, motion speed and turn, spin time, phase and turned axis.
TEST(ParticleClassic, DrawsInTheModelOrder) {
  std::unique_ptr<IParticleSystem<SParticle>> s = classic();
  static const collada::SAnimation track = {};  // a record without a track: never sampled
  // The parameter keeps this address, which stays valid because the record is static.
  param<const collada::SAnimation*>(*s, "DiffuseColorTrack") = &track;
  // 40 x 0.05 s gives the batch of two that the draws below are counted for.
  s->setParameter("BirthRate", 40.0f);
  s->setParameter<int32_t>("MaxParticles", 0);
  s->setParameter("Life", 5.0f);
  s->setParameter("LifeVariation", 1.0f);
  s->setParameter("AnimOffset", 1.0f);
  s->setParameter("AnimOffsetVariation", 0.5f);
  s->setParameter("AnimLength", 2.0f);
  s->setParameter("AnimLengthVariation", 0.5f);
  s->setParameter("SizeVariation", 0.5f);
  s->setParameter("Speed", 1.0f);
  s->setParameter("SpeedVariation", 0.5f);
  s->setParameter("DirectionVariation", 0.25f);
  param<vector3df>(*s, "Direction") = vector3df(0, 1, 0);
  s->setParameter("SpinTime", 1.0f);
  s->setParameter("SpinVariation", 0.5f);
  s->setParameter("SpinPhase", 1.0f);
  s->setParameter("SpinPhaseVariation", 0.5f);
  s->setParameter("SpinAxisVariation", 0.1f);
  s->setParameter<int32_t>("SpinAxisType", 1);
  s->init();
  // The answer depends on the parameter pointing at a record, not on that record holding a track.
  EXPECT_TRUE(s->hasColorAnimationTrack());
  s->update(0.05f);
  ASSERT_EQ(s->Particles.size(), 2u);
  // A second generator started from the seed the system uses. It has to make the same draws in the
  // same order, so moving one line below shifts each value after it.
  PSRandom g(123456789);
  // Both lives come first because each model handles the whole batch of newborns before the next
  // model runs: the draws go model by model, not particle by particle.
  const float life0 = varied(5, 1, g), life1 = varied(5, 1, g);
  // Within the colour model the draws go particle by particle: offset and length of the first,
  // then offset and length of the second.
  const float offset0 = varied(1, 0.5f, g), length0 = varied(2, 1, g);
  varied(1, 0.5f, g);
  varied(2, 1, g);
  const float size0 = varied(1, 0.5f, g);
  for (int i = 0; i < 1 + 6; ++i) g.Randf();  // size of the second, then two box positions
  // Drawn around 0, so this is only the deviation; the base speed of 1 is added in the velocity
  // check.
  const float speed0 = varied(0, 0.5f, g);
  EXPECT_EQ(s->Particles[0].Life, life0);
  EXPECT_EQ(s->Particles[1].Life, life1);
  EXPECT_EQ(s->Particles[0].AnimOffset, offset0);
  EXPECT_EQ(s->Particles[0].AnimLength, length0);
  EXPECT_EQ(s->Particles[0].TargetSize, size0);
  EXPECT_NEAR(s->Particles[0].Velocity.getLength(), 1 + speed0, 1e-5);
  // With no track to sample, the newborn keeps opaque white.
  EXPECT_EQ(s->Particles[0].Color, video::SColor(255, 255, 255, 255));
  // Per newborn: speed, three angles; then per newborn spin time, phase, three angles.
  for (int i = 0; i < 3 + 4 + 5 + 5; ++i) g.Randf();
  // The batch costs 32 draws: 2 for life, 4 for colour, 2 for size, 6 for position, 8 for motion
  // and 10 for spin. Comparing the final states catches an extra or missing draw even in a value
  // not checked above.
  EXPECT_EQ(s->getPRand().getState(), g.getState());
  calls().clear();
}

// Every classic model varied, under a world matrix, with a gravity force: two systems
// stay byte-identical for 1000 steps, and a rewind replays the first steps exactly.
void configure(IParticleSystem<SParticle>& s, const Matrix* world, const SGravityBlock* gravity) {
  // At steps of 0.017 s this is 0.51 births a step, so the carried fraction is in play throughout
  // the run.
  s.setParameter("BirthRate", 30.0f);
  s.setParameter<int32_t>("MaxParticles", 60);
  s.setParameter("Life", 1.5f);
  s.setParameter("LifeVariation", 0.5f);
  s.setParameter("SizeVariation", 0.3f);
  s.setParameter("SizeGrowthTime", 0.2f);
  s.setParameter("SizeFadeTime", 0.4f);
  param<vector3df>(s, "Direction") = vector3df(0, 1, 0.5f);
  s.setParameter("DirectionVariation", 0.2f);
  s.setParameter("Speed", 3.0f);
  s.setParameter("SpeedVariation", 0.3f);
  s.setParameter("SpinTime", 1.5f);
  s.setParameter("SpinVariation", 0.2f);
  s.setParameter("SpinPhase", 0.5f);
  s.setParameter("SpinPhaseVariation", 0.5f);
  s.setParameter("SpinAxisVariation", 0.1f);
  s.setParameter<int32_t>("SpinAxisType", 2);
  s.setParameter<int32_t>("EmitterType", 1);
  s.setWorldMatrixPtr(world);
  s.addPForce(new PForceProxy<SParticle, PGravity>(gravity));
  s.init();
}

// Compares raw memory, which is stricter than comparing floats: 0 and -0 differ, and so would
// padding. The empty test keeps a null data pointer away from memcmp.
bool sameBytes(const core::vector<SParticle>& a, const core::vector<SParticle>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(SParticle)) == 0);
}

TEST(ParticleClassic, TwoSystemsStayByteIdenticalAndARewindReplays) {
  // The matrices and the gravity block are declared before the systems that are given their
  // addresses, so they are destroyed after them.
  Matrix world, down;
  world.setTranslation(vector3df(1, 2, 3));
  const SGravityBlock gravity = {&down, 0.002f, 0, 0};
  std::unique_ptr<IParticleSystem<SParticle>> a = classic(), b = classic();
  configure(*a, &world, &gravity);
  configure(*b, &world, &gravity);
  std::vector<core::vector<SParticle>> early;
  for (int k = 0; k < 1000; ++k) {
    // The time is multiplied out, not summed, so the rewind below can produce exactly the same
    // floats.
    const float t = 0.017f * (k + 1);
    a->update(t);
    b->update(t);
    // Stops at the first step that differs, since the later ones would then differ as well.
    ASSERT_TRUE(sameBytes(a->Particles, b->Particles)) << k;
    if (k < 5) early.push_back(a->Particles);  // the first births come at step 2
  }
  // 30 per second living 1.25 to 1.75 s, under the limit of 60.
  EXPECT_GT(a->Particles.size(), 30u);
  // A mean life of 1.5 s gives about 45 alive, and even 1.75 s for all would give 52.5, so the
  // limit plays no part here.
  EXPECT_LT(a->Particles.size(), 60u);
  for (int k = 0; k < 5; ++k) {
    // The clock falls from 17 s back to 0.017 s. The replay matches only if the particles, the
    // carried births and the generator all return to their starting state. The five steps hold 0,
    // 1, 1, 2 and 2 particles.
    a->update(0.017f * (k + 1));
    EXPECT_TRUE(sameBytes(a->Particles, early[k])) << k;
  }
  calls().clear();
}


// The classic models alone (the emitter leaves newborns at the origin, no forces): one
// system's setup and 200 steps at mixed steps with a rewind, for particle_models_oracle.py.
struct SClassicSetup {
  // The defaults are a complete setup, and the test changes only a few fields for the others. 40
  // births a second living about 0.9 s would give 36 particles, so the limit of 30 takes effect.
  float BirthRate = 40, Life = 0.9f, LifeVariation = 0.3f;
  int32_t Max = 30;
  float TargetSize = 2, SizeVariation = 0.25f, SizeGrowthTime = 0.2f, SizeFadeTime = 0.3f;
  vector3df Direction{0.2f, 1, 0.1f};
  float DirectionVariation = 0.15f, Speed = 3, SpeedVariation = 0.4f;
  float SpinTime = 1.5f, SpinVariation = 0.2f, SpinPhase = 0.4f, SpinPhaseVariation = 0.5f;
  vector3df SpinAxis{0, 0, 1};
  float SpinAxisVariation = 0.1f;
  // 1 turns the given SpinAxis and 2 follows the velocity.
  int32_t SpinAxisType = 0;
};

// Writes one record with the setup, then one for each update. The step records do not name their
// setup, so they must follow it directly.
void recordClassic(kestrtest::OracleJson& file, const SClassicSetup& u, const Matrix* world) {
  std::unique_ptr<IParticleSystem<SParticle>> s(
      PSManager::getInstance()
          .createParticleSystem<SParticle, PGenerationModel<SParticle>, PSizeModel<SParticle>, PColorModel<SParticle>,
                                RecEmitter<SParticle>, PMotionModel<SParticle>, RecForces<SParticle>,
                                PSpinModel<SParticle>, PLifeModel<SParticle>, RecRender<SParticle>>());
  s->setParameter("BirthRate", u.BirthRate);
  s->setParameter<int32_t>("MaxParticles", u.Max);
  s->setParameter("Life", u.Life);
  s->setParameter("LifeVariation", u.LifeVariation);
  s->setParameter("TargetSize", u.TargetSize);
  s->setParameter("SizeVariation", u.SizeVariation);
  s->setParameter("SizeGrowthTime", u.SizeGrowthTime);
  s->setParameter("SizeFadeTime", u.SizeFadeTime);
  s->setParameter("Direction", u.Direction);
  s->setParameter("DirectionVariation", u.DirectionVariation);
  s->setParameter("Speed", u.Speed);
  s->setParameter("SpeedVariation", u.SpeedVariation);
  s->setParameter("SpinTime", u.SpinTime);
  s->setParameter("SpinVariation", u.SpinVariation);
  s->setParameter("SpinPhase", u.SpinPhase);
  s->setParameter("SpinPhaseVariation", u.SpinPhaseVariation);
  s->setParameter("SpinAxis", u.SpinAxis);
  s->setParameter("SpinAxisVariation", u.SpinAxisVariation);
  s->setParameter<int32_t>("SpinAxisType", u.SpinAxisType);
  s->setWorldMatrixPtr(world);
  s->init();
  // The system itself still gets the null pointer; the identity only stands in for it in the
  // record, which thus holds 16 elements either way.
  const Matrix identity;
  const Matrix& w = world ? *world : identity;
  file.begin("classic");
  std::vector<double> elements;
  for (int i = 0; i < 16; ++i) elements.push_back(w[i]);
  file.numbers("world", elements);
  file.number("BirthRate", u.BirthRate);
  file.integer("MaxParticles", u.Max);
  file.number("Life", u.Life);
  file.number("LifeVariation", u.LifeVariation);
  file.number("TargetSize", u.TargetSize);
  file.number("SizeVariation", u.SizeVariation);
  file.number("SizeGrowthTime", u.SizeGrowthTime);
  file.number("SizeFadeTime", u.SizeFadeTime);
  file.numbers("Direction", {u.Direction.X, u.Direction.Y, u.Direction.Z});
  file.number("DirectionVariation", u.DirectionVariation);
  file.number("Speed", u.Speed);
  file.number("SpeedVariation", u.SpeedVariation);
  file.number("SpinTime", u.SpinTime);
  file.number("SpinVariation", u.SpinVariation);
  file.number("SpinPhase", u.SpinPhase);
  file.number("SpinPhaseVariation", u.SpinPhaseVariation);
  file.numbers("SpinAxis", {u.SpinAxis.X, u.SpinAxis.Y, u.SpinAxis.Z});
  file.number("SpinAxisVariation", u.SpinAxisVariation);
  file.integer("SpinAxisType", u.SpinAxisType);
  file.end();
  for (float t : mixedStepTimes()) {
    s->update(t);
    std::vector<vector3df> positions, velocities, axes;
    std::vector<double> rows;  // size, spin angle, life
    for (const SParticle& p : s->Particles) {
      positions.push_back(p.Position);
      velocities.push_back(p.Velocity);
      axes.push_back(p.SpinAxis);
      // Three numbers for each particle, in the order of the position list: particle i starts at 3
      // x i.
      rows.insert(rows.end(), {p.Size, p.SpinAngle, p.Life});
    }
    file.begin("classic_steps");
    file.number("time", t);
    file.points("positions", positions);
    file.points("velocities", velocities);
    file.points("axes", axes);
    file.numbers("rows", rows);
    // Recorded at each step, so a wrong number of draws shows at the step where it happens.
    file.integer("state", s->getPRand().getState());
    file.end();
  }
}

TEST(ParticleClassic, WholeSystemsAgreeWithNumpy) {
  kestrtest::OracleJson file;
  const glm::mat4 g = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(1, -4, 2)), glm::radians(35.0f),
                                  glm::normalize(glm::vec3(0.3f, 1, -0.2f)));
  Matrix world;
  // Both matrices hold 16 floats in the same order, so the bytes can be copied as they are.
  std::memcpy(world.pointer(), glm::value_ptr(g), sizeof(float) * 16);
  // The copy goes round the matrix's own setters, so the mark that it is an identity has to be
  // cleared by hand, or the matrix could be treated as one.
  world.setDefinitelyIdentityMatrix(false);
  SClassicSetup randomAxes;
  recordClassic(file, randomAxes, &world);
  SClassicSetup velocityAxes;  // axes along the velocity, random directions, no limit
  velocityAxes.SpinAxisType = 2;
  velocityAxes.Direction = vector3df(0, 0, 0);
  velocityAxes.Max = 0;
  // Covers a growth time of zero, where there is no span to divide the age by.
  velocityAxes.SizeGrowthTime = 0;
  recordClassic(file, velocityAxes, nullptr);
  SClassicSetup givenAxes;  // the given axis turned, no phase spread
  givenAxes.SpinAxisType = 1;
  givenAxes.SpinPhaseVariation = 0;
  givenAxes.SpinAxisVariation = 0.3f;
  recordClassic(file, givenAxes, &world);
  // One check covers all three setups, as they were written into the same file object.
  EXPECT_TRUE(file.check("particle_models_oracle.py", "classic.json"));
  calls().clear();
}

}  // namespace
}  // namespace ps
}  // namespace strova
