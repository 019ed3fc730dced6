// The calls the game's scene manager makes into neighbours built elsewhere: the trail
// manager it owns, the weather and minimap drawn inside its frame, and what the showcase
// car of the multiplayer menu needs of the menu movie and the front-end state. Whoever
// builds a neighbour installs it:
//
//   seam::SetTrails(&theTrails);
//   seam::Trails().Render(manager, 0);      // the scene manager's call site
//   seam::ResetRenderSeams();               // tests: neutral again
//
// With nothing installed every call is skipped with a neutral answer (no trail manager,
// nothing drawn, no movie character, no car), and the first call to each neighbour is
// logged by name. Render thread only.
#pragma once

#include "kestrbase/seam/WaitingNeighbour.h"

class TrailManager;
class RaceCar;
class BaseState;

namespace seam {

// TrailManager: the game's skid marks (type 0) and nitro trails (type 1).
class TrailManagers {
 public:
  virtual ~TrailManagers() {}
  // A new, empty trail manager owned by the caller; null when none can be made.
  virtual TrailManager* Create() { KESTR_SEAM_WAITING(); return nullptr; }
  virtual void Destroy(TrailManager*) { KESTR_SEAM_WAITING(); }
  // TrailManager::Update: every trail of list 0, then of list 1.
  virtual void Update(TrailManager*) { KESTR_SEAM_WAITING(); }
  // TrailManager::Render of one list.
  virtual void Render(TrailManager*, int /*trailType*/) { KESTR_SEAM_WAITING(); }
};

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
  virtual void* CarSceneNode(RaceCar*) { KESTR_SEAM_WAITING(); return nullptr; }
  virtual int CarIndex(RaceCar*) { KESTR_SEAM_WAITING(); return -1; }
};

TrailManagers& Trails();
FrameOverlays& Overlays();
Showcase& ShowcaseCar();
void SetTrails(TrailManagers*);
void SetOverlays(FrameOverlays*);
void SetShowcase(Showcase*);
void ResetRenderSeams();

}  // namespace seam
