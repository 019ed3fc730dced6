#include "game/race/GS_Race.h"

#include <cstring>

#include "menu/MenuData.h"
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"
#include "platform/state/StateStack.h"

const int EliminationTimes[5] = {60, 45, 45, 30, 30};

GS_Race::GS_Race()
    : m_isLoading(false),
      m_loadingStep(0),
      m_trackScene(nullptr),
      m_isPaused(false),
      m_raceEnded(false),
      m_restartPending(false),
      m_customizeControlsOpen(false),
      m_backFromPauseMenu(false),
      m_customBackButtonY(0.0f),
      m_hudMovie(nullptr),
      m_hudHandles(),
      m_havocCount(0),
      m_havocTimer(0),
      m_skipActive(false),
      m_eliminationCount(0),
      m_nextEliminationTime(60000),
      m_eliminationBeepTime(10000),
      m_disconnectNotice(0),
      m_disconnectNoticeTime(-1),
      m_disconnectedName(),
      m_waitForClients(false),
      m_lastDisplaySpeed(0),
      m_hudScale(100.0f),
      m_controlAlpha(1.0f),
      m_countdownStep(-1),
      m_countdownTimer(-1),
      m_countdownGo(false),
      m_achievementTimer(0),
      m_timeDiffShown(false),
      m_timeDiffHideTime(0),
      m_timeDiffNextTime(10000) {}

GS_Race::~GS_Race() {}

GS_Race* GS_Race::FromState(BaseState* state) {
  if (!state || std::strcmp(state->GetName(), "GS_Race") != 0) return nullptr;
  return dynamic_cast<GS_Race*>(state);
}

const char* GS_Race::GetName() { return "GS_Race"; }

int GS_Race::CurrentMenu() {
  StateStack* stack = Game::GetStateStack();
  return stack ? stack->m_currentMenu : 0;
}

int GS_Race::CurrentRaceKind() { return seam::Menus().aMenuData(CurrentMenu(), 0); }

// The frame, the menu reset and the input routing of the race come with the race flow;
// until then the state behaves as the base.
void GS_Race::StateCreate() { BaseState::StateCreate(); }
void GS_Race::StateDestroy(bool unload3D) { BaseState::StateDestroy(unload3D); }
bool GS_Race::StateUpdate(int dt) { return BaseState::StateUpdate(dt); }
void GS_Race::StateRender() { BaseState::StateRender(); }
void GS_Race::OnLoad3DScene() {}
void GS_Race::OnMenuReset(bool resumed) { BaseState::OnMenuReset(resumed); }
void GS_Race::StateOnTouch(eTouchEvents event, int x, int y, int id) { BaseState::StateOnTouch(event, x, y, id); }
void GS_Race::StateOnSetGameData(const char* name, swfcore::FlashFXData& data) {
  BaseState::StateOnSetGameData(name, data);
}
void GS_Race::StateOnFlashEvent(VivozuVEEvent& event) { BaseState::StateOnFlashEvent(event); }
bool GS_Race::GetUpdateFade() { return m_igmMode == IGM_NONE; }
