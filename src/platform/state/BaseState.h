// A game state: one mode of the game (initialisation, main menu, race, video, and this
// plain state for result screens). The state stack runs the state on its top:
//
//   StateCreate()        on every push: resets, then OnMenuReset(false) loads the page,
//                        the Flash files and the 3D scene of the current menu
//   StateUpdate(dt)      each frame: fade, scene, page, scene manager, camera, Flash
//   StateRender()        each frame: fade, screen movies, page
//   StatePause/Resume    when covered and uncovered by another state
//   StateDestroy(unload) on every pop
//
// Input reaches the state through StateOnTouch (scene, Flash, page, each in any case),
// StateOnGamePadAction, StateOnSetGameData and StateOnFlashEvent. A state keeps its current
// page; every call to the page is skipped when there is none. States live in the menu
// registry and are reused from push to push.
#pragma once

#include "game/render/FadeEffect.h"
#include "platform/hub/GameTypes.h"
#include "platform/input/GamePadManager.h"
#include "platform/input/TouchScreen.h"

class RaceCar;

class BaseState {
 public:
  enum { FLAG_MENU_RESET = 1 };

  BaseState();
  // Virtual so that the registry can delete any state through this type.
  virtual ~BaseState();

  virtual const char* GetName();
  virtual void StateCreate();
  virtual void StateDestroy(bool unload3D);
  virtual void StatePause();
  virtual void StateResume();
  virtual bool StateUpdate(int dt);
  virtual void StateRender();
  virtual int DoAction(int action);
  virtual void OnLoad3DScene();
  virtual void OnUnLoad3DScene();
  virtual void OnMenuReset(bool resumed);
  virtual void OnCamAnimEnd(bool transition);
  virtual const char* Get3DSceneFileName();
  virtual const char* GetParam();
  virtual bool Is3DAvailable();
  virtual bool Is3DNewScene();
  virtual void StateOnTouch(eTouchEvents event, int x, int y, int id);
  virtual void StateOnGamePadAction(eGamePadActions action, int param);
  virtual void StateOnSetGameData(const char* name, swfcore::FlashFXData& data);
  virtual void StateOnFlashEvent(VivozuVEEvent& event);
  virtual bool GetUpdateFade();

  bool Load3D();
  bool Unload3D();
  bool IsStateOfKind(const char* name);

  GP_Base* m_pCurrentPage;
  // The state's fade to black, advanced by the real frame time and drawn before the movies.
  FadeEffect m_fade;
  unsigned int m_flags;
  bool m_firstUpdate;
  eMenus m_returnMenu;
  // Whether the scene's race clock ran when the race was last paused.
  bool m_sceneChronoWasRunning;
  // The race's pause menu: 0 racing, 1 pause menu shown, 3 its control-layout editor shown.
  int m_igmMode;
  // The car the state shows (the main menu's turntable car) and the online academy's
  // preview car, null when none; the state that makes them deletes them.
  RaceCar* m_pCurrentCar;
  RaceCar* m_pAcademyCar;
};
