// A text drawn with a GUI font, centred on the screen point onto which the node's position
// projects through the active camera. Drawn in the transparent pass, never culled.
//
//   ISceneNode* label = new CTextSceneNode(-1, font, smgr->getSceneCollisionManager(), position,
//                                          L"Finish", SColor(255, 255, 255, 255));
//   smgr->getRootSceneNode()->addChild(label);
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/SAllocator.h"
#include "gui/IGUIFont.h"
#include "scene/nodes/ITextSceneNode.h"

namespace strova {
namespace scene {

class ISceneCollisionManager;

class CTextSceneNode : public ITextSceneNode {
 public:
  // The font is held; the collision manager is not (it belongs to the scene manager).
  CTextSceneNode(int id, gui::IGUIFont* font, ISceneCollisionManager* collisionManager,
                 const core::vector3df& position, const wchar_t* text, video::SColor colour);
  ~CTextSceneNode() override;

  void setText(const wchar_t* text) override;
  void setTextColor(video::SColor colour) override { Colour = colour; }
  const wchar_t* getText() const { return Text.c_str(); }
  video::SColor getTextColor() const { return Colour; }

  bool onRegisterSceneNode() override;
  // Draws nothing without a font or a collision manager.
  void render(void* renderData) override;
  const core::aabbox3df& getBoundingBox() const override { return Box; }
  uint32_t getType() const override { return ESNT_TEXT; }

 private:
  core::stringw Text;
  video::SColor Colour;
  boost::intrusive_ptr<gui::IGUIFont> Font;
  ISceneCollisionManager* CollisionManager;
  core::aabbox3df Box;
};

}  // namespace scene
}  // namespace strova
