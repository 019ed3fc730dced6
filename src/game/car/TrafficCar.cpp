// The traffic car's life: its model, respawning, resets, collisions, takedown, culling
// and the debug line.
#include "game/car/TrafficCar.h"

#include <cstdio>

#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CRootSceneNode.h"
#include "game/car/CarRandom.h"
#include "game/car/CarAngles.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceWorld.h"
#include "game/career/BaseCarManager.h"
#include "game/physics/CarBodyNeighbours.h"
#include "game/world/NavLineManager.h"
#include "game/world/TrafficManager.h"
#include "io/IReadFile.h"
#include "os/RandomSources.h"
#include "platform/hub/DebugText.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"

using strova::core::vector3df;

namespace {
const int EVENT_TRAFFIC_CRASH = 4;
const float EXTRA_NODE_OFFSET[3] = {0, 80, 150};
}  // namespace

// A function-local static is built at its first use, so the generator is ready even when it is
// seeded during static initialisation.
CarRandom& TrafficRandom() {
  static CarRandom s_random("traffic_car", CarClockSeed());
  return s_random;
}
void TrafficCar::SetRandomSeed(uint32_t seed) { TrafficRandom().m_seed = seed; }

namespace {
// The variable exists only for its initialiser, which registers the seed function as the program
// loads.
[[maybe_unused]] const bool s_randomListed = strova::os::listRandomSource(&TrafficCar::SetRandomSeed);
}  // namespace

// A new car has detail level -1 and is inactive, so it stays unseen until Respawn places it. Model
// 0 is quiet and takes its own top speed as its limit in place of 120.
TrafficCar::TrafficCar(int model, TrackScene* scene, int poolIndex, eControlType control)
    : LogicCar(CARTYPE_TRAFFIC, model, scene, poolIndex, control, nullptr, -1),
      m_trafficModel(model),
      m_takedownTimer(0),
      m_crashTime(0),
      m_maxSpeed(120),
      m_honkSound(-1),
      m_honkTimer(5000),
      m_swerveTimer(0),
      m_swerveSteer(0),
      m_lastSteer(0),
      m_targetSpeed(0),
      m_nearMissDone(0),
      m_quiet(0),
      m_despawnAtEnd(0),
      m_shouldRemove(0),
      m_extraNode(nullptr),
      m_extraAnimator(nullptr),
      m_extraPlaying(0) {
  m_lod = -1;
  LoadModel();
  if (model == 0) {
    m_quiet = 1;
    m_maxSpeed = static_cast<float>(m_topSpeed);
  }
  SetActive(false);
}

// The model from the traffic catalogue's pack, under the scene manager's root; other
// models than 0 also carry an extra animated scene of the same name, shown while crashing.
void TrafficCar::LoadModel() {
  BaseCarManager* catalogue = TrafficManager::PeekInstance();
  strova::scene::CSceneManager* smgr = Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr;
  // Each early return leaves the car without a model, which is why later code checks m_node before
  // using it.
  if (!catalogue || !smgr) return;
  strova::io::IReadFile* file = catalogue->GetPackFile(m_trafficModel, catalogue->GetObjectId());
  if (!file) return;
  // Copied into a string because the file is dropped before the name is needed for the extra
  // scene.
  const std::string name = file->getFileName().c_str();
  {
    // The inner block destroys the database, which reads from the file, before the file is
    // dropped.
    strova::collada::CColladaDatabase database(file);
    if (database.getResFile()) m_node = database.constructScene(smgr->getVideoDriver());
  }
  file->drop();
  if (!m_node) return;
  smgr->getRootSceneNode()->addChild(m_node);
  if (m_trafficModel == 0) return;
  m_extraNode = BodyCrashScenes().BuildScene(name.c_str());
  if (!m_extraNode) return;
  m_node->addChild(m_extraNode);
  m_extraNode->setPosition(vector3df(EXTRA_NODE_OFFSET[0], EXTRA_NODE_OFFSET[1], EXTRA_NODE_OFFSET[2]));
  m_extraAnimator = BodyCrashScenes().CreateAnimator(m_extraNode, "idle");
  m_extraNode->setVisible(false);
}

