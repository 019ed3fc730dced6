#include "gui/CGUIMeshViewer.h"

#include <algorithm>

#include "core/CMatrix4.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "os/Timer.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/mesh/IMesh.h"
#include "video/IRenderTarget.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace gui {

CGUIMeshViewer::CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, int id,
                               const core::rect<int>& rectangle)
    : IGUIMeshViewer(environment, parent, id, rectangle) {}

bool CGUIMeshViewer::onEvent(const SEvent& event) { return Parent ? Parent->onEvent(event) : false; }

int CGUIMeshViewer::frameAt(unsigned int timeMs, unsigned int frameCount) {
  return frameCount == 0 ? 0 : static_cast<int>((timeMs / 20) % frameCount);
}

void CGUIMeshViewer::draw() {
  if (!IsVisible) return;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : nullptr;
  if (skin && driver) {
    const core::rect<int>& a = AbsoluteRect;
    const core::rect<int>& clip = AbsoluteClippingRect;
    const int l = a.UpperLeftCorner.X, t = a.UpperLeftCorner.Y, r = a.LowerRightCorner.X, b = a.LowerRightCorner.Y;
    core::rect<int> viewport(l + 1, t + 1, r - 1, b - 1);
    viewport.LowerRightCorner.X = std::min(viewport.LowerRightCorner.X, clip.LowerRightCorner.X);
    viewport.LowerRightCorner.Y = std::min(viewport.LowerRightCorner.Y, clip.LowerRightCorner.Y);
    viewport.UpperLeftCorner.X = std::max(viewport.UpperLeftCorner.X, clip.UpperLeftCorner.X);
    viewport.UpperLeftCorner.Y = std::max(viewport.UpperLeftCorner.Y, clip.UpperLeftCorner.Y);
    viewport.UpperLeftCorner.Y = std::min(viewport.UpperLeftCorner.Y, viewport.LowerRightCorner.Y);
    viewport.UpperLeftCorner.X = std::min(viewport.UpperLeftCorner.X, viewport.LowerRightCorner.X);

    const video::SColor shadow = skin->getColor(EGDC_3D_SHADOW);
    const video::SColor light = skin->getColor(EGDC_3D_HIGH_LIGHT);
    skin->draw2DRectangle(this, shadow, core::rect<int>(l, t, r, t + 1), &clip);
    skin->draw2DRectangle(this, shadow, core::rect<int>(l, t, l + 1, b), &clip);
    skin->draw2DRectangle(this, light, core::rect<int>(r - 1, t, r, b), &clip);
    skin->draw2DRectangle(this, light, core::rect<int>(l, b - 1, r, b), &clip);

    video::IRenderTarget* target = driver->getCurrentRenderTarget();
    if (Mesh && target) {
      const core::rect<int> saved = target->getViewport();
      target->setViewport(viewport);
      driver->setTransform(video::ETS_WORLD, core::CMatrix4<float>());
      if (Material) driver->setMaterial(Material, Material->getTechnique(), nullptr);
      else driver->setMaterial(boost::intrusive_ptr<video::CMaterial>(), 255, nullptr);
      const int frame = frameAt(os::Timer::getTime(), Mesh->getFrameCount());
      boost::intrusive_ptr<scene::IMesh> mesh = Mesh->getMesh(frame, 255, -1, -1);
      if (mesh) {
        for (unsigned int i = 0; i < mesh->getMeshBufferCount(); ++i) {
          boost::intrusive_ptr<scene::CMeshBuffer> buffer = mesh->getMeshBuffer(i);
          if (buffer)
            driver->draw(buffer->getVertexStreams(), buffer->getPrimitiveStream(), buffer->getDriverBindingSlot(),
                         buffer.get());
        }
      }
      target->setViewport(saved);
    }
  }
  IGUIElement::draw();
}

}  // namespace gui
}  // namespace strova
