// The car layer as the car's physics body asks for it (CarLayer of
// physics/CarBodyNeighbours.h): the control's scheme, button bits, steering limit and
// automatic reverse, the logic car around a body and back, the player's car, the race
// car's own rules, the car's node and the race scene's gear-clock flag. Every logic car
// installs it when it is built.
#pragma once

void InstallCarLayer();

// The body's crash scenes built by the game scene manager and played by CustomAnimator
// (RaceCarEffectNodes.cpp); installed by every car before its body is built, since the body
// builds its crash scenes then.
void InstallCrashScenes();
