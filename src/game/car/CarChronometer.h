// A race clock over the game time (Game::GetTime): the wall time from start to stop and
// the running time with pauses left out. CarChronometer adds the three lap-time fields of
// a race car.
//
//   chrono.Start(); chrono.Pause(); chrono.Resume(); chrono.Stop();
//   int ms = chrono.GetElapsedRaceTime();
//
// Render thread only.
#pragma once

class Chronometer {
 public:
  virtual ~Chronometer() {}
  virtual void Start();
  virtual bool IsRunning() const { return m_running != 0; }
  virtual void Pause();
  virtual void Resume();
  virtual void Stop();
  virtual void Reset();
  virtual int GetElapsedClockTime() const;
  virtual int GetTotalRaceTime() const { return m_raceTime; }
  virtual int GetElapsedRaceTime() const;

  // The game clock the chronometers read; tests give their own.
  typedef int (*Clock)();
  static void SetClock(Clock clock);

  int m_startTime = 0;
  int m_clockTime = 0;
  int m_raceTime = 0;
  int m_resumeTime = 0;
  unsigned char m_running = 0;

 protected:
  static int Now();
};

class CarChronometer : public Chronometer {
 public:
  // The lap-time fields: the last lap's time, the race time at the last new lap (the lap
  // reference time) and the race time stored for the next lap's time.
  void Start() override;
  void Reset() override;

  int m_lapTimes[3] = {};
};

enum { LAP_LAST = 0, LAP_REFERENCE = 1, LAP_STORED = 2 };
