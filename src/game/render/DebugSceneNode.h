// A ready tool for visual debugging: world-space triangles, lines and boxes, each with a
// colour, drawn every frame in the engine's solid pass (4), all tinted by one fixed red
// debug colour. Nothing in the game creates one.
//
//   DebugSceneNode* debug = new DebugSceneNode();
//   root->addChild(debug); debug->drop();
//   debug->AddRenderLine(from, to, SColor(255, 255, 255, 255));   // drawn from the next frame
//   debug->ClearAllRenderItems();
//
// Render thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "core/SAllocator.h"
#include "core/aabbox3d.h"
#include "core/triangle3d.h"
#include "core/vector3d.h"
#include "scene/ISceneNode.h"
#include "video/SColor.h"

namespace strova {
namespace video {
class CMaterial;
}
}  // namespace strova

class DebugSceneNode : public strova::scene::ISceneNode {
 public:
  struct STriangleItem {
    strova::core::triangle3df Triangle;
    strova::video::SColor Color;
  };
  struct SLineItem {
    strova::core::vector3df Start;
    strova::core::vector3df End;
    strova::video::SColor Color;
  };
  struct SBoxItem {
    strova::core::aabbox3df Box;
    strova::video::SColor Color;
  };

  // Id -1 at the origin, automatic culling off, empty lists.
  DebugSceneNode();
  ~DebugSceneNode() override;

  void AddRenderLine(const strova::core::vector3df& start, const strova::core::vector3df& end,
                     strova::video::SColor color);
  void AddRenderBox(const strova::core::aabbox3df& box, strova::video::SColor color);
  void AddRenderTriangle(const strova::core::triangle3df& triangle, strova::video::SColor color);
  // Frees every item, each list from its last, and empties the lists.
  void ClearAllRenderItems();

  bool onRegisterSceneNode() override;
  // The material, then every triangle, line and box in list order.
  void render(void* renderData) override;
  const strova::core::aabbox3df& getBoundingBox() const override { return m_box; }
  uint32_t getType() const override { return strova::scene::ESNT_ANY; }

  strova::core::vector<STriangleItem*> m_triangles;
  strova::core::vector<SLineItem*> m_lines;
  strova::core::vector<SBoxItem*> m_boxes;

 private:
  // The built-in "Unlit Non Textured" instance with its "Diffuse Color" set once.
  void makeMaterial();

  strova::core::aabbox3df m_box;
  boost::intrusive_ptr<strova::video::CMaterial> m_material;
  uint16_t m_diffuseColor;
  bool m_diffuseLookedUp;
};
