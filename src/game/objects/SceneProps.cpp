/*
 * Turns the culling distances of level records into squared distances.
 */
#include "game/objects/SceneProps.h"

float CullingDistanceInHundreds(int hundreds, float fallback) {
  if (hundreds == -1) return fallback;
  const float distance = static_cast<float>(hundreds) * 100.0f;
  return distance * distance;
}

float AnimatedSceneObject::SceneObjGetCullingDistance(unsigned record) {
  // The fallback is already squared, from 30000; a stored 50 gives 25000000.
  return CullingDistanceInHundreds(SceneObjGetAttributeInt(record, 4), 900000000.0f);
}
