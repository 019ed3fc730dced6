// The race car's per-frame meshes: which named nodes show for the level of detail, the
// lights and the place the car is shown in; the wheels' steering and spin, the body's
// attitude and height; the shadow plane; the rank marker above opponents and its texture;
// the driver's pose weights.
#include <cmath>

#include "collada/skin/CMorphingMesh.h"
#include "game/camera/Camera.h"
#include "game/car/CarQuaternion.h"
#include "game/car/RaceCar.h"
#include "game/career/TrackManager.h"
#include "game/render/SceneHelper.h"
#include "game/scene/TrackScene.h"
#include "platform/Application.h"
#include "platform/hub/Game.h"
#include "menu/RaceTypeInfo.h"
#include "platform/state/BaseState.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"
#include "scene/mesh/IMesh.h"
#include "video/material/CMaterial.h"

using namespace strova;

namespace {

// The current track's record marks lit stop lights (the track catalogue).
bool TrackLitStopLights() {
  const TrackManager* tracks = TrackManager::PeekInstance();
  return tracks && Game::s_pInstance && tracks->HasLitStopLights(Game::s_pInstance->m_currentTrackIndex);
}

// The first byte of the race type's row: opponents carry rank markers.
bool RaceShowsRankMarkers() {
  const int type = Game::s_pInstance ? static_cast<int>(Game::s_pInstance->m_raceType) : -1;
  return type >= 0 && type < RACE_TYPE_COUNT && aRaceTypeInfoData[type].showPart40;
}

const float STEER_ANGLE = 0.349066f;        // 20 degrees
const float DRIFT_STEER_ANGLE = 0.7853982f;  // 45 degrees
const float DEG_TO_RAD = 0.017453292f;
const int MENU_COUNTDOWN = 27;
const int MENU_RACING = 28;
const uint32_t FLAG_ANIMATE_HIDDEN = 0x400;
const float SHADOW_PLANE_HEIGHT = 150.0f;
const int RANK_MARKER_MS = 3000;

bool InRaceState() {
  BaseState* state = Game::GetCurrentState();
  return state && state->IsStateOfKind("GS_Race");
}

// Switches a node only on a change; a node being hidden stops animating while hidden, a
// node already hidden is marked to animate (with EnableAnimateNotVisible).
void Show(scene::ISceneNode* node, bool visible) {
  if (!node) return;
  if (node->isVisible() == visible) {
    // Reached on the next call after a node was hidden, because the call that hides it clears the
    // flag below.
    if (!visible && Game::EnableAnimateNotVisible) node->setFlag(FLAG_ANIMATE_HIDDEN, true);
    return;
  }
  if (!visible && Game::EnableAnimateNotVisible) node->setFlag(FLAG_ANIMATE_HIDDEN, false);
  node->setVisible(visible);
}

core::quaternion AboutY(float angle) { return QuatY(angle); }

}  // namespace

// The tests run in slot order, so each upper bound relies on the ones before it: "slot <= 16"
// means 9 to 16. Changing their order changes which slots they cover.
bool RaceCar::MeshSlotVisible(int slot, int lod, bool race) const {
  const uint32_t flags = m_displayFlags;
  // Front damage puts out the head lights and rear damage the stop lights, even while the light
  // flag itself is set.
  const bool head = (flags & DISPLAY_HEADLIGHTS) && !(flags & DISPLAY_FRONT_DAMAGE);
  const bool stop = (flags & DISPLAY_BRAKING) && !(flags & DISPLAY_REAR_DAMAGE);
  const bool interior = (flags & DISPLAY_INTERIOR) || (m_carFeatures & FEATURE_INTERIOR);
  if (slot <= 3) return lod == slot;
  if (slot <= 7) return lod > 1 && (interior || IsPlayerCar());
  if (slot == 8) {
    // In a race the driver depends on its own flag alone, at any level of detail.
    if (race) return m_driverVisible;
    return (lod > 1 && m_driverVisible && interior) || (IsPlayerCar() && lod == 2);
  }
  // At level 3 a race shows the plain rims and wheels and other places show the high-resolution
  // ones, so the two sets never show together. UpdateWheelsAndBody makes the same choice and must
  // stay in step with this.
  if (slot <= 16) return lod == 2 || (lod == 3 && race);
  if (slot <= 24) return lod == 3 && !race;
  if (slot == 25 || slot == 28) return lod > 1 && head;
  if (slot == 26) return false;
  if (slot == 27) return lod > 1 && stop;
  if (slot == 29) return lod == 3;
  if (slot == 30) return lod > 1 && stop && InRaceState() && TrackLitStopLights();
  if (slot == 31) return lod > 1 && !m_shadowNode;
  if (slot == 38 || slot == 39) return lod > 0;
  if (slot == 40) return race && !IsPlayerCar() && RaceShowsRankMarkers();
  return lod > 1;  // 32 to 37, 41 (GlassLights again, which decides), 42
}

