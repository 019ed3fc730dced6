// The camera's own random generator: the per-file seed of the game header, so every draw
// of the chase, crash and look-at cameras comes from this one stream.
#include "game/camera/Camera.h"
#include "platform/hub/GameHeader.h"

unsigned Camera::NextRandom() {
  StepGameHeaderSeed();
  return g_nRandomSeed >> 16;
}

size_t Camera::RandomIndex(size_t count) {
  NextRandom();
  return NextRandom() % count;
}

float Camera::RandomPlusMinus(float amplitude) {
  return 2 * amplitude * static_cast<float>(NextRandom()) * 1.5259022e-05f - amplitude;
}

void Camera::SetRandomSeed(unsigned seed) { g_nRandomSeed = seed; }
unsigned Camera::GetRandomSeed() { return g_nRandomSeed; }
