/*
 * Keeps one installed pointer per interface and falls back to a static default object while it is
 * null. The pointers are not owned, so an installed object must be replaced or reset before it is
 * destroyed.
 */
#include "game/physics/CarBodyNeighbours.h"

namespace {
CarLayer s_bareLayer;
CarLayer* s_layer = nullptr;
CarCameraShakes s_noShakes;
CarCameraShakes* s_shakes = nullptr;
CrashSceneBuilder s_noScenes;
CrashSceneBuilder* s_scenes = nullptr;
}  // namespace

CarLayer& BodyCarLayer() { return s_layer ? *s_layer : s_bareLayer; }
void SetCarLayer(CarLayer* layer) { s_layer = layer; }
CarCameraShakes& BodyCameraShakes() { return s_shakes ? *s_shakes : s_noShakes; }
void SetCarCameraShakes(CarCameraShakes* shakes) { s_shakes = shakes; }
CrashSceneBuilder& BodyCrashScenes() { return s_scenes ? *s_scenes : s_noScenes; }
void SetCrashSceneBuilder(CrashSceneBuilder* builder) { s_scenes = builder; }
