/*
 * Hands the scene manager its overlay and showcase objects: the installed one, or a function-local
 * static default while the matching pointer is null. Installed objects are held as raw pointers
 * and never deleted here, so they must stay alive until replaced or reset.
 */
#include "game/render/RenderSeams.h"

#include "game/car/RaceCar.h"
#include "game/world/CMinimapManager.h"
#include "game/world/CWeatherManager.h"

namespace seam {

namespace {

// The weather and the minimap are drawn by the game's managers when the hub has made
// them.
class GameOverlays : public FrameOverlays {
 public:
  void WeatherRender() override {
    if (CWeatherManager* weather = CWeatherManager::PeekInstance()) weather->Render();
  }
  void RenderMinimap() override {
    if (CMinimapManager* minimap = CMinimapManager::PeekInstance()) minimap->RenderMinimap();
  }
  void WeatherRender2DDecals() override {
    if (CWeatherManager* weather = CWeatherManager::PeekInstance()) weather->Render2DDecals();
  }
};

FrameOverlays* s_overlays = nullptr;
Showcase* s_showcase = nullptr;
}  // namespace

void* Showcase::CarSceneNode(RaceCar* car) { return car ? car->m_node : nullptr; }

// The BaseCar:: qualifier reads the base class's field even if RaceCar declares one of the same
// name.
int Showcase::CarIndex(RaceCar* car) { return car ? car->BaseCar::m_carIndex : -1; }

// The choice is made on each call, so a stored reference would not follow a later SetOverlays.
FrameOverlays& Overlays() {
  static GameOverlays game;
  return s_overlays ? *s_overlays : game;
}
Showcase& ShowcaseCar() {
  static Showcase neutral;
  return s_showcase ? *s_showcase : neutral;
}
void SetOverlays(FrameOverlays* seam) { s_overlays = seam; }
void SetShowcase(Showcase* seam) { s_showcase = seam; }
void ResetRenderSeams() {
  s_overlays = nullptr;
  s_showcase = nullptr;
}

}  // namespace seam
