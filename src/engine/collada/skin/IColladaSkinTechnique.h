// One way of turning a skin into deformed geometry for a buffer of a skinned mesh. A mesh
// owns four (texture, matrix, quaternion, software: the order of preference), all over the
// mesh's skin and joint cache, and gives each buffer the first that accepts the buffer's
// current material technique.
//
// The base holds what the four share: the joint lookup under the attached node, the
// skinning matrices, the world box from the joints and the proxy buffer that shares the
// source's vertex data and adds the skin streams over the skin's weight buffer.
#pragma once

#include <cstdint>

#include "collada/database/IMesh.h"
#include "collada/skin/SSkin.h"
#include "collada/skin/SSkinCache.h"
#include "core/aabbox3d.h"

namespace strova {
namespace scene {
class ISceneNode;
}  // namespace scene
namespace video {
struct STechnique;
}  // namespace video
namespace collada {
namespace detail {

class IColladaSkinTechnique {
 public:
  IColladaSkinTechnique(const SSkin& skin, SSkinCache& cache) : Skin(skin), Cache(cache) {}
  virtual ~IColladaSkinTechnique() = default;
  IColladaSkinTechnique(const IColladaSkinTechnique&) = delete;
  IColladaSkinTechnique& operator=(const IColladaSkinTechnique&) = delete;

  // The world box of the joints (their boxes when the skin has them, else their places).
  virtual core::aabbox3d<float> computeBoundingBox();
  virtual bool needOutputBuffer() const = 0;
  // Recomputes the joint data this technique uses when it is stale.
  virtual void prepareCache() = 0;
  // True when it took a process buffer that the buffer keeps.
  virtual bool init(SSkinBuffer& entry, scene::CMeshBuffer& source, video::IVideoDriver* driver, bool flag) = 0;
  virtual void skin(SSkinBuffer& entry, scene::CMeshBuffer& source) = 0;
  virtual bool checkAvailability(const video::STechnique& technique) const = 0;
  virtual void attach(scene::ISceneNode* node) { Node = node; }
  virtual uint32_t onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
                                               SSkinBuffer& entry, scene::CMeshBuffer& source) = 0;

  // The entry's proxy over the source's streams, made on first use; its SkinIndices and
  // SkinWeights streams read the skin's weight buffer.
  boost::intrusive_ptr<scene::CMeshBuffer> initProxyBuffer(scene::CMeshBuffer& source, SSkinBuffer& entry,
                                                          const SSkin& skin, video::IVideoDriver* driver);
  // Resolves the joints' nodes when the attachment changed.
  void preparePtrCache();

  // M of joint j: its absolute transformation times its inverse bind matrix times the
  // bind shape matrix (affine products; a joint without a node counts as the identity).
  void computeSkinningMatrix(uint32_t joint, core::CMatrix4<float>& out) const;
  // The skinning matrices of every joint, when stale.
  void prepareSkinningMatrices();
  // The union of the vertex attribute masks of the technique's passes.
  static uint32_t getTechniqueAttributeMask(const video::STechnique& technique);
  // The mask of the first pass's shader limited to Position and Normal.
  static uint32_t getBlendedAttributes(const SSkinBuffer& entry);

 protected:
  const core::CMatrix4<float>& jointTransformation(uint32_t joint) const;

  const SSkin& Skin;
  SSkinCache& Cache;
  scene::ISceneNode* Node = nullptr;
};

}  // namespace detail
}  // namespace collada
}  // namespace strova
