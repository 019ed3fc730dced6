// Four generic particle nodes (box, cylinder, ring and sphere emitters, each with fade-out,
// gravity, size, spin, attraction and rotation) run 300 updates of mixed lengths; a numpy
// model written from the rules replays them from the scene's settings and the engine
// generator's recurrence and must agree on every record, every box and the number of draws.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GenericParticleTesting.h"
#include "scene/particles/CParticleSystemSceneNode.h"
#include "support/OracleJson.h"
#include "support/TempDataFolder.h"

using namespace strova::scene;
using namespace particletest;
using strova::core::aabbox3df;
using strova::core::dimension2d;
using strova::os::Randomizer;

namespace {

// Shape is a flat list read by position, and its layout depends on Kind: a box needs 6 floats, a
// cylinder 9, a ring 5 and a sphere 4. emitterFor indexes it without a length check, and the same
// list goes into the JSON unchanged.
struct SNodeCase {
  const char* Kind;
  vector3df Position, RotationDegrees, Scale;
  bool Global;
  vector3df Direction;
  uint32_t Rates[2], Lives[2];
  int32_t Angle;
  std::vector<float> Shape;  // box corners; cylinder centre, radius, normal, length, outline;
                             // ring centre, radius, thickness; sphere centre, radius
};

// Kind, position, rotation in degrees, scale, global; direction, rates, lives, angle; shape.
// clang-format off
const SNodeCase Cases[] = {
    {"box", {5, 0, -3}, {0, 30, 0}, {1, 1, 1}, true,
     {0, 0.02f, 0.01f}, {20, 40}, {800, 2500}, 15, {-2, 0, -1, 2, 1, 3}},
    {"cylinder", {0, 2, 0}, {20, 0, 0}, {1, 1, 1}, false,
     {0.01f, 0.03f, 0}, {30, 30}, {1500, 1500}, 0, {1, 0, 1, 2, 0, 1, 0, 3, 0}},
    {"ring", {0, 5, 0}, {0, 0, 0}, {1, 1, 1}, true,
     {0, 0.01f, 0.02f}, {10, 25}, {600, 2000}, 40, {2, 1, -1, 4, 1}},
    {"sphere", {-4, 1, 2}, {0, 0, 45}, {2, 2, 2}, true,
     {0.02f, 0, 0}, {25, 50}, {1000, 1800}, 5, {0, 0, 0, 1.5f}},
};
// clang-format on

const SColor Low(10, 20, 30, 200), High(250, 240, 230, 255);

// A Kind that matches none of the three tests falls through to the sphere. For a box, the first
// three floats are its minimum corner and centre goes unused. The caller owns the returned
// reference and drops it once the node has the emitter.
IParticleEmitter* emitterFor(CParticleSystemSceneNode* node, const SNodeCase& c) {
  const std::string kind = c.Kind;
  const std::vector<float>& s = c.Shape;
  const vector3df centre(s[0], s[1], s[2]);
  if (kind == "box")
    return node->createBoxEmitter(aabbox3df(s[0], s[1], s[2], s[3], s[4], s[5]), c.Direction, c.Rates[0], c.Rates[1],
                                  Low, High, c.Lives[0], c.Lives[1], c.Angle);
  if (kind == "cylinder")
    return node->createCylinderEmitter(centre, s[3], vector3df(s[4], s[5], s[6]), s[7], s[8] != 0, c.Direction,
                                       c.Rates[0], c.Rates[1], Low, High, c.Lives[0], c.Lives[1], c.Angle);
  if (kind == "ring")
    return node->createRingEmitter(centre, s[3], s[4], c.Direction, c.Rates[0], c.Rates[1], Low, High, c.Lives[0],
                                   c.Lives[1], c.Angle);
  return node->createSphereEmitter(centre, s[3], c.Direction, c.Rates[0], c.Rates[1], Low, High, c.Lives[0], c.Lives[1],
                                   c.Angle);
}

// Gives the node the same six affectors in a fixed order. Their settings are not written to the
// JSON, so a number changed here has to be changed in the Python model as well.
void addAffectors(CParticleSystemSceneNode* node) {
  IParticleAffector* list[] = {node->createFadeOutParticleAffector(SColor(0, 0, 0, 0), 500),
                               node->createGravityAffector(vector3df(0, -0.01f, 0), 700),
                               node->createSizeAffector(4, 25, 300, 400),
                               node->createSpinAffector(900, 30),
                               node->createAttractionAffector(vector3df(0, 10, 0), 2, true, true, true, false),
                               node->createRotationAffector(vector3df(0, 45, 10), vector3df(0, 0, 0))};
  for (IParticleAffector* a : list) {
    node->addAffector(a);
    a->drop();
  }
}

// How many draws the generator has made since its reset, from its next value.
long drawsSoFar() {
  // This takes one more value itself, so it must run after the last draw to be counted. A fresh
  // reference is then stepped until it meets that value: after 3 draws, next is the fourth value,
  // which the loop finds at n = 3.
  const uint32_t next = static_cast<uint32_t>(Randomizer::rand());
  Reference r = reference();
  for (long n = 0; n < 100000000; ++n)
    if (r() == next) return n;
  return -1;
}

}  // namespace

