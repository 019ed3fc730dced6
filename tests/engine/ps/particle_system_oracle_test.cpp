// Whole systems against numpy (particle_oracle.py): a frame with births, the emitter's
// box, ball or cylinder under a world matrix (or in local space), a planar gravity and a
// moving, bouncing, chaotic deflector, stepped 200 times at mixed steps with a rewind.
// Positions and velocities must agree within float tolerance and the generator must have
// made the same draws at every step. Two such systems stay byte-identical.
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
#include "ps/PEmitterModel.h"
#include "ps/PForceProxy.h"
#include "ps/PForcesModel.h"
#include "ps/SNPSParticle.h"
#include "ps/SParticle.h"
#include "support/ParticleOracleFile.h"

namespace strova {
namespace ps {
namespace {

using namespace testing;
using core::vector3df;
typedef core::CMatrix4<float> Matrix;

Matrix frame(const glm::vec3& translation, float degrees, const glm::vec3& axis) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), translation);
  m = glm::rotate(m, glm::radians(degrees), glm::normalize(axis));
  Matrix out;
  std::memcpy(out.pointer(), glm::value_ptr(m), sizeof(float) * 16);
  out.setDefinitelyIdentityMatrix(false);
  return out;
}

std::vector<double> elements(const Matrix& m) {
  std::vector<double> out;
  for (int i = 0; i < 16; ++i) out.push_back(m[i]);
  return out;
}

struct SScene {
  Matrix World = frame(glm::vec3(2, 5, -1), 30, glm::vec3(0.3f, 1, 0.2f));
  Matrix Down = frame(glm::vec3(0, 0, 0), 90, glm::vec3(1, 0, 0));  // Z row along -y
  Matrix Plane = frame(glm::vec3(2, 3.5f, -1), -90, glm::vec3(1, 0, 0));  // Z row along +y
  SGravityBlock Gravity = {&Down, 0.006f, 0, 0};
  SDeflectorBlock Deflector = {&Plane, 0.8f, 0.5f, 0.3f, 0.2f, 0.5f, 20, 20};
};

template <typename P>
std::unique_ptr<IParticleSystem<P>> sceneSystem(SScene& scene, int type, bool local) {
  std::unique_ptr<IParticleSystem<P>> s(makeRecordingSystem<P, PEmitterModel, PForcesModel>());
  s->template setParameter<int32_t>("Births", 3);
  s->setParameter("Life", 1.2f);
  s->template setParameter<int32_t>("EmitterType", type);
  s->setParameter("RadiusLength", 1.5f);
  s->setParameter("Width", 3.0f);
  s->setParameter("Height", 2.0f);
  s->LocalSpace = local;
  s->setWorldMatrixPtr(&scene.World);
  s->addPForce(new PForceProxy<P, PDeflector>(&scene.Deflector));
  s->addPForce(new PForceProxy<P, PGravity>(&scene.Gravity));
  s->init();
  return s;
}

// Moves the deflector a little at step k, so it hands particles its own motion.
void movePlane(SScene& scene, int k) {
  scene.Plane = frame(glm::vec3(2, 3.5f + 0.2f * std::sin(0.3f * k), -1), -90, glm::vec3(1, 0, 0));
}

template <typename P>
void record(kestrtest::ParticleOracleFile& file, int type, bool local) {
  SScene scene;
  std::unique_ptr<IParticleSystem<P>> s = sceneSystem<P>(scene, type, local);
  file.begin("systems");
  file.number("type", type);
  file.number("local", local);
  file.numbers("world", elements(scene.World));
  file.numbers("down", elements(scene.Down));
  file.numbers("plane0", elements(scene.Plane));
  file.numbers("gravity", {scene.Gravity.Strength, scene.Gravity.Decay, double(scene.Gravity.Type)});
  const SDeflectorBlock& d = scene.Deflector;
  file.numbers("deflector", {d.Bounce, d.Variation, d.Chaos, d.Friction, d.InheritVelocity, d.Width, d.Length});
  file.numbers("sizes", {1.5, 3.0, 2.0});
  file.number("births", 3);
  file.number("life", 1.2f);
  file.end();
  const std::vector<float> times = mixedStepTimes();
  for (int k = 0; k < int(times.size()); ++k) {
    movePlane(scene, k);
    s->update(times[k]);
    std::vector<vector3df> positions, velocities;
    for (const P& p : s->Particles) {
      positions.push_back(p.Position);
      velocities.push_back(p.Velocity);
    }
    file.begin("steps");
    file.number("time", times[k]);
    file.numbers("plane", elements(scene.Plane));
    file.points("positions", positions);
    file.points("velocities", velocities);
    file.number("state", s->getPRand().getState());
    file.end();
  }
}

TEST(ParticleOracle, WholeSystemsWithEmitterGravityAndDeflectorAgreeWithNumpy) {
  kestrtest::ParticleOracleFile file;
  record<SParticle>(file, 0, false);
  record<SNPSParticle>(file, 1, false);
  record<SParticle>(file, 2, false);
  record<SNPSParticle>(file, 0, true);
  EXPECT_TRUE(file.check("systems.json"));
  calls().clear();
}

TEST(ParticleSystem, TwoIdenticalSystemsStayByteIdenticalAndARewindReplays) {
  SScene a, b;
  std::unique_ptr<IParticleSystem<SNPSParticle>> first = sceneSystem<SNPSParticle>(a, 2, false);
  std::unique_ptr<IParticleSystem<SNPSParticle>> second = sceneSystem<SNPSParticle>(b, 2, false);
  for (int k = 0; k < 1000; ++k) {
    movePlane(a, k);
    movePlane(b, k);
    const float t = 0.02f * (k + 1);
    first->update(t);
    second->update(t);
    ASSERT_EQ(first->Particles.size(), second->Particles.size());
    ASSERT_EQ(std::memcmp(first->Particles.data(), second->Particles.data(),
                          first->Particles.size() * sizeof(SNPSParticle)),
              0)
        << "step " << k;
    ASSERT_EQ(first->getPRand().getState(), second->getPRand().getState());
  }
  // A rewind restarts from the seed: the first step after it equals a fresh system's
  // first step (the new particles are far from the deflector, whose history differs).
  SScene c;
  std::unique_ptr<IParticleSystem<SNPSParticle>> fresh = sceneSystem<SNPSParticle>(c, 2, false);
  movePlane(c, 0);
  movePlane(a, 0);
  fresh->update(0.02f);
  first->update(0.02f);
  ASSERT_EQ(first->Particles.size(), 3u);
  ASSERT_EQ(fresh->Particles.size(), 3u);
  EXPECT_EQ(std::memcmp(first->Particles.data(), fresh->Particles.data(), 3 * sizeof(SNPSParticle)), 0);
  EXPECT_EQ(first->getPRand().getState(), fresh->getPRand().getState());
  calls().clear();
}

}  // namespace
}  // namespace ps
}  // namespace strova
