// What the track scene needs of neighbours: the level object file's reader
// (SceneObjectManager, answered by the hub's manager), the track's effect nodes, and the
// race state and network game above the scene. Whoever builds a neighbour installs it:
//
//   seam::SetTrackWorld(&theWorld);
//   seam::TrackWorld().LoadLevel(packAtSubFile1);   // the track scene's call site
//   seam::ResetTrackSceneSeams();                   // tests: neutral again
//
// With nothing installed every call is skipped with a neutral answer, and the first call
// to each is logged by name. Render thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/vector3d.h"
#include "kestrbase/seam/WaitingNeighbour.h"

class RaceCar;
struct PlayerInfo;
namespace strova {
namespace io {
class IReadFile;
}
namespace scene {
class CBatchMesh;
class CBatchSceneNode;
class IMesh;
class ISceneNode;
}  // namespace scene
namespace video {
class ITexture;
class IVideoDriver;
}  // namespace video
}  // namespace strova

namespace seam {

class TrackNeighbours {
 public:
  virtual ~TrackNeighbours() {}
  // SceneObjectManager::LoadLevel of the hub's manager over the pack positioned at the
  // level object file.
  virtual void LoadLevel(strova::io::IReadFile* file);
  // SceneObjectManager::GetSkyTexture: the level's sky texture name, null for none.
  virtual const char* SkyTexture();
};

// The race state (GS_Race) and the network game (NetworkManager) as the track scene asks
// them while it builds and runs a race. With nothing installed the race is local: no
// network game, no race-ended flag, nothing to reset or send.
class TrackRace {
 public:
  virtual ~TrackRace() {}
  // NetworkManager::IsMultiplayer, its human player count, this device hosts, and the
  // single-car flag (the race has the player's car only and uses no player records).
  virtual bool IsMultiplayer() { KESTR_SEAM_WAITING(); return false; }
  virtual int HumanPlayerCount() { KESTR_SEAM_WAITING(); return 0; }
  virtual bool IsHost() { KESTR_SEAM_WAITING(); return false; }
  virtual bool SingleCarFlag() { KESTR_SEAM_WAITING(); return false; }
  // NetworkManager::FindPlayerIndex of the local member id (-1 absent).
  virtual int LocalPlayerIndex() { KESTR_SEAM_WAITING(); return -1; }
  // NetworkManager::GetPlayerInfo (index): the record's car id, grid place and paint
  // record; false when there is no such record. SetPlayerSlot writes its race slot.
  virtual bool PlayerRecord(int /*index*/, int& /*carId*/, int& /*gridPlace*/, PlayerInfo*& /*info*/) {
    KESTR_SEAM_WAITING();
    return false;
  }
  virtual void SetPlayerSlot(int /*index*/, int /*slot*/) { KESTR_SEAM_WAITING(); }
  // NetworkManager::UpdateNetworkPlayerCar (nothing in a local race).
  virtual void UpdateNetworkPlayerCar(int /*dt*/, RaceCar* /*player*/) { KESTR_SEAM_WAITING(); }
  // The race state's race-ended flag, and GS_Race::ResetRace when the state exists.
  virtual bool RaceEnded() { KESTR_SEAM_WAITING(); return false; }
  virtual void ResetRace() { KESTR_SEAM_WAITING(); }
};

// The track's effect nodes and trails. With nothing installed the road and low-detail
// grids are the game's RoadBatchGridSceneNode and LowResBatchGridSceneNode, the sky box
// its SkyBoxSceneNode, the lens flare its LensFlareSceneNode, the trails go to the game
// scene manager's trail manager and the post effect to the hub's post-effect chain.
class TrackEffects {
 public:
  virtual ~TrackEffects() {}
  // RoadBatchGridSceneNode and LowResBatchGridSceneNode (16 x 16 cells, value 1, id -1).
  virtual strova::scene::CBatchSceneNode* MakeRoadBatchGrid(const boost::intrusive_ptr<strova::scene::CBatchMesh>& mesh);
  virtual strova::scene::CBatchSceneNode* MakeLowResBatchGrid(const boost::intrusive_ptr<strova::scene::CBatchMesh>& mesh);
  // SkyBoxSceneNode over the mesh of the sky child's mesh node; null when none is made.
  virtual strova::scene::ISceneNode* MakeSkyBox(const boost::intrusive_ptr<strova::scene::IMesh>& mesh);
  // LensFlareSceneNode toward the sun; null when none is made.
  virtual strova::scene::ISceneNode* MakeLensFlare(strova::video::IVideoDriver* driver,
                                                   const boost::intrusive_ptr<strova::video::ITexture>& texture,
                                                   const strova::core::vector3df& sun);
  // TrailManager::AddTrail of the game scene manager's trail manager, with the trail's
  // first node option (fade tail) set; null when none is made.
  virtual void* AddTrail(int length, const boost::intrusive_ptr<strova::video::ITexture>& texture, float size0,
                         float size1, int type, bool flag);
  // TrailManager::RemoveTrail of the game scene manager's trail manager.
  virtual void RemoveTrail(void* trail);
  // TrailManager::SwapTrailtexture of the game scene manager's trail manager: the texture
  // of the skid-mark (kind 0) trails.
  virtual void SwapTrailTexture(const boost::intrusive_ptr<strova::video::ITexture>& texture);
  // Activates post effect 0 when the game's post-effect chain exists.
  virtual void ActivatePostEffect(int effect);
};

TrackNeighbours& TrackWorld();
void SetTrackWorld(TrackNeighbours*);
TrackEffects& TrackFx();
void SetTrackFx(TrackEffects*);
TrackRace& TrackRaceState();
void SetTrackRace(TrackRace*);
void ResetTrackSceneSeams();

}  // namespace seam
