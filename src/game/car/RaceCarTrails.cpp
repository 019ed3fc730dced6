// The race car's trails: skid marks under the four wheels with their alpha by surface and
// slide, the two nitro trails with their intensity, colour and texture band by level, the
// fire volumes, and the reflection texture by the surface under the first wheel.
#include <algorithm>
#include <cmath>

#include "collada/nodes/IParticleSystemSceneNode.h"
#include "game/car/CarEffectColors.h"
#include "game/car/RaceCarEffectNodes.h"
#include "game/car/CarMaterials.h"
#include "game/car/CarQuaternion.h"
#include "game/car/CarRandom.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceWorld.h"
#include "os/Randomizer.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"
#include "video/driver/IVideoDriver.h"

namespace {
// Seeded from the clock, and RaceCarTrailsSetRandomSeed overwrites the seed to make the crash
// flicker repeatable.
CarRandom s_random("trails", CarClockSeed());
const char* const WHEEL_NODES[4] = {"ParticleWheelFL", "ParticleWheelFR", "ParticleWheelBL", "ParticleWheelBR"};
const uint32_t FEATURE_TWO_WHEELED = 0x01;
const int ADRENALINE_REFLECTION = 13;

strova::video::SColor Colour(const uint8_t c[4], int alpha) { return strova::video::SColor(c[0], c[1], c[2], alpha); }
}  // namespace

void RaceCarTrailsSetRandomSeed(uint32_t seed) { s_random.m_seed = seed; }

// Slots 0 to 3 hold the wheel trails in the order of WHEEL_NODES and slots 4 and 5 the nitro
// trails. A wheel without its node leaves its slot as it was, while one missing brake node skips
// both nitro trails. UpdateCarTrails takes slot 0 as the sign that the trails exist.
void RaceCar::InitTrails() {
  if (!m_scene) return;
  for (int w = 0; w < 4; ++w) {
    strova::scene::ISceneNode* wheel = FindNode(m_node, WHEEL_NODES[w]);
    if (!wheel) continue;
    m_trailNodes[w] = RaceCarEffectNodes::CreateTrail(wheel, 0, 0);
    if (m_trailNodes[w]) RaceCarEffectNodes::ShowTrail(m_trailNodes[w], true);
  }
  strova::scene::ISceneNode* left = FindNode(m_node, "BrakeL");
  strova::scene::ISceneNode* right = FindNode(m_node, "BrakeR");
  if (!left || !right) return;
  m_trailNodes[4] = RaceCarEffectNodes::CreateTrail(left, 1, 0.25f);
  m_trailNodes[5] = RaceCarEffectNodes::CreateTrail(right, 2, 0.25f);
  for (int i = 4; i < 6; ++i)
    if (m_trailNodes[i]) RaceCarEffectNodes::ShowTrail(m_trailNodes[i], true);
}

// The skid alpha of wheel w before the crash, two-wheel and speed rules.
static int SkidAlpha(const RaceCar& car, int w) {
  // These surfaces fix the alpha outright, so the slide values count only on the remaining kinds.
  switch (car.m_wheels[w].m_surfaceKind) {
    case 3: case 9: return 50;
    case 4: case 8: return 25;
    case 11: return 0;
    default: break;
  }
  const bool drift = (car.m_flags & PhysicCar::FLAG_DRIFT) && car.m_controlType == CONTROL_PLAYER;
  int a = 0;
  // The alpha grows with the slide and tops out at 220 once the slide reaches a third: 0.25 gives
  // 0.75 * 220 = 165. Slides under 0.1 leave no mark.
  if (((w < 2 && (car.m_flags & PhysicCar::FLAG_FRONT_OVER_GRIP)) || drift) && car.m_riderState != -1 &&
      car.m_slideValues[0] >= 0.1f)
    a = static_cast<int>(std::fmin(car.m_slideValues[0] * 3, 1.0f) * 220);
  // For a drifting player's car this replaces the value above on all four wheels, so there the
  // second slide value decides alone. Without a drift it sets only the rear wheels.
  if ((w >= 2 && (car.m_flags & PhysicCar::FLAG_SLIDING)) || drift)
    a = car.m_slideValues[1] >= 0.1f ? static_cast<int>(std::fmin(car.m_slideValues[1] * 3, 1.0f) * 220) : 0;
  return a;
}