void RaceCar::UpdateMeshes(int dt) {
  const int kind = MenuRaceKind();
  const bool race = kind == 1 || kind == 2 || kind == 4;
  bool drawn = m_shown != 0;
  if (drawn && race && m_node) {
    Camera* camera = Game::GetCamera();
    // Culling applies only in a race; without a camera the car counts as in view.
    drawn = !camera || camera->IsInViewFrustrum(m_node->getTransformedBoundingBox());
  }
  scene::ISceneNode* rank = m_meshNodes[MESH_RANK];
  // Taken before the slot loop switches the marker, because UpdateRankMarker needs last frame's
  // state to let it linger.
  const bool rankWasVisible = rank && rank->isVisible();
  if (m_lod < 0 || !drawn) {
    // A car that is not drawn has its nodes hidden and skips the wheel, shadow and marker work, so
    // the wheels keep their last pose.
    for (scene::ISceneNode* node : m_meshNodes) Show(node, false);
    return;
  }
  // When slots 29 and 41 hold the same node, the later one wins: at level 2 slot 29 hides the
  // glass lights and slot 41 shows them again.
  for (int slot = 0; slot < CAR_MESH_COUNT; ++slot) Show(m_meshNodes[slot], MeshSlotVisible(slot, m_lod, race));
  UpdateWheelsAndBody(race);
  UpdateShadow();
  UpdateRankMarker(dt, race, rankWasVisible);
}

void RaceCar::UpdateWheelsAndBody(bool race) {
  float steer = GetSteeringAngleRatio() * STEER_ANGLE;
  // A drifting player's wheels turn against the drift angle, and steering is added on top. At 30
  // degrees of drift and a ratio of 0.5 this is -30 + 22.5 = -7.5 degrees, or -30 + 10 = -20 when
  // counter-steering.
  if ((m_flags & FLAG_DRIFT) && m_controlType == CONTROL_PLAYER)
    steer = -m_driftVisualAngle * DEG_TO_RAD +
            GetSteeringAngleRatio() * (IsDriftCounterSteer() ? STEER_ANGLE : DRIFT_STEER_ANGLE);
  // Placed after the drift case so that the wheels stand straight in the countdown whatever was
  // worked out above.
  if (CurrentMenu() == MENU_COUNTDOWN) steer = 0;
  const bool high = !race && m_lod == LOD_HIGH;
  const int rims = high ? MESH_RIMHI_FL : MESH_RIM_FL;
  const int wheels = high ? MESH_WHEELHI_FL : MESH_WHEEL_FL;
  for (int w = 0; w < 4; ++w) {
    const bool front = w < 2;
    const core::quaternion spin = QuatX(front ? m_wheelSpinAngle[0] : m_wheelSpinAngle[1]);
    // Only the front wheels steer. Turn and spin are about different axes, so swapping the two
    // factors would give another pose.
    const core::quaternion turn = front ? QuatMul(AboutY(steer), spin) : spin;
    const float height = m_wheels[w].m_restHeight + m_wheels[w].m_offset;
    for (scene::ISceneNode* node : {m_meshNodes[rims + w], m_meshNodes[wheels + w]}) {
      if (!node) continue;
      node->setRotation(turn);
      const core::vector3df at = node->getPosition();
      // The height is rebuilt from the rest height each frame, so offsets never add up over time.
      node->setPosition(core::vector3df(at.X, height, at.Z));
    }
  }
  if (m_bodyRootNode) {
    core::quaternion tilt;
    GetBankTiltRotation(tilt, true, true);
    m_bodyRootNode->setRotation(tilt);
    const core::vector3df at = m_bodyRootNode->getPosition();
    m_bodyRootNode->setPosition(core::vector3df(at.X, m_bodyHeight + m_suspensionHeight, at.Z));
  }
}

void RaceCar::UpdateShadow() {
  // This only ever shows the shadow node; nothing in this method hides it.
  if (m_shadowNode && m_lod > 1 && m_node && m_node->isVisible()) Show(m_shadowNode, true);
  // Runs after the slot loop and so replaces its answer for the plane: shown while the car is less
  // than 150 above the floor and not crashed, hidden from exactly 150 up.
  if (scene::ISceneNode* plane = m_meshNodes[MESH_SHADOW_PLANE])
    Show(plane, m_position.Y - m_floorHeight < SHADOW_PLANE_HEIGHT && m_crashType == 0);
}

