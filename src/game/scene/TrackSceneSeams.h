// What the track scene needs of the level objects: the level object file's reader
// (SceneObjectManager, answered by the hub's manager). Whoever builds it installs it:
//
//   seam::SetTrackWorld(&theWorld);
//   seam::TrackWorld().LoadLevel(packAtSubFile1);   // the track scene's call site
//   seam::ResetTrackSceneSeams();                   // tests: neutral again
//
// With nothing installed the calls reach the hub's manager. Render thread only.
#pragma once

namespace strova {
namespace io {
class IReadFile;
}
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

TrackNeighbours& TrackWorld();
void SetTrackWorld(TrackNeighbours*);
void ResetTrackSceneSeams();

}  // namespace seam