void RaceCar::UpdateCarTrails(int dt) {
  if (!m_trailNodes[0]) return;
  const int kind = RaceKind();
  const bool adrenaline = CurrentRaceWorld().AdrenalineActive();
  const bool crashed = (m_collisionFlags & COLLISION_CRASH_MODE) != 0;
  // Trails run only in race kind 2, at a detail level of 1 or more and outside crash mode.
  // Otherwise they are hidden and their intensity zeroed, so the nitro trails have to ramp up from
  // nothing afterwards.
  if (kind != 2 || m_lod < 1 || crashed) {
    for (int i = 0; i < TRAIL_COUNT; ++i) {
      if (!m_trailNodes[i]) continue;
      RaceCarEffectNodes::ResetTrail(m_trailNodes[i]);
      RaceCarEffectNodes::ShowTrail(m_trailNodes[i], false);
      m_trailShown[i] = false;
      m_trailIntensity[i] = 0;
    }
  } else {
    // Visibility follows the intensity left by the previous update, so a wheel trail given
    // intensity 1 below appears one update later. Only a change touches the node, and a trail is
    // reset just before it shows again.
    for (int i = 0; i < TRAIL_COUNT; ++i) {
      const bool shown = m_trailIntensity[i] > 0;
      if (!m_trailNodes[i] || shown == m_trailShown[i]) continue;
      if (shown) RaceCarEffectNodes::ResetTrail(m_trailNodes[i]);
      RaceCarEffectNodes::ShowTrail(m_trailNodes[i], shown);
      m_trailShown[i] = shown;
    }
    strova::video::IVideoDriver* driver = GetGameDriver();
    const bool shaders = driver && driver->getDriverType() != 0;
    // Driver type 0 gets no skid updates unless adrenaline is on; the nitro trails below are
    // updated either way.
    if (shaders || adrenaline) {
      for (int w = 0; w < 4; ++w) {
        if (!m_trailNodes[w]) continue;
        m_trailIntensity[w] = 1;
        int a = SkidAlpha(*this, w);
        // The order of these rules matters: the random crash value replaces the surface and slide
        // alpha, two-wheeled cars then halve it (165 becomes 82), and a speed over 200 clears it
        // unless the player is drifting.
        if (m_crashType != 0 && m_crashOnGround) a = s_random.Rand(0, 99);
        if (m_carFeatures & FEATURE_TWO_WHEELED) a /= 2;
        const bool drift = (m_flags & FLAG_DRIFT) && m_controlType == CONTROL_PLAYER;
        if (GetCurrentSpeed(false) > 200 && !drift) a = 0;
        // Adrenaline ignores the alpha worked out above and uses the fixed colour's own, halved
        // for two-wheeled cars.
        if (adrenaline) {
          const int alpha = ADRENALINE_SKID_MARK_COLOR[3] / ((m_carFeatures & FEATURE_TWO_WHEELED) ? 2 : 1);
          RaceCarEffectNodes::SetTrailColor(m_trailNodes[w], Colour(ADRENALINE_SKID_MARK_COLOR, alpha));
        } else {
          RaceCarEffectNodes::SetTrailAlpha(m_trailNodes[w], a);
        }
        // Comes last so that it overrides both branches: a car in the air leaves no mark, even
        // under adrenaline.
        if (crashed || (m_flags & FLAG_AIRBORNE)) RaceCarEffectNodes::SetTrailAlpha(m_trailNodes[w], 0);
      }
    }
    UpdateNitroTrails(dt, adrenaline);
  }
  UpdateReflection(kind, adrenaline);
}

