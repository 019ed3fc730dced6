// The calls the game's scene manager makes into neighbours built elsewhere: the weather
// and minimap drawn inside its frame, and what the showcase car of the multiplayer menu
// needs of the menu movie and the front-end state. Whoever builds a neighbour installs it:
//
//   seam::SetOverlays(&theOverlays);
//   seam::Overlays().WeatherRender();       // the scene manager's call site
//   seam::ResetRenderSeams();               // tests: neutral again
//
// With nothing installed the overlays reach the hub's managers and the car's node and
// index are the car's own; the front-end state's cars wait (no car), the first call
// logged by name.
// Render thread only.
#pragma once

#include "kestrbase/seam/WaitingNeighbour.h"

class RaceCar;
class BaseState;

namespace seam {

// CWeatherManager::Render, CMinimapManager::RenderMinimap, CWeatherManager::Render2DDecals:
// with nothing installed the weather calls reach the hub's weather manager (when it has
// made one), and so does the minimap.
class FrameOverlays {
 public:
  virtual ~FrameOverlays() {}
  virtual void WeatherRender() { KESTR_SEAM_WAITING(); }
  virtual void RenderMinimap() { KESTR_SEAM_WAITING(); }
  virtual void WeatherRender2DDecals() { KESTR_SEAM_WAITING(); }
};

// The multiplayer menu's showcase car: the menu movie's characters (VivozuVE) and the
// front-end state's cars (GS_MenuMain). Find, IsVisible and GetAlpha are the movie
// wrapper's (menu/flash/VivozuVESeams.cpp): a movie is a ::VivozuVE.
class Showcase {
 public:
  virtual ~Showcase() {}
  // The movie of a Flash file when it exists and is loaded, else null (the movie calls
  // are answered by the front end's Flash manager and movies).
  virtual void* LoadedMovie(int flashFile);
  // A character found by path below the movie's root (or below another character).
  virtual void* Find(void* movie, void* from, const char* path);
  virtual bool IsVisible(void* movie, void* character);
  // VivozuVE::GetAlpha: 1.0 is opaque.
  virtual float GetAlpha(void* movie, void* character);
  // The front-end state's selected car (slot 1) or academy preview car (slot 2).
  virtual RaceCar* Car(BaseState*, int /*slot*/) { KESTR_SEAM_WAITING(); return nullptr; }
  // The car's scene root and its catalogue index (the car's own).
  virtual void* CarSceneNode(RaceCar* car);
  virtual int CarIndex(RaceCar* car);
};

FrameOverlays& Overlays();
Showcase& ShowcaseCar();
void SetOverlays(FrameOverlays*);
void SetShowcase(Showcase*);
void ResetRenderSeams();

}  // namespace seam
