// The race car's tint by the track lighting: the ambient colour follows the floor colours
// under the four wheels; under a dark floor the body is darkened (opponents) or the scene
// light is dimmed or tinted for the player's car, and the driver takes the car's tint
// except while the crash effects show.
#include <algorithm>

#include "game/car/CarMaterials.h"
#include "game/car/RaceCar.h"
#include "game/scene/TrackScene.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "scene/ISceneNode.h"
#include "video/SColor.h"

namespace {

const float SHADOW_THRESHOLD = 0.95f;
const float SHADOW_FACTOR = 0.75f;

bool InRaceState() {
  BaseState* state = Game::GetCurrentState();
  return state && state->IsStateOfKind("GS_Race");
}

void TintMaterials(strova::scene::ISceneNode* node, const float rgba[4]) {
  if (!node) return;
  ForEachMaterial(node, [rgba](strova::video::CMaterial& m) { SetMaterialColour6(m, rgba); });
}

}  // namespace

void RaceCar::UpdateEffects(int) {
  float sum[3] = {0, 0, 0};
  for (const strova::core::vector3df& floor : m_collidable.m_floorColors) {
    sum[0] += floor.X;
    sum[1] += floor.Y;
    sum[2] += floor.Z;
  }
  for (int c = 0; c < 3; ++c) m_targetAmbientColor[c] = sum[c] / 4;
  float factor = 1.0f;
  if (InRaceState()) {
    UpdateCarAmbientColor(GetCurrentSpeed(false));
    const bool shadowed = m_ambientColor[0] < SHADOW_THRESHOLD || m_ambientColor[1] < SHADOW_THRESHOLD ||
                          m_ambientColor[2] < SHADOW_THRESHOLD;
    // The scene's light colours are its sun light's; the player's car lights the scene.
    TrackScene* scene = IsPlayerCar() ? m_scene : nullptr;
    const bool lightColours = scene && scene->m_sunLight;
    if (lightColours) {
      const float mean = (m_ambientColor[0] + m_ambientColor[1] + m_ambientColor[2]) / 3;
      factor = SHADOW_FACTOR + std::min(std::max(mean, 0.0f), 0.25f);
      const auto byte = [](float v) { return static_cast<unsigned>(v * 255); };
      scene->SetLightColor(
          strova::video::SColor(byte(m_ambientColor[0]), byte(m_ambientColor[1]), byte(m_ambientColor[2]), 255),
          factor);
    } else if (shadowed) {
      factor = SHADOW_FACTOR;
      if (scene) scene->SetCarInShadow(true, SHADOW_FACTOR, 0);
    } else if (scene) {
      scene->SetCarInShadow(false, 1, 1);
    }
  }
  m_bodyLightFactor = factor;
  const float body[4] = {m_colorMultipliers[0] * factor, m_colorMultipliers[1] * factor,
                         m_colorMultipliers[2] * factor, 1};
  TintMaterials(m_meshNodes[MESH_HIRES] ? m_meshNodes[MESH_HIRES] : m_meshNodes[MESH_FULLRES], body);
  const float white[4] = {1, 1, 1, 1};
  const float driver[4] = {m_colorMultipliers[0], m_colorMultipliers[1], m_colorMultipliers[2], 1};
  TintMaterials(m_meshNodes[MESH_DRIVER], m_crashEffectsShown ? white : driver);
}
