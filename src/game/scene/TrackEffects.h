// The track scene's effect nodes and trails: the game's RoadBatchGridSceneNode and
// LowResBatchGridSceneNode for the road and low-detail grids, its SkyBoxSceneNode and
// LensFlareSceneNode, the game scene manager's trail manager and the hub's post-effect
// chain. Tests give effects of their own to see or change what the scene builds:
//
//   TrackScene::SetEffects(&recording);   // null: the game's own again
//
// Render thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/vector3d.h"

namespace strova {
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

class TrackEffects {
 public:
  virtual ~TrackEffects() {}
  // RoadBatchGridSceneNode and LowResBatchGridSceneNode (16 x 16 cells, value 1, id -1).
  virtual strova::scene::CBatchSceneNode* MakeRoadBatchGrid(const boost::intrusive_ptr<strova::scene::CBatchMesh>& mesh);
  virtual strova::scene::CBatchSceneNode* MakeLowResBatchGrid(const boost::intrusive_ptr<strova::scene::CBatchMesh>& mesh);
  // SkyBoxSceneNode over the mesh of the sky child's mesh node; null when none is made.
  virtual strova::scene::ISceneNode* MakeSkyBox(const boost::intrusive_ptr<strova::scene::IMesh>& mesh);
  // LensFlareSceneNode toward the sun; null without a driver.
  virtual strova::scene::ISceneNode* MakeLensFlare(strova::video::IVideoDriver* driver,
                                                   const boost::intrusive_ptr<strova::video::ITexture>& texture,
                                                   const strova::core::vector3df& sun);
  // TrailManager::AddTrail of the game scene manager's trail manager, with the trail's
  // fade tail set; null when the manager has no trail manager.
  virtual void* AddTrail(int length, const boost::intrusive_ptr<strova::video::ITexture>& texture, float size0,
                         float size1, int type, bool flag);
  virtual void RemoveTrail(void* trail);
  // The texture of the skid-mark (kind 0) trails.
  virtual void SwapTrailTexture(const boost::intrusive_ptr<strova::video::ITexture>& texture);
  // Activates a post effect when the game's post-effect chain exists.
  virtual void ActivatePostEffect(int effect);
};
