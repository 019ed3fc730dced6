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

}  // namespace
