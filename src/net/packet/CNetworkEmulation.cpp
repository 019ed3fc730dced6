/*
 * Answers by random draw how a poor network would treat the next packet. Each question first picks
 * the condition set in force, which may also schedule the next peak, and then draws against that
 * set's figures. The loss and reordering draws are remembered separately and pulled into the next
 * draw of their kind, so earlier questions influence later answers. Those two memories are static
 * and outlive the instance that Initialize creates and Terminate deletes.
 */
#include "net/packet/CNetworkEmulation.h"

#include "net/core/COnline.h"
#include "os/RandomSources.h"

#include <cstdlib>
#include <new>

CNetworkEmulation* CNetworkEmulation::s_networkEmulation = nullptr;
bool CNetworkEmulation::s_applied = false;

namespace {

float s_lossValue = 0.0f;
float s_reorderPerc = 0.0f;

long Random() { return std::labs(strova::os::drawLrand48()); }

// The row number is the preset number, and the values are matched to tConditions by position, so
// reordering that struct's fields would silently change what each figure means.
const CNetworkEmulation::tConditions kPresets[4] = {
    {0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0.0f},
    {50, 10, 0.5f, 5.0f, 0.5f, 0.5f, 50, 25, 5.0f},
    {90, 15, 2.0f, 10.0f, 1.0f, 1.0f, 50, 25, 15.0f},
    {300, 50, 15.0f, 25.0f, 5.0f, 5.0f, 50, 50, 25.0f},
};

uint32_t Now() { return static_cast<uint32_t>(GetOnline()->GetAbsoluteTime()); }

}  // namespace

CNetworkEmulation* GetNetEmul() { return CNetworkEmulation::GetInstance(); }

CNetworkEmulation::CNetworkEmulation() {
  SetNetConditionPreset(SET_NORMAL, PRESET_AVERAGE);
  SetNetConditionPreset(SET_PEAK, PRESET_BAD);
  SetPeakInfo(45, 15, 3);
  m_initialized = true;
}

CNetworkEmulation::~CNetworkEmulation() {
  m_initialized = false;
  Clear();
}

int CNetworkEmulation::Initialize() {
  if (s_networkEmulation == nullptr) s_networkEmulation = new (std::nothrow) CNetworkEmulation();
  return s_networkEmulation != nullptr ? 0 : -1;
}

int CNetworkEmulation::Terminate() {
  delete s_networkEmulation;
  s_networkEmulation = nullptr;
  return 0;
}

CNetworkEmulation* CNetworkEmulation::GetInstance() { return s_networkEmulation; }

bool CNetworkEmulation::IsInitialized() { return s_networkEmulation != nullptr && s_networkEmulation->m_initialized; }

void CNetworkEmulation::ResetMemories() {
  s_lossValue = 0.0f;
  s_reorderPerc = 0.0f;
}

void CNetworkEmulation::SetPacketDelay(int set, int delay, int variation) {
  if (!ValidSet(set)) return;
  m_sets[set].delay = delay;
  m_sets[set].delayVariation = variation;
}

void CNetworkEmulation::SetPacketLoss(int set, float percentage, float correlation) {
  if (!ValidSet(set)) return;
  m_sets[set].lossPercentage = percentage;
  m_sets[set].lossCorrelation = correlation;
}

void CNetworkEmulation::SetPacketDuplication(int set, float percentage) {
  if (ValidSet(set)) m_sets[set].duplicationPercentage = percentage;
}

void CNetworkEmulation::SetPacketReordering(int set, float percentage, float correlation, int delay, int variation) {
  if (!ValidSet(set)) return;
  m_sets[set].reorderingPercentage = percentage;
  m_sets[set].reorderingCorrelation = correlation;
  m_sets[set].reorderingDelay = delay;
  m_sets[set].reorderingDelayVariation = variation;
}

void CNetworkEmulation::SetNetConditionPreset(int set, int preset) {
  if (!ValidSet(set)) return;
  // A preset outside 1 to 3 selects row 0, which turns the set's delay, loss, duplication and
  // reordering off.
  m_sets[set] = kPresets[preset >= 1 && preset <= 3 ? preset : 0];
}

