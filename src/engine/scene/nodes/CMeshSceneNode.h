// Draws a static mesh buffer by buffer: registered in the solid pass when a buffer's
// material does not blend, in the transparent pass when one does (both for a mixed mesh),
// and each render draws the buffers of the pass being drawn; while static batching records
// (compile registration) one render draws every buffer. The node keeps no materials: they
// are the mesh's, shared with every node drawing the same mesh.
#pragma once

#include "scene/nodes/IMeshSceneNode.h"

namespace strova {
namespace video {
class IVideoDriver;
}  // namespace video

namespace scene {

class CMeshSceneNode : public IMeshSceneNode {
 public:
  CMeshSceneNode(const boost::intrusive_ptr<IMesh>& mesh, int id, const core::vector3df& position,
                 const core::quaternion& rotation, const core::vector3df& scale);

  void setMesh(const boost::intrusive_ptr<IMesh>& mesh) override;
  boost::intrusive_ptr<IMesh> getMesh() const override { return Mesh; }

  bool onRegisterSceneNode() override;
  __attribute__((hot)) void render(void* renderData) override;
  __attribute__((hot)) void prefetchDrawnLines() const override {
    for (const void* line : DrawnLines) __builtin_prefetch(line);
  }
  const core::aabbox3df& getBoundingBox() const override;
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int index) const override;
  unsigned int getMaterialCount() const override { return Mesh ? Mesh->getMeshBufferCount() : 0; }
  uint32_t getType() const override { return ESNT_MESH; }
  // A node over a clone of the mesh.
  ISceneNode* clone() override;

  // The base attributes, then "Mesh": the name the scene manager's mesh cache knows the
  // mesh by (empty when it does not).
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  int getRenderCount() const { return RenderCount; }

 protected:
  boost::intrusive_ptr<IMesh> Mesh;
  // What the last render read beyond the node: the mesh, its buffer table, the first
  // buffer (both ends), that buffer's vertex streams and their first hardware buffer.
  // Addresses to prefetch, never followed; null until the first render.
  const void* DrawnLines[6] = {};
  int RenderCount;

 private:
  // Keeps where this render's first buffer and what it reads lie (DrawnLines).
  __attribute__((hot)) void noteDrawnLines(const CMeshBuffer& buffer, const SMeshBufferEntry* entries);
  // Sets the buffer's material and draws it, when the buffer belongs to the pass drawn.
  __attribute__((hot)) void drawBuffer(video::IVideoDriver* driver, CMeshBuffer& buffer,
                                       const boost::intrusive_ptr<video::CMaterial>& material,
                                       const video::CMaterialVertexAttributeMap* maps, bool transparentPass,
                                       bool everything);
};

}  // namespace scene
}  // namespace strova
