// The logic car's life, control type, saved states and frame.
#include "game/car/LogicCar.h"

#include "game/car/CarControl.h"
#include "game/car/LogicCarLayer.h"
#include "game/car/CarRandom.h"
#include "game/car/RaceNetwork.h"
#include "game/world/NavLineManager.h"
#include "menu/MenuData.h"
#include "net/core/COnline.h"
#include "os/RandomSources.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "scene/ISceneNode.h"

namespace {
// UpdateCar adds to m_racingTime only while the current menu equals this, so time spent in other
// menus is not counted as racing.
const int MENU_RACING = 28;
CarRandom s_random("logic_car", CarClockSeed());
}  // namespace

// One generator serves the shortcut choice, the warning sound and the display tremble. Those draws
// share a sequence, so with a fixed seed an extra or reordered draw in one of them shifts what the
// others get next.
CarRandom& LogicCarRandom() { return s_random; }
void LogicCar::SetRandomSeed(uint32_t seed) { s_random.m_seed = seed; }

namespace {
[[maybe_unused]] const bool s_randomListed = strova::os::listRandomSource(&LogicCar::SetRandomSeed);
}  // namespace
uint32_t LogicCar::GetRandomSeed() { return s_random.m_seed; }

LogicCar::LogicCar(CARTYPE carType, int carIndex, TrackScene* scene, int raceIndex, eControlType controlType,
                   int* tuningLevels, int sponsor)
    : BaseCar(raceIndex),
      PhysicCar(carIndex, controlType, carType, tuningLevels, sponsor),
      m_realRotation(),
      m_scene(scene),
      m_lastCrashedOpponent(0),
      m_distanceLeft(0),
      m_navLineIndex(0),
      m_targetNavPoint(-1),
      m_splineChangeTimer(0),
      m_currentLap(0),
      m_displayLap(1),
      m_aiSteeringAngle(0),
      m_navLineOffset(0),
      m_smoothLongLoad(0),
      m_smoothSideSlip(0),
      m_longLoadRate(0),
      m_displayPitch(0),
      m_displayRoll(0),
      m_tremblePitch(0),
      m_trembleRoll(0),
      m_trembleTimer(0),
      m_resetDisplay(true),
      m_displayOffset(),
      m_racingTime(0),
      m_highestLap(0),
      m_wrongWaySoundTimer(0),
      m_savedStates{},
      m_saveIndex(0),
      m_totalTime(0),
      m_active(1),
      m_lastNetX(0),
      m_lastNetZ(0),
      m_steeringWheelInput(0) {
  InstallCarLayer();
  ClearSavedStates();
  // Virtual calls in a constructor stay in this class: a derived car's own ResetCar or
  // SetCarControlType does not run here.
  ResetCar();
  // PhysicCar already has the type from its constructor, but the CarControl is created only by
  // this call, because it needs the car itself.
  SetCarControlType(controlType);
  m_targetNavPoint = -1;
  // Without retargeting, the nearest point is not searched and the target stays -1.
  SetNavLineIndex(0, false);
  m_racingTime = 0;
  m_smoothLongLoad = m_smoothSideSlip = m_longLoadRate = 0;
  m_displayPitch = m_displayRoll = m_tremblePitch = m_trembleRoll = 0;
  m_trembleTimer = 0;
}

// The body frees the control object through m_carControl; the car takes it first so
// that it goes exactly once.
LogicCar::~LogicCar() {
  delete m_ownedCarControl;
  m_ownedCarControl = nullptr;
  m_carControl = nullptr;
}

// Clearing m_valid is what makes GetCrashSaveIndex pass over a slot. The write index is left
// alone; ResetCar zeroes it separately.
void LogicCar::ClearSavedStates() {
  for (SavedCarState& s : m_savedStates) {
    s = SavedCarState();
    s.m_valid = false;
    s.m_time = 0;
  }
}

bool LogicCar::IsPlayerCar() const { return m_raceIndex == 0 && !IsTrafficCar(); }

// The five driven types share one CarControl, so going from CONTROL_AI to CONTROL_PLAYER keeps the
// object and its settings. CONTROL_KEEP neither makes nor frees one, and other types free it.
void LogicCar::SetCarControlType(eControlType type) {
  PhysicCar::SetCarControlType(type);
  const bool wantsControl = type == CONTROL_PLAYER || type == CONTROL_AI || type == CONTROL_REMOTE_HUMAN ||
                            type == CONTROL_REMOTE_AI || type == CONTROL_DISPLAY;
  if (wantsControl) {
    if (!m_ownedCarControl) m_ownedCarControl = new CarControl(this);
  } else if (type != CONTROL_KEEP) {
    delete m_ownedCarControl;
    m_ownedCarControl = nullptr;
  }
  // Runs on every path, so after the delete above the body sees null and not a freed object.
  m_carControl = m_ownedCarControl;
}

