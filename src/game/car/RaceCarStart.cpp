// The race car back to its start state and onto its start slot.
#include "game/car/RaceCar.h"
#include "game/car/RaceNetwork.h"
#include "game/render/SceneHelper.h"
#include "game/world/NavLine.h"
#include "game/world/NavLineManager.h"
#include "net/core/COnline.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"

namespace {

// The start lines "start0_customspline" to "start5_customspline" take the navigation
// slots after the centre route and the camera line: start slot s drives line s + 2. One
// more would put the last slot on the first traffic line or custom spline, which is no
// start line, and leave start line 0 unused.
const int START_LINE_OFFSET = 2;

// The control type a reset gives: the player's own, the AI offline; online the host
// drives the AI cars at or above the player count and the joined devices the remote AI.
eControlType ResetControlType(bool player, int raceIndex) {
  if (player) return CONTROL_PLAYER;
  if (!GetOnline()->IsOnlineGame()) return CONTROL_AI;
  const bool human = raceIndex < LogicCar::HumanPlayerCount();
  if (RaceNetwork::Current().HostsAICars()) return human ? CONTROL_REMOTE_HUMAN : CONTROL_AI;
  return human ? CONTROL_REMOTE_HUMAN : CONTROL_REMOTE_AI;
}

}  // namespace

void RaceCar::ResetCar() {
  ResetRaceLogic();
  m_active = 1;
  if (m_node) m_node->setVisible(true);
  UpdateRankTexture();
  m_rankCache = -1;
  SetCarControlType(ResetControlType(IsPlayerCar(), m_raceIndex));
  LogicCar::ResetCar();
}

int RaceCar::SetToStartingPosition(int slot, bool flag, bool reverse) {
  if (slot >= 0 && slot <= 5) m_startSlot = slot;
  ResetCar();
  NavLineManager* lines = Game::GetNavLineMgr();
  const int lineIndex = m_startSlot + START_LINE_OFFSET;
  const NavLine* line = lines ? lines->GetNavLine(lineIndex) : nullptr;
  if (!line || line->m_points.size() < 2) return 0;
  SetNavLineIndex(lineIndex, false);
  SetTargetNavPointIndex(1, false);
  const std::vector<strova::core::vector3df>& points = line->m_points;
  const size_t last = points.size() - 1;
  const strova::core::vector3df position = reverse ? points[last] : points[0];
  const strova::core::vector3df direction = reverse ? points[last] - points[last - 1] : points[1] - points[0];
  const float yaw = SceneHelper::GetYRotationFromDirection(direction, true);
  ResetPhysicValues();
  strova::core::vector3df angles(0, -yaw, 0);
  PhysicSetup(position, angles, false, false);
  if (GetOnline()->IsOnlineGame()) ClearNetCorrection();
  if (flag) SetNavLineIndex(0, true);
  SetCurrentLap(0);
  return 1;
}
