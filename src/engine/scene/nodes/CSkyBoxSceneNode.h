// Six textured faces of a cube of half-size 10 around the active camera: drawn first and
// without depth, they lie behind everything else. Each face has its own material of the
// built-in type "Unlit Textured No Depth"; a face without texture is not drawn. Under an
// orthographic camera only the face looked at is drawn, as a 2D image over the target.
//
//   ISceneNode* sky = new CSkyBoxSceneNode(driver, top, bottom, plusX, minusX, minusZ, plusZ, -1);
//   smgr->getRootSceneNode()->addChild(sky);
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "scene/ISceneNode.h"
#include "video/CVertexStreams.h"
#include "video/ITexture.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace video {
class IVideoDriver;
}
namespace scene {

class CSkyBoxSceneNode : public ISceneNode {
 public:
  static const unsigned int FaceCount = 6;

  // Faces in material order: z = -10 (minusZ), x = +10 (plusX), z = +10 (plusZ),
  // x = -10 (minusX), y = +10 (top), y = -10 (bottom).
  CSkyBoxSceneNode(video::IVideoDriver* driver, const boost::intrusive_ptr<video::ITexture>& top,
                   const boost::intrusive_ptr<video::ITexture>& bottom,
                   const boost::intrusive_ptr<video::ITexture>& plusX,
                   const boost::intrusive_ptr<video::ITexture>& minusX,
                   const boost::intrusive_ptr<video::ITexture>& minusZ,
                   const boost::intrusive_ptr<video::ITexture>& plusZ, int id);
  ~CSkyBoxSceneNode() override;

  bool onRegisterSceneNode() override;
  void render(void* renderData) override;
  const core::aabbox3df& getBoundingBox() const override { return Box; }
  uint32_t getType() const override { return ESNT_SKY_BOX; }
  unsigned int getMaterialCount() const override { return FaceCount; }
  // Null past the sixth face.
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int index) const override;
  ISceneNode* clone() override;
  // A new sky box of newManager's driver (this node's manager's when null) sharing this
  // node's six materials; newParent is not used.
  virtual ISceneNode* clone(ISceneNode* newParent, CSceneManager* newManager);

  const boost::intrusive_ptr<video::CVertexStreams>& getVertexStreams() const { return VertexStreams; }

 private:
  void renderOrthographic(video::IVideoDriver* driver);
  // The face's texture, null when it has none or the material cannot tell.
  boost::intrusive_ptr<video::ITexture> faceTexture(unsigned int face) const;

  core::aabbox3df Box;
  boost::intrusive_ptr<video::CVertexStreams> VertexStreams;
  boost::intrusive_ptr<video::CMaterial> Materials[FaceCount];
  boost::intrusive_ptr<video::CMaterialVertexAttributeMap> AttributeMap;
  uint16_t TextureParameterId;
};

}  // namespace scene
}  // namespace strova
