// The Flash manager: every movie the menus and the head-up display show, one movie slot
// each, drawn on twelve planes (plane 0 on top), on the screen or into render targets
// that texture screens of the menu's 3D scene. At a menu change it keeps the movies the
// new menu names again, unloads the others and loads the missing ones into free slots;
// every frame it hands each shown movie the pointers it has captured, advances it and
// draws it:
//
//   T_SWFManager* swf = Game::GetSWFMgr();
//   swf->SWFInit();                                  // once, at Game::Init
//   swf->SWFUnLoad(false); swf->SWFLoad();           // a menu change ...
//   swf->On3DLoad();                                 // ... once its 3D scene has loaded
//   swf->SWFManageFlashState(false, false);          // "useState" of every shown movie
//   swf->SWFDispatchTouchEvent(TOUCH_EVENT_PRESS, x, y, 0);   // every touch
//   swf->SWFUpdate(dt);                               // once a frame
//   swf->SWFRender(true);  ...3D scene...  swf->SWFRender(false);
//   swf->SWFInvokeASCallback(FLASH_MAIN_MENU, "_root", "showPage", args, 1);
//
// The loading screen's movie is not one of these (Loading.h). Render thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/position2d.h"
#include "menu/FlashTables.h"
#include "menu/flash/VivozuVE.h"
#include "platform/hub/Singleton.h"
#include "platform/input/TouchScreen.h"
#include "video/IRenderTarget.h"
#include "video/ITexture.h"

class FlashFXHandler;
namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

class T_SWFManager : public Singleton<T_SWFManager> {
 public:
  enum { SLOT_COUNT = 12, PLANE_COUNT = FLASH_PLANE_COUNT, POINTER_COUNT = 4, TARGET_COUNT = 12 };
  enum { STATE_CAMERA_MOVING = 99 };
  enum { INPUT_HUD = 128, INPUT_MULTIPLAYER = 144, INPUT_MENU = 208 };
  enum { KEY_UP = 64, KEY_DOWN = 65, KEY_LEFT = 66, KEY_RIGHT = 67 };

  // A render target of a 3D screen node. The slot holds a reference on its node, so a
  // scene freed under it never leaves the slot pointing at a dead node. It also keeps the
  // texture the scene gave the node's mesh, which goes back on the mesh when the slot is
  // released: a mesh left without any texture would show the engine's missing-texture
  // colour on a screen that is merely switched off.
  struct RenderTargetSlot {
    strova::scene::ISceneNode* node = nullptr;
    boost::intrusive_ptr<strova::video::IRenderTarget> target;
    boost::intrusive_ptr<strova::video::ITexture> texture;
    boost::intrusive_ptr<strova::video::ITexture> sceneTexture;
  };

  T_SWFManager();
  ~T_SWFManager() override;

  // Life cycle.
  void SWFInit();
  void SWFUninit();
  void SWFUnLoad(bool all);
  void SWFLoad();
  void SWFManageFlashState(bool afterCameraMove, bool all);
  bool SWFUpdate(int ms);
  void SWFRender(bool targets);
  void SWFDispatchTouchEvent(eTouchEvents type, int x, int y, int pointer);
  void SWFDispatchKeyEvent(bool pressed, int pad);
  void ClearTouch();
  void OnTransitionCamAnimBegin() {}
  void OnTransitionCamAnimEnd();

  // The 3D planes (T_SWFManagerTargets.cpp).
  void On3DLoad();
  void SWFSet3DRenderTargets();
  void SWFRelease3DRenderTargets(bool all);

  // Access.
  FlashFXHandler* GetFx(int slot) const;
  FlashFXHandler* GetFxByPlane(int plane) const;
  int GetFxIDByName(const char* name) const;
  FlashFXHandler* GetFxByByFlashFile(int file) const;
  int GetPlaneByFlashFile(int file) const;
  bool SWFInvokeASCallback(int file, const char* path, const char* function, swfcore::as_value* args, int count);
  bool SWFSetFlashState(int file, int controller, int state);
  bool SWFRefreshFlashData(int file, int controller);
  void SWFSetBounds(FlashFXHandler* movie, int scaleMode);
  void SWFChangeLanguage(const char* language);
  bool SWFIsFlashClicked(int plane, int pointer) const;
  void SWFSetCursor(eTouchEvents type, int plane, int pointer);

  // The current menu's configuration row (row 0 when the menu names none).
  static const sFlashConfig& CurrentConfig();

  // What tests and the seams read.
  int PlaneSlot(int plane) const { return m_planes[plane]; }
  int PlaneTarget(int plane) const { return m_planeTargets[plane]; }
  const RenderTargetSlot& TargetSlot(int slot) const { return m_targets[slot]; }
  const VivozuVE::Cursor& PlaneCursor(int plane, int pointer) const { return m_cursors[plane][pointer]; }
  const strova::core::position2d<int>& TouchPosition(int plane, int pointer) const { return m_touch[plane][pointer]; }
  bool Captured(int plane, int pointer) const { return m_captured[plane][pointer]; }

 private:
  void LoadPlane(int plane, const sFlashConfig& config);
  void AssignPlane(int plane, int slot, const sFlashConfig& config);
  void OpenInfoMenuConfirmation(FlashFXHandler* movie);
  void MapTouch(int plane, int x, int y, int pointer);
  void RenderPlane(FlashFXHandler* movie, int plane, bool targets);
  void ReleaseTarget(RenderTargetSlot& slot);
  int BindTarget(strova::scene::ISceneNode* node, FlashFXHandler* movie);

  FlashFXHandler* m_fx[SLOT_COUNT];
  int m_planes[PLANE_COUNT];
  int m_planeTargets[PLANE_COUNT];
  RenderTargetSlot m_targets[TARGET_COUNT];
  VivozuVE::Cursor m_cursors[PLANE_COUNT][POINTER_COUNT];
  strova::core::position2d<int> m_touch[PLANE_COUNT][POINTER_COUNT];
  bool m_captured[PLANE_COUNT][POINTER_COUNT];
};
