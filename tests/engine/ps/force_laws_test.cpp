// The particle library's random source and the three force laws over both particle
// records, recomputed by numpy (force_oracle.py): the generator's first values, the
// friction share, planar gravity exactly 1000 x strength x dt along the node's Z row,
// point gravity, decay, wind with turbulence drawn from lrand48 (reproduced by Python's
// own 48-bit generator), and the deflector's bounce, friction, chaos and inherited motion.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ps/GetFrictionCoefficient.h"
#include "ps/PDeflector.h"
#include "ps/PGravity.h"
#include "ps/PSRandom.h"
#include "ps/PWind.h"
#include "ps/SNPSParticle.h"
#include "ps/SParticle.h"
#include "support/OracleJson.h"
#include "support/TempDataFolder.h"

namespace strova {
namespace ps {
namespace {

using core::vector3df;
typedef core::CMatrix4<float> Matrix;

// A node transformation: translation, then a turn of degrees about axis, then scale.
Matrix frame(const glm::vec3& translation, float degrees, const glm::vec3& axis, float scale = 1) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), translation);
  m = glm::rotate(m, glm::radians(degrees), glm::normalize(axis));
  m = glm::scale(m, glm::vec3(scale));
  Matrix out;
  std::memcpy(out.pointer(), glm::value_ptr(m), sizeof(float) * 16);
  out.setDefinitelyIdentityMatrix(false);
  return out;
}

vector3df row(const Matrix& m, int r) { return vector3df(m[4 * r], m[4 * r + 1], m[4 * r + 2]); }

// The JSON file the oracle reads, with the force tests' matrices and particle lists.
class Table : public kestrtest::OracleJson {
 public:
  void matrix(const char* key, const Matrix& m) {
    field(key);
    std::vector<double> values;
    for (int i = 0; i < 16; ++i) values.push_back(m[i]);
    list(values);
  }
  template <typename P>
  void particles(const char* key, const std::vector<P>& ps) {
    field(key);
    Current->Text += "[";
    for (size_t i = 0; i < ps.size(); ++i) {
      if (i) Current->Text += ",";
      list({ps[i].Position.X, ps[i].Position.Y, ps[i].Position.Z, ps[i].Velocity.X, ps[i].Velocity.Y,
            ps[i].Velocity.Z});
    }
    Current->Text += "]";
  }
};

bool runOracle(const Table& table) { return table.check("force_oracle.py", "forces.json"); }

// Particles scattered in a cube, with velocities of up to speed.
template <typename P>
std::vector<P> scatter(std::mt19937& random, int count, float extent, float speed) {
  std::uniform_real_distribution<float> place(-extent, extent), move(-speed, speed);
  std::vector<P> out(count);
  for (P& p : out) {
    p.Position = vector3df(place(random), place(random), place(random));
    p.Velocity = vector3df(move(random), move(random), move(random));
  }
  return out;
}

bool same(const vector3df& a, const vector3df& b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }

void gravityCase(Table& table, const SGravityBlock& block, float dt, const std::vector<SParticle>& before,
                 const std::vector<SParticle>& after, bool exact) {
  table.begin("gravity");
  table.matrix("m", *block.Transformation);
  table.number("strength", block.Strength);
  table.number("decay", block.Decay);
  table.integer("type", block.Type);
  table.number("dt", dt);
  table.integer("exact", exact ? 1 : 0);
  table.particles("before", before);
  table.particles("after", after);
  table.end();
}

void windCase(Table& table, const SWindBlock& block, float dt, long seed, const std::vector<SParticle>& before,
              const std::vector<SParticle>& after) {
  table.begin("wind");
  table.matrix("m", *block.Transformation);
  table.number("strength", block.Strength);
  table.number("decay", block.Decay);
  table.integer("type", block.Type);
  table.number("turbulence", block.Turbulence);
  table.number("frequency", block.Frequency);
  table.number("scale", block.Scale);
  table.number("dt", dt);
  table.integer("seed", seed);
  table.particles("before", before);
  table.particles("after", after);
  table.end();
}

