// The billboard form of a text node over a bitmap font: one material of the built-in
// "texture alpha, no culling" type and one mesh buffer per texture of the font's sprite
// bank, in the bank's order, each material bound to its texture. It lays out no glyphs:
// the text and colour setters keep nothing, the buffers stay empty and the node never
// registers for rendering; a caller that fills buffer i draws it with render data i + 1.
//
// One scene node part: the node is a text scene node and a billboard (its IBillboard
// operations), not a second scene node.
//
//   CBillboardTextSceneNode* label = new CBillboardTextSceneNode(driver->getMaterialRendererManager(), -1, font,
//                                                                L"", position, size, top, bottom);
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/SAllocator.h"
#include "gui/IGUIFont.h"
#include "scene/mesh/CMesh.h"
#include "scene/nodes/IBillboard.h"
#include "scene/nodes/ITextSceneNode.h"

namespace strova {
namespace video {
class CMaterialRendererManager;
}
namespace scene {

class CBillboardTextSceneNode : public ITextSceneNode, public IBillboard {
 public:
  // A font whose type is not the bitmap type is logged and not kept.
  CBillboardTextSceneNode(video::CMaterialRendererManager* renderers, int id, gui::IGUIFont* font,
                          const wchar_t* text, const core::vector3df& position, const core::dimension2d<float>& size,
                          video::SColor top, video::SColor bottom);
  ~CBillboardTextSceneNode() override;

  // Lays out nothing.
  void setText(const wchar_t* text) override;
  void setTextColor(video::SColor colour) override { TextColour = colour; }
  video::SColor getTextColor() const { return TextColour; }
  const wchar_t* getText() const { return Text.c_str(); }

  // Never registers: there is nothing laid out to draw.
  bool onRegisterSceneNode() override { return true; }
  // Draws mesh buffer renderData - 1 with its material; nothing for null render data.
  void render(void* renderData) override;
  const core::aabbox3df& getBoundingBox() const override { return Box; }
  // A zero width or height is stored as 1; the box stays.
  void setSize(const core::dimension2d<float>& size) override;
  const core::dimension2d<float>& getSize() const override { return Size; }
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int index) const override;
  unsigned int getMaterialCount() const override;
  uint32_t getType() const override { return ESNT_TEXT; }
  // Keep nothing: the colours stay those of the constructor.
  void setColor(const video::SColor& colour) override;
  void setColor(const video::SColor& top, const video::SColor& bottom) override;
  void getColor(video::SColor& top, video::SColor& bottom) const override;

  gui::IGUIFont* getFont() const { return Font.get(); }
  const boost::intrusive_ptr<CMesh>& getMesh() const { return Mesh; }

 private:
  core::stringw Text;
  video::SColor TextColour;
  boost::intrusive_ptr<gui::IGUIFont> Font;
  core::dimension2d<float> Size;
  core::aabbox3df Box;
  video::SColor ColorTop;
  video::SColor ColorBottom;
  boost::intrusive_ptr<CMesh> Mesh;
};

}  // namespace scene
}  // namespace strova
