// The movie wrapper the game instantiates: a VivozuVE that is its own event listener and
// answers the nine game natives every movie can call ("playSound", "stopSound",
// "getString", "setLanguage", "preloadGlyphs", "getKeyState", "getCursorState",
// "getGameData", "setGameData"). A native finds its wrapper through the calling player's
// owner pointer and calls one of the overridable operations below; a plain FlashFX (the
// loading screen, the resume screen) keeps their defaults: no sound, no strings, no data.
//
//   swfcore::FlashFX movie;              // registers the natives (again after Finalize)
//   movie.Load("loading.swf", nullptr);
//   movie.SendKeyState({0, 64, 1});      // "onReceiveKeyState"(0, 64, 1) on _root
//
// Render thread only.
#pragma once

#include "menu/flash/FlashFXData.h"
#include "menu/flash/VivozuVE.h"

namespace swfcore {

class FlashFX : public VivozuVE, public VivozuVE::EventListener {
 public:
  struct SoundEvent {
    const char* name = nullptr;
    float number = 1.0f;  // passed along, not used by the game
    bool loop = false;
  };
  struct KeyState {
    int first;
    int keyCode;
    int pressed;  // 1 pressed, 0 released
  };
  struct ControllerState {
    int controller;
    bool enabled;
  };
  typedef FlashFXData Data;

  FlashFX();
  ~FlashFX() override;

  void Unload() override;
  // Notes the controller's cursor state; a change is reported to the movie with
  // "onReceiveCursorState"(controller, state) after the wrapper's own update.
  void UpdateCursor(const Cursor& cursor, int controller) override;

  virtual bool StartSound(const SoundEvent& sound);
  virtual bool StopSound(const SoundEvent& sound);
  virtual const char* GetString(const char* first, const char* second);
  virtual bool SetLanguage(const char* code);
  virtual int GetKeyState(const KeyState& key);
  // The controller's cursor object with its "x", "y" (stage pixels) and "state"; one
  // object per controller, made on the first call after a load; null outside 0 to 3.
  virtual as_object* GetCursorState(int controller);
  virtual bool GetGameData(const char* title, Data& data);
  virtual bool SetGameData(const char* title, Data& data);
  void OnEvent(VivozuVE::Event& event) override;
  void OnFSCommand(const char* command, const char* argument) override;
  bool CanHandleEvent(VivozuVE::Event& event) override;

  void SendKeyState(const KeyState& key);
  void SendControllerState(const ControllerState& state);

  // The nine natives into the player's methods of every object (replacing same names).
  static void RegisterNatives();

 private:
  void ReleaseCursorObjects();

  const bx_string* m_nameX = nullptr;
  const bx_string* m_nameY = nullptr;
  const bx_string* m_nameState = nullptr;
  array<smart_ptr<as_object> > m_cursorObjects;
};

}  // namespace swfcore
