// The game's batch grid node for static scenery: the engine's grid node, culled with the
// near slice of the game's scene manager, its cells and segments with the left, right
// and far planes only, and its solid batches filed once in the level batch pass (9).
//
//   CustomBatchGridSceneNode* grid =
//       new CustomBatchGridSceneNode(dimension2d<unsigned>(16, 16), 1, -1, batchMesh);
//   root->addChild(grid); grid->drop();
//
// Up axis 0, 1 or 2 builds the cells at once; 3 builds none until the engine's grid is
// given an axis. Under a scene manager of another kind it registers as the engine's node.
#pragma once

#include "scene/batch/CBatchGridSceneNode.h"

class CustomBatchGridSceneNode
    : public strova::scene::CBatchGridSceneNodeTmpl<strova::scene::CBatchSceneNode, strova::scene::CBatchMesh> {
 public:
  typedef strova::scene::CBatchGridSceneNodeTmpl<strova::scene::CBatchSceneNode, strova::scene::CBatchMesh> Base;

  CustomBatchGridSceneNode(const strova::core::dimension2d<unsigned int>& size, unsigned int upAxis, int id,
                           const boost::intrusive_ptr<strova::scene::CBatchMesh>& mesh);
  ~CustomBatchGridSceneNode() override;

  // Always true: the node's children register too.
  bool onRegisterSceneNode() override;
};
