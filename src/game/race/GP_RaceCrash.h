// The crash views of the race: GP_RaceCrash (menu 29, the player's own crash, 2500 ms of
// real time) and GP_RaceCrashAI (menu 30, a takedown of an opponent, 2000 ms watching the
// victim). Both slow the game from about 50 times down to normal speed, play the car's
// crash-camera sound and a voice, put the car back on the road and return to normal
// racing (menu 28). Render thread only.
#pragma once

#include <cstdint>

#include "platform/state/GP_Base.h"

class RaceCar;

inline constexpr int CRASHCAM_TOTAL_TIME = 2500;
inline constexpr int TAKEDOWNCAM_TOTAL_TIME = 2000;

// The slow-motion divisor for the time left of a span: 1 for an empty span or a negative
// time, 50 above the span, else trunc(time x 49 / span + 1).
int CrashSlowMotion(int timeLeft, int span);
// The crash views' voice draw (this module's generator) over count voices from firstId; the
// id that plays, or -1 when the draw gives none.
int CrashVoiceDraw(int firstId, int count);
void SetCrashRandomSeed(uint32_t seed);
uint32_t GetCrashRandomSeed();
// The car will be put back where it stands now when the view ends.
void SetRespawnPointHere(RaceCar* car);

class GP_RaceCrash : public GP_Base {
 public:
  GP_RaceCrash() : m_timeLeft(0) {}
  void ExecuteGPInit() override;
  void ExecuteGPUpdate(int dt) override;
  void ExecuteGamePad(eGamePadActions kind, int pad) override;
  void ExecuteGPClose() override;
  void UpdatePostEffects(int) {}

  int m_timeLeft;
};

class GP_RaceCrashAI : public GP_Base {
 public:
  GP_RaceCrashAI() : m_timeLeft(0), m_victim(nullptr), m_savedControlType(0), m_savedGauge(0), m_savedNitroLevel(-1) {}
  void ExecuteGPInit() override;
  void ExecuteGPUpdate(int dt) override;
  void ExecuteGPClose() override;
  void UpdatePostEffects(int) {}

  int m_timeLeft;
  RaceCar* m_victim;
  int m_savedControlType;
  float m_savedGauge;
  int m_savedNitroLevel;
};
