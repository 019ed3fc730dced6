/*
 * Checks how an animator passes clip calls on to its timeline controller, and what both base
 * interfaces answer by default. An animator without a controller answers -1; with one, it forwards
 * the call and holds a reference until the controller is replaced or the animator is destroyed.
 * TwoClipController stands at the far end and keeps the last index it was given, so a test can
 * tell whether a call arrived.
 */
#include <gtest/gtest.h>
#include <strings.h>

#include "SceneTestNodes.h"
#include "scene/ITimelineController.h"

using namespace scenetest;
using strova::scene::ITimelineController;

namespace {

// Two clips, "idle" and "run"; records the clip it was told to select.
class TwoClipController : public ITimelineController {
 public:
  void setClip(int index) override { Selected = index; }
  int setClip(const char* name) override {
    const int index = getClipIndex(name);
    // An unknown name leaves the selection as it was; the caller learns of it from the -1.
    if (index >= 0) setClip(index);
    return index;
  }
  int getClipIndex(const char* name) const override {
    // Names match without regard to case, and a null name falls through to -1.
    if (name && strcasecmp(name, "idle") == 0) return 0;
    if (name && strcasecmp(name, "run") == 0) return 1;
    return -1;
  }
  int getClipCount() const override { return 2; }
  // Clip i covers i * 1000 to i * 1000 + 500, so "run" is 1000 to 1500 with a length of 500, and
  // the clips never overlap.
  int getClipStart(int index) const override { return index * 1000; }
  int getClipEnd(int index) const override { return index * 1000 + 500; }
  int getClipLength(int index) const override { return getClipEnd(index) - getClipStart(index); }
  int getCurrentClipStart() const override { return getClipStart(Selected); }
  int getCurrentClipEnd() const override { return getClipEnd(Selected); }
  int getCurrentClipLength() const override { return getClipLength(Selected); }
  int getCurrentClipIndex() const override { return Selected; }
  const char* getClipName(int index) const override { return index == 0 ? "idle" : "run"; }
  void setLoop(bool) override {}
  void setRange(int, int, bool) override {}

  // -1 means nothing has been selected yet. The current clip getters compute straight from this
  // value, so they describe a real clip only after setClip.
  int Selected = -1;
};

TEST(SceneNodeAnimator, DefaultsOfThePlainAnimator) {
  // Lives on the stack, so it must never be dropped: its last drop would try to delete it.
  RecordingAnimator animator;
  const strova::scene::ISceneNodeAnimator& base = animator;
  EXPECT_EQ(base.getType(), strova::scene::ESNAT_UNKNOWN);
  // Pins the number itself, so an enumerator inserted ahead of this one is noticed.
  EXPECT_EQ(static_cast<int>(base.getType()), 10);
  EXPECT_EQ(base.getLength(), 0);
  EXPECT_FALSE(base.isEventReceiverEnabled());
  EXPECT_EQ(base.getTimelineCtrl(), nullptr);
}

TEST(SceneNodeAnimator, WithoutAControllerClipCallsDoNothingAndAnswerMinusOne) {
  RecordingAnimator* animator = new RecordingAnimator();
  // This overload returns nothing, so the check is simply that the call gets by without a
  // controller.
  animator->setAnimationClip(1);
  EXPECT_EQ(animator->setAnimationClip("run"), -1);
  EXPECT_EQ(animator->getAnimationClipIndex("run"), -1);
  animator->drop();
}

TEST(SceneNodeAnimator, ClipCallsForwardToTheController) {
  RecordingAnimator* animator = new RecordingAnimator();
  TwoClipController* controller = new TwoClipController();
  animator->setTimelineCtrl(controller);
  // One reference is the test's and one the animator's.
  EXPECT_EQ(controller->getReferenceCount(), 2);
  EXPECT_EQ(animator->getAnimationClipIndex("RUN"), 1);
  EXPECT_EQ(animator->setAnimationClip("Idle"), 0);
  EXPECT_EQ(controller->Selected, 0);
  animator->setAnimationClip(1);
  EXPECT_EQ(controller->Selected, 1);
  EXPECT_EQ(animator->setAnimationClip("walk"), -1);
  // The failed lookup must not disturb the clip selected before it, so 1 stays.
  EXPECT_EQ(controller->Selected, 1);

  animator->setTimelineCtrl(controller);  // the same one again stays alive
  EXPECT_EQ(controller->getReferenceCount(), 2);
  animator->setTimelineCtrl(nullptr);
  EXPECT_EQ(controller->getReferenceCount(), 1);
  EXPECT_EQ(animator->getTimelineCtrl(), nullptr);

  // Attached again so that the destructor has a reference to release: the count goes from 1 to 2
  // and back to 1.
  animator->setTimelineCtrl(controller);
  animator->drop();  // the destructor releases the controller
  EXPECT_EQ(controller->getReferenceCount(), 1);
  controller->drop();
}

TEST(SceneNodeAnimator, TheTimelineInterfaceDefaults) {
  TwoClipController* controller = new TwoClipController();
  ITimelineController* timeline = controller;
  EXPECT_FALSE(timeline->getLoop());
  timeline->setScale(3.0f);
  // The base interface ignores the scale it is given and goes on reporting 1.
  EXPECT_EQ(timeline->getScale(), 1.0f);
  timeline->jumpTo(1234);
  // jumpTo is what stores a time here; the update below gets a much larger one and must leave 1234
  // in place.
  EXPECT_EQ(timeline->getTime(), 1234);
  timeline->update(99999);  // the plain clock does nothing
  EXPECT_EQ(timeline->getTime(), 1234);
  EXPECT_EQ(timeline->Callback, nullptr);
  controller->drop();
}

}  // namespace
