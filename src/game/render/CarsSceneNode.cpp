/*
 * Builds a grouping node with id -1 and a fixed box from -1 to 1 that ignores its children's
 * extent.
 */
#include "game/render/CarsSceneNode.h"

#include "scene/ECullingTypes.h"
#include "scene/ESceneNodeTypes.h"

CarsSceneNode::CarsSceneNode()
    : strova::scene::ISceneNode(-1), m_boundingBox(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f) {
  setAutomaticCulling(strova::scene::ECT_OFF);
}

CarsSceneNode::~CarsSceneNode() {}

uint32_t CarsSceneNode::getType() const { return strova::scene::ESNT_ANY; }
