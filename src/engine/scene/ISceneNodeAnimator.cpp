#include "scene/ISceneNodeAnimator.h"

#include "scene/ITimelineController.h"

namespace strova {
namespace scene {

ISceneNodeAnimator::~ISceneNodeAnimator() {
  if (TimelineCtrl) TimelineCtrl->drop();
}

void ISceneNodeAnimator::setAnimationClip(int index) {
  if (TimelineCtrl) TimelineCtrl->setClip(index);
}

int ISceneNodeAnimator::setAnimationClip(const char* name) { return TimelineCtrl ? TimelineCtrl->setClip(name) : -1; }

int ISceneNodeAnimator::getAnimationClipIndex(const char* name) {
  return TimelineCtrl ? TimelineCtrl->getClipIndex(name) : -1;
}

void ISceneNodeAnimator::setTimelineCtrl(ITimelineController* controller) {
  // Taken first, so that setting the controller already held keeps it alive.
  if (controller) controller->grab();
  if (TimelineCtrl) TimelineCtrl->drop();
  TimelineCtrl = controller;
}

}  // namespace scene
}  // namespace strova
