// The base of everything that animates a scene node. A node keeps animators in two lists
// (its own animators, driven by onAnimate, and the "binded" ones that target it) and
// calls animateNode each frame; a camera hands input events to animators that accept
// them. Clip-based animators are driven by a shared timeline controller held here.
#pragma once

#include "IEventReceiver.h"
#include "io/IAttributeExchangingObject.h"
#include "scene/ESceneNodeAnimatorTypes.h"

namespace strova {
namespace scene {

class ISceneNode;
class ITimelineController;

class ISceneNodeAnimator : public io::IAttributeExchangingObject, public IEventReceiver {
 public:
  ISceneNodeAnimator() : TimelineCtrl(nullptr) {}
  ~ISceneNodeAnimator() override;

  virtual void animateNode(ISceneNode* node, unsigned int timeMs) = 0;
  virtual void updateTime(unsigned int timeMs) { (void)timeMs; }
  // A copy for a cloned node (the caller owns it), or null.
  virtual ISceneNodeAnimator* createClone() = 0;
  virtual bool isEventReceiverEnabled() const { return false; }
  bool onEvent(const SEvent& event) override {
    (void)event;
    return false;
  }
  virtual E_SCENE_NODE_ANIMATOR_TYPE getType() const { return ESNAT_UNKNOWN; }
  // Called when the animator joins a node's animator list, and when it leaves either list.
  virtual void onBind(ISceneNode* node) { (void)node; }
  virtual void onUnbind(ISceneNode* node) { (void)node; }

  // Clip selection through the controller; without a controller nothing happens and the
  // answers are -1.
  virtual void setAnimationClip(int index);
  virtual int setAnimationClip(const char* name);
  virtual int getAnimationClipIndex(const char* name);

  // Takes a reference to controller (may be null) and gives up the previous one.
  virtual void setTimelineCtrl(ITimelineController* controller);
  virtual const ITimelineController* getTimelineCtrl() const { return TimelineCtrl; }
  virtual ITimelineController* getTimelineCtrl() { return TimelineCtrl; }

  virtual int getLength() const { return 0; }
  // One animation step split in two: compute the values, then write them to the targets.
  virtual void computeAnimationValues(unsigned int timeMs) { (void)timeMs; }
  virtual void applyAnimationValues(unsigned int timeMs) { (void)timeMs; }

 protected:
  ITimelineController* TimelineCtrl;
};

}  // namespace scene
}  // namespace strova
