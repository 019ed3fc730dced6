// The forces and emitter models in composed systems: forces applied once per step in
// ascending priority, removal by owner key or index, lazy sorting; newborn positions from
// a box, ball or cylinder, moved by the world matrix outside local space; the force
// nodes' proxies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ps/RecordingModels.h"
#include "ps/PEmitterModel.h"
#include "ps/PForceProxy.h"
#include "ps/PForcesModel.h"
#include "ps/SNPSParticle.h"
#include "ps/SParticle.h"

namespace strova {
namespace ps {
namespace {

using namespace testing;
using core::vector3df;
typedef core::CMatrix4<float> Matrix;

// A force that records its application and its deletion under its name.
class RecForce : public PForce<SParticle> {
 public:
  // The key is only compared as an address, so a test can pass the address of any local variable
  // as the owner.
  RecForce(const void* key, int32_t priority, std::string name) : PForce<SParticle>(key, priority), Name(name) {}
  // Forces created on the stack log here too when they leave scope, so a test clears the log
  // before comparing it.
  ~RecForce() override { calls().push_back("delete " + Name); }
  void apply(SParticle* first, SParticle* last, IParticleContext<SParticle>* context) override {
    // The entry ends with the particle range as indices into the context, for example "apply
    // gravity 0..2" for the first two particles.
    calls().push_back(range<SParticle>(context, ("apply " + Name).c_str(), first, last));
  }
  std::string Name;
};

// Joins the real forces model to a recording emitter, so that log entries from the forces show
// what the model did. The caller owns the system.
std::unique_ptr<IParticleSystem<SParticle>> forcesSystem() {
  return std::unique_ptr<IParticleSystem<SParticle>>(makeRecordingSystem<SParticle, RecEmitter, PForcesModel>());
}

// Keeps only what the forces themselves logged, in order. The space after "apply" matters: the
// model pass "applyPForces 0..2" has a P in that place and is left out.
std::vector<std::string> applied() {
  std::vector<std::string> out;
  for (const std::string& c : calls())
    if (c.compare(0, 6, "apply ") == 0 && c.find("applyP") != 0) out.push_back(c);
  return out;
}

TEST(ParticleForces, ApplyInAscendingPriorityOncePerStep) {
  std::unique_ptr<IParticleSystem<SParticle>> s = forcesSystem();
  // The values are never read; the three distinct addresses serve as owner keys.
  int keys[3];
  s->setParameter<int32_t>("Births", 2);
  s->init();
  // The return value is the number of forces held after the call. Ownership passes to the system,
  // so these objects are not deleted here.
  EXPECT_EQ(s->addPForce(new RecForce(&keys[0], 1, "deflector")), 1);
  EXPECT_EQ(s->addPForce(new RecForce(&keys[1], 0, "gravity")), 2);
  EXPECT_EQ(s->addPForce(new RecForce(&keys[2], 0, "wind")), 3);
  // Drops what composing and init logged, so the comparison below sees one step only.
  calls().clear();
  s->update(0.5f);
  // The deflector was added first but has priority 1, so it runs last. Gravity and wind tie at 0
  // and keep the order in which they were added. Each appears once, over both newborns.
  const std::vector<std::string> want = {"apply gravity 0..2", "apply wind 0..2", "apply deflector 0..2"};
  EXPECT_EQ(applied(), want);
  calls().clear();
  s.reset();
  EXPECT_EQ(calls().size(), 3u);  // the model deletes what it holds
}

TEST(ParticleForces, RemoveByOwnerKeyOrIndex) {
  std::unique_ptr<IParticleSystem<SParticle>> s = forcesSystem();
  // The composed system derives from its models, so a cast across the hierarchy reaches the force
  // list that the interface does not offer.
  PForcesModel<SParticle>* model = dynamic_cast<PForcesModel<SParticle>*>(s.get());
  int a, b;
  s->addPForce(new RecForce(&a, 0, "a"));
  s->addPForce(new RecForce(&b, 0, "b"));
  calls().clear();
  // Shares only the key with the stored force; its priority and name differ. It stays on the stack
  // and is never added, so the system must delete the stored object and not this one.
  RecForce sameKey(&a, 5, "probe");
  s->removePForce(&sameKey);
  EXPECT_EQ(calls(), std::vector<std::string>{"delete a"});
  ASSERT_EQ(model->getForces().size(), 1u);
  // Its address belongs to no stored force, so the removal below must find nothing and leave the
  // list as it is.
  int elsewhere;
  RecForce other(&elsewhere, 0, "other");
  s->removePForce(&other);
  EXPECT_EQ(model->getForces().size(), 1u);
  calls().clear();
  // With "a" gone, "b" sits at index 0. Index 1 is therefore one past the end and -1 lies before
  // the start; both must be ignored.
  s->removePForce(1);
  s->removePForce(-1);
  EXPECT_EQ(model->getForces().size(), 1u);
  s->removePForce(0);
  EXPECT_TRUE(model->getForces().empty());
  calls().clear();
}

TEST(ParticleForces, SortIsStableUpToSixteenAndOrdersLongerLists) {
  // Ties are checked only for the list of 16. For 40 forces the priorities must ascend, but equal
  // ones may stand in any order.
  for (int count : {16, 40}) {
    std::unique_ptr<IParticleSystem<SParticle>> s = forcesSystem();
    PForcesModel<SParticle>* model = dynamic_cast<PForcesModel<SParticle>*>(s.get());
    // Elements of one vector have ascending addresses, so comparing owner keys later is the same
    // as comparing the order of insertion.
    std::vector<int> keys(count);
    // The priorities run 0, 1, 2, 0, 1, 2 and so on, which scatters equal ones across the list and
    // leaves the sort real work to do.
    for (int i = 0; i < count; ++i) s->addPForce(new RecForce(&keys[i], (i * 7) % 3, std::to_string(i)));
    s->init();  // sorts
    const core::vector<PForce<SParticle>*>& f = model->getForces();
    for (int i = 1; i < count; ++i) {
      EXPECT_LE(f[i - 1]->getPriority(), f[i]->getPriority());
      if (count <= 16 && f[i - 1]->getPriority() == f[i]->getPriority()) {
        EXPECT_LT(f[i - 1]->getOwnerKey(), f[i]->getOwnerKey());
      }
    }
    // Destroys the system before clearing, so that its deletions do not stay in the log for the
    // next count.
    s.reset();
    calls().clear();
  }
}

TEST(ParticleForces, ProxiesTakeTheBlockAsKeyAndTheLawsPriority) {
  const Matrix identity;
  // Each block is declared before the proxies and the system that point to it, and so outlives
  // them.
  SGravityBlock gravity = {&identity, 1, 0, 0};
  SWindBlock wind = {&identity, 1, 0, 0, 0, 1, 0};
  SDeflectorBlock deflector = {&identity, 1, 0, 0, 0, 0, 10, 10};
  PForceProxy<SNPSParticle, PGravity> g(&gravity);
  PForceProxy<SNPSParticle, PWind> w(&wind);
  PForceProxy<SNPSParticle, PDeflector> d(&deflector);
  EXPECT_EQ(g.getOwnerKey(), &gravity);
  EXPECT_EQ(w.getOwnerKey(), &wind);
  EXPECT_EQ(d.getOwnerKey(), &deflector);
  EXPECT_EQ(g.getPriority(), 0);
  EXPECT_EQ(w.getPriority(), 0);
  // The higher number puts deflectors after gravity and wind, which are both 0, in the ascending
  // order of application.
  EXPECT_EQ(d.getPriority(), 1);
  // Gravity through the proxy: 1000 x strength x the context's step along the Z row.
  std::unique_ptr<IParticleSystem<SNPSParticle>> s(makeRecordingSystem<SNPSParticle, RecEmitter, PForcesModel>());
  s->setParameter<int32_t>("Births", 1);
  s->init();
  // A second proxy on the same block, made on the heap because the system deletes what it is
  // given.
  s->addPForce(new PForceProxy<SNPSParticle, PGravity>(&gravity));
  s->update(0.25f);
  // 1000 x 1 x 0.25 = 250, on top of a newborn velocity of zero.
  EXPECT_FLOAT_EQ(s->Particles[0].Velocity.Z, 250.0f);
}

// The emitter: positions of newborns over several steps.
std::unique_ptr<IParticleSystem<SParticle>> emitterSystem(int type, float radius, float width, float height) {
  // Here the emitter is real and the forces only record, so nothing but the emitter decides where
  // newborns lie.
  std::unique_ptr<IParticleSystem<SParticle>> s(makeRecordingSystem<SParticle, PEmitterModel, RecForces>());
  s->setParameter<int32_t>("Births", 50);
  // The tests below use 0 for a box, 1 for a ball and 2 for a cylinder; 5 matches no shape.
  s->setParameter<int32_t>("EmitterType", type);
  // The meaning of the sizes depends on the type. For a box this is the extent along Z; for a ball
  // or cylinder it is the radius.
  s->setParameter("RadiusLength", radius);
  s->setParameter("Width", width);
  s->setParameter("Height", height);
  // Must follow the parameters, because init builds the domain from them.
  s->init();
  return s;
}

TEST(ParticleEmitter, BoxBallAndCylinderInLocalAndWorldSpace) {
  Matrix world;
  world.setTranslation(vector3df(10, -4, 2));
  for (int local = 0; local < 2; ++local) {
    // The matrix is a pure translation, so outside local space the same bounds hold around (10,
    // -4, 2).
    const vector3df centre = local ? vector3df(0, 0, 0) : world.getTranslation();
    std::unique_ptr<IParticleSystem<SParticle>> box = emitterSystem(0, 1, 4, 2);
    std::unique_ptr<IParticleSystem<SParticle>> ball = emitterSystem(1, 3, 0, 0);
    std::unique_ptr<IParticleSystem<SParticle>> tube = emitterSystem(2, 1, 0, 2);
    for (IParticleSystem<SParticle>* s : {box.get(), ball.get(), tube.get()}) {
      s->LocalSpace = local != 0;
      s->setWorldMatrixPtr(&world);
      // Four steps of 50 births give the 200 particles; repeating the step also shows that the
      // translation does not pile up from step to step.
      for (int step = 1; step <= 4; ++step) s->update(0.1f * step);
      EXPECT_EQ(s->Particles.size(), 200u);
    }
    for (const SParticle& p : box->Particles) {
      const vector3df d = p.Position - centre;
      // Width 4, height 2 and radius length 1 give half extents of 2, 1 and 0.5. The low faces are
      // excluded and the high ones included.
      EXPECT_TRUE(d.X > -2 && d.X <= 2 && d.Y > -1 && d.Y <= 1 && d.Z > -0.5f && d.Z <= 0.5f);
    }
    for (const SParticle& p : ball->Particles) EXPECT_LE(p.Position.getDistanceFrom(centre), 3.0001f);
    for (const SParticle& p : tube->Particles) {
      const vector3df d = p.Position - centre;
      // The tube stands along Y, so its radius is measured in the XZ plane, as a square with a
      // little room for rounding.
      EXPECT_LE(d.X * d.X + d.Z * d.Z, 1.0001f);
      EXPECT_TRUE(d.Y > -1 && d.Y <= 1);
    }
  }
}

TEST(ParticleEmitter, ParametersTakeEffectAtInitAndEmptyStepsStillMoveTheDomain) {
  std::unique_ptr<IParticleSystem<SParticle>> s = emitterSystem(0, 2, 2, 2);
  PEmitterModel<SParticle>* emitter = dynamic_cast<PEmitterModel<SParticle>*>(s.get());
  // Written after init, so the box stays in place until the next init.
  s->setParameter<int32_t>("EmitterType", 1);
  EXPECT_EQ(emitter->getDomain()->getType(), 0);
  s->init();
  EXPECT_EQ(emitter->getDomain()->getType(), 1);
  s->setParameter<int32_t>("Births", 0);
  Matrix world;
  world.setTranslation(vector3df(0, 7, 0));
  s->setWorldMatrixPtr(&world);
  s->update(0.1f);
  // The cast relies on the type check above having found a ball. No particle was born, yet the
  // centre followed the matrix.
  EXPECT_EQ(static_cast<const PDSphere*>(emitter->getDomain())->Centre, vector3df(0, 7, 0));
}

TEST(ParticleEmitter, UnknownTypeLeavesNewbornsWhereGenerationPutThem) {
  std::unique_ptr<IParticleSystem<SParticle>> s = emitterSystem(5, 2, 2, 2);
  PEmitterModel<SParticle>* emitter = dynamic_cast<PEmitterModel<SParticle>*>(s.get());
  EXPECT_EQ(emitter->getDomain(), nullptr);
  // Taken before the step to show that an emitter without a domain draws no random numbers.
  const int32_t state = s->getPRand().getState();
  s->update(0.1f);
  ASSERT_EQ(s->Particles.size(), 50u);
  // The recording generation model places each newborn at its birth serial along X, and nothing
  // moves it afterwards.
  for (size_t i = 0; i < s->Particles.size(); ++i) EXPECT_EQ(s->Particles[i].Position, vector3df(float(i), 0, 0));
  EXPECT_EQ(s->getPRand().getState(), state);
}

TEST(ParticleEmitter, DefaultsAndDomainDraws) {
  std::unique_ptr<IParticleSystem<SParticle>> s(makeRecordingSystem<SParticle, PEmitterModel, RecForces>());
  PEmitterModel<SParticle>* emitter = dynamic_cast<PEmitterModel<SParticle>*>(s.get());
  // Read before any init: the constructors alone already provide a box, two units wide and centred
  // on the origin.
  const PDBox* box = static_cast<const PDBox*>(emitter->getDomain());
  EXPECT_EQ(box->Corner, vector3df(-1, -1, -1));
  EXPECT_EQ(box->FarCorner, vector3df(1, 1, 1));
  EXPECT_EQ(*static_cast<float*>(s->getParameter("Width")), 2.0f);
  EXPECT_EQ(*static_cast<int32_t*>(s->getParameter("EmitterType")), 0);
  // Each newborn of a box costs three draws, in order.
  s->setParameter<int32_t>("Births", 4);
  s->init();
  s->update(1);
  // Starts from the system's default seed. 4 newborns x 3 draws = 12, and equal states show that
  // nothing else drew.
  PSRandom g(123456789);
  for (int i = 0; i < 12; ++i) g.Randf();
  EXPECT_EQ(s->getPRand().getState(), g.getState());
}

}  // namespace
}  // namespace ps
}  // namespace strova