TrafficCar::~TrafficCar() {
  // The animator works on the extra node, so it goes first. The node is then detached from its
  // parent, and the car's own reference released.
  if (m_extraAnimator) BodyCrashScenes().DropAnimator(m_extraAnimator);
  m_extraAnimator = nullptr;
  if (m_extraNode) {
    m_extraNode->remove();
    m_extraNode->drop();
    m_extraNode = nullptr;
  }
}

// Places the body first, then sets the line before the point on it. SetActive runs TrafficReset,
// which clears the timers and the removal mark of the car's previous life but leaves
// m_despawnAtEnd as set here.
void TrafficCar::Respawn(bool backward, bool despawnAtEnd, int line, int point, const vector3df& position) {
  const vector3df direction = Game::GetNavLineMgr()->GetProjectedTrackOrientation(line, point, backward);
  const float yaw = YRotationFromDirection(direction);
  // The highest floor under the point: the lowest one of a track can be its kill floor.
  PhysicSetup(position, vector3df(0, yaw, 0), false, true);
  SetNavLineIndex(line, false);
  SetTargetNavPointIndex(point, true);
  m_despawnAtEnd = despawnAtEnd ? 1 : 0;
  SetActive(true);
  UpdateNavLine(0);
}

void TrafficCar::SetActive(bool active) {
  LogicCar::SetActive(active);
  if (!active) return;
  TrafficReset();
  m_flags |= FLAG_SHOW_NODE;
}

void TrafficCar::TrafficReset() {
  m_shouldRemove = 0;
  m_swerveTimer = 0;
  m_swerveSteer = 0;
  m_nearMissDone = 0;
  m_takedownTimer = 0;
  m_honkTimer = 5000;
  m_msSinceCollision = -1;
}

// Hands control back to the AI before the base reset; the replay version below leaves the control
// type as it is.
void TrafficCar::ResetCar() {
  TrafficReset();
  SetCarControlType(CONTROL_AI);
  LogicCar::ResetCar();
}

void TrafficCar::ResetCarReplay() {
  TrafficReset();
  LogicCar::ResetCar();
}

bool TrafficCar::IsViewable() {
  if (m_lod == -1) return false;
  return CurrentRaceWorld().InViewFrustum(m_collidable.m_box);
}

bool TrafficCar::IsCrashing() const { return m_crashType != 0 || (m_collisionFlags & COLLISION_CRASH_MODE); }

// A crashing car collides for its first 200 ms, passes through others from 200 to 1000 ms
// inclusive, then collides again.
bool TrafficCar::DoCollisions() { return !(m_crashType != 0 && m_crashTime >= 200 && m_crashTime <= 1000); }

void TrafficCar::TakeDown() {
  // A further hit during a running takedown is ignored, so it cannot restart the crash time.
  if (m_takedownTimer > 0) return;
  SetCrashType(CRASH_TAKEDOWN, false);
  m_crashTime = 0;
  m_takedownTimer = TAKEDOWN_MS;
}

void TrafficCar::CollidedWithRaceCar(LogicCar* car) {
  // The swerve timer starts at 675 and runs down, so the time left decides what a second hit does:
  // at 200 it takes the car down, at 300 it is ignored by the check below. At 0 the hit starts a
  // swerve.
  if (m_swerveTimer > 0 && m_swerveTimer < 275) {
    TakeDown();
    return;
  }
  // The first 400 ms of a swerve take no new hit.
  if (m_swerveTimer > 675 - 400) return;
  CarRandom& random = TrafficRandom();
  // The strength is 0.35 plus a fifth of the draw, so a draw of 0.5 gives 0.45. After a
  // front-to-back hit the side is a coin toss; otherwise the negative edge flag flips it.
  m_swerveSteer = 0.35f + 0.2f * random.Unit();
  if (car && car->IsFrontToBackCollision(this)) {
    if (random.Unit() < 0.5f) m_swerveSteer = -m_swerveSteer;
  } else if (m_collisionFlags & COLLISION_EDGE_NEG) {
    m_swerveSteer = -m_swerveSteer;
  }
  m_swerveTimer = 675;
}