void CNetworkEmulation::SetPeakInfo(int interval, int variation, int duration) {
  m_peakInterval = interval;
  m_peakIntervalVariation = variation;
  m_peakDuration = duration;
  m_inPeak = false;
  m_peakTime = 0;
}

void CNetworkEmulation::Clear() {
  m_sets[SET_NORMAL] = kPresets[0];
  m_sets[SET_PEAK] = kPresets[0];
  m_peakInterval = 0;
  m_peakIntervalVariation = 0;
  m_peakDuration = 0;
  // With an interval of 0 GetCurrentConditionSet no longer updates this flag, so it has to be
  // lowered here or a running peak would never end.
  m_inPeak = false;
  m_peakTime = 0;
}

int CNetworkEmulation::CalcDelay(int base, int variation) {
  // A remainder by 0 is undefined, so no variation returns early. With base 50 and variation 10
  // the remainder is 0 to 19 and the result 40 to 59.
  if (variation == 0) return base;
  return base + static_cast<int>(Random() % (2 * static_cast<long>(variation))) - variation;
}

float CNetworkEmulation::CalcPercentage(float, float correlation, float previous) {
  const float draw = static_cast<float>(Random() % 10000) / 100.0f;
  // With correlation 25, previous 40 and a draw of 80 this gives 10 + 60 = 70; with correlation 0
  // it is the draw alone.
  return correlation * previous / 100.0f + (100.0f - correlation) / 100.0f * draw;
}

CNetworkEmulation::tConditions& CNetworkEmulation::GetCurrentConditionSet() {
  if (!m_initialized) {
    m_sets[SET_NORMAL] = kPresets[0];
    return m_sets[SET_NORMAL];
  }
  const uint32_t now = Now();
  if (m_peakInterval != 0) {
    // A peak lasts from just after m_peakTime until the duration has passed; the first question
    // after that draws the next start, counted from that moment. With a peak time of 100000,
    // duration 3, interval 45 and variation 15, the peak still holds at 103000, and a question at
    // 103001 sets the next start between 133001 and 162001.
    if (m_peakTime + static_cast<uint32_t>(m_peakDuration) * 1000u < now) {
      m_peakTime = now + static_cast<uint32_t>(CalcDelay(m_peakInterval, m_peakIntervalVariation)) * 1000u;
    }
    m_inPeak = m_peakTime < now;
  }
  return m_inPeak ? m_sets[SET_PEAK] : m_sets[SET_NORMAL];
}

bool CNetworkEmulation::IsPacketLost() {
  const tConditions& set = GetCurrentConditionSet();
  const float p = CalcPercentage(set.lossPercentage, set.lossCorrelation, s_lossValue);
  // The blended value is kept, not the verdict, so losses cluster. At 15 percent loss and 25
  // percent correlation, a previous value of 8 leads to another loss for draws below about 17.3,
  // while a previous value of 60 already adds 15 and rules one out.
  s_lossValue = p;
  return p < set.lossPercentage;
}

bool CNetworkEmulation::IsPacketDuplicated() {
  const tConditions& set = GetCurrentConditionSet();
  // Zero correlation leaves the plain draw, so a duplicate does not depend on earlier packets.
  return CalcPercentage(set.duplicationPercentage, 0.0f, 0.0f) < set.duplicationPercentage;
}

int CNetworkEmulation::GetPacketDelay() {
  const tConditions& set = GetCurrentConditionSet();
  return CalcDelay(set.delay, set.delayVariation);
}

int CNetworkEmulation::GetReorderDelay() {
  const tConditions& set = GetCurrentConditionSet();
  const float p = CalcPercentage(set.reorderingPercentage, set.reorderingCorrelation, s_reorderPerc);
  s_reorderPerc = p;
  // The variation can bring a chosen packet's delay down to 0 as well: delay 50 with variation 50
  // gives 0 to 99.
  if (p < set.reorderingPercentage) return CalcDelay(set.reorderingDelay, set.reorderingDelayVariation);
  return 0;
}
