// The overridable object factory through which database handles turn records into engine
// objects. The game installs a subclass and overrides single operations; what it leaves
// alone keeps the default behaviour. CColladaDatabase::DefaultFactory serves handles made
// without one, and the effect list always opens further files with it.
//
//   class CMyFactory : public CColladaFactory {
//     core::stringc getEffectName(const CColladaDatabase& db, const char* effect, const char* file) override {
//       return core::stringc(file) + "/" + effect;   // one renderer per file and effect
//     }
//   };
//
// Record arguments are records inside the loaded file (res::Record); the factory reads them
// and never frees them. Renderers and materials come back as counted pointers holding one
// reference. The factory keeps no state of its own.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "collada/file/ResRecord.h"
#include "core/SAllocator.h"
#include "video/EBufferTypes.h"

namespace strova {
namespace scene {
class ISceneNode;
class ISceneNodeAnimator;
}  // namespace scene
namespace video {
class CMaterial;
class CMaterialRenderer;
class CMaterialVertexAttributeMap;
class IVideoDriver;
}  // namespace video

namespace collada {

class CColladaDatabase;
class CRootSceneNode;
class CSceneNode;
class CSceneNodeAnimator;
class IMesh;
struct SLibraryAnimationClips;
struct SEffectList;

// How a mesh buffer makes its hardware buffers. Usage 4 marks a buffer the mesh buffer
// never flags for upload and never binds.
struct SBufferConfig {
  uint32_t Usage;
  bool BindNow;
  uint8_t BindArgument;
};

class CColladaFactory {
 public:
  virtual ~CColladaFactory() {}

