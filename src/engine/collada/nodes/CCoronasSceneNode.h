// A glow sprite: one camera-facing textured quad at the node's place on the screen, turned
// by an angle that grows with the distance to the camera, drawn over everything (depth
// function "Always", the driver's previous one restored) unless a blocking test says the
// line to the camera is obstructed. The four vertices live in the node and are rewritten
// at every draw; the vertex buffer reads them in place and does not own them.
//
//   CCoronasSceneNode* glow = new CCoronasSceneNode(db, driver, db.getCoronas(0), root);
//   glow->setMaterial(material);                  // as the asset database does
//   glow->setBlockingTest(&lineHitsTrack);        // optional
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "collada/file/ResRecord.h"
#include "core/dimension2d.h"
#include "core/line3d.h"
#include "scene/ISceneNode.h"
#include "video/CVertexStreams.h"
#include "video/SColor.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace video {
class IVideoDriver;
}
namespace collada {

class CColladaDatabase;
class CRootSceneNode;

class CCoronasSceneNode : public scene::ISceneNode {
 public:
  static const uint32_t Type = scene::makeSceneNodeType('c', 'r', 'n', 's');
  typedef bool (*BlockingTest)(const core::line3d<float>& line);

  // position, texture coordinate, normal, colour bytes (red first): 36 bytes.
  struct SVertex {
    float Position[3];
    float TexCoord[2];
    float Normal[3];
    uint8_t Color[4];
  };
  static_assert(sizeof(SVertex) == 36, "the vertex streams read this layout");

  CCoronasSceneNode(const CColladaDatabase& database, video::IVideoDriver* driver, const res::Record& record,
                    CRootSceneNode* root);
  CCoronasSceneNode(video::IVideoDriver* driver, int id, const core::vector3df& position,
                    const boost::intrusive_ptr<video::CMaterial>& material, const core::dimension2d<float>& size,
                    video::SColor color);
  ~CCoronasSceneNode() override;

  bool onRegisterSceneNode() override;
  void render(void* renderData) override;
  const core::aabbox3df& getBoundingBox() const override { return Box; }
  uint32_t getType() const override { return Type; }
  // "Width", "Height" and "VColor" only.
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  // A width or height of 0 becomes 1.
  virtual void setSize(const core::dimension2d<float>& size);

  const core::dimension2d<float>& getSize() const { return Size; }
  const boost::intrusive_ptr<video::CMaterial>& getCoronaMaterial() const { return Material; }
  void setMaterial(const boost::intrusive_ptr<video::CMaterial>& material) { Material = material; }
  void setBlockingTest(BlockingTest test) { Blocking = test; }
  // The line from the node to the active camera is obstructed (false without a test or a
  // camera).
  bool isBlocked() const;
  float getRotationSpeed() const { return RotationSpeed; }
  float getBaseAngle() const { return BaseAngle; }
  CRootSceneNode* getRoot() const { return Root; }
  const SVertex* getVertices() const { return Vertices; }
  const boost::intrusive_ptr<video::CVertexStreams>& getVertexStreams() const { return Streams; }

 private:
  void setupVertices(video::IVideoDriver* driver, video::SColor color);

  BlockingTest Blocking;
  float RotationSpeed;
  float BaseAngle;
  float FirstValue;
  float SecondValue;
  bool Flag;
  core::dimension2d<float> Size;
  core::aabbox3df Box;
  boost::intrusive_ptr<video::CMaterial> Material;
  SVertex Vertices[4];
  boost::intrusive_ptr<video::CVertexStreams> Streams;
  CRootSceneNode* Root;
};

}  // namespace collada
}  // namespace strova
