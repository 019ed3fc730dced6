#include "game/scene/TrackSceneSeams.h"

#include "game/render/CustomSceneManager.h"
#include "game/render/LensFlareSceneNode.h"
#include "game/render/LowResBatchGridSceneNode.h"
#include "game/render/PostEffects.h"
#include "game/render/RoadBatchGridSceneNode.h"
#include "game/render/SkyBoxSceneNode.h"
#include "game/objects/SceneObjectManager.h"
#include "game/render/Trail.h"
#include "game/render/TrailManager.h"
#include "scene/mesh/IMesh.h"
#include "platform/hub/Game.h"
#include "video/ITexture.h"

namespace seam {

namespace {
TrackNeighbours s_waiting;
TrackNeighbours* s_world = &s_waiting;
TrackEffects s_waitingFx;
TrackEffects* s_fx = &s_waitingFx;
TrackRace s_localRace;
TrackRace* s_race = &s_localRace;
}  // namespace

void TrackNeighbours::LoadLevel(strova::io::IReadFile* file) { Game::GetSceneObjMgr()->LoadLevel(file); }

const char* TrackNeighbours::SkyTexture() { return Game::GetSceneObjMgr()->GetSkyTexture(); }

strova::scene::CBatchSceneNode* TrackEffects::MakeRoadBatchGrid(
    const boost::intrusive_ptr<strova::scene::CBatchMesh>& mesh) {
  return new RoadBatchGridSceneNode(strova::core::dimension2d<unsigned int>(16, 16), 1, -1, mesh);
}
strova::scene::CBatchSceneNode* TrackEffects::MakeLowResBatchGrid(
    const boost::intrusive_ptr<strova::scene::CBatchMesh>& mesh) {
  return new LowResBatchGridSceneNode(strova::core::dimension2d<unsigned int>(16, 16), 1, -1, mesh);
}

strova::scene::ISceneNode* TrackEffects::MakeSkyBox(const boost::intrusive_ptr<strova::scene::IMesh>& mesh) {
  return new SkyBoxSceneNode(mesh, -1, strova::core::vector3df(0, 0, 0), strova::core::quaternion(),
                             strova::core::vector3df(1, 1, 1));
}

strova::scene::ISceneNode* TrackEffects::MakeLensFlare(strova::video::IVideoDriver* driver,
                                                       const boost::intrusive_ptr<strova::video::ITexture>& texture,
                                                       const strova::core::vector3df& sun) {
  return driver ? new LensFlareSceneNode(driver, texture, sun) : nullptr;
}

void TrackEffects::ActivatePostEffect(int effect) {
  if (Game* game = Game::s_pInstance)
    if (game->m_pPostEffects) game->m_pPostEffects->ActivateEffect(effect);
}

void* TrackEffects::AddTrail(int length, const boost::intrusive_ptr<strova::video::ITexture>& texture, float size0,
                             float size1, int type, bool flag) {
  CustomSceneManager* manager = GetCustomSceneManager();
  if (!manager || !manager->m_trailManager) return nullptr;
  Trail* trail = manager->m_trailManager->AddTrail(length, texture, static_cast<unsigned>(size0),
                                                   static_cast<unsigned>(size1), static_cast<TRAIL_TYPE>(type), flag);
  if (trail) trail->m_fadeTail = true;
  return trail;
}

void TrackEffects::RemoveTrail(void* trail) {
  CustomSceneManager* manager = GetCustomSceneManager();
  if (manager && manager->m_trailManager) manager->m_trailManager->RemoveTrail(static_cast<Trail*>(trail));
}

void TrackEffects::SwapTrailTexture(const boost::intrusive_ptr<strova::video::ITexture>& texture) {
  CustomSceneManager* manager = GetCustomSceneManager();
  if (manager && manager->m_trailManager) manager->m_trailManager->SwapTrailtexture(texture);
}

TrackNeighbours& TrackWorld() { return *s_world; }
void SetTrackWorld(TrackNeighbours* world) { s_world = world ? world : &s_waiting; }
TrackEffects& TrackFx() { return *s_fx; }
void SetTrackFx(TrackEffects* fx) { s_fx = fx ? fx : &s_waitingFx; }
TrackRace& TrackRaceState() { return *s_race; }
void SetTrackRace(TrackRace* race) { s_race = race ? race : &s_localRace; }
void ResetTrackSceneSeams() {
  s_world = &s_waiting;
  s_fx = &s_waitingFx;
  s_race = &s_localRace;
}

}  // namespace seam
