// The mesh of a skin: vertices deformed by joint scene nodes. Skinned vertices come out in
// world space (the joints' absolute transformations hold the node's placement), so while
// skinning is on the driver's world transformation is the identity.
//
// Bit i of the process-buffer mask (getNoPreparationMask): buffer i holds a process buffer
// its technique took once and keeps; with bit 0 set the vertices are in world space even
// with skinning off.
#pragma once

#include "collada/database/IMesh.h"

namespace strova {
namespace collada {

class ISkinnedMesh : public IMesh {
 public:
  explicit ISkinnedMesh(const CColladaDatabase& database) : IMesh(database) {}

  void setBoundingBox(const core::aabbox3d<float>&) override {}
  // Gives back buffer i's scratch process buffer (Position and Normal as the first pass of
  // its material reads them), with skinning switched on meanwhile.
  void releaseProcessBuffer(video::IVideoDriver* driver, uint32_t buffer) override;
  // The identity while skinning is on or bit 0 is set, else the matrix.
  void setTransform(video::IVideoDriver* driver, const core::CMatrix4<float>& matrix) override;

  // Initialises buffer i's technique again when its material technique changed.
  virtual void updateTechnique(uint32_t buffer) = 0;
  virtual void skin(uint32_t buffer) = 0;
  // Some buffer is skinned on the CPU into an output buffer.
  virtual bool needOutputBuffer() const = 0;
  virtual void setIsSkinningEnabled(bool enabled) { SkinningEnabled = enabled; }
  virtual core::CMatrix4<float> getTransform(const core::CMatrix4<float>& matrix) const;

  bool isSkinningEnabled() const { return SkinningEnabled; }
  uint32_t getProcessBufferMask() const { return NoPreparationMask; }

 protected:
  // World-space vertices: skinning on, or a kept process buffer in buffer 0.
  bool isWorldSpace() const { return SkinningEnabled || (NoPreparationMask & 1u); }

  bool SkinningEnabled = true;
};

}  // namespace collada
}  // namespace strova
