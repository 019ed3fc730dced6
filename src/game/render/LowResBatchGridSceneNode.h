// The low-detail distant scenery of a track: a batch grid culled with the far slice
// (CULL_FAR), its solid batches in the game's pass 11, which the scene manager draws
// right after the sky under the far projection and then clears the depth buffer, so this
// scenery always lies behind the rest. No transparent part.
//
//   LowResBatchGridSceneNode* far = new LowResBatchGridSceneNode(dimension2d<unsigned>(16, 16), 1, -1, mesh);
#pragma once

#include "game/render/GameBatchGridSceneNode.h"

class LowResBatchGridSceneNode : public GameBatchGridSceneNode {
 public:
  LowResBatchGridSceneNode(const strova::core::dimension2d<unsigned int>& size, unsigned int upAxis, int id,
                           const boost::intrusive_ptr<strova::scene::CBatchMesh>& mesh);
  ~LowResBatchGridSceneNode() override;
};