void LogicCar::ResetPhysicValues() {
  // Makes the next UpdateNodePosAndRot snap the node to the new attitude instead of easing a
  // quarter of the way from the old one.
  m_resetDisplay = true;
  PhysicCar::ResetPhysicValues();
}

// Besides hiding the node, this stops PostUpdate, and with it line voting, laps and the wrong-way
// check. SetVisible changes the node alone.
void LogicCar::SetActive(bool active) {
  m_active = active ? 1 : 0;
  if (m_node) m_node->setVisible(active);
}

void LogicCar::SetVisible(bool visible) {
  if (m_node) m_node->setVisible(visible);
}

void LogicCar::InputAllow() {
  if (m_ownedCarControl) m_ownedCarControl->SetInputAllowed(true);
}

void LogicCar::InputBlock() {
  if (m_ownedCarControl) m_ownedCarControl->SetInputAllowed(false);
}

float LogicCar::GetDistanceToNavLine() const {
  return Game::GetNavLineMgr()->GetDistanceToNavLine(m_navLineIndex, m_targetNavPoint, m_position);
}

// m_saveIndex is the next slot to write, not the last one written. After slot 99 is filled it
// returns to 0, and GetCurrentSavedIndex then answers 99.
void LogicCar::SaveState() {
  SavedCarState& s = m_savedStates[m_saveIndex];
  s.m_position = m_position;
  s.m_rotation = m_rotation;
  s.m_displacement = ComputePhysicDisplacement(1.0f);
  s.m_speed = m_speed;
  s.m_valid = true;
  s.m_time = m_totalTime;
  s.m_crashType = m_crashType;
  s.m_gear = m_gear;
  m_saveIndex = m_saveIndex == SAVED_STATE_COUNT - 1 ? 0 : m_saveIndex + 1;
}

// Finds the newest valid state strictly older than 25 ms ago. At m_totalTime 1000 the limit is
// 975, so of states saved at 940, 960 and 975 the one at 960 wins. It gives -1 if no state
// qualifies, but 0 during the first 25 ms whether or not slot 0 is valid.
int LogicCar::GetCrashSaveIndex() const {
  if (m_totalTime < 25) return 0;
  const int limit = m_totalTime - 25;
  int best = -1;
  for (int i = 0; i < SAVED_STATE_COUNT; ++i) {
    const SavedCarState& s = m_savedStates[i];
    if (!s.m_valid || s.m_time >= limit) continue;
    if (best < 0 || limit - s.m_time < limit - m_savedStates[best].m_time) best = i;
  }
  return best;
}

int LogicCar::CurrentMenu() {
  StateStack* stack = Game::GetStateStack();
  return stack ? static_cast<int>(stack->m_currentMenu) : -1;
}

// Without a state stack the kind is 0, which differs from the preview kind 1 that the navigation
// code tests for.
int LogicCar::MenuRaceKind() {
  const int menu = CurrentMenu();
  return menu < 0 ? 0 : GetMenuData(menu).racePhase;
}

int LogicCar::HumanPlayerCount() {
  return GetOnline()->IsOnlineGame() ? RaceNetwork::Current().PlayerCount() : 1;
}

int LogicCar::RaceLapCount() {
  const int laps = Game::s_pInstance ? Game::s_pInstance->m_laps : 1;
  return laps < 1 ? 1 : laps;
}

// The line side and the control are worked out before PhysicCar moves the body, so this frame's
// input drives this frame's step, and m_lineSide belongs to the position before the move.
void LogicCar::UpdateCar(int dt) {
  BaseCar::UpdateCar(dt);
  m_totalTime += dt;
  // A frame of zero length keeps the previous time factor.
  if (dt != 0) SetPhysicsTimeFactor(dt);
  m_lineSide = GetDistanceToNavLine() >= 0 ? 1 : -1;
  if (m_ownedCarControl) m_ownedCarControl->UpdateCarControl(dt);
  if (CurrentMenu() == MENU_RACING) m_racingTime += dt;
  // Clamped so that it ends on exactly 0, which PostUpdate tests for: with 10 ms left and a dt of
  // 16 it becomes 0, not -6.
  if (m_splineChangeTimer > 0) m_splineChangeTimer = m_splineChangeTimer - dt > 0 ? m_splineChangeTimer - dt : 0;
  PhysicCar::UpdateCar(dt);
}