  // A new clip animator over the asset and its clip library (null: the asset has no
  // library); one reference for the caller.
  virtual CSceneNodeAnimator* createAnimator(const CColladaDatabase& database, const SLibraryAnimationClips* clips);
  // The asset light node of a light record.
  virtual scene::ISceneNode* createLight(const CColladaDatabase& database, const res::Record& light);
  // Appends further effects whose techniques and parameters are merged into the renderer
  // of effect (SEffectList::add); the default adds nothing.
  virtual void getAdditionalEffects(const CColladaDatabase& database, const res::Record& effect, SEffectList& list);
  // The name the effect's renderer is registered and looked up under: the effect name.
  virtual core::stringc getEffectName(const CColladaDatabase& database, const char* effectName,
                                      const char* fileName);
  // For callers and overrides; the default gives null and the default operations never
  // call it.
  virtual video::CMaterialRenderer* createMaterialRenderer(const CColladaDatabase& database,
                                                           video::IVideoDriver* driver, const res::Record& effect,
                                                           CRootSceneNode* root);
  // The renderer of the effect: the registered one of getEffectName's name, else built
  // from the effect and its additional effects for the driver's profile; a null effect
  // gives the pink wireframe renderer.
  virtual boost::intrusive_ptr<video::CMaterialRenderer> createMaterialRenderer(
      const CColladaDatabase& database, video::IVideoDriver* driver, const res::Record& effect,
      const char* effectName, const char* fileName, CRootSceneNode* root);
  // A material of the record: the root's material of that name, else an instance of the
  // record's effect renderer with the record's values.
  virtual boost::intrusive_ptr<video::CMaterial> createMaterial(const CColladaDatabase& database,
                                                                video::IVideoDriver* driver,
                                                                const res::Record& material, CRootSceneNode* root);
  // An instance of renderer with the record's values.
  virtual boost::intrusive_ptr<video::CMaterial> createMaterial(
      const CColladaDatabase& database, video::IVideoDriver* driver,
      const boost::intrusive_ptr<video::CMaterialRenderer>& renderer, const res::Record& material,
      CRootSceneNode* root);
  // The attribute maps that tie the buffer's vertex streams to the material renderer's
  // passes: the instance material's stored map unless forceNew, else a new one (stored
  // with the instance material when it holds none yet); null for a driver type without a
  // vertex-input list (the null driver).
  virtual boost::intrusive_ptr<video::CMaterialVertexAttributeMap> createMaterialVertexAttributeMap(
      const CColladaDatabase& database, const res::Record& instanceMaterial, const boost::intrusive_ptr<IMesh>& mesh,
      const boost::intrusive_ptr<video::CMaterial>& material, uint32_t meshBuffer, bool forceNew);
  // Usage 4, bind-now false, argument 0.
  virtual SBufferConfig getVertexBufferConfig(const CColladaDatabase& database, const res::Record& geometry);
  virtual SBufferConfig getIndexBufferConfig(const CColladaDatabase& database, const res::Record& geometry);
  virtual bool isSharingMeshBuffers(const CColladaDatabase& database, const res::Record& geometry);
  // The static mesh of the geometry, with the buffer configurations and sharing asked for it.
  virtual boost::intrusive_ptr<IMesh> createGeometry(const CColladaDatabase& database, video::IVideoDriver* driver,
                                                     const res::Record& geometry);
  // The morphing mesh of a morph controller.
  virtual boost::intrusive_ptr<IMesh> createMorph(const CColladaDatabase& database, video::IVideoDriver* driver,
                                                  const res::Record& controller, CRootSceneNode* root);
  // The plain asset node of a node record.
  virtual scene::ISceneNode* createNode(const CColladaDatabase& database, const res::Record& node);
  // The asset billboard node of a node record with billboard settings.
  virtual scene::ISceneNode* createBillboard(const CColladaDatabase& database, const res::Record& node);
  // The asset camera node of a camera record.
  virtual scene::ISceneNode* createCameraNode(const CColladaDatabase& database, const res::Record& camera);
  // Detached mesh nodes without node record: id -1, identity transformation. The
  // user-property pointer is for overrides.
  virtual scene::ISceneNode* createMeshNode(const CColladaDatabase& database, const boost::intrusive_ptr<IMesh>& mesh,
                                            const res::Record& userProperty);
  virtual scene::ISceneNode* createSkinNode(const CColladaDatabase& database, const boost::intrusive_ptr<IMesh>& mesh,
                                            const res::Record& userProperty);
  virtual scene::ISceneNode* createModularSkinNode(const CColladaDatabase& database,
                                                   const boost::intrusive_ptr<IMesh>& mesh,
                                                   const res::Record& userProperty);
  // The asset root node over the database.
  virtual CRootSceneNode* createScene(const CColladaDatabase& database);
  virtual boost::intrusive_ptr<IMesh> createSkin(const CColladaDatabase& database, video::IVideoDriver* driver,
                                                 const res::Record& controller, CRootSceneNode* root);
  virtual boost::intrusive_ptr<IMesh> createModularSkin(const CColladaDatabase& database,
                                                        const res::Record& instance, CRootSceneNode* root);
  // The coronas node of a coronas record.
  virtual scene::ISceneNode* createCoronas(const CColladaDatabase& database, video::IVideoDriver* driver,
                                           const res::Record& coronas, CRootSceneNode* root);
  // Particle systems and forces.
  virtual scene::ISceneNode* createStrovaNewParticleSystem(const CColladaDatabase& database,
                                                           video::IVideoDriver* driver, const res::Record& emitter,
                                                           const res::vector& forceNames, CRootSceneNode* root);
  virtual scene::ISceneNode* createParticleSystem(const CColladaDatabase& database, video::IVideoDriver* driver,
                                                  const res::Record& emitter, const res::vector& forceNames,
                                                  CRootSceneNode* root);
  virtual scene::ISceneNode* createParticleSystemGravityForce(const CColladaDatabase& database,
                                                              const res::Record& force);
  virtual scene::ISceneNode* createParticleSystemWindForce(const CColladaDatabase& database, const res::Record& force);
  virtual scene::ISceneNode* createParticleSystemDeflectorForce(const CColladaDatabase& database,
                                                                const res::Record& force);
  // The light node a light URL names ("#id" or "id"), searched from the root of the scene
  // manager of the resource file manager's device; null when none or not a light.
  virtual scene::ISceneNode* getExternalLightSceneNode(const CColladaDatabase& database,
                                                       const boost::intrusive_ptr<video::CMaterial>& material,
                                                       uint16_t parameter, uint32_t index, const char* url);
  virtual scene::ISceneNode* getExternalLightSceneNode(
      const CColladaDatabase& database, const boost::intrusive_ptr<video::CMaterialRenderer>& renderer,
      uint16_t parameter, uint32_t index, const char* url);
  // The preprocessor options a programmable pass compiles with: the pass's own two texts.
  // The options are part of the shader's name, so overrides that add defines get shaders
  // of their own.
  virtual void getShaderCompilerOptions(const CColladaDatabase& database, const res::Record& effect,
                                        const res::Record& technique, const res::Record& pass,
                                        core::stringc& vertexOptions, core::stringc& fragmentOptions);
};

}  // namespace collada
}  // namespace strova
