/*
 * Queues a text for the transparent pass on registration and, when rendered, projects the node's
 * position through the active camera and draws the text there in 2D. The font and collision
 * manager come from the constructor, while camera and driver are fetched from the scene manager at
 * each draw.
 */
#include "scene/nodes/CTextSceneNode.h"

#include "scene/CSceneManager.h"
#include "scene/ISceneCollisionManager.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace scene {

CTextSceneNode::CTextSceneNode(int id, gui::IGUIFont* font, ISceneCollisionManager* collisionManager,
                               const core::vector3df& position, const wchar_t* text, video::SColor colour)
    : ITextSceneNode(id, position),
      Text(text ? text : L""),
      Colour(colour),
      Font(font),
      CollisionManager(collisionManager),
      Box(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1)) {
  // Box is a fixed cube that does not follow the text's extent, so culling by it could hide a
  // visible label.
  setAutomaticCulling(ECT_OFF);
}

CTextSceneNode::~CTextSceneNode() { Font = nullptr; }

void CTextSceneNode::setText(const wchar_t* text) { Text = text ? text : L""; }

bool CTextSceneNode::onRegisterSceneNode() {
  if (CSceneManager* manager = getSceneManager())
    manager->registerNodeForRendering(this, nullptr, nullptr, ERP_TRANSPARENT, nullptr, 0x7FFFFFFF);
  return true;
}

void CTextSceneNode::render(void*) {
  if (!Font || !CollisionManager) return;
  CSceneManager* manager = getSceneManager();
  const core::position2d<int> point = CollisionManager->getScreenCoordinatesFrom3DPosition(
      getAbsolutePosition(), manager ? manager->getActiveCamera() : nullptr);
  // One pixel is enough as an area, because the text is centred on it.
  const core::rect<int> area(point.X, point.Y, point.X + 1, point.Y + 1);
  // The font draws in screen pixels: the camera's matrices, current in the 3D passes, must
  // not apply to it.
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (driver) driver->beginScene2D();
  Font->draw(Text.c_str(), area, Colour, true, true, nullptr);
  if (driver) driver->endScene2D();
}

}  // namespace scene
}  // namespace strova
