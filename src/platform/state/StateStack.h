// The game's state machine. Menus are numbered rows of the menu table, each naming a game
// state; the state on top of the stack is the current one and alone is updated, rendered
// and given input. Menu changes never happen at once:
//
//   SetMenu(menu) / CloseToMenu(menu)   record a pending change (a later one overwrites)
//   DoStateChange()                     once per frame, before the game update: applies it
//                                       (push, replace, clear or close-to, with the loading
//                                       screen meanwhile)
//   UpdateStateStack(dt), RenderStateStack(), Handle*(...)   reach the current state
//
// so a state is never destroyed while its own code runs. A request for another menu of the
// current state switches the menu at once and has the state reset itself at its next
// update. The stack does not own the states: the menu registry does. Render thread only.
#pragma once

#include <deque>
#include <vector>

#include "platform/hub/GameTypes.h"
#include "platform/hub/Singleton.h"
#include "platform/input/GamePadManager.h"
#include "platform/input/TouchScreen.h"

class StateStack : public Singleton<StateStack> {
 public:
  enum eNextStateBHV : int {
    BHV_NONE = -1,
    BHV_FIRST = 0,     // push with no current menu yet
    BHV_PUSH = 1,      // push over the current state, which is paused
    BHV_REPLACE = 2,   // loading frame, destroy the current state with its scene, push
    BHV_CLEAR = 3,     // destroy every state with its scene, push
    BHV_CLOSE_TO = 4,  // destroy states from the top, keeping scenes, until the next is on top
  };

  StateStack();
  ~StateStack() override;

  BaseState* StateCurrent();
  bool UpdateStateStack(int dt);
  void RenderStateStack();
  void HandleTouch(eTouchEvents event, int x, int y, int id);
  void HandleGamePadAction(eGamePadActions action, int param);
  void HandleFlashEvent(VivozuVEEvent& event);
  void HandleSetGameData(const char* name, swfcore::FlashFXData& data);

  BaseState* GetStatePtr(eMenus menu);
  BaseState* GetStatePtr();
  bool GetIsPushState(eMenus menu);

  void SetNextState(BaseState* state, eNextStateBHV behaviour);
  void SetMenu(eMenus menu);
  void CloseToMenu(eMenus menu);
  bool DoStateChange();

  void PushState(BaseState* state);
  bool PopState(bool toNext);
  void PopAllStates();
  void CleanUp();

  void PushDelayedAction(int action);
  void ProcessDelayedActions();

  size_t GetDepth() const { return m_states.size(); }

  // The pending change.
  int m_nextBehaviour;
  BaseState* m_nextState;
  eMenus m_nextReturnMenu;
  eMenus m_targetMenu;

  eMenus m_currentMenu;

 private:
  std::vector<BaseState*> m_states;
  std::deque<int> m_delayedActions;
};
