// The road surface of a track: the road meshes compiled into one batch mesh on a grid
// of cells over the ground, culled with the near slice (CULL_NEAR), cells and segments
// by the three-plane frustum box ("SegmentAutomaticCulling" 8); solid batches in the
// game's pass 9, transparent segments in pass 10.
//
//   RoadBatchGridSceneNode* road = new RoadBatchGridSceneNode(dimension2d<unsigned>(16, 16), 1, -1, mesh);
//   root->addChild(road); road->drop();
#pragma once

#include "game/render/GameBatchGridSceneNode.h"

class RoadBatchGridSceneNode : public GameBatchGridSceneNode {
 public:
  RoadBatchGridSceneNode(const strova::core::dimension2d<unsigned int>& size, unsigned int upAxis, int id,
                         const boost::intrusive_ptr<strova::scene::CBatchMesh>& mesh);
  ~RoadBatchGridSceneNode() override;
};
