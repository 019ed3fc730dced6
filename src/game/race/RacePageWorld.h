// What the race pages (track preview, start, countdown, racing, crash views, jump and
// scripted shots) ask of their neighbours beyond the classes they call directly: the HUD
// movie ("hud.swf", Flash file 8) and the in-game menu ("igMenu.swf", file 11) as the
// pages touch them, and the race-car, track-scene and sound services whose effects the
// page tests watch.
//
//   RaceHud::Current().CallMethod(handle, "halfScreenButtonGotEvent");
//   RaceHud::Install(&recording);   // tests
//   RaceHud::Install(nullptr);      // back to the game's HUD movie
//
// The HUD calls answer from the loaded movies of the Flash manager (a movie not loaded and
// a null character do nothing and answer the neutral value), the scene effects, the track
// operations and the race clock from the current track scene (nothing outside one), the
// sounds from the game's sound manager, the takedown victim from the player car, the other
// car services from the race car's own fields. Render thread only.
#pragma once

#include "core/vector3d.h"

class RaceCar;
class LogicCar;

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

// Race-car fields and track-scene operations the pages reach.
class RacePageWorld {
 public:
  typedef strova::core::vector3df vec;
  virtual ~RacePageWorld() {}
  // The installed services, or the game's own when none are.
  static RacePageWorld& Current();
  static void Install(RacePageWorld* world);

  // The physics car's nitro duration factor (installed tuning raises it).
  virtual float NitroDurationFactor(RaceCar* car);
  // PhysicCar::ResetNitroMinimalUse.
  virtual void ResetNitroMinimalUse(RaceCar* car);
  // The after-crash flag (no big hits while set) and the takedown-view flag of a race car.
  virtual void SetAfterCrash(RaceCar* car, bool on);
  virtual void SetTakedownView(RaceCar* car, bool on);
  // The player car's last takedown victim (the car its takedown focused on, null when
  // none or when that is the car itself), and clearing it.
  virtual RaceCar* TakedownVictim(RaceCar* player);
  virtual void ClearTakedownVictim(RaceCar* player);
  // The power boost of a power bonus: its timer (ms) and flag, and a forward speed gain.
  virtual void PowerBoost(RaceCar* car, int ms, float forwardGain);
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

