// What the road grid and the far grid share: the engine's batch grid node registering
// into the game scene manager's own passes. One registration culls the whole node and
// its cells against one slice of the camera (CULL_TYPE), marks the visible segments by
// "SegmentAutomaticCulling" (0, 1 and 4: every segment of the covered cells; 2 and 8: the
// engine's frustum-box and three-plane frustum-box cell tests), then files the solid
// batches (once for the whole node, or batch by batch) in the class's solid pass and,
// when asked, the transparent segments in pass 10.
//
// Under a scene manager of another kind the node registers as the engine's grid.
#pragma once

#include "scene/batch/CBatchGridSceneNode.h"

class CustomSceneManager;

class GameBatchGridSceneNode
    : public strova::scene::CBatchGridSceneNodeTmpl<strova::scene::CBatchSceneNode, strova::scene::CBatchMesh> {
 public:
  typedef strova::scene::CBatchGridSceneNodeTmpl<strova::scene::CBatchSceneNode, strova::scene::CBatchMesh> Base;

  // The node itself culled by "frustum_box"; the engine's defaults otherwise.
  GameBatchGridSceneNode(const strova::core::dimension2d<unsigned int>& size, unsigned int upAxis, int id,
                         const boost::intrusive_ptr<strova::scene::CBatchMesh>& mesh, int cullType, int solidPass,
                         bool transparent);
  ~GameBatchGridSceneNode() override;

  // Always true.
  bool onRegisterSceneNode() override;
  // Every solid batch with visible indices, in the class's solid pass, render data i for
  // batch i (from 1); changed flags and ticks as the engine's own.
  void registerSolidBatches();
  // Every visible transparent segment in pass 10 at its box centre with its layer.
  void registerTransparentBatches();

 private:
  int m_cullType;
  int m_solidPass;
  bool m_transparent;
};
