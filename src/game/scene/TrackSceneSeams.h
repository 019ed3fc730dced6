// What the track scene's loading and teardown need of neighbours built elsewhere: the
// level object file's reader (SceneObjectManager), the colour-ramp material effects
// (MaterialEffectManager and its material table), the traffic and the race cars. Whoever
// builds a neighbour installs it:
//
//   seam::SetTrackWorld(&theWorld);
//   seam::TrackWorld().LoadLevel(packAtSubFile1);   // the track scene's call site
//   seam::ResetTrackSceneSeams();                   // tests: neutral again
//
// With nothing installed every call is skipped with a neutral answer, and the first call
// to each is logged by name. Render thread only.
#pragma once

#include "kestrbase/seam/WaitingNeighbour.h"

class RaceCar;
namespace strova {
namespace io {
class IReadFile;
}
namespace scene {
class ISceneNode;
}
}  // namespace strova

namespace seam {

class TrackNeighbours {
 public:
  virtual ~TrackNeighbours() {}
  // SceneObjectManager::LoadLevel over the pack positioned at the level object file.
  virtual void LoadLevel(strova::io::IReadFile* /*file*/) { KESTR_SEAM_WAITING(); }
  // SceneObjectManager::GetSkyTexture: the level's sky texture name, null for none.
  virtual const char* SkyTexture() { KESTR_SEAM_WAITING(); return nullptr; }
  // MaterialEffectManager::Init over the level, extra, road, low-detail and general nodes.
  virtual void InitMaterialEffects(strova::scene::ISceneNode* /*level*/, strova::scene::ISceneNode* /*extra*/,
                                   strova::scene::ISceneNode* /*road*/, strova::scene::ISceneNode* /*lowRes*/,
                                   strova::scene::ISceneNode* /*batch*/) { KESTR_SEAM_WAITING(); }
  // Empties the program-wide material table origMaterialInfo.
  virtual void ClearMaterialTable() { KESTR_SEAM_WAITING(); }
  // TrafficManager::Uninit.
  virtual void TrafficUninit() { KESTR_SEAM_WAITING(); }
  // Deletes a race car the scene owns.
  virtual void DeleteRaceCar(RaceCar* /*car*/) { KESTR_SEAM_WAITING(); }
};

TrackNeighbours& TrackWorld();
void SetTrackWorld(TrackNeighbours*);
void ResetTrackSceneSeams();

}  // namespace seam
