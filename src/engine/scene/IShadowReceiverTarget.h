// A texture that shadow casters are drawn into, seen through its own camera in one or more
// views. The game supplies the targets; the scene manager draws its caster list into each
// of them every frame, in this order:
//
//   driver->setClearColor(target->getClearColor());
//   manager->setActiveCamera(target->getCamera());
//   target->begin(driver);
//   for (int i = 0; i < target->getViewCount(); ++i) {
//     target->selectView(i);       // points the camera for view i
//     ...                          // the camera's matrices go to the driver
//     target->beginView(driver);   // binds the view's render target
//     ...                          // buffers cleared, casters drawn
//     target->endView(driver);
//   }
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"
#include "video/ITexture.h"
#include "video/SColor.h"

namespace strova {
namespace video {
class IVideoDriver;
}
namespace scene {

class ICameraSceneNode;

class IShadowReceiverTarget : public IReferenceCounted {
 public:
  explicit IShadowReceiverTarget(int initialCount = 0) : IReferenceCounted(initialCount) {}

  virtual const boost::intrusive_ptr<video::ITexture>& getTexture() const = 0;
  virtual ICameraSceneNode* getCamera() const = 0;
  virtual video::SColor getClearColor() const = 0;

  virtual int getViewCount() const = 0;
  virtual void selectView(int index) = 0;
  virtual void begin(video::IVideoDriver* driver) = 0;
  virtual void beginView(video::IVideoDriver* driver) = 0;
  virtual void endView(video::IVideoDriver* driver) = 0;
};

}  // namespace scene
}  // namespace strova
