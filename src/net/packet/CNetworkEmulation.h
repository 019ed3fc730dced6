// CNetworkEmulation: a model of a bad network, asked packet by packet whether a packet is
// lost, duplicated, delayed or held back for reordering. Two condition sets, the normal
// one and a peak one that takes over for a few seconds at random intervals. Draws come
// from lrand48 (tests seed it with srand48).
//
//   CNetworkEmulation* emulation = GetNetEmul();
//   emulation->SetNetConditionPreset(CNetworkEmulation::SET_NORMAL, 3);
//   if (emulation->IsPacketLost()) ...
//
// The packet manager consults it only when it is switched on (SetApplied, or
// KESTRV9Q_NET_EMULATION=<preset> at the packet manager's construction); off, traffic is
// unchanged. Render thread only.
#pragma once

#include <cstdint>

class CNetworkEmulation {
 public:
  enum tNET_EMULATION_SET { SET_NORMAL = 0, SET_PEAK = 1, SET_COUNT = 2 };
  enum tNET_CONDITION_PRESET { PRESET_NONE = 0, PRESET_GOOD = 1, PRESET_AVERAGE = 2, PRESET_BAD = 3 };

  struct tConditions {
    int delay;
    int delayVariation;
    float lossPercentage;
    float lossCorrelation;
    float duplicationPercentage;
    float reorderingPercentage;
    int reorderingDelay;
    int reorderingDelayVariation;
    float reorderingCorrelation;
  };

  CNetworkEmulation();
  virtual ~CNetworkEmulation();

  static int Initialize();
  static int Terminate();
  static CNetworkEmulation* GetInstance();
  static bool IsInitialized();

  void SetPacketDelay(int set, int delay, int variation);
  void SetPacketLoss(int set, float percentage, float correlation);
  void SetPacketDuplication(int set, float percentage);
  void SetPacketReordering(int set, float percentage, float correlation, int delay, int variation);
  void SetNetConditionPreset(int set, int preset);
  void SetPeakInfo(int interval, int variation, int duration);
  void Clear();

  bool IsPacketLost();
  bool IsPacketDuplicated();
  int GetPacketDelay();
  int GetReorderDelay();

  // Base plus a draw in [-variation, variation), or base when variation is 0.
  static int CalcDelay(int base, int variation);
  // A draw of 0 to 99.99 pulled towards previous by correlation percent.
  static float CalcPercentage(float ignored, float correlation, float previous);

  const tConditions& GetConditions(int set) const { return m_sets[set]; }
  bool IsInPeak() const { return m_inPeak; }

  // Whether the packet manager applies the draws to its traffic (off by default).
  static void SetApplied(bool applied) { s_applied = applied; }
  static bool IsApplied() { return s_applied; }
  // The draws' memories back to 0 (tests, with srand48).
  static void ResetMemories();

  static CNetworkEmulation* s_networkEmulation;

 private:
  tConditions& GetCurrentConditionSet();
  static bool ValidSet(int set) { return set >= 0 && set < SET_COUNT; }

  bool m_initialized = false;
  uint32_t m_peakTime = 0;
  bool m_inPeak = false;
  int m_peakInterval = 0;
  int m_peakIntervalVariation = 0;
  int m_peakDuration = 0;
  tConditions m_sets[SET_COUNT] = {};

  static bool s_applied;
};

CNetworkEmulation* GetNetEmul();