void deflectorCase(Table& table, const SDeflectorBlock& block, const Matrix& previous, float dt, int32_t seed,
                   const std::vector<SParticle>& before, const std::vector<SParticle>& after) {
  table.begin("deflector");
  table.matrix("m", *block.Transformation);
  table.matrix("previous", previous);
  table.number("bounce", block.Bounce);
  table.number("variation", block.Variation);
  table.number("chaos", block.Chaos);
  table.number("friction", block.Friction);
  table.number("inheritVelocity", block.InheritVelocity);
  table.number("width", block.Width);
  table.number("length", block.Length);
  table.number("dt", dt);
  table.integer("seed", seed);
  table.particles("before", before);
  table.particles("after", after);
  table.end();
}

// The same step on the newer record gives the same numbers.
template <typename Law>
void expectSameOnNewerRecord(Law law, const std::vector<SParticle>& before, const std::vector<SParticle>& after,
                             float dt, int32_t seed) {
  std::vector<SNPSParticle> newer(before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    newer[i].Position = before[i].Position;
    newer[i].Velocity = before[i].Velocity;
  }
  PSRandom random(seed);
  law.apply(newer.data(), newer.data() + newer.size(), dt, random);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_TRUE(same(newer[i].Position, after[i].Position)) << i;
    EXPECT_TRUE(same(newer[i].Velocity, after[i].Velocity)) << i;
  }
}

TEST(PSRandom, FirstValuesMatchTheMinimalStandardGeneratorInPython) {
  Table table;
  for (int32_t seed : {123456789, 1, 2147483646, 44488, 987654321}) {
    PSRandom random(seed);
    std::vector<double> values;
    for (int i = 0; i < 32; ++i) values.push_back(random.Randf());
    table.begin("random");
    table.integer("seed", seed);
    table.numbers("values", values);
    table.end();
  }
  EXPECT_TRUE(runOracle(table));
  PSRandom random;
  random.setState(123456789);
  random.Randf();
  EXPECT_EQ(random.getState(), static_cast<int32_t>((48271LL * 123456789) % 2147483647));
}

TEST(GetFrictionCoefficient, EndsSharesAndTheBlendBetweenThemMatchNumpy) {
  EXPECT_EQ(GetFrictionCoefficient(0, 0.01f, 10, 0.5f), 1.0f);
  EXPECT_EQ(GetFrictionCoefficient(1, 5, 10, 0.5f), 0.0f);
  EXPECT_EQ(GetFrictionCoefficient(0.25f, 0.7f, 10, 0.5f), 0.75f);  // a hard bounce
  Table table;
  for (float f : {0.0f, 1.0f, 0.3f, 0.8f})
    for (float ratio : {0.0f, 0.01f, 0.03f, 0.035f, 0.05f, 0.0699f, 0.07f, 0.2f})
      for (float t : {1.0f, 10.0f})
        for (float tau : {0.01f, 0.5f}) {
          const float s = ratio * t;
          table.row("friction", {f, s, t, tau, GetFrictionCoefficient(f, s, t, tau)});
        }
  EXPECT_TRUE(runOracle(table));
}

