/*
 * Passes fixed culling and pass settings to GameBatchGridSceneNode, which supplies the rest of the
 * behaviour.
 */
#include "game/render/RoadBatchGridSceneNode.h"

#include "game/render/CustomSceneManager.h"

RoadBatchGridSceneNode::RoadBatchGridSceneNode(const strova::core::dimension2d<unsigned int>& size,
                                               unsigned int upAxis, int id,
                                               const boost::intrusive_ptr<strova::scene::CBatchMesh>& mesh)
    : GameBatchGridSceneNode(size, upAxis, id, mesh, CULL_NEAR, EGRP_LEVEL_BATCHES, true) {
  // Segment culling is a separate setting from the CULL_NEAR given to the base.
  setSegmentCulling(strova::scene::ECT_FRUSTUM_BOX_3);
}

RoadBatchGridSceneNode::~RoadBatchGridSceneNode() {}
