// One textured, coloured quad that turns to face the active camera each time it is drawn
// (sprites, glows, markers). Its four vertices live in the node and are rebuilt in world
// space by render; vertex 0 and 2 form the lower edge under an upright camera, the top
// colour belongs to vertices 1 and 3, the bottom colour to 0 and 2.
//
//   CBillboardSceneNode* glow = new CBillboardSceneNode(driver, -1, position, dimension2d<float>(4, 4),
//                                                       SColor(0xFFFFFFFF), SColor(0xFFFFFFFF));
//   glow->setMaterial(material);
//   smgr->getRootSceneNode()->addChild(glow);
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "scene/nodes/IBillboardSceneNode.h"
#include "video/CVertexStreams.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace video {
class IVideoDriver;
}
namespace scene {

class CBillboardSceneNode : public IBillboardSceneNode {
 public:
  // 36 bytes, laid out as the interleaved streams expect.
  struct SVertex {
    float Position[3];
    float TexCoord[2];
    float Normal[3];
    video::SColor Colour;
  };

  CBillboardSceneNode(video::IVideoDriver* driver, int id, const core::vector3df& position,
                      const core::dimension2d<float>& size, video::SColor top, video::SColor bottom);
  ~CBillboardSceneNode() override;

  // A zero width or height is stored as 1; the box extent is (width + height) / 6 of the
  // size as given.
  void setSize(const core::dimension2d<float>& size) override;
  const core::dimension2d<float>& getSize() const override { return Size; }
  void setColor(const video::SColor& colour) override;
  void setColor(const video::SColor& top, const video::SColor& bottom) override;
  void getColor(video::SColor& top, video::SColor& bottom) const override;
  void setMaterial(const boost::intrusive_ptr<video::CMaterial>& material);

  bool onRegisterSceneNode() override;
  // Rebuilds the quad facing the active camera; draws it when renderData is not null.
  void render(void* renderData) override;
  const core::aabbox3df& getBoundingBox() const override { return Box; }
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int index) const override;
  unsigned int getMaterialCount() const override { return 1; }
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  uint32_t getType() const override { return ESNT_BILLBOARD; }
  ISceneNode* clone() override;

  const SVertex* getVertices() const { return Vertices; }
  const boost::intrusive_ptr<video::CVertexStreams>& getVertexStreams() const { return VertexStreams; }

 private:
  core::dimension2d<float> Size;
  core::aabbox3df Box;
  boost::intrusive_ptr<video::CMaterial> Material;
  SVertex Vertices[4];
  boost::intrusive_ptr<video::CVertexStreams> VertexStreams;
};

}  // namespace scene
}  // namespace strova
