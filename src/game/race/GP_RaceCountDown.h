// The race page of menu 27, between the start page and normal racing: the countdown cut
// scene around the player's car with the engines revving, the HUD's countdown from 5,
// and at "go" every car's race clock and the normal racing page (menu 28). The cut
// scene's end blends the race camera in from where the cut-scene camera stood. Cars stay
// held until the page closes. Render thread only.
#pragma once

#include "platform/state/GP_Base.h"

class RaceCar;

// The engine-rev sound of the race start: by the number of opponents, for the player
// car's engine kind (car info field 8: 6 a bike, 4 electric).
int CountdownRevSound(int opponents, int engineKind);

class GP_RaceCountDown : public GP_Base {
 public:
  GP_RaceCountDown();

  void ExecuteGPOn3DLoad() override;
  void ExecuteGPInit() override;
  void ExecuteGPUpdate(int dt) override;
  void ExecuteGamePad(eGamePadActions kind, int pad) override;
  void ExecuteOnCamAnimEnd() override;
  void ExecuteGPClose() override;

  int m_revSound;
  int m_networkWait;
};
