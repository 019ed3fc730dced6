// The particle library's frame: both records' layout, the name hash, the parameter
// registry, and the update cycle of a system composed through PSManager from recording
// models (call order and ranges, restart on a rewind, removal of the dead).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/ps/RecordingModels.h"
#include "ps/IParticleSystem.h"
#include "ps/PSAlloc.h"
#include "ps/PSManager.h"
#include "ps/SNPSParticle.h"
#include "ps/SParticle.h"
#include "ps/hashString.h"

namespace strova {
namespace ps {
namespace {

using namespace testing;

TEST(ParticleHash, SignedBytesAndGoldenRatio) {
  EXPECT_EQ(hashString(""), 0u);
  // One character adds its code to the constant: 0x9E3779B9 + 0x61 = 0x9E377A1A.
  EXPECT_EQ(hashString("a"), 0x9E377A1Au);
  EXPECT_EQ(hashString("abc"), 0xFB515711u);
  // The byte counts as signed, -23, giving 0x9E3779B9 - 0x17. Read as unsigned it would give
  // 0x9E377AA2, so the result must not depend on the platform's char.
  EXPECT_EQ(hashString("\xE9"), 0x9E3779A2u);
}

TEST(ParticleAlloc, BlocksComeFromTheEngineAllocator) {
  unsigned char* block = static_cast<unsigned char*>(PS_NEW(256));
  ASSERT_NE(block, nullptr);
  // Fills the block to its last byte, so that all 256 bytes are shown to be writable.
  std::memset(block, 0xAB, 256);
  EXPECT_EQ(block[255], 0xAB);
  PS_FREE(block);
}

TEST(ParticleRegistry, FirstRegistrationWinsAndLookupsLeaveNull) {
  PParameterRegistry r;
  float first = 1, second = 2;
  float three[3] = {0, 0, 0};
  // Two integers side by side: the second would be overwritten if a write wider than the
  // registered field got through.
  int32_t neighbour[2] = {7, 7};
  r.add("Life", &first);
  r.add("Life", &second);
  // The address of the whole array keeps its type, so the registry learns a width of 12 bytes. A
  // pointer to the first element would give 4.
  r.add("Three", &three);
  r.add("Int", &neighbour[0]);
  EXPECT_EQ(r.find("Life"), &first);
  EXPECT_EQ(r.width("Life"), 4u);
  EXPECT_EQ(r.width("Three"), 12u);
  EXPECT_EQ(r.width("Int"), 4u);
  const float v = 5;
  // The caller states the size of its value, and the registry compares it with the registered
  // width before copying.
  EXPECT_TRUE(r.write("Life", &v, sizeof v));
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 2);
  // A three-float value is refused on a one-field parameter: the neighbour stays.
  const float vec[3] = {9, 9, 9};
  EXPECT_FALSE(r.write("Int", vec, sizeof vec));
  EXPECT_EQ(neighbour[0], 7);
  EXPECT_EQ(neighbour[1], 7);
  // The lookups below create an entry for the unknown name. Three calls under one name add just
  // one, so the size grows by 1.
  const size_t before = r.size();
  EXPECT_EQ(r.find("Nothing"), nullptr);
  EXPECT_EQ(r.width("Nothing"), 0u);
  EXPECT_FALSE(r.write("Nothing", &v, sizeof v));
  EXPECT_EQ(r.size(), before + 1);
  // The null entry stays a null entry: a later registration under it changes nothing.
  float late = 0;
  r.add("Nothing", &late);
  EXPECT_EQ(r.find("Nothing"), nullptr);
}

TEST(ParticleRegistry, ScaleSlotKeepsFloatAndTrackApart) {
  PParameterRegistry r;
  SScaleSlot slot = {0, nullptr, 0};
  r.add("SpeedScale", &slot);
  int track = 0;
  slot.setTrack(&track);
  EXPECT_EQ(slot.getTrack(), &track);
  const float v = 2.5f;
  // The slot is wider than a float, yet a float is accepted, because the registry treats scale
  // slots as a case of their own.
  EXPECT_TRUE(r.write("SpeedScale", &v, sizeof v));
  EXPECT_EQ(slot.Value, 2.5f);
  // The pointer itself is not erased; the slot only remembers which of the two was set last, and
  // getTrack answers by that.
  EXPECT_EQ(slot.Track, &track);
  EXPECT_EQ(slot.getTrack(), nullptr);  // the float was set last
  EXPECT_TRUE(r.isScaleSlot("SpeedScale"));
}

TEST(ParticleRecords, NewbornTemplates) {
  const SNPSParticle n = makeNewbornSNPSParticle();
  EXPECT_EQ(n.Color, video::SColor(255, 255, 255, 255));
  EXPECT_EQ(n.TextureTransform[0][0], 1);
  EXPECT_EQ(n.TextureTransform[1][1], 1);
  EXPECT_EQ(n.TextureTransform[0][2], 0);
  // The rectangle runs from the low corner in the first two elements to the high corner in the
  // last two; by default it spans the whole texture.
  EXPECT_EQ(n.TextureRect[0], 0);
  EXPECT_EQ(n.TextureRect[2], 1);
  EXPECT_EQ(n.TextureRect[3], 1);
  // A newborn has no life of its own until a model gives it one.
  EXPECT_EQ(n.Life, 0);
  const SParticle c = makeNewbornSParticle();
  EXPECT_EQ(c.Color, video::SColor(255, 255, 255, 255));
  const float identity[6] = {1, 0, 0, 0, 1, 0};
  // Two rows of three, compared byte for byte in memory order.
  EXPECT_EQ(std::memcmp(c.TextureTransform, identity, sizeof identity), 0);
}

TEST(ParticleRecords, UpdateBBoxTakesFourOrEightCorners) {
  SNPSParticle p = makeNewbornSNPSParticle();
  p.Size.set(1, 2, 0);
  core::aabbox3df box;
  // Starts the box as a single point at the origin, so the first particle alone decides its
  // extent.
  box.reset(0, 0, 0);
  p.updateBBox(box);
  // Size reaches out to both sides of the position: a size of (1, 2, 0) spans -1 to 1 and -2 to 2.
  EXPECT_EQ(box.MinEdge, core::vector3df(-1, -2, 0));
  EXPECT_EQ(box.MaxEdge, core::vector3df(1, 2, 0));
  p.Size.set(1, 1, 3);
  p.Position.set(10, 0, 0);
  // The box is not reset, so it grows. X covers 9 to 11 and raises only the maximum, Y keeps the 2
  // of the first particle, and the depth of 3 now shows on Z.
  p.updateBBox(box);
  EXPECT_EQ(box.MinEdge, core::vector3df(-1, -2, -3));
  EXPECT_EQ(box.MaxEdge, core::vector3df(11, 2, 3));
}

TEST(ParticleContext, LockAxisHalvesTheUnitVectorAndIgnoresOtherIndices) {
  IParticleSystem<SParticle>* s = makeRecordingSystem<SParticle>();
  s->lockAxis(1, core::vector3df(0, 0, 4));
  EXPECT_TRUE(s->LockAxisFlags[1]);
  EXPECT_FALSE(s->LockAxisFlags[0]);
  // (0, 0, 4) has length 4, becomes (0, 0, 1) and is then halved.
  EXPECT_EQ(s->LockAxes[1], core::vector3df(0, 0, 0.5f));
  // A zero vector cannot be normalised and must come out as zero, not as a division by zero.
  s->lockAxis(0, core::vector3df(0, 0, 0));
  EXPECT_EQ(s->LockAxes[0], core::vector3df(0, 0, 0));
  const core::vector3df before[2] = {s->LockAxes[0], s->LockAxes[1]};
  // Watched along with the axes, since a write outside the two-element arrays could land in
  // another member.
  const float timeBefore = s->Time;
  s->lockAxis(2, core::vector3df(1, 0, 0));
  s->lockAxis(-1, core::vector3df(1, 0, 0));
  EXPECT_EQ(s->LockAxes[0], before[0]);
  EXPECT_EQ(s->LockAxes[1], before[1]);
  EXPECT_EQ(s->Time, timeBefore);
  delete s;
}

TEST(ParticleSystem, ComposedSystemStartsZeroedWithItsDefaults) {
  IParticleSystem<SNPSParticle>* s = makeRecordingSystem<SNPSParticle>();
  EXPECT_EQ(s->getSeed(), 123456789);
  // The generator holds the seed itself until the first draw.
  EXPECT_EQ(s->getPRand().getState(), 123456789);
  EXPECT_EQ(s->getWorldMatrixPtr(), nullptr);
  EXPECT_EQ(s->Time, 0);
  EXPECT_FALSE(s->LocalSpace);
  EXPECT_FALSE(s->isSpinAxisInLocalSpace());
  EXPECT_TRUE(s->isAlignUp());
  EXPECT_TRUE(s->isKeepAlignUp());
  EXPECT_EQ(s->getUpVector(), nullptr);
  EXPECT_EQ(s->getParameterWidth("AnimationDatabase"), sizeof(void*));
  // The parameter's value is a pointer, and getParameter returns the address of the field, hence
  // the double indirection.
  EXPECT_EQ(*static_cast<void**>(s->getParameter("AnimationDatabase")), nullptr);
  EXPECT_EQ(s->getParameterWidth("Births"), 4u);
  // A field no constructor sets reads the zero fill.
  s->setParameter<int32_t>("Births", 1);
  s->init();
  s->update(0.5f);
  EXPECT_EQ(s->Particles[0].Position.X, 0);
  delete s;
}

TEST(ParticleSystem, InitAndUpdateRunTheModelsInOrderOnTheirRanges) {
  IParticleSystem<SParticle>* s = makeRecordingSystem<SParticle>();
  s->setParameter<int32_t>("Births", 2);
  calls().clear();
  s->init();
  const std::vector<std::string> init = {"initGenerationModel", "initPSizeModel",    "initPColorModel",
                                         "initPEmitterModel",   "initPMotionModel",  "initPForcesModel",
                                         "initPSpinModel",      "initPLifeModel",    "initPRenderDataModel"};
  EXPECT_EQ(calls(), init);
  // Creates particles 0 and 1; its log is dropped so that the next step has both old and new
  // particles.
  s->update(0.25f);
  calls().clear();
  s->update(0.5f);
  // The init passes see only the newborns, 2..4, and the apply passes all four. Every init pass
  // comes before the first apply, so newborns are complete when they are first stepped. The
  // emitter has no apply pass.
  const std::vector<std::string> step = {
      "generateParticles", "initPLife 2..4",  "initPColor 2..4",  "initPSize 2..4",      "initPPosition 2..4",
      "initPForces 2..4",  "initPMotion 2..4", "initPSpin 2..4",  "initPRenderData 2..4", "applyPLife 0..4",
      "applyPColor 0..4",  "applyPSize 0..4", "applyPForces 0..4", "applyPMotion 0..4",  "applyPSpin 0..4",
      "applyPRenderData 0..4"};
  EXPECT_EQ(calls(), step);
  EXPECT_FLOAT_EQ(s->PreviousTime, 0.25f);
  EXPECT_FLOAT_EQ(s->TimeStep, 0.25f);
  // The same time again: a step of 0, every pass still runs.
  s->setParameter<int32_t>("Births", 0);
  calls().clear();
  s->update(0.5f);
  EXPECT_EQ(s->TimeStep, 0);
  // One generation, eight init passes and seven apply passes.
  EXPECT_EQ(calls().size(), 16u);
  // Without births the range is empty but still lies at the end of the array.
  EXPECT_EQ(calls()[1], "initPLife 4..4");
  delete s;
}

TEST(ParticleSystem, RewindRestartsFromTheSeed) {
  IParticleSystem<SParticle>* s = makeRecordingSystem<SParticle>();
  s->init();
  // Moves the generator off its seed, so that the state check at the end proves a new seeding.
  s->getPRand().Randf();
  s->update(2.0f);
  calls().clear();
  // Earlier than the last time of 2.0, so the system starts over before it steps.
  s->update(0.5f);
  EXPECT_EQ(calls()[0], "initGenerationModel");
  // The nine init calls fill 0 to 8, so the step proper begins at 9.
  EXPECT_EQ(calls()[9], "generateParticles");
  EXPECT_EQ(s->PreviousTime, 0);
  // Measured from 0 after the restart, not the -1.5 between the two times.
  EXPECT_EQ(s->TimeStep, 0.5f);
  EXPECT_EQ(s->getPRand().getState(), 123456789);
  delete s;
}

// Removal: (age, life) per particle after the step of 1 s that aged them, and the
// positions (birth serials) of the survivors in array order.
struct RemovalCase {
  // Age first, then life; a particle stays while 0 <= age < life.
  std::vector<std::pair<float, float>> AgeLife;
  std::vector<float> Survivors;
};

TEST(ParticleSystem, RemovesDeadWithTwoCursors) {
  // In the third case 0 and 3 are dead. The front cursor stops at 0 and the back one hands over 4;
  // then 3 is dropped from the end, leaving 4, 1, 2. The order is kept only when nothing has to
  // fill a hole.
  const RemovalCase cases[] = {
      {{{0, 5}, {0, 5}, {0, 5}}, {0, 1, 2}},           // none dead: order kept
      {{{1, 1}, {0.6f, 0.5f}, {-3, 5}}, {}},            // age == life, age > life, age < 0
      {{{1, 1}, {0, 5}, {0, 5}, {1, 1}, {0, 5}}, {4, 1, 2}},  // the last alive fills the first hole
      {{{0, 5}, {1, 1}}, {0}},
  };
  for (const RemovalCase& c : cases) {
    IParticleSystem<SNPSParticle>* s = makeRecordingSystem<SNPSParticle>();
    s->init();
    for (size_t i = 0; i < c.AgeLife.size(); ++i) {
      SNPSParticle p = makeNewbornSNPSParticle();
      // The step below adds 1 s, so the table can state the age at which the particle is judged.
      p.Age = c.AgeLife[i].first - 1;
      p.Life = c.AgeLife[i].second;
      // Marks the particle, so that the survivors can be recognised after they have moved in the
      // array.
      p.Position.X = static_cast<float>(i);
      s->Particles.push_back(p);
    }
    s->update(1.0f);
    std::vector<float> got;
    for (const SNPSParticle& p : s->Particles) got.push_back(p.Position.X);
    EXPECT_EQ(got, c.Survivors);
    delete s;
  }
}

}  // namespace
}  // namespace ps
}  // namespace strova
