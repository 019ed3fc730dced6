// What the race pages (track preview, start, countdown, racing, crash views, jump and
// scripted shots) ask of their neighbours beyond the classes they call directly: the HUD
// movie ("hud.swf", Flash file 8) and the in-game menu ("igMenu.swf", file 11) as the
// pages touch them, and the track-scene and sound services whose effects the page tests
// watch.
//
//   RaceHud::Current().CallMethod(handle, "halfScreenButtonGotEvent");
//   RaceHud::Install(&recording);   // tests
//   RaceHud::Install(nullptr);      // back to the game's HUD movie
//
// The HUD calls answer from the loaded movies of the Flash manager (a movie not loaded and
// a null character do nothing and answer the neutral value), the scene effects, the track
// operations and the race clock from the current track scene (nothing outside one), the
// sounds from the game's sound manager. Render thread only.
#pragma once

#include "core/vector3d.h"

class RaceHud {
 public:
  virtual ~RaceHud() {}
  // The installed HUD, or the game's HUD movie when none is.
  static RaceHud& Current();
  static void Install(RaceHud* hud);

  // The HUD movie, null while it is not loaded.
  virtual void* Movie();
  // Touch controller 0 to 3 of the HUD movie: whether it is down, and the character it is
  // on (null when none).
  virtual bool ControllerDown(int controller);
  virtual void* ControllerCharacter(int controller);
  // An ActionScript method of a character, with no arguments.
  virtual void CallMethod(void* character, const char* method);
  // The character's own matrix translation, in twips.
  virtual void Translation(void* character, float* tx, float* ty);
  // Places a character at movie pixels.
  virtual void SetPosition(void* character, int x, int y);
  // The HUD root's movie width and height, in pixels.
  virtual void MovieSize(float* width, float* height);
  // Turns a character to an angle in radians, keeping its scales and translation.
  virtual void Rotate(void* character, float radians);
  // Plain text into a field, and the visible flag of a character, by path in the HUD.
  virtual void SetText(const char* path, const char* text);
  virtual void SetVisible(const char* path, bool visible);
  // A function of "_root" of the in-game menu movie, with no arguments.
  virtual void InvokeMenu(const char* function);
};

// The track-scene operations and the sounds the pages reach.
class RacePageWorld {
 public:
  typedef strova::core::vector3df vec;
  virtual ~RacePageWorld() {}
  // The installed services, or the game's own when none are.
  static RacePageWorld& Current();
  static void Install(RacePageWorld* world);

  // The current track scene's adrenaline mode, crash and takedown effects (nothing
  // outside a track scene).
  virtual void SetAdrenalineModeActivated(bool on, bool count);
  virtual void SetCrashEffect(bool on);
  virtual void SetTakeDownEffect(bool on);
  // The game's sound manager (nothing without it).
  virtual int Play2D(int id, bool loop);
  virtual int Play3D(int id, const vec& position, bool loop, float volume);
  virtual bool IsSoundPlaying(int id, int handle);
  virtual void Stop(int id, int fadeMs, int handle);
  virtual void Update3DPos(int id, const vec& position, int handle);
  // Chronometer::Start of the track scene's race clock, and TrackScene::ResetTrack and
  // OnRaceStart (the current track scene; nothing outside one).
  virtual void StartSceneChronometer();
  virtual void ResetTrack();
  virtual void OnRaceStart();
};

