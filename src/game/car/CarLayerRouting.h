// The car layer as the car's physics body asks for it (seam::CarLayer of the body's
// seams): the control's scheme, button bits, steering limit and automatic reverse, the
// logic car around a body and back, the player's car and the car's node. Every logic car
// installs it when it is built; the race car's own rules and the scene's flag stay with
// the neighbours that own them.
#pragma once

void InstallCarLayer();

// The body's crash scenes built by the game scene manager and played by CustomAnimator
// (CarEffectRouting.cpp); installed by every car before its body is built, since the body
// builds its crash scenes then.
void InstallCrashScenes();