TEST(GenericParticlesOracle, FourNodesAgreeWithTheNumpyModelOverThreeHundredUpdates) {
  // The nodes share one generator and drawsSoFar counts from its reset, so this comes before the
  // first node is made.
  Randomizer::reset();
  kestrtest::OracleJson json;
  std::vector<CParticleSystemSceneNode*> nodes;
  for (const SNodeCase& c : Cases) {
    CParticleSystemSceneNode* node =
        new CParticleSystemSceneNode(true, -1, c.Position, c.RotationDegrees * (3.14159265f / 180), c.Scale);
    // The matrix is read for the JSON before the first update, so it has to be current by then.
    node->updateAbsolutePosition(false);
    node->setParticlesAreGlobal(c.Global);
    node->setParticleSize(dimension2d<float>(1.5f, 0.5f));
    IParticleEmitter* e = emitterFor(node, c);
    node->setEmitter(e);
    e->drop();
    addAffectors(node);
    nodes.push_back(node);
    const strova::core::CMatrix4<float>& m = node->getAbsoluteTransformation();
    json.begin("nodes");
    json.text("kind", c.Kind);
    json.numbers("matrix", std::vector<double>(&m[0], &m[0] + 16));
    json.integer("global", c.Global);
    json.points("direction", {c.Direction});
    json.numbers("rates", {double(c.Rates[0]), double(c.Rates[1])});
    json.numbers("lives", {double(c.Lives[0]), double(c.Lives[1])});
    json.integer("angle", c.Angle);
    json.numbers("shape", std::vector<double>(c.Shape.begin(), c.Shape.end()));
    json.numbers("colours", {double(Low.color), double(High.color)});
    json.end();
  }
  // Ten uneven steps used in turn; the 0 leaves the time standing still and the 250 makes a long
  // jump. One round adds 559, so 30 rounds run from 1000 to 17770, several times the longest life
  // of 2500.
  const uint32_t steps[] = {16, 33, 7, 50, 120, 1, 16, 250, 0, 66};
  uint32_t now = 1000;
  std::vector<double> times;
  size_t largest = 0;
  for (int update = 0; update < 300; ++update) {
    now += steps[update % 10];
    times.push_back(now);
    for (size_t k = 0; k < nodes.size(); ++k) {
      // Within an update the nodes run in table order. As they draw from the same generator,
      // swapping two would change which node gets which values.
      nodes[k]->doParticleSystem(now);
      // Snapshots are taken at updates 29, 59 and so on up to 299, ten per node. The times of the
      // updates between are still recorded, because a snapshot depends on the steps before it.
      if (update % 30 != 29) continue;
      const SParticleArray& ps = nodes[k]->getParticles();
      largest = std::max(largest, ps.size());
      json.row("counts", {double(update), double(k), double(ps.size())});
      for (size_t i = 0; i < ps.size(); ++i) {
        const SParticle& p = ps[i];
        // The columns are told apart by position. The first three give update, node and array
        // index, so the order of the particles is part of the data.
        json.row("records", {double(update),
                             double(k),
                             double(i),
                             p.position.X,
                             p.position.Y,
                             p.position.Z,
                             p.velocity.X,
                             p.velocity.Y,
                             p.velocity.Z,
                             double(p.startTime),
                             double(p.endTime),
                             double(p.color.color),
                             double(p.startColor.color),
                             p.startVelocity.X,
                             p.startVelocity.Y,
                             p.startVelocity.Z,
                             p.size,
                             p.sizeVariation,
                             p.spinAngle,
                             p.spinVariation});
      }
      const aabbox3df& b = nodes[k]->getBoundingBox();
      json.row("boxes", {double(update), double(k), b.MinEdge.X, b.MinEdge.Y, b.MinEdge.Z, b.MaxEdge.X, b.MaxEdge.Y,
                         b.MaxEdge.Z});
    }
  }
  json.row("times", times);
  json.begin("draws");
  json.integer("count", drawsSoFar());
  json.end();
  EXPECT_GT(largest, 20u);  // the scenario keeps real crowds alive

  kestrtest::TempDataFolder folder;
  const std::string path = folder.file("generic_particles.json");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Python opens it.
  std::ofstream(path) << json.json();
  EXPECT_EQ(kestrtest::runCommand(
                "/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/engine/scene/generic_particles_oracle.py '" + path + "'"),
            0);
  for (CParticleSystemSceneNode* node : nodes) node->drop();
  // Puts the shared generator back to its start, so later tests do not depend on the draws made
  // here.
  Randomizer::reset();
}
