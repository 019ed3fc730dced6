/*
 * Sends the track scene's level-object calls through one replaceable object, whose default
 * forwards them to the hub's SceneObjectManager.
 */
#include "game/scene/TrackSceneSeams.h"

#include "game/objects/SceneObjectManager.h"
#include "platform/hub/Game.h"

namespace seam {

namespace {
TrackNeighbours s_waiting;
TrackNeighbours* s_world = &s_waiting;
}  // namespace

void TrackNeighbours::LoadLevel(strova::io::IReadFile* file) { Game::GetSceneObjMgr()->LoadLevel(file); }

const char* TrackNeighbours::SkyTexture() { return Game::GetSceneObjMgr()->GetSkyTexture(); }

TrackNeighbours& TrackWorld() { return *s_world; }
// Null selects the default, so TrackWorld can always dereference s_world. An installed object
// stays the caller's and must outlive its use.
void SetTrackWorld(TrackNeighbours* world) { s_world = world ? world : &s_waiting; }
void ResetTrackSceneSeams() {
  s_world = &s_waiting;
}

}  // namespace seam
