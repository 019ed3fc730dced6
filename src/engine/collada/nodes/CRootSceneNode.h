// The top node of a tree built from a scene file and the registry of everything built for
// it: materials (shared per root by record id), images, lights, cameras, morphing meshes,
// particle systems, skins waiting for their bones, image-file-list animations and the light
// URLs of materials to resolve once the whole tree exists.
//
//   CRootSceneNode* root = db.constructScene(driver);   // built, post-loaded, URLs resolved
//   sceneManager->getRootSceneNode()->addChild(root);
//   root->drop();
#pragma once

#include <map>
#include <set>
#include <utility>

#include "collada/database/CImage.h"
#include "collada/nodes/CSceneNode.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace scene {
class CLightSceneNode;
}  // namespace scene
namespace video {
class CMaterialRenderer;
class IVideoDriver;
}  // namespace video
namespace collada {

class CSkinnedMesh;
class IMesh;
class IParticleSystemSceneNode;
struct SAnimation;

class CRootSceneNode : public CSceneNode {
 public:
  explicit CRootSceneNode(const CColladaDatabase& database);
  ~CRootSceneNode() override;

  // Builds a new material of the record and registers it (null when none was built).
  boost::intrusive_ptr<video::CMaterial> addMaterial(const res::Record& material, video::IVideoDriver* driver);
  boost::intrusive_ptr<video::CMaterial> addMaterial(const char* id, video::IVideoDriver* driver);
  // The registered material of that record id, or null.
  boost::intrusive_ptr<video::CMaterial> hasMaterial(const char* id) const;
  // The registered one, else (with a driver) a new registered one.
  boost::intrusive_ptr<video::CMaterial> getMaterial(const res::Record& material, video::IVideoDriver* driver);
  boost::intrusive_ptr<video::CMaterial> getMaterial(const char* id, video::IVideoDriver* driver);
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int i) const override;
  unsigned int getMaterialCount() const override { return static_cast<unsigned int>(Materials.size()); }
  void removeMaterial(const boost::intrusive_ptr<video::CMaterial>&) {}

  // The registered image of that id, else a new registered one; null without such record.
  CImage* getImage(const char* id);

  // The lists do not own their nodes: a listed node that goes away is forgotten (the root
  // watches it as an animator bound to it would).
  void addParticleSystem(IParticleSystemSceneNode* node);
  void addLight(scene::CLightSceneNode* node);
  void addMorphingMesh(IMesh* mesh) { MorphingMeshes.push_back(mesh); }
  void addCamera(scene::ISceneNode* node);
  // Takes node off the light, camera and particle-system lists.
  void forgetNode(scene::ISceneNode* node);
  size_t getLightCount() const { return Lights.size(); }
  size_t getCameraCount() const { return Cameras.size(); }
  // Names of particle systems compare ignoring case, of lights exactly.
  IParticleSystemSceneNode* getParticleSystem(const char* name) const;
  scene::CLightSceneNode* getLight(const char* name) const;
  IMesh* getMorphingMesh(const char* name) const;
  // Also unbinds the tracks of this root's animators that write into the mesh's weights.
  void removeMorphingMesh(IMesh* mesh);

  // Binds a skin to its bones now after post-load, else when post-load runs.
  void attachSkin(CSkinnedMesh* mesh);
  void attachSkin();
  // A waiting skin that goes away before post-load.
  void removeWaitingSkin(CSkinnedMesh* mesh);
  void attachCameras();
  void attachParticleSystems();

  bool addURLToResolve(video::CMaterial* material, uint16_t id, uint32_t index, const char* url);
  bool addURLToResolve(video::CMaterialRenderer* renderer, uint16_t id, uint32_t index, const char* url);
  // Sets every recorded light parameter to the light its URL names, then forgets them.
  void resolveURLs();
  size_t getURLToResolveCount() const { return URLs.size(); }

  void addIFLAnimation(const SAnimation* animation, const boost::intrusive_ptr<video::CMaterial>& material,
                       uint16_t id);
  void setIFLAnimationValue(const SAnimation* animation, const boost::intrusive_ptr<video::ITexture>& texture);

  // Skins, cameras and particle systems attached, transformations and box computed.
  void onPostLoad();
  bool isPostLoaded() const { return PostLoaded; }

  void onAnimate(unsigned int timeMs) override;
  bool onRegisterSceneNode() override { return true; }
  const char* getUID() const override;
  uint32_t getType() const override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

 private:
  struct SURLToResolve {
    bool IsRenderer;
    const char* Url;
    void* Target;  // video::CMaterial* or video::CMaterialRenderer*
    uint16_t Id;
    uint32_t Index;
  };
  typedef std::pair<boost::intrusive_ptr<video::CMaterial>, uint16_t> IFLTarget;
  class CListWatch;

  void watch(scene::ISceneNode* node);

  core::vector<IParticleSystemSceneNode*> ParticleSystems;
  core::vector<CSkinnedMesh*> WaitingSkins;
  core::vector<IMesh*> MorphingMeshes;
  core::vector<scene::ISceneNode*> Cameras;
  core::vector<std::pair<res::Record, boost::intrusive_ptr<video::CMaterial>>> Materials;
  core::vector<boost::intrusive_ptr<CImage>> Images;
  core::vector<scene::CLightSceneNode*> Lights;
  std::map<const SAnimation*, core::vector<IFLTarget>> IFLAnimations;
  bool PostLoaded = false;
  core::vector<SURLToResolve> URLs;
  CListWatch* Watch;  // one reference; bound to every listed node

 public:
  // Node records built under this root so far: a record reached a second time (records
  // that lead back to an ancestor, or a subtree shared by several parents) is built once.
  bool markNodeBuilt(const res::Record& node);

 private:
  std::set<std::pair<const res::File*, uint32_t>> BuiltNodes;
};

}  // namespace collada
}  // namespace strova
