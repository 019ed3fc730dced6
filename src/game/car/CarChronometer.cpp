/*
 * Accumulates running time in segments: Start and Resume stamp a segment's beginning, Pause and
 * Stop add its length to m_raceTime, and m_running makes a repeated Pause, Resume or Stop do
 * nothing.
 */
#include "game/car/CarChronometer.h"

#include "platform/hub/Game.h"

namespace {
Chronometer::Clock s_clock = nullptr;
}  // namespace

void Chronometer::SetClock(Clock clock) { s_clock = clock; }

int Chronometer::Now() {
  if (s_clock) return s_clock();
  return Game::s_pInstance ? Game::s_pInstance->GetTime() : 0;
}

void Chronometer::Start() {
  m_clockTime = 0;
  m_raceTime = 0;
  m_startTime = m_resumeTime = Now();
  m_running = 1;
}

void Chronometer::Pause() {
  if (!m_running) return;
  m_raceTime += Now() - m_resumeTime;
  m_running = 0;
}

void Chronometer::Resume() {
  if (m_running) return;
  m_resumeTime = Now();
  m_running = 1;
}

void Chronometer::Stop() {
  if (!m_running) return;
  const int now = Now();
  m_raceTime += now - m_resumeTime;
  m_clockTime = now - m_startTime;
  m_running = 0;
}

void Chronometer::Reset() {
  m_startTime = m_clockTime = m_raceTime = m_resumeTime = 0;
  m_running = 0;
}

int Chronometer::GetElapsedClockTime() const { return Now() - m_startTime; }

// Closed segments plus the open one: with 3000 banked and a resume at 10000, a read at 10500 gives
// 3500. While paused the value stands still.
int Chronometer::GetElapsedRaceTime() const { return m_raceTime + (m_running ? Now() - m_resumeTime : 0); }

void CarChronometer::Start() {
  Chronometer::Start();
  m_lapTimes[2] = 0;
}

void CarChronometer::Reset() {
  Chronometer::Reset();
  m_lapTimes[0] = m_lapTimes[1] = m_lapTimes[2] = 0;
}
