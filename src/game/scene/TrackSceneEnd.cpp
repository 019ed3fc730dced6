// What the end cut-scene hides of the track scene.
#include "game/car/RaceCar.h"
#include "game/scene/TrackScene.h"

// Car 0, the player's, is left out of the list, and entries can be null, so the caller must test
// each node before hiding it.
std::vector<strova::scene::ISceneNode*> TrackScene::GetNodesToHideAtEnd() {
  std::vector<strova::scene::ISceneNode*> nodes = {m_roadBatchNode, m_lowResBatchNode, m_batchGridNode,
                                                   m_sceneNode,     m_extraNode,       m_nitroLineNode};
  for (size_t i = 1; i < m_raceCars.size(); ++i) nodes.push_back(m_raceCars[i] ? m_raceCars[i]->m_node : nullptr);
  return nodes;
}
