// The OpenSL ES output: two 1010-frame blocks queued, each completion mixes the next one;
// a failed call undoes what was made and leaves the output inactive.
#include <gtest/gtest.h>
#include <kestrhost/opensles_control.h>

#include <memory>

#include "WumTestSupport.h"
#include "driver/DriverAndroid.h"

namespace {

class OutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kestrhost::ResetSL();
    kestrhost::SetSLManualMode(true);
    wum::DriverAndroid::ResetProcessState();
    WumSetAndroidAPILevel(9);
  }
  void TearDown() override {
    wum::DriverAndroid::ResetProcessState();
    kestrhost::ResetSL();
  }
};

TEST_F(OutputTest, CompletedBlocksAreMixedInTurn) {
  std::unique_ptr<wum::DriverAndroid> driver(new wum::DriverAndroid());
  ASSERT_EQ(driver->GetBackEnd(), 2);
  EXPECT_EQ(kestrhost::LastSLPlayState(), 3u);
  wum::TrackParams stereo{2, 44100, 16, 0};
  wum::DriverSourceInterface* source = driver->CreateDriverSource(&stereo, nullptr, 0);
  std::vector<int16_t> pcm(2 * 5000);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(i * 3 % 20000 - 10000);
  source->UploadData(pcm.data(), static_cast<int>(pcm.size() * 2));
  source->Play();
  // The two priming blocks were mixed before the voice existed: silence. Each block played
  // makes room for one more, mixed from the voice.
  EXPECT_EQ(kestrhost::PullSLBlocks(4), 4);
  std::vector<int16_t> heard = kestrhost::TakeSLPcm();
  ASSERT_EQ(heard.size(), 4u * 1010 * 2);
  for (size_t i = 0; i < 2 * 1010 * 2; ++i) ASSERT_EQ(heard[i], 0) << i;
  for (size_t i = 0; i < 2 * 1010 * 2; ++i) ASSERT_EQ(heard[2 * 1010 * 2 + i], pcm[i]) << i;
  driver->DestroyDriverSource(source);
  driver.reset();
  EXPECT_EQ(kestrhost::LiveSLObjects(), 0);
}

TEST_F(OutputTest, AFailedCallUndoesTheStart) {
  for (const char* call : {"slCreateEngine", "Realize", "GetInterface", "CreateOutputMix", "CreateAudioPlayer",
                           "RegisterCallback", "SetPlayState"}) {
    wumtest::ConsoleCapture console;
    kestrhost::FailNextSLCall(call);
    {
      wum::DriverAndroid driver;
      EXPECT_FALSE(driver.IsActive()) << call;
      EXPECT_EQ(driver.GetBackEnd(), 0) << call;
      EXPECT_EQ(kestrhost::LiveSLObjects(), 0) << call;
      wum::TrackParams mono{1, 44100, 16, 0};
      EXPECT_EQ(driver.CreateDriverSource(&mono, nullptr, 0), nullptr) << call;
    }
    EXPECT_TRUE(console.contains(": Error in driver : ")) << call;
  }
}

TEST_F(OutputTest, AFailedEnqueueIsLoggedAndTheOutputGoesOn) {
  wumtest::ConsoleCapture console;
  kestrhost::FailNextSLCall("Enqueue");
  wum::DriverAndroid driver;
  EXPECT_TRUE(driver.IsActive());
  EXPECT_TRUE(console.contains(": Error in driver : "));
  // One block was queued; each completion tops the queue up again, so playing goes on.
  EXPECT_EQ(kestrhost::PullSLBlocks(5), 5);
}

}  // namespace
