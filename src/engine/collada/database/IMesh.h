// The mesh of everything built from scene-file geometry: the engine mesh plus a kind, a
// per-frame animation step, a two-step preparation of each buffer before drawing and the
// hand-off of the node's transformation to the driver.
//
//   uint32_t r = mesh->onPrepareBufferForRendering(EPBS_REGISTRATION, driver, i);
//   if (r == EPBR_READY || r == EPBR_PROCESS_BUFFER) ...   // register buffer i
//
// Answers of the preparation: 16 ready, 4 a process buffer was filled (release it after
// drawing), 5 the mesh wants its box asked for, 8 do not draw.
#pragma once

#include <cstdint>

#include "collada/database/IObject.h"
#include "core/CMatrix4.h"
#include "scene/mesh/IMesh.h"

namespace strova {
namespace video {
class IVideoDriver;
}  // namespace video
namespace collada {

enum E_PREPARE_BUFFER_STEP { EPBS_REGISTRATION = 0, EPBS_RENDERING = 1 };

enum E_PREPARE_BUFFER_RESULT : uint32_t {
  EPBR_PROCESS_BUFFER = 4,
  EPBR_COMPUTE_BOX = 5,
  EPBR_SKIP = 8,
  EPBR_READY = 16
};

enum E_MESH_TYPE { EMT_STATIC = 0, EMT_MORPHING = 1, EMT_SKINNED = 2, EMT_MODULAR_SKINNED = 3 };

class IMesh : public scene::IMesh, public collada::IObject {
 public:
  explicit IMesh(const CColladaDatabase& database) : collada::IObject(database) {}

  virtual int getType() const = 0;
  virtual void onAnimate(uint32_t timeMs) { (void)timeMs; }
  virtual uint32_t onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
                                               uint32_t buffer) {
    (void)step, (void)driver, (void)buffer;
    return EPBR_READY;
  }
  virtual void releaseProcessBuffer(video::IVideoDriver* driver, uint32_t buffer) { (void)driver, (void)buffer; }
  virtual void init(video::IVideoDriver* driver, bool flag) { (void)driver, (void)flag; }
  // Sets the driver's world transformation.
  virtual void setTransform(video::IVideoDriver* driver, const core::CMatrix4<float>& matrix);
  // The vertex count of buffer i's vertex streams, 0 without a buffer or streams: what
  // getMeshBuffer(i) holds, read without taking a reference (the draw sort asks it per
  // comparison). Meshes that hold their buffers answer from them directly.
  virtual unsigned int getMeshBufferVertexCount(unsigned int i) const;

  const char* getName() const { return Id.c_str(); }
  // Bit i: buffer i needs no preparation before drawing.
  uint32_t getNoPreparationMask() const { return NoPreparationMask; }
  // The vertex count of a buffer's streams, 0 for none.
  static unsigned int vertexCountOf(const scene::CMeshBuffer* buffer);

 protected:
  uint32_t NoPreparationMask = 0;
};

}  // namespace collada
}  // namespace strova
