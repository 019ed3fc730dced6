// The scene nodes of the force fields of a scene file: gravity, wind and deflector. A
// force node draws nothing; it gives a particle system that names it the node's place in
// the scene (its absolute transformation) and the force's parameters, kept together in
// the node's force block so that the force laws of the particle library (ps/PGravity.h,
// ps/PWind.h, ps/PDeflector.h) read them, moved and animated, at every particle update.
//
//   scene::ISceneNode* node = factory.createParticleSystemWindForce(db, db.getForce("wind"));
//   node->getType();   // 'daef', the type particle systems look for under the named node
#pragma once

#include <cstdint>

#include "collada/database/IObject.h"
#include "collada/file/ResRecord.h"
#include "ps/IParticleContext.h"
#include "ps/SNPSParticle.h"
#include "ps/SParticle.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace collada {

class CParticleSystemSceneNode;
class CStrovaNewParticleSystemSceneNode;

namespace particle_system {

class CForceSceneNode : public scene::ISceneNode, public collada::IObject {
 public:
  static const uint32_t Type = scene::makeSceneNodeType('d', 'a', 'e', 'f');
  // The force record: its id, its kind and a reference to its parameter words.
  static const uint32_t RecordId = 0x00, RecordKind = 0x08, RecordParameters = 0x0c;
  enum E_KIND { EK_GRAVITY = 0, EK_WIND = 1, EK_DEFLECTOR = 2 };

  // At the origin, unrotated, unscaled, id -1.
  CForceSceneNode(const CColladaDatabase& database, const res::Record& force);
  // Takes this node's forces back from every system still holding one: they point into
  // this node's block.
  ~CForceSceneNode() override;

  void render(void* renderData) override;
  // The same box, (-1, -1, -1) to (1, 1, 1), for every force node.
  const core::aabbox3df& getBoundingBox() const override;
  uint32_t getType() const override { return Type; }

  // Hands the particle node's system a force of this node (addForceTo) and remembers the
  // binding until either side goes.
  virtual void bind(CParticleSystemSceneNode* system);
  virtual void bind(CStrovaNewParticleSystemSceneNode* system);
  // The key of the forces this node hands out (their parameter block), null for none.
  virtual const void* getForceKey() const { return nullptr; }
  // A particle system that is going away: no force node takes anything back from it.
  static void forgetSystem(const ps::IParticleContext<ps::SParticle>* system);
  static void forgetSystem(const ps::IParticleContext<ps::SNPSParticle>* system);
  // Systems holding a force of this node.
  uint32_t getBindingCount() const;
  // Creates this node's force over its block and gives it to the system's forces model,
  // which owns it from then on; a plain force node has no force.
  virtual void addForceTo(ps::IParticleContext<ps::SParticle>& system);
  virtual void addForceTo(ps::IParticleContext<ps::SNPSParticle>& system);

  const res::Record& getForceRecord() const { return Force; }

 protected:
  // Parameter word i of the record (0 when the record has none there).
  float parameter(uint32_t i) const;
  int32_t integerParameter(uint32_t i) const;

 private:
  template <typename P>
  void bindTo(ps::IParticleContext<P>& system);

  res::Record Force;
};

}  // namespace particle_system
}  // namespace collada
}  // namespace strova