TEST(PGravity, PlanarPointAndDecayedGravityMatchNumpy) {
  std::mt19937 random(11);
  Table table;
  const float dt = 1.0f / 60;
  // Planar, no decay, the node turned and scaled (its Z row is not a unit vector): every
  // particle gains exactly 1000 x strength x dt along the normalised row, wherever it is.
  const Matrix turned = frame(glm::vec3(1, 2, 3), 30, glm::vec3(1, 1, 0), 2);
  SGravityBlock planar = {&turned, 9.8f, 0, 0};
  std::vector<SParticle> before = scatter<SParticle>(random, 40, 50, 0);
  std::vector<SParticle> after = before;
  PSRandom unused(1);
  PGravity(&planar).apply(after.data(), after.data() + after.size(), dt, unused);
  vector3df d = row(turned, 2);
  d.normalize();
  const vector3df gain = d * (1000.0f * 9.8f * dt);
  for (const SParticle& p : after) EXPECT_TRUE(same(p.Velocity, gain));
  gravityCase(table, planar, dt, before, after, true);
  expectSameOnNewerRecord(PGravity(&planar), before, after, dt, 1);
  // The same with moving particles, still exact.
  before = scatter<SParticle>(random, 40, 50, 20);
  after = before;
  PGravity(&planar).apply(after.data(), after.data() + after.size(), dt, unused);
  gravityCase(table, planar, dt, before, after, true);

  // Point gravity with and without decay; a particle at the node's origin stays as it is.
  const Matrix placed = frame(glm::vec3(-4, 0.5f, 7), 75, glm::vec3(0, 1, 1));
  for (float decay : {0.0f, 0.5f}) {
    SGravityBlock point = {&placed, -3.5f, decay, 1};
    before = scatter<SParticle>(random, 40, 10, 5);
    before[7].Position = row(placed, 3);
    after = before;
    PGravity(&point).apply(after.data(), after.data() + after.size(), dt, unused);
    EXPECT_TRUE(same(after[7].Velocity, before[7].Velocity));
    EXPECT_TRUE(same(after[7].Position, before[7].Position));
    gravityCase(table, point, dt, before, after, decay == 0);
    expectSameOnNewerRecord(PGravity(&point), before, after, dt, 1);
  }
  // Planar with decay: weaker away from the plane.
  SGravityBlock decayed = {&turned, 2, 0.3f, 0};
  before = scatter<SParticle>(random, 40, 8, 3);
  after = before;
  PGravity(&decayed).apply(after.data(), after.data() + after.size(), dt, unused);
  gravityCase(table, decayed, dt, before, after, false);
  EXPECT_TRUE(runOracle(table));
}

TEST(PWind, WindMovesPositionsAndTurbulencePushesOnlyTowardsPositiveAxes) {
  std::mt19937 random(12);
  Table table;
  const float dt = 0.02f;
  PSRandom unused(1);
  const Matrix placed = frame(glm::vec3(0.5f, -1, 2), 40, glm::vec3(1, 0, 1));
  // Turbulence alone: every draw is in [0, 1), so every push is towards +x, +y and +z.
  SWindBlock gusty = {&placed, 0, 0, 1.5f, 4, 7, 0};
  std::vector<SParticle> before = scatter<SParticle>(random, 60, 10, 5);
  std::vector<SParticle> after = before;
  srand48(2024);
  PWind(&gusty).apply(after.data(), after.data() + after.size(), dt, unused);
  int moved = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const vector3df push = after[i].Position - before[i].Position;
    EXPECT_GE(push.X, 0);
    EXPECT_GE(push.Y, 0);
    EXPECT_GE(push.Z, 0);
    moved += push.X > 0 && push.Y > 0 && push.Z > 0;
    EXPECT_TRUE(same(after[i].Velocity, before[i].Velocity));
  }
  EXPECT_GT(moved, 50);
  windCase(table, gusty, dt, 2024, before, after);
  // Planar wind with decay and turbulence, and point wind without turbulence.
  SWindBlock planar = {&placed, 3, 0.2f, 0.5f, 2, 1, 0};
  before = scatter<SParticle>(random, 60, 10, 5);
  after = before;
  srand48(77);
  PWind(&planar).apply(after.data(), after.data() + after.size(), dt, unused);
  windCase(table, planar, dt, 77, before, after);
  srand48(77);
  expectSameOnNewerRecord(PWind(&planar), before, after, dt, 1);
  SWindBlock point = {&placed, -2, 0, 0, 2, 1, 1};
  before = scatter<SParticle>(random, 60, 10, 5);
  after = before;
  srand48(5);
  PWind(&point).apply(after.data(), after.data() + after.size(), dt, unused);
  windCase(table, point, dt, 5, before, after);
  EXPECT_TRUE(runOracle(table));
}

