// What the career's trophies and bonus objectives read of the race on screen: whether its
// adrenaline mode is on and the number of the current activation, its opponents (ids 0 to
// count - 1), the items all its players collected and the player's car. The track scene
// sits above the career and installs its own view when one is made; until then no race is
// on screen (off, 0, null). Render thread only.
#pragma once

class RaceCar;

class CurrentRaceView {
 public:
  virtual ~CurrentRaceView() {}
  virtual bool AdrenalineActive() { return false; }
  virtual int AdrenalineActivation() { return 0; }
  virtual int OpponentCount() { return 0; }
  virtual int TotalCollectedItems() { return 0; }
  virtual RaceCar* PlayerCar() { return nullptr; }
};

CurrentRaceView& RaceOnScreen();
// Null: no race on screen.
void SetRaceOnScreen(CurrentRaceView* view);
