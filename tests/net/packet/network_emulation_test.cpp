// The network emulation's draws over a seeded lrand48, against a model of the same
// formulas fed by the same generator.
#include "net/packet/CNetworkEmulation.h"

#include "net/NetTestSupport.h"
#include "support/net/NetLoopback.h"

#include <gtest/gtest.h>

#include <cstdlib>

class NetworkEmulationTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    nettest::InstallLoopbackHooks(1000000);
    // A fixed seed makes the draws repeat on each run; a test that predicts an exact value seeds
    // again right before the draw.
    srand48(7);
    ASSERT_EQ(0, CNetworkEmulation::Initialize());
  }
  void TearDown() override {
    CNetworkEmulation::Terminate();
    NetTest::TearDown();
  }
};

// No setter runs first, so these are the values Initialize leaves: set 0 for normal times, set 1
// for a peak.
TEST_F(NetworkEmulationTest, ConstructionSetsPresetsTwoAndThree) {
  const CNetworkEmulation::tConditions& normal = GetNetEmul()->GetConditions(0);
  const CNetworkEmulation::tConditions& peak = GetNetEmul()->GetConditions(1);
  EXPECT_EQ(90, normal.delay);
  EXPECT_EQ(15, normal.delayVariation);
  EXPECT_FLOAT_EQ(2.0f, normal.lossPercentage);
  EXPECT_FLOAT_EQ(15.0f, normal.reorderingCorrelation);
  EXPECT_EQ(300, peak.delay);
  EXPECT_FLOAT_EQ(15.0f, peak.lossPercentage);
  EXPECT_FLOAT_EQ(25.0f, peak.lossCorrelation);
  EXPECT_EQ(50, peak.reorderingDelayVariation);
}

TEST_F(NetworkEmulationTest, PresetZeroAnswersNothing) {
  GetNetEmul()->SetNetConditionPreset(0, 0);
  GetNetEmul()->SetNetConditionPreset(1, 9);  // any other value is preset 0
  for (int i = 0; i < 200; ++i) {
    EXPECT_FALSE(GetNetEmul()->IsPacketLost());
    EXPECT_FALSE(GetNetEmul()->IsPacketDuplicated());
    EXPECT_EQ(0, GetNetEmul()->GetPacketDelay());
    EXPECT_EQ(0, GetNetEmul()->GetReorderDelay());
  }
}

TEST_F(NetworkEmulationTest, DrawsFollowTheFormulasOverLrand48) {
  for (int i = 0; i < 100; ++i) {
    // The draw is taken modulo twice the variation, then the variation is subtracted: 50 + (0 or
    // 1) - 1 gives 49 or 50, never 51.
    const int delay = CNetworkEmulation::CalcDelay(50, 1);
    EXPECT_TRUE(delay == 49 || delay == 50) << delay;
  }
  srand48(11);
  const long first = std::labs(lrand48());
  srand48(11);
  EXPECT_EQ(static_cast<int>(90 + first % 30 - 15), CNetworkEmulation::CalcDelay(90, 15));
  srand48(11);
  // The carried value 12.5 weighs 40 percent and gives 5; the fresh draw, 0 to 99.99, weighs 60
  // percent. The result lies between 5 and 64.994.
  const float expected = 40.0f * 12.5f / 100.0f + 60.0f / 100.0f * static_cast<float>(first % 10000) / 100.0f;
  srand48(11);
  EXPECT_FLOAT_EQ(expected, CNetworkEmulation::CalcPercentage(0.0f, 40.0f, 12.5f));
}

TEST_F(NetworkEmulationTest, FullCorrelationLosesEveryPacket) {
  GetNetEmul()->SetPeakInfo(0, 0, 0);
  // With a correlation of 100 the formula tested above gives a fresh draw the weight 0, so chance
  // does not vary the answer from packet to packet, though the loss rate is only 1 percent.
  GetNetEmul()->SetPacketLoss(0, 1.0f, 100.0f);
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(GetNetEmul()->IsPacketLost());
}

TEST_F(NetworkEmulationTest, PeakSetAnswersForThreeSecondsAfterThePeakTime) {
  GetNetEmul()->SetPeakInfo(45, 0, 3);
  // The two delays tell which set answered, and the variation of 0 makes them exact.
  GetNetEmul()->SetPacketDelay(0, 10, 0);
  GetNetEmul()->SetPacketDelay(1, 500, 0);
  EXPECT_EQ(10, GetNetEmul()->GetPacketDelay());  // the next peak is 45 s away
  nettest::AdvanceClock(45000);
  EXPECT_EQ(10, GetNetEmul()->GetPacketDelay());  // at the peak time: not below now yet
  nettest::AdvanceClock(1);
  EXPECT_EQ(500, GetNetEmul()->GetPacketDelay());
  // Now 48,000 ms after the start, exactly 3 s past the peak time, which still counts as the peak.
  nettest::AdvanceClock(2999);
  EXPECT_EQ(500, GetNetEmul()->GetPacketDelay());
  nettest::AdvanceClock(2);
  EXPECT_EQ(10, GetNetEmul()->GetPacketDelay());  // past 3 s: the next peak is 45 s on
}
