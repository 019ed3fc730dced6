// The database's builders of particle-system nodes: an emitter record with its force
// names, or an emitter instance with its force names and materials.
#include "collada/database/CColladaDatabase.h"
#include "collada/database/CColladaFactory.h"
#include "collada/file/SceneRecords.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/nodes/IParticleSystemSceneNode.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace collada {

namespace {

const uint32_t kInstanceUrl = 0x04, kInstanceMaterials = 0x0c, kInstanceForceNames = 0x18;
// A force name is a string slot of the list.
const uint32_t kForceNameSize = 4;

}  // namespace

scene::ISceneNode* CColladaDatabase::constructEmitter(const res::Record& emitter, video::IVideoDriver* driver,
                                                      const res::vector& forceNames, CRootSceneNode* root) const {
  if (!emitter) return nullptr;
  return Factory->createParticleSystem(*this, driver, emitter, forceNames, root);
}

scene::ISceneNode* CColladaDatabase::constructSNPSEmitter(const res::Record& emitter, video::IVideoDriver* driver,
                                                          const res::vector& forceNames, CRootSceneNode* root) const {
  if (!emitter) return nullptr;
  return Factory->createStrovaNewParticleSystem(*this, driver, emitter, forceNames, root);
}

scene::ISceneNode* CColladaDatabase::constructEmitterInstance(const res::Record& instance, video::IVideoDriver* driver,
                                                              CRootSceneNode* root, bool newer) const {
  if (!instance) return nullptr;
  const char* id = withoutHash(instance.string(kInstanceUrl).text());
  const res::vector forceNames = instance.list(kInstanceForceNames, kForceNameSize);
  scene::ISceneNode* node = newer ? constructSNPSEmitter(getSNPSEmitter(id), driver, forceNames, root)
                                  : constructEmitter(getEmitter(id), driver, forceNames, root);
  IParticleSystemSceneNode* particles = dynamic_cast<IParticleSystemSceneNode*>(node);
  if (!particles) return node;
  CRootSceneNode* owner = particles->getRoot() ? particles->getRoot() : root;
  const res::vector materials = instance.list(kInstanceMaterials, rec::InstanceMaterialSize);
  for (int32_t i = 0; i < materials.size(); ++i) {
    const res::Record record = getMaterial(materials[i].s32(rec::instancematerial::Index));
    boost::intrusive_ptr<video::CMaterial> material;
    if (record) material = owner ? owner->addMaterial(record, driver) : constructMaterial(driver, record, root);
    // A material that could not be built is left out: material 0 is the one that draws.
    if (material) particles->getMaterials().push_back(material);
  }
  return node;
}

}  // namespace collada
}  // namespace strova