void RaceCar::UpdateNitroTrails(int dt, bool adrenaline) {
  strova::core::quaternion bank, tremble;
  GetBankTiltRotation(bank, true, true);
  GetSurfaceTrembleRotation(dt, tremble, 1.0f);
  // The body's bank and the surface tremble are joined into one rotation, so that the trails and
  // the fire systems lean and shake together.
  const strova::core::quaternion rotation = QuatMul(bank, tremble);
  const bool visual = ShouldShowNitroVisual();
  const float speed = GetCurrentSpeed(false);
  if (m_fireCountdown > 0) m_fireCountdown = std::max(0, m_fireCountdown - dt);
  for (int i = 0; i < 2; ++i) {
    void* trail = m_trailNodes[4 + i];
    if (trail) RaceCarEffectNodes::SetTrailRotation(trail, rotation);
    // Done before the check for a missing trail, so the fire still turns with the car when its
    // trail was not created.
    if (m_fireSystems[i]) m_fireSystems[i]->setRotation(rotation);
    if (!trail) continue;
    // Adrenaline shows the trail at a fixed colour and leaves the stored intensity alone; the ramp
    // goes on from that value once the mode ends.
    if (adrenaline) {
      RaceCarEffectNodes::SetTrailColor(trail, Colour(ADRENALINE_NITRO_TRAIL_COLOR, ADRENALINE_NITRO_TRAIL_COLOR[3]));
      RaceCarEffectNodes::ShowTrail(trail, true);
      continue;
    }
    // The player's trail needs a speed of only 15, other cars' need 150.
    const bool fast = IsPlayerCar() ? speed >= 15 : speed >= 150;
    const float target = IsNitroBoosting(visual) && fast ? 1.0f : 0.0f;
    // The intensity rises by 0.003 and falls by 0.001 per millisecond, so a full rise takes about
    // a third of a second and a full fade one second. A 16 ms update adds 0.048. The min and max
    // stop it from overshooting the target.
    float& intensity = m_trailIntensity[4 + i];
    if (intensity < target)
      intensity = std::min(target, intensity + dt * 0.003f);
    else
      intensity = std::max(target, intensity - dt * 0.001f);
    if (intensity > 1) intensity = 1;
    // m_trailShown is cleared along with the node, so that the visibility pass in UpdateCarTrails
    // sees the next rise as a change and shows the trail again.
    if (intensity <= 0) {
      RaceCarEffectNodes::ResetTrail(trail);
      RaceCarEffectNodes::ShowTrail(trail, false);
      m_trailShown[4 + i] = false;
      m_fireVolumes[i] = 0;
      continue;
    }
    // The flag lets the 2000 ms countdown start only once here, at the first visible nitro trail,
    // and not again at each boost.
    if (!m_fireCountdownStarted) {
      m_fireCountdownStarted = true;
      m_fireCountdown = 2000;
    }
    // The fire fades in by chance: it is silent while the countdown exceeds a draw of up to 2000.
    // With 2000 ms left nearly every draw silences it, with 500 left about a quarter do, and at 0
    // the volume simply follows the intensity.
    const float draw = static_cast<float>(strova::os::Randomizer::rand() % 2001);
    m_fireVolumes[i] = m_fireCountdown > draw ? 0.0f : intensity * 100.0f;
    const int alpha = static_cast<int>(intensity * 255);
    const int level = GetNitroLevel(visual);
    // The colour and offset tables are read only for levels 0 to 2, with two offsets per level
    // (level 1 uses entries 2 and 3). Other levels keep the last colour and band and change only
    // the alpha.
    if (level >= 0 && level <= 2) {
      if (strova::video::CMaterial* m = FirstMaterial(m_fireSystems[i])) SetMaterialColour6(*m, aNitroBoostColors[level]);
      RaceCarEffectNodes::SetTrailTextureBand(trail, aNitroBoostOffsets[2 * level], aNitroBoostOffsets[2 * level + 1]);
      RaceCarEffectNodes::SetTrailColor(trail, Colour(aNitroTrailColors[level], alpha));
    } else {
      RaceCarEffectNodes::SetTrailAlpha(trail, alpha);
    }
  }
}

void RaceCar::UpdateReflection(int kind, bool adrenaline) {
  if (kind != 2 && kind != 1 && kind != 4) return;
  // Index 13 serves as a marker that the adrenaline look is applied, so the materials are walked
  // once and not at every update. The player's car and crashing cars carry on with the surface
  // texture.
  if (adrenaline && !IsPlayerCar() && m_crashType == 0) {
    if (m_reflectionIndex == ADRENALINE_REFLECTION) return;
    m_reflectionIndex = ADRENALINE_REFLECTION;
    ForEachMaterial(m_node, [](strova::video::CMaterial& m) {
      if (MaterialRendererNameHas(m, "Body_Refl") || MaterialRendererNameHas(m, "Window_Refl"))
        SetMaterialFloat(m, "minReflection", 0.65f);
    });
    return;
  }
  const int surface = m_wheels[0].m_surfaceKind;
  // Materials are touched only when the surface changes. After adrenaline the marker normally
  // differs from the surface, which forces one pass to put the reflection back.
  if (surface == m_reflectionIndex) return;
  const bool leavingAdrenaline = m_reflectionIndex == ADRENALINE_REFLECTION;
  m_reflectionIndex = surface;
  // A surface outside the table, or one without a texture, leaves the previous texture on the
  // materials.
  strova::video::ITexture* texture =
      surface >= 0 && surface < CAR_REFLECTION_COUNT ? m_reflectionTextures[surface].get() : nullptr;
  ForEachMaterial(m_node, [texture, leavingAdrenaline](strova::video::CMaterial& m) {
    if (texture) SetMaterialSecondTexture(m, texture);
    if (leavingAdrenaline) SetMaterialFloat(m, "minReflection", 0.8f);
  });
}
