/*
 * Loads a clip animator from a file name or an open file, hangs it on a node and drives it through
 * its timeline controller. Playback calls fetch that controller anew through one helper, which
 * gives null for an empty handle, so each has a defined answer without an animator.
 */
#include "game/render/CustomAnimator.h"

#include "collada/animation/CColladaSceneNodeAnimator.h"
#include "collada/database/CColladaDatabase.h"
#include "scene/ISceneNode.h"
#include "scene/ITimelineController.h"

using namespace strova;

namespace {

CustomAnimator attach(scene::ISceneNode* node, collada::CSceneNodeAnimator* animator) {
  // A null node is accepted: the animator is then returned in the handle, attached to nothing.
  if (animator && node) node->addAnimator(animator);
  return CustomAnimator(animator);
}

}  // namespace

CustomAnimator CustomAnimator::createAnimator(scene::ISceneNode* node, const char* fileName) {
  return attach(node, collada::CColladaDatabase::constructAnimator(fileName, &collada::CColladaDatabase::DefaultFactory));
}

CustomAnimator CustomAnimator::createAnimator(scene::ISceneNode* node, io::IReadFile* file) {
  return attach(node, collada::CColladaDatabase::constructAnimator(file, &collada::CColladaDatabase::DefaultFactory));
}

scene::ITimelineController* CustomAnimator::timeline() const {
  return m_animator ? m_animator->getTimelineCtrl() : nullptr;
}

void CustomAnimator::removeAnimator(scene::ISceneNode* node) {
  if (node && m_animator) node->removeAnimator(m_animator.get());
}

bool CustomAnimator::setAnimation(const char* clipName, bool loop, bool) {
  if (!clipName) return true;
  scene::ITimelineController* ctrl = timeline();
  if (!ctrl) return false;
  if (!*clipName) {
    ctrl->setLoop(loop);
    return true;
  }
  // Looked up before anything changes, so an unknown name leaves the running clip and its loop
  // mode alone.
  if (ctrl->getClipIndex(clipName) < 0) return false;
  m_animator->setAnimationClip(clipName);
  // The clip must be selected first, because getCurrentClipStart refers to the current clip;
  // jumping earlier would use the previous clip's start.
  ctrl->jumpTo(ctrl->getCurrentClipStart());
  ctrl->setLoop(loop);
  return true;
}

int CustomAnimator::getClipIndex(const char* clipName) const {
  const scene::ITimelineController* ctrl = timeline();
  return ctrl && clipName ? ctrl->getClipIndex(clipName) : -1;
}

bool CustomAnimator::playClip(int clipIndex, bool loop) {
  scene::ITimelineController* ctrl = timeline();
  if (!ctrl || clipIndex < 0 || clipIndex >= ctrl->getClipCount()) return false;
  m_animator->setAnimationClip(clipIndex);
  ctrl->jumpTo(ctrl->getCurrentClipStart());
  ctrl->setLoop(loop);
  return true;
}

bool CustomAnimator::isAnimEnded() const {
  const scene::ITimelineController* ctrl = timeline();
  // An empty handle answers false, so code waiting for the end must test the handle as well.
  return ctrl && ctrl->getTime() == ctrl->getCurrentClipEnd();
}

int CustomAnimator::getTimeLeft() const {
  const scene::ITimelineController* ctrl = timeline();
  // With the clip's end at 2000 and the time at 1500 this gives 500; 0 means either the end or no
  // timeline.
  return ctrl ? ctrl->getCurrentClipEnd() - ctrl->getTime() : 0;
}

bool CustomAnimator::hasAnimation(const char* clipName) const {
  const scene::ITimelineController* ctrl = timeline();
  return ctrl && clipName && ctrl->getClipIndex(clipName) >= 0;
}

bool CustomAnimator::jumpTo(int timeMs) {
  scene::ITimelineController* ctrl = timeline();
  if (!ctrl) return false;
  const int length = ctrl->RangeEnd - ctrl->RangeStart;
  // For a range of 1000 to 4000 the length is 3000: a request for 3500 passes on 3000 and returns
  // true, while exactly 3000 returns false.
  ctrl->jumpTo(timeMs < length ? timeMs : length);
  return timeMs > length;
}