// Particles aimed at a deflector's plane: each crosses it within the step at plane
// coordinates (u, v) inside the rectangle, or with u beyond it when outside is set, from
// the front or from behind.
std::vector<SParticle> aimed(std::mt19937& random, const SDeflectorBlock& block, float dt, int count, bool outside) {
  const Matrix& m = *block.Transformation;
  vector3df n = row(m, 2), x = row(m, 0), y = row(m, 1);
  n.normalize();
  x.normalize();
  y.normalize();
  const vector3df origin = row(m, 3);
  std::uniform_real_distribution<float> unit(-1, 1), along(0.05f, 0.95f), speed(2, 30);
  std::vector<SParticle> out(count);
  for (int i = 0; i < count; ++i) {
    const float a = unit(random), u = outside ? (a < 0 ? -1.1f : 1.1f) + 0.4f * a : 0.95f * a;
    const float v = 0.95f * unit(random);
    const vector3df hit = origin + x * (u * 0.5f * block.Width * row(m, 0).getLength()) +
                          y * (v * 0.5f * block.Length * row(m, 1).getLength());
    vector3df direction = n * (i % 3 == 0 ? 1.0f : -1.0f) + x * unit(random) + y * unit(random);
    direction.normalize();
    out[i].Velocity = direction * speed(random);
    out[i].Position = hit - out[i].Velocity * (dt * along(random));
  }
  return out;
}

TEST(PDeflector, BounceFrictionChaosAndInheritedMotionMatchNumpy) {
  std::mt19937 random(13);
  Table table;
  const float dt = 0.05f;
  const Matrix plane = frame(glm::vec3(0.5f, 1, -2), 35, glm::vec3(1, 2, 0.5f));
  const Matrix moved = frame(glm::vec3(0.6f, 1, -1.9f), 38, glm::vec3(1, 2, 0.5f));
  vector3df n = row(plane, 2);
  n.normalize();
  const vector3df origin = row(plane, 3);
  struct SCase {
    float Bounce, Variation, Chaos, Friction, Inherit;
    bool Moved;
  };
  const SCase cases[] = {{0.8f, 0, 0, 0, 0, false},   {0.8f, 0, 0, 1, 0, false},   {0.6f, 0, 0, 0.5f, 0, false},
                         {0.9f, 0.4f, 0, 0.2f, 0, false}, {0.7f, 0.3f, 0.3f, 0.1f, 0, false},
                         {0.7f, 0, 0, 0.3f, 0.7f, true},  {0.5f, 0.5f, 0.6f, 0.4f, 1.2f, true}};
  for (const SCase& c : cases) {
    // The block points at the node's transformation, which moves between the law's making
    // (the previous step) and its apply.
    Matrix node = c.Moved ? moved : plane;
    SDeflectorBlock block = {&node, c.Bounce, c.Variation, c.Chaos, c.Friction, c.Inherit, 3, 2};
    PDeflector law(&block);
    node = plane;
    std::vector<SParticle> before = aimed(random, block, dt, 40, false);
    const std::vector<SParticle> outside = aimed(random, block, dt, 6, true);
    before.insert(before.end(), outside.begin(), outside.end());
    // Moving along the plane: never deflected.
    SParticle parallel;
    parallel.Position = origin + row(plane, 0) * 0.2f - n * 0.01f;
    parallel.Velocity = row(plane, 0) * 5.0f + row(plane, 1) * 2.0f;
    before.push_back(parallel);
    std::vector<SParticle> after = before;
    const Matrix previous = c.Moved ? moved : plane;
    PSRandom generator(4242);
    law.apply(after.data(), after.data() + after.size(), dt, generator);
    EXPECT_TRUE(same(law.getPreviousTransformation().getTranslation(), origin));
    int bounced = 0;
    for (size_t i = 0; i < before.size(); ++i) {
      const bool changed = !same(after[i].Position, before[i].Position);
      if (i >= 40) {
        EXPECT_FALSE(changed) << "outside or parallel particle " << i;
        EXPECT_TRUE(same(after[i].Velocity, before[i].Velocity));
        continue;
      }
      EXPECT_TRUE(changed) << i;
      ++bounced;
      // 0.3 in front of the plane, whichever side the particle came from.
      EXPECT_NEAR((after[i].Position - origin).dotProduct(n), 0.3f, 1e-4f) << i;
      const float vn = before[i].Velocity.dotProduct(n);
      const vector3df tangential = before[i].Velocity - n * vn;
      if (c.Friction == 1 && c.Variation == 0 && c.Chaos == 0 && c.Inherit == 0) {
        EXPECT_TRUE(same(after[i].Velocity, n * (-vn * c.Bounce))) << i;
      }
      if (c.Friction == 0 && c.Variation == 0 && c.Chaos == 0 && c.Inherit == 0) {
        const vector3df kept = after[i].Velocity - n * after[i].Velocity.dotProduct(n);
        EXPECT_NEAR((kept - tangential).getLength(), 0, 1e-4f * tangential.getLength()) << i;
        EXPECT_NEAR(after[i].Velocity.dotProduct(n), -vn * c.Bounce, 1e-4f * std::fabs(vn)) << i;
      }
      if (c.Chaos > 0 && c.Inherit == 0) {
        EXPECT_GE(after[i].Velocity.dotProduct(n), -1e-5f) << i;
      }
    }
    EXPECT_EQ(bounced, 40);
    deflectorCase(table, block, previous, dt, 4242, before, after);
    if (!c.Moved) {
      PDeflector again(&block);
      expectSameOnNewerRecord(again, before, after, dt, 4242);
    }
  }
  EXPECT_TRUE(runOracle(table));
}
TEST(PDeflector, AParticleMovingAlongThePlaneOrPastItsEdgePassesUnchanged) {
  const Matrix plane = frame(glm::vec3(0, 0, 1), 0, glm::vec3(0, 0, 1));
  SDeflectorBlock block = {&plane, 1, 0, 0, 0, 0, 2, 2};
  PDeflector law(&block);
  std::vector<SParticle> ps(2);
  ps[0].Position = vector3df(0, 0, 0.9f);
  ps[0].Velocity = vector3df(3, 4, 0);  // the step's normal part is exactly 0
  ps[1].Position = vector3df(1.5f, 0, 0.5f);
  ps[1].Velocity = vector3df(0, 0, 10);  // crosses z = 1 at x 1.5, past the half width 1
  const std::vector<SParticle> before = ps;
  PSRandom random(1);
  law.apply(ps.data(), ps.data() + ps.size(), 0.1f, random);
  for (size_t i = 0; i < ps.size(); ++i) {
    EXPECT_TRUE(same(ps[i].Position, before[i].Position)) << i;
    EXPECT_TRUE(same(ps[i].Velocity, before[i].Velocity)) << i;
  }
  EXPECT_EQ(random.getState(), 1);  // nothing drawn
}

