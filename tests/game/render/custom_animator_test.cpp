// The game's animator handle over a writer-made animated asset loaded through a
// null-driver device: attaching, clip choice, exact ends, time left and jumps.
#include <gtest/gtest.h>
#include <unistd.h>

#include "DeviceServiceHooks.h"
#include "IDevice.h"
#include "collada/file/ResFile.h"
#include "createDevice.h"
#include "engine/scene/SceneTestNodes.h"
#include "game/render/CustomAnimator.h"
#include "io/IFileSystem.h"
#include "scene/ITimelineController.h"
#include "support/AnimatedAssetWriter.h"
#include "support/TempDataFolder.h"

namespace {

class CustomAnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    savedDirectory = getcwd(cwd, sizeof(cwd)) ? cwd : "/";
    strova::detail::resetDeviceServiceHooks();
    strova::res::File::resetStatics();
    device = strova::createDevice(strova::video::EDT_NULL, strova::core::dimension2d<int>(64, 64), 16, false, true,
                                  false, nullptr);
    ASSERT_NE(device, nullptr);
    data.write("anim.bdae", kestrtest::animatedAssetBytes());
    ASSERT_TRUE(device->getFileSystem()->changeWorkingDirectoryTo(data.path().c_str()));
  }
  void TearDown() override {
    node.reset();
    if (device) device->drop();
    if (chdir(savedDirectory.c_str()) != 0) ADD_FAILURE() << "working directory";
  }
  strova::scene::ITimelineController* timeline(const CustomAnimator& animator) {
    return animator.get()->getTimelineCtrl();
  }

  kestrtest::TempDataFolder data;
  std::string savedDirectory;
  strova::IDevice* device = nullptr;
  boost::intrusive_ptr<scenetest::TestNode> node{new scenetest::TestNode(), false};
};

TEST_F(CustomAnimatorTest, AMissingFileGivesNoAnimatorAndAttachesNothing) {
  CustomAnimator animator = CustomAnimator::createAnimator(node.get(), "missing.bdae");
  EXPECT_FALSE(animator);
  EXPECT_TRUE(node->getAnimators().empty());
  EXPECT_FALSE(animator.hasAnimation("Loop"));
}

TEST_F(CustomAnimatorTest, ClipsAreChosenByNameWithoutCaseAndEndExactly) {
  CustomAnimator animator = CustomAnimator::createAnimator(node.get(), "anim.bdae");
  ASSERT_TRUE(animator);
  ASSERT_EQ(node->getAnimators().size(), 1u);
  strova::scene::ITimelineController* ctrl = timeline(animator);
  ASSERT_NE(ctrl, nullptr);

  EXPECT_TRUE(animator.setAnimation(nullptr, true, false));
  EXPECT_TRUE(animator.setAnimation("LOOP", false, true));
  const int clip = ctrl->getCurrentClipIndex();
  EXPECT_EQ(ctrl->getTime(), ctrl->getCurrentClipStart());
  EXPECT_FALSE(ctrl->getLoop());
  // An unknown name changes neither the clip nor the loop mode.
  EXPECT_FALSE(animator.setAnimation("walk", true, false));
  EXPECT_EQ(ctrl->getCurrentClipIndex(), clip);
  EXPECT_FALSE(ctrl->getLoop());
  // An empty name changes only the loop mode.
  ctrl->jumpTo(123);
  EXPECT_TRUE(animator.setAnimation("", true, false));
  EXPECT_TRUE(ctrl->getLoop());
  EXPECT_EQ(ctrl->getTime(), 123);
  EXPECT_TRUE(animator.hasAnimation("loop"));
  EXPECT_FALSE(animator.hasAnimation("walk"));

  const int end = ctrl->getCurrentClipEnd();
  EXPECT_EQ(end, kestrtest::animated::ClipEnd);
  for (int t : {end - 1, end + 1}) {
    ctrl->jumpTo(t);
    EXPECT_FALSE(animator.isAnimEnded()) << t;
  }
  ctrl->jumpTo(end);
  EXPECT_TRUE(animator.isAnimEnded());
  ctrl->jumpTo(600);
  EXPECT_EQ(animator.getTimeLeft(), end - 600);

  // Jumps are clamped to the range's length.
  EXPECT_FALSE(animator.jumpTo(300));
  EXPECT_EQ(ctrl->getTime(), 300);
  EXPECT_TRUE(animator.jumpTo(5000));
  EXPECT_EQ(ctrl->getTime(), ctrl->RangeEnd - ctrl->RangeStart);

  animator.removeAnimator(node.get());
  EXPECT_TRUE(node->getAnimators().empty());
}

// A clip looked up once and played by its index lands where playing it by name does: the
// same clip from its start with the loop mode, and the same time after the next frames.
TEST_F(CustomAnimatorTest, AClipPlayedByItsIndexMatchesTheClipPlayedByName) {
  boost::intrusive_ptr<scenetest::TestNode> other{new scenetest::TestNode(), false};
  CustomAnimator byName = CustomAnimator::createAnimator(node.get(), "anim.bdae");
  CustomAnimator byIndex = CustomAnimator::createAnimator(other.get(), "anim.bdae");
  ASSERT_TRUE(byName);
  ASSERT_TRUE(byIndex);
  strova::scene::ITimelineController* a = timeline(byName);
  strova::scene::ITimelineController* b = timeline(byIndex);
  const int loop = byIndex.getClipIndex("LOOP");
  ASSERT_GE(loop, 0);
  EXPECT_EQ(byIndex.getClipIndex("loop"), loop);
  EXPECT_EQ(byIndex.getClipIndex("walk"), -1);
  EXPECT_EQ(byIndex.getClipIndex(nullptr), -1);
  EXPECT_EQ(CustomAnimator().getClipIndex("Loop"), -1);
  EXPECT_FALSE(CustomAnimator().playClip(0, true));

  for (bool looped : {false, true}) {
    for (strova::scene::ITimelineController* ctrl : {a, b}) {
      ctrl->update(5000);
      ctrl->update(5300);
    }
    EXPECT_TRUE(byName.setAnimation("Loop", looped, false));
    EXPECT_TRUE(byIndex.playClip(loop, looped));
    EXPECT_EQ(b->getCurrentClipIndex(), a->getCurrentClipIndex());
    EXPECT_EQ(b->getTime(), a->getTime());
    EXPECT_EQ(b->getLoop(), looped);
    for (int wall : {9000, 9400, 10700}) {
      a->update(wall);
      b->update(wall);
      EXPECT_EQ(b->getTime(), a->getTime()) << looped << " " << wall;
    }
  }
  // An index outside the clip table changes nothing, as an unknown name does.
  b->jumpTo(123);
  for (int index : {-1, b->getClipCount()}) {
    EXPECT_FALSE(byIndex.playClip(index, false)) << index;
    EXPECT_EQ(b->getTime(), 123);
    EXPECT_TRUE(b->getLoop());
  }
}

}  // namespace
