// The track scene's tints (takedown, crash, adrenaline mode) and the sun light the race
// cars tint and darken.
#include <algorithm>

#include "game/car/RaceCar.h"
#include "game/career/TrackManager.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/LensFlareSceneNode.h"
#include "game/render/LowResBatchGridSceneNode.h"
#include "game/render/PostEffects.h"
#include "game/render/RoadBatchGridSceneNode.h"
#include "game/render/SkyBoxSceneNode.h"
#include "game/render/Trail.h"
#include "game/render/TrailManager.h"
#include "game/scene/TrackEffects.h"
#include "game/scene/TrackInfoFields.h"
#include "game/scene/TrackRace.h"
#include "game/scene/TrackScene.h"
#include "game/sound/SoundManager.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/mesh/IMesh.h"
#include "scene/nodes/CLightSceneNode.h"
#include "video/ITexture.h"

using namespace strova;

// The node is returned with the reference its creation gave it, so the caller must drop it once a
// parent holds it. BakeHolders does this right after adding the grid to the root.
scene::CBatchSceneNode* TrackEffects::MakeRoadBatchGrid(const boost::intrusive_ptr<scene::CBatchMesh>& mesh) {
  return new RoadBatchGridSceneNode(core::dimension2d<unsigned int>(16, 16), 1, -1, mesh);
}

scene::CBatchSceneNode* TrackEffects::MakeLowResBatchGrid(const boost::intrusive_ptr<scene::CBatchMesh>& mesh) {
  return new LowResBatchGridSceneNode(core::dimension2d<unsigned int>(16, 16), 1, -1, mesh);
}

// The box sits at the origin with no rotation and unit scale. MakeSky attaches the result and
// drops the creation reference.
scene::ISceneNode* TrackEffects::MakeSkyBox(const boost::intrusive_ptr<scene::IMesh>& mesh) {
  return new SkyBoxSceneNode(mesh, -1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1));
}

scene::ISceneNode* TrackEffects::MakeLensFlare(video::IVideoDriver* driver,
                                               const boost::intrusive_ptr<video::ITexture>& texture,
                                               const core::vector3df& sun) {
  // Without a driver the result is null, so the caller has to test it before attaching it, as
  // TrackScene::MakeLensFlare does.
  return driver ? new LensFlareSceneNode(driver, texture, sun) : nullptr;
}

void TrackEffects::ActivatePostEffect(int effect) {
  if (Game* game = Game::s_pInstance)
    if (game->m_pPostEffects) game->m_pPostEffects->ActivateEffect(effect);
}

// The trail travels as a void pointer, so TrackScene holds it without knowing the Trail type. The
// sizes lose their fraction in the cast to unsigned (48.9 becomes 48) and must not be negative.
// With no scene manager or trail manager the result is null.
void* TrackEffects::AddTrail(int length, const boost::intrusive_ptr<video::ITexture>& texture, float size0,
                             float size1, int type, bool flag) {
  CustomSceneManager* manager = GetCustomSceneManager();
  if (!manager || !manager->m_trailManager) return nullptr;
  Trail* trail = manager->m_trailManager->AddTrail(length, texture, static_cast<unsigned>(size0),
                                                   static_cast<unsigned>(size1), static_cast<TRAIL_TYPE>(type), flag);
  if (trail) trail->m_fadeTail = true;
  return trail;
}

// The cast back from void is unchecked, so only a pointer that AddTrail returned may be passed.
void TrackEffects::RemoveTrail(void* trail) {
  CustomSceneManager* manager = GetCustomSceneManager();
  if (manager && manager->m_trailManager) manager->m_trailManager->RemoveTrail(static_cast<Trail*>(trail));
}

void TrackEffects::SwapTrailTexture(const boost::intrusive_ptr<video::ITexture>& texture) {
  CustomSceneManager* manager = GetCustomSceneManager();
  if (manager && manager->m_trailManager) manager->m_trailManager->SwapTrailtexture(texture);
}

namespace {

TrackEffects s_gameEffects;
// Starts at the built-in object and goes back to it when SetEffects gets null, so Effects() can
// dereference it without a test. The pointer is shared by the whole program and does not own its
// target: a replacement must outlive its use here. s_race follows the same rule.
TrackEffects* s_effects = &s_gameEffects;
TrackRace s_localRace;
TrackRace* s_race = &s_localRace;

}  // namespace

TrackEffects& TrackScene::Effects() { return *s_effects; }
void TrackScene::SetEffects(TrackEffects* effects) { s_effects = effects ? effects : &s_gameEffects; }
TrackRace& TrackScene::Race() { return *s_race; }
void TrackScene::SetRace(TrackRace* race) { s_race = race ? race : &s_localRace; }

