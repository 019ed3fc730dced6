// The sun of a race track and, while the sun is in front of the camera, the flare it throws
// across the lens: seven camera-facing quads of a 2 x 2 texture atlas, drawn in one call in
// the game's flare pass 14 with the effect "Lens Flare Effect".
//
//   LensFlareSceneNode* flare = new LensFlareSceneNode(driver, sunTexture, sunPosition);
//   smgr->getRootSceneNode()->addChild(flare); flare->drop();   // the root owns it
//
// Quad 0 is the sun itself; quads 1 to 6 (shown only while the angle between the view and
// the sun stays within half the field of view plus 0.1 radian) sit at the sun or along the
// line from it through the point straight ahead. The vertices and indices live in the node
// and the buffers point at them: nothing is allocated after construction. Whether the sun
// is hidden is left to the effect's depth state. Render thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "core/aabbox3d.h"
#include "core/dimension2d.h"
#include "core/vector3d.h"
#include "scene/ISceneNode.h"
#include "video/SColor.h"

namespace strova {
namespace video {
class CMaterial;
class CVertexStreams;
class IBuffer;
class ITexture;
class IVideoDriver;
}  // namespace video
}  // namespace strova

// The flare elements' colours (alpha, red, green, blue as listed), filled at start-up.
extern const strova::video::SColor LENS_FLARE_COLOR[7];

class LensFlareSceneNode : public strova::scene::ISceneNode {
 public:
  // 'b', 'i', 'l', 'l', the first in the lowest byte: the engine's billboard code.
  static constexpr uint32_t Type = 'b' | ('i' << 8) | ('l' << 16) | (uint32_t('l') << 24);
  enum { ELEMENTS = 7, VERTICES = 4 * ELEMENTS, INDICES = 6 * ELEMENTS };

  struct SVertex {
    float Position[3];
    float TexCoord[2];
    float Normal[3];
    strova::video::SColor Color;
  };

  LensFlareSceneNode(strova::video::IVideoDriver* driver, const boost::intrusive_ptr<strova::video::ITexture>& texture,
                     strova::core::vector3df sunPosition);
  ~LensFlareSceneNode() override;

  bool onRegisterSceneNode() override;
  void render(void* renderData) override;
  const strova::core::aabbox3df& getBoundingBox() const override { return m_box; }
  uint32_t getType() const override { return Type; }
  // Fills the four corners from first on: a quad facing the active camera, size times
  // the distance from the camera, turned about its centre by the node's rotation.
  void buildBillboard(SVertex* first, strova::video::SColor color, const strova::core::vector3df& centre,
                      const strova::core::dimension2d<float>& size);

  // An element's colour as drawn: the table's, its alpha halved.
  static strova::video::SColor elementColor(int element);
  // The index count of the last draw (6 or 42; 0 before any).
  unsigned int lastIndexCount() const { return m_lastIndexCount; }

  strova::core::aabbox3df m_box;
  boost::intrusive_ptr<strova::video::CMaterial> m_material;
  SVertex m_vertices[VERTICES];
  uint16_t m_indices[INDICES];
  boost::intrusive_ptr<strova::video::CVertexStreams> m_streams;
  boost::intrusive_ptr<strova::video::IBuffer> m_indexBuffer;
  strova::core::vector3df m_sunPosition;

 private:
  boost::intrusive_ptr<strova::video::IBuffer> m_vertexBuffer;
  unsigned int m_lastIndexCount = 0;
};
