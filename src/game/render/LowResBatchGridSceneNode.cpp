/*
 * Only fixes the far culling slice, the far pass and the absent transparent part; culling, segment
 * marking and batch registration run in the base class.
 */
#include "game/render/LowResBatchGridSceneNode.h"

#include "game/render/CustomSceneManager.h"

LowResBatchGridSceneNode::LowResBatchGridSceneNode(const strova::core::dimension2d<unsigned int>& size,
                                                   unsigned int upAxis, int id,
                                                   const boost::intrusive_ptr<strova::scene::CBatchMesh>& mesh)
    : GameBatchGridSceneNode(size, upAxis, id, mesh, CULL_FAR, EGRP_FAR, false) {}

LowResBatchGridSceneNode::~LowResBatchGridSceneNode() {}