// A deflector node scaled by 2 with width and length 1 covers 2 x 2 units of the world.
// Its hit rectangle is that world rectangle, and when the node stands still its plane adds
// no motion to the particles it bounces, whatever the inherited share.
TEST(PDeflector, AScaledDeflectorCoversItsWorldRectangleAndAStillOneAddsNoMotion) {
  const Matrix plane = frame(glm::vec3(0, 0, 0), 0, glm::vec3(0, 0, 1), 2);
  for (float inherit : {0.0f, 1.0f}) {
    SDeflectorBlock block = {&plane, 1, 0, 0, 0, inherit, 1, 1};
    PDeflector law(&block);
    std::vector<SParticle> ps(2);
    ps[0].Position = vector3df(0.8f, -0.6f, -0.5f);  // inside the world rectangle, outside 1 x 1
    ps[0].Velocity = vector3df(0, 0, 10);
    ps[1].Position = vector3df(0.4f, 0.3f, -0.5f);
    ps[1].Velocity = vector3df(1, 0, 10);
    PSRandom random(1);
    law.apply(ps.data(), ps.data() + ps.size(), 0.1f, random);
    EXPECT_NEAR(ps[0].Position.X, 0.8f, 1e-6f) << inherit;
    EXPECT_NEAR(ps[0].Position.Z, 0.3f, 1e-6f) << inherit;
    EXPECT_NEAR((ps[0].Velocity - vector3df(0, 0, -10)).getLength(), 0, 1e-5f) << inherit;
    EXPECT_NEAR((ps[1].Velocity - vector3df(1, 0, -10)).getLength(), 0, 1e-5f) << inherit;
  }
}

}  // namespace
}  // namespace ps
}  // namespace strova