namespace {

uint32_t trackColour(int field) {
  return static_cast<uint32_t>(TrackManager::GetInstance()->GetTrackInfo(BaseScene::m_currentTrack, field));
}

// The type test must come before the static cast, which would accept any node. The returned
// pointer is borrowed from the node, and null means there is no light to change.
video::CLight* lightOf(scene::ISceneNode* node) {
  if (!node || node->getType() != scene::ESNT_LIGHT) return nullptr;
  return static_cast<scene::CLightSceneNode*>(node)->getLight().get();
}

// A float product as an unsigned integer, truncated and clamped to 0 to 255.
unsigned clampByte(float v) { return v <= 0 ? 0u : v >= 255.0f ? 255u : static_cast<unsigned>(v); }

// Uses the same index order as setChannel (0 red, 1 green, 2 blue, otherwise alpha), so a loop
// from 0 to 3 pairs like with like. Values here run from 0 to 255 while setChannel stores
// fractions, hence the division by 255 in the callers.
float channel(const video::SColor& c, int i) {
  switch (i) {
    case 0: return static_cast<float>(c.getRed());
    case 1: return static_cast<float>(c.getGreen());
    case 2: return static_cast<float>(c.getBlue());
    default: return static_cast<float>(c.getAlpha());
  }
}

void setChannel(video::SColorf& c, int i, float v) {
  if (i == 0) c.r = v;
  else if (i == 1) c.g = v;
  else if (i == 2) c.b = v;
  else c.a = v;
}

}  // namespace

// Takedown, crash and adrenaline tints all run through the one m_materialEffects, and the stop
// call does not say which tint it means.
void TrackScene::SetTakeDownEffect(bool on) {
  if (!on) {
    m_materialEffects.StopEffect();
    return;
  }
  const uint32_t c = trackColour(TIF_TAKEDOWN_COLOR);
  m_materialEffects.StartEffect(1, 1, c, c, c);
}

void TrackScene::SetCrashEffect(bool on) {
  if (!on) {
    m_materialEffects.StopEffect();
    return;
  }
  const uint32_t c = trackColour(TIF_CRASH_COLOR);
  m_materialEffects.StartEffect(1, 1, c, c, c);
}

void TrackScene::SetAdrenalineModeActivated(bool on, bool count) {
  // A repeated call with the same state ends here, so it neither restarts the tint and sound nor
  // counts the activation twice.
  if (on == m_isAdrenalineActive) return;
  m_isAdrenalineActive = on;
  if (on) {
    const uint32_t c = trackColour(TIF_ADRENALINE_COLOR);
    m_materialEffects.StartEffect(200, 1400, c, c, c);
    // Only a switch to on can count. ResetTrack passes false for both arguments and clears the
    // counter itself.
    if (count) ++m_adrenalineCount;
  } else {
    m_materialEffects.StopEffect();
  }
  if (DeviceConfig::s_useAdrenalineNitro) {
    // Element 2 is the nitro skid mark texture and element 0 the plain one, as LoadRoadEffects
    // fills them.
    s_effects->SwapTrailTexture(m_trailTextures[on ? 2 : 0]);
    ActivateNitroLine(on);
  }
  SoundManager* sound = Game::GetSoundManager();
  if (on) {
    RaceCar* player = GetCar(0);
    sound->Play3D(59, player ? player->PhysicObject::m_position : core::vector3df(0, 0, 0), false, 1.0f);
  } else {
    sound->Stop(59, 1400, -1);
  }
}

// Works from the stored track colours, not from the light's present ones, so repeated calls do not
// build up. Ambient is scaled by k alone, diffuse by k and the colour, and specular takes the
// colour alone. With k 0.5, a stored diffuse red of 200 and a colour red of 128, the steps give
// 100, then 50.2 cut to 50, then 50 / 255, about 0.196.
void TrackScene::SetLightColor(video::SColor colour, float k) {
  video::CLight* light = lightOf(m_sunLight);
  if (!light) return;
  for (int i = 0; i < 4; ++i) {
    setChannel(light->AmbientColor, i, clampByte(k * channel(m_ambientColor, i)) / 255.0f);
    const float diffuse = static_cast<float>(clampByte(k * channel(m_diffuseColor, i)));
    setChannel(light->DiffuseColor, i, clampByte(channel(colour, i) / 255.0f * diffuse) / 255.0f);
    setChannel(light->SpecularColor, i, channel(colour, i) / 255.0f);
  }
}

// The flag is stored even when there is no sun light. In shadow, a scales ambient and diffuse and
// b scales specular: an ambient red of 101 with a at 0.5 gives 50.5, cut to 50, then about 0.196.
// Out of shadow both factors are ignored and the stored colours return, which also overwrites what
// SetLightColor last wrote.
void TrackScene::SetCarInShadow(bool inShadow, float a, float b) {
  m_isCarInShadow = inShadow;
  video::CLight* light = lightOf(m_sunLight);
  if (!light) return;
  for (int i = 0; i < 4; ++i) {
    const float ambient = channel(m_ambientColor, i), diffuse = channel(m_diffuseColor, i);
    const float specular = channel(m_specularColor, i);
    setChannel(light->AmbientColor, i, (inShadow ? clampByte(a * ambient) : ambient) / 255.0f);
    setChannel(light->DiffuseColor, i, (inShadow ? clampByte(a * diffuse) : diffuse) / 255.0f);
    setChannel(light->SpecularColor, i, (inShadow ? clampByte(b * specular) : specular) / 255.0f);
  }
}
