/*
 * Keeps a vector of state pointers whose last element receives updates, drawing and input, and
 * carries out a menu change in two steps. SetMenu or CloseToMenu finds the menu's state through
 * MenuTable and records the request in the m_next fields and m_targetMenu. DoStateChange later
 * pops what must go and creates or resumes the target, clearing m_nextState only afterwards
 * because PopState compares against it.
 */
#include "platform/state/StateStack.h"

#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "platform/state/FlashMovies.h"
#include "platform/state/LoadingScreen.h"
#include "platform/state/MenuTable.h"

StateStack::StateStack()
    : m_nextBehaviour(BHV_NONE), m_nextState(nullptr), m_nextReturnMenu(MENU_NONE), m_targetMenu(MENU_NONE),
      m_currentMenu(MENU_NONE) {}

StateStack::~StateStack() { CleanUp(); }

BaseState* StateStack::StateCurrent() { return m_states.empty() ? nullptr : m_states.back(); }

bool StateStack::UpdateStateStack(int dt) {
  if (BaseState* state = StateCurrent()) state->StateUpdate(dt);
  return true;
}

void StateStack::RenderStateStack() {
  if (BaseState* state = StateCurrent()) state->StateRender();
}

void StateStack::HandleTouch(eTouchEvents event, int x, int y, int id) {
  if (BaseState* state = StateCurrent()) state->StateOnTouch(event, x, y, id);
}

void StateStack::HandleGamePadAction(eGamePadActions action, int param) {
  if (BaseState* state = StateCurrent()) state->StateOnGamePadAction(action, param);
}

void StateStack::HandleFlashEvent(VivozuVEEvent& event) {
  if (BaseState* state = StateCurrent()) state->StateOnFlashEvent(event);
}

void StateStack::HandleSetGameData(const char* name, swfcore::FlashFXData& data) {
  if (BaseState* state = StateCurrent()) state->StateOnSetGameData(name, data);
}

BaseState* StateStack::GetStatePtr(eMenus menu) {
  MenuTable& menus = MenuTable::Current();
  return menus.aStateInfoData(menus.aMenuData(menu, 1));
}

BaseState* StateStack::GetStatePtr() { return GetStatePtr(m_currentMenu); }

bool StateStack::GetIsPushState(eMenus menu) {
  MenuTable& menus = MenuTable::Current();
  return menus.aStateInfoPush(menus.aMenuData(menu, 1));
}

void StateStack::SetNextState(BaseState* state, eNextStateBHV behaviour) {
  m_nextState = state;
  m_nextBehaviour = behaviour;
  // DoStateChange overwrites m_currentMenu before it pushes, so the menu to return to is captured
  // now: a push of menu 9 over menu 5 records 5, which PushState hands to the state.
  m_nextReturnMenu = behaviour == BHV_PUSH ? m_currentMenu : MENU_NONE;
}

void StateStack::SetMenu(eMenus menu) {
  BaseState* state = GetStatePtr(menu);
  eNextStateBHV behaviour = m_currentMenu == MENU_NONE ? BHV_FIRST : (GetIsPushState(menu) ? BHV_PUSH : BHV_REPLACE);
  if (state && state == StateCurrent()) {
    // Same state: switch the menu now and let the state reset itself at its next update.
    m_currentMenu = menu;
    state->m_flags |= BaseState::FLAG_MENU_RESET;
    return;
  }
  m_targetMenu = menu;
  SetNextState(state, behaviour);
}

void StateStack::CloseToMenu(eMenus menu) {
  m_targetMenu = menu;
  SetNextState(GetStatePtr(menu), BHV_CLOSE_TO);
}

bool StateStack::DoStateChange() {
  if (m_targetMenu != MENU_NONE) {
    m_currentMenu = m_targetMenu;
    m_targetMenu = MENU_NONE;
  }
  if (m_nextBehaviour == BHV_NONE) return false;

  int menu = m_currentMenu;
  // Menus below 3 and menus 26 to 34 change without starting the loading screen: 2 and 30 skip
  // this block, 25 and 35 enter it.
  if (menu >= 3 && !(menu >= 26 && menu <= 34)) {
    if (menu == MENU_FIRST_RACE) {
      Game* hub = Game::s_pInstance;
      if (!(hub && hub->m_trackPreviewShown)) {
        FlashMovies::Current().SWFUnLoad(true);
        LoadingScreen::Current().Start(true);
      }
    } else {
      LoadingScreen::Current().Start(false);
    }
  }

  bool resumed = false;
  switch (m_nextBehaviour) {
    case BHV_CLEAR:
      PopAllStates();
      break;
    case BHV_CLOSE_TO:
      resumed = PopState(true);
      break;
    case BHV_REPLACE:
      LoadingScreen::Current().DisplayFrame();
      PopState(false);
      break;
    default:
      break;
  }

  bool result = false;
  if (m_nextState) {
    // A resumed state is still on the stack, so pushing it would list it twice. If closing did not
    // find it, the stack is empty by now and it is created afresh.
    if (resumed) {
      m_nextState->OnMenuReset(true);
      result = true;
    } else {
      PushState(m_nextState);
    }
    m_nextState = nullptr;
  }
  m_nextBehaviour = BHV_NONE;
  // A race removes its loading screen itself.
  if (menu != MENU_FIRST_RACE) LoadingScreen::Current().Stop();
  return result;
}

void StateStack::PushState(BaseState* state) {
  if (!state) return;
  if (BaseState* covered = StateCurrent()) covered->StatePause();
  // The state is on the stack with its return menu set before StateCreate runs, so StateCurrent
  // already answers with it there.
  m_states.push_back(state);
  state->m_returnMenu = m_nextReturnMenu;
  state->StateCreate();
}

// With toNext, the top is destroyed before any comparison, even if it is m_nextState itself.
// Closing from a stack of A, B, C to A destroys C, draws a loading frame because B is not the
// target, destroys B, resumes A and returns true. B is never resumed on the way.
bool StateStack::PopState(bool toNext) {
  while (!m_states.empty()) {
    BaseState* top = m_states.back();
    top->StateDestroy(!toNext);  // the scene stays when popping towards a state
    m_states.pop_back();
    if (!toNext || m_states.empty()) return false;
    if (m_states.back() == m_nextState) {
      m_nextState->StateResume();
      return true;
    }
    LoadingScreen::Current().DisplayFrame();
  }
  return false;
}

void StateStack::PopAllStates() {
  while (!m_states.empty()) PopState(false);
}

void StateStack::CleanUp() { PopAllStates(); }

void StateStack::PushDelayedAction(int action) { m_delayedActions.push_back(action); }

void StateStack::ProcessDelayedActions() {
  while (!m_delayedActions.empty()) {
    // The action leaves the queue before it runs, so one queued from inside DoAction is handled by
    // this same loop. Without a current state the action is dropped.
    int action = m_delayedActions.front();
    m_delayedActions.pop_front();
    if (BaseState* state = StateCurrent()) state->DoAction(action);
  }
}
