// What the track scene's loading and teardown need of neighbours built elsewhere: the
// level object file's reader (SceneObjectManager) and the race cars. Whoever
// builds a neighbour installs it:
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
  // SceneObjectManager::LoadLevel over the pack positioned at the level object file.
  virtual void LoadLevel(strova::io::IReadFile* /*file*/) { KESTR_SEAM_WAITING(); }
  // SceneObjectManager::GetSkyTexture: the level's sky texture name, null for none.
  virtual const char* SkyTexture() { KESTR_SEAM_WAITING(); return nullptr; }
  // Deletes a race car the scene owns.
  virtual void DeleteRaceCar(RaceCar* /*car*/) { KESTR_SEAM_WAITING(); }
};

// The track's effect nodes and trails. With nothing installed the road and low-detail
// grids are the game's RoadBatchGridSceneNode and LowResBatchGridSceneNode, the sky box
// its SkyBoxSceneNode, the trails go to the game scene manager's trail manager, and the
// lens flare and post effect are skipped.
class TrackEffects {
 public:
  virtual ~TrackEffects() {}
  // RoadBatchGridSceneNode and LowResBatchGridSceneNode (16 x 16 cells, value 1, id -1).
  virtual strova::scene::CBatchSceneNode* MakeRoadBatchGrid(const boost::intrusive_ptr<strova::scene::CBatchMesh>& mesh);
  virtual strova::scene::CBatchSceneNode* MakeLowResBatchGrid(const boost::intrusive_ptr<strova::scene::CBatchMesh>& mesh);
  // SkyBoxSceneNode over the mesh of the sky child's mesh node; null when none is made.
  virtual strova::scene::ISceneNode* MakeSkyBox(const boost::intrusive_ptr<strova::scene::IMesh>& mesh);
  // LensFlareSceneNode toward the sun; null when none is made.
  virtual strova::scene::ISceneNode* MakeLensFlare(strova::video::IVideoDriver* /*driver*/,
                                                   const boost::intrusive_ptr<strova::video::ITexture>& /*texture*/,
                                                   const strova::core::vector3df& /*sun*/) {
    KESTR_SEAM_WAITING();
    return nullptr;
  }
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
  virtual void ActivatePostEffect(int /*effect*/) { KESTR_SEAM_WAITING(); }
};

TrackNeighbours& TrackWorld();
void SetTrackWorld(TrackNeighbours*);
TrackEffects& TrackFx();
void SetTrackFx(TrackEffects*);
void ResetTrackSceneSeams();

}  // namespace seam