void TrafficCar::ManageCollisions(int ms) {
  // Handles a crash that has its type but not yet the crash-mode flag. The reward also needs the
  // player in the most recent collision, a race kind other than 1 and a crash type from 1 to 3.
  if (m_crashType != 0 && !(m_collisionFlags & COLLISION_CRASH_MODE)) {
    m_crashTimer = CRASHTRAFFIC_TOTAL_TIME;
    RaceCar* player = CurrentRaceWorld().Player(0);
    if (player && IsPlayerInMostRecentCollision() && RaceCar::RaceKind() != 1 &&
        (m_crashType == 1 || m_crashType == 2 || m_crashType == 3))
      RaceCar::FireReward(player, EVENT_TRAFFIC_CRASH, 0);
  }
  // Clearing the flag makes this run once per crash. m_shouldRemove keeps the car at detail level
  // -1 in UpdateEffects until TrafficReset clears it.
  if (m_collisionFlags & COLLISION_CRASH_ENDED) {
    m_recentCars.clear();
    m_shouldRemove = 1;
    ResetPhysicValues();
    if (m_node) m_node->setVisible(false);
    m_collisionFlags &= ~COLLISION_CRASH_ENDED;
  }
  PhysicCar::ManageCollisions(ms);
}

void TrafficCar::UpdateEffects(int) {
  if (CurrentRaceWorld().HasCamera()) {
    // Squared distances are compared to save the square root. The level must be set before
    // IsViewable below, which reads it; without a camera the last level stays.
    const float d2 = m_position.getDistanceFromSQ(CurrentRaceWorld().CameraPosition());
    m_lod = d2 > 15000.0f * 15000.0f || !IsActive() || m_shouldRemove ? -1 : 1;
  }
  if (m_node) m_node->setVisible(IsViewable());
  if (!m_extraNode) return;
  const bool crashing = IsCrashing();
  // m_extraPlaying remembers the state, so each clip starts once at the change and is not
  // restarted at every update.
  if (crashing && !m_extraPlaying) {
    m_extraNode->setVisible(true);
    if (m_extraAnimator) BodyCrashScenes().PlayClip(m_extraAnimator, "start");
    m_extraPlaying = 1;
  } else if (!crashing && m_extraPlaying) {
    if (m_extraAnimator) BodyCrashScenes().PlayClip(m_extraAnimator, "idle");
    m_extraNode->setVisible(false);
    m_extraPlaying = 0;
  }
}

void TrafficCar::UpdateCarReplay(int dt) {
  if (!IsActive()) return;
  m_honkTimer += dt;
  UpdateHonk(CurrentRaceWorld().Player(0));
  UpdateReplayTrafficPhysics(dt, nullptr, nullptr);
  UpdateEffects(dt);
}

void TrafficCar::PrintDebugInfo(int page) {
  if (page != 4) return;
  char line[256];
  const int count = CurrentRaceWorld().TrafficCount();
  // Lines stack up from the bottom of the screen, 14 pixels each: with seven cars, index 2 is
  // drawn 70 above the bottom and index 6 only 14.
  const int y = (m_raceIndex - count) * 14 + Game::NATIVE_SCREEN_HEIGHT;
  const bool followed = CurrentRaceWorld().CameraFollowedIndex() == m_raceIndex;
  if (!IsActive()) {
    std::snprintf(line, sizeof(line), "%d.#%i inactive", m_raceIndex, m_trafficModel);
  } else {
    RaceCar* player = CurrentRaceWorld().Player(0);
    const int toPlayer = player ? static_cast<int>(m_position.getDistanceFrom(player->m_position) / 100.0f) : 0;
    std::snprintf(line, sizeof(line), "%d.#%i %dm %.2f %.1f dist = %dm line(%d,%d) %s", m_raceIndex, m_trafficModel,
                  toPlayer, m_targetSpeed, m_lastSteer * 57.29578f, static_cast<int>(m_distanceLeft / 100.0f),
                  m_navLineIndex, m_targetNavPoint, m_despawnAtEnd ? "despawn" : "");
  }
  PrintScreen(line, 10, y, followed ? ePrintColor(2) : ePrintColor(0));
}
