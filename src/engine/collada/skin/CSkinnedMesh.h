// The skinned mesh of a skin controller: a source mesh (a geometry, or another
// controller's mesh such as a morph) deformed by the skin's joints, found by scope id
// under the node the mesh is attached to.
//
// Each source buffer has an entry whose technique is the first of texture, matrix,
// quaternion and software that accepts the entry material's current technique; a change
// of that technique makes the entry choose and initialise again on its next use. The
// entry's proxy buffer is what is drawn.
//
//   intrusive_ptr<IMesh> mesh = database.constructController(driver, "skin_id", root);
//   static_cast<CSkinnedMesh*>(mesh.get())->attach(root);   // the root does this itself
//   mesh->init(driver, true);
//
// A skin is not built (the factory gives null, logged) when its source names no mesh,
// its joint arrays are not in the file or its weight records do not cover the source's
// vertices.
#pragma once

#include <memory>

#include "collada/skin/IColladaSkinTechnique.h"
#include "collada/skin/ISkinnedMesh.h"
#include "collada/skin/SSkin.h"
#include "collada/skin/SSkinCache.h"

namespace strova {
namespace scene {
class ISceneNode;
}  // namespace scene
namespace collada {

class CRootSceneNode;

class CSkinnedMesh : public ISkinnedMesh {
 public:
  enum E_TECHNIQUE_SLOT { ETS_TEXTURE = 0, ETS_MATRIX, ETS_QUATERNION, ETS_SOFTWARE, ETS_COUNT };

  CSkinnedMesh(const CColladaDatabase& database, video::IVideoDriver* driver, const res::Record& controller,
               CRootSceneNode* root);
  ~CSkinnedMesh() override;
  CSkinnedMesh(const CSkinnedMesh&) = delete;
  CSkinnedMesh& operator=(const CSkinnedMesh&) = delete;

  // The source mesh and one entry per source buffer.
  void instanciateMesh(video::IVideoDriver* driver, CRootSceneNode* root);
  // False when the skin cannot be used (see above); the factory then gives no mesh.
  bool isBuilt() const { return Built; }
  // Joints are looked up under node from now on.
  void attach(scene::ISceneNode* node);
  // The root that will attach the mesh once its tree is complete (null once it has).
  void setWaitingRoot(CRootSceneNode* root) { WaitingRoot = root; }
  void forgetWaitingRoot();
  // The technique choice of an entry for its material's current technique.
  void reverifySkinTechnique(SSkinBuffer& entry) const;

  int getType() const override { return EMT_SKINNED; }
  boost::intrusive_ptr<scene::IMesh> clone() const override { return nullptr; }
  unsigned int getMeshBufferCount() const override;
  // Null past the buffers: instance material lists of a file may be longer.
  boost::intrusive_ptr<scene::CMeshBuffer> getMeshBuffer(unsigned int i) const override {
    return i < Buffers.size() ? Buffers[i].Proxy : nullptr;
  }
  unsigned int getMeshBufferVertexCount(unsigned int i) const override {
    return i < Buffers.size() ? vertexCountOf(Buffers[i].Proxy.get()) : 0;
  }
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int i) const override {
    return i < Buffers.size() ? Buffers[i].Material : nullptr;
  }
  boost::intrusive_ptr<video::CMaterialVertexAttributeMap> getMaterialVertexAttributeMap(unsigned int i) const override {
    return i < Buffers.size() ? Buffers[i].Map : nullptr;
  }
  void setMaterial(unsigned int i, const boost::intrusive_ptr<video::CMaterial>& material,
                   const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) override;
  const core::aabbox3d<float>& getBoundingBox() const override;
  void computeBoundingBox();

  void init(video::IVideoDriver* driver, bool flag) override;
  void onAnimate(uint32_t timeMs) override;
  uint32_t onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
                                       uint32_t buffer) override;
  void releaseProcessBuffer(video::IVideoDriver* driver, uint32_t buffer) override;
  core::CMatrix4<float> getTransform(const core::CMatrix4<float>& matrix) const override;
  void updateTechnique(uint32_t buffer) override;
  void skin(uint32_t buffer) override;
  bool needOutputBuffer() const override;
  void setIsSkinningEnabled(bool enabled) override;

  const SSkin& getSkin() const { return Skin; }
  const SSkinCache& getCache() const { return Cache; }
  const boost::intrusive_ptr<IMesh>& getSourceMesh() const { return Source; }
  const SSkinBuffer& getSkinBuffer(unsigned int i) const { return Buffers[i]; }
  detail::IColladaSkinTechnique* getTechnique(E_TECHNIQUE_SLOT slot) const { return Techniques[slot].get(); }

 private:
  // After the choice: the technique's init again when the material technique changed.
  void reinitialise(uint32_t i);
  scene::CMeshBuffer* sourceBuffer(uint32_t i) const;
  void setProcessBit(uint32_t i, bool on);

  SSkin Skin;
  bool InitFlag = false;
  bool SourcePrepared = false;
  bool Built = false;
  mutable core::aabbox3d<float> Box;
  std::unique_ptr<detail::IColladaSkinTechnique> Techniques[ETS_COUNT];
  mutable core::vector<SSkinBuffer> Buffers;
  boost::intrusive_ptr<IMesh> Source;
  scene::ISceneNode* Attached = nullptr;
  CRootSceneNode* WaitingRoot = nullptr;
  mutable SSkinCache Cache;
};

}  // namespace collada
}  // namespace strova