void RaceCar::UpdateRankMarker(int dt, bool race, bool wasVisible) {
  scene::ISceneNode* rank = m_meshNodes[MESH_RANK];
  if (!rank || !race || IsPlayerCar()) return;
  bool shown = rank->isVisible();
  // The slot rule has just hidden a marker that was visible, so it is shown again until the timer
  // runs out. From 3000 with frames of 16 ms that is 188 frames; the next frame leaves it hidden
  // and sets the timer back to 3000.
  if (!shown && wasVisible && m_rankChangeTimer > 0) {
    Show(rank, true);
    m_rankChangeTimer -= dt;
    shown = true;
  }
  if (!shown) {
    m_rankChangeTimer = RANK_MARKER_MS;
    return;
  }
  Camera* camera = Game::GetCamera();
  scene::ICameraSceneNode* eye = camera ? camera->GetCameraNode() : nullptr;
  if (!eye || !m_node) return;
  // The camera's place in the car's frame: the marker turns about y to face it.
  core::vector3df toCamera = eye->getAbsolutePosition() - rank->getAbsolutePosition();
  const float distance = toCamera.getLength();
  core::CMatrix4<float> inverse;
  m_node->getAbsoluteTransformation().getInverse(inverse);
  // Only the rotation is applied, since this is a direction and not a point.
  inverse.rotateVect(toCamera);
  // A camera straight along the car's z axis gives 0, one along its x axis 90 degrees.
  rank->setRotation(AboutY(std::atan2(toCamera.X, toCamera.Z)));
  const float scale = RankMarkerScale(distance);
  rank->setScale(core::vector3df(scale, scale, 0));
}

// Grows with distance so that a far marker stays readable: 1 at a distance of 1000 and 2.5 at
// 8000. Nothing is clamped, so nearer than 1000 it falls below 1.
float RaceCar::RankMarkerScale(float distance) { return 1 + (distance - 1000) * 1.5f / 7000; }

void RaceCar::UpdateRankTexture() {
  scene::ISceneNode* rank = m_meshNodes[MESH_RANK];
  if (!rank) return;
  RaceCar* player = m_scene ? m_scene->GetCar(0) : nullptr;
  // Markers show only in the racing menu state, and a crash of car 0 hides the marker of whichever
  // car is being updated.
  if (CurrentMenu() != MENU_RACING || (player && player->m_crashType != 0)) {
    Show(rank, false);
    return;
  }
  Show(rank, true);
  const int current = m_rank;
  // Ranks 1 to 6 map to textures 0 to 5; any other rank leaves the last texture in place. The
  // cache avoids assigning the same texture every frame.
  if (current != m_rankCache && m_scene && current >= 1 && current <= 6) {
    SceneHelper::AssignTextureToNodeMesh(rank, m_scene->m_rankTextures[current - 1]);
    m_rankCache = current;
  }
  if (Application::m_DriverType == 0) {
    const boost::intrusive_ptr<scene::IMesh> mesh = SceneHelper::MeshOf(SceneHelper::GetMeshFromNode(rank));
    const boost::intrusive_ptr<video::CMaterial> material =
        mesh && mesh->getMeshBufferCount() ? mesh->getMaterial(0) : nullptr;
    // Parameter 5 exists only when the renderer has at least six, hence the count test.
    if (material && material->Renderer && material->Renderer->ParameterCount > 5)
      material->setParameterCvt(5, 0u, video::SColor(255, 255, 255, 255));
  }
}

float RaceCar::GetDriverWeight(int pose) const {
  if (!m_driverMorpher || pose < 0 || pose >= MOTO_DRIVER_COUNT || m_driverTargets[pose] <= 0) return 0;
  const auto& targets = m_driverMorpher->getTargets();
  // Stored positions start at 1, so a stored 3 reads the target at index 2; 0 was turned away
  // above as no target.
  const size_t at = static_cast<size_t>(m_driverTargets[pose] - 1);
  return at < targets.size() ? targets[at].Weight : 0.0f;
}

void RaceCar::SetDriverWeight(int pose, float weight) {
  if (!m_driverMorpher || pose < 0 || pose >= MOTO_DRIVER_COUNT || m_driverTargets[pose] <= 0) return;
  auto& targets = m_driverMorpher->getTargets();
  const size_t at = static_cast<size_t>(m_driverTargets[pose] - 1);
  // An unchanged weight returns here, which saves marking the mesh for another morph.
  if (at >= targets.size() || targets[at].Weight == weight) return;
  targets[at].Weight = weight;
  m_driverMorpher->setRemorphMask(~0u);
}

// Bit n of m_driverChanged stands for pose n, so the value 4 sends only pose 2. The loop stops at
// the smaller of the two counts, which keeps it inside the weight array.
void RaceCar::UpdateMotoDriver() {
  for (int pose = 0; pose < MOTO_DRIVER_COUNT && pose < DRIVER_WEIGHT_COUNT; ++pose)
    if (m_driverChanged & (1u << pose)) SetDriverWeight(pose, m_driverWeights[pose]);
}
