// Scene files into the tree and out again, with the application's collada factory.
#include "collada/database/CColladaDatabase.h"
#include "game/render/CustomColladaFactory.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/SceneHelper.h"
#include "platform/hub/Game.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ISceneNode.h"

using namespace strova;

namespace {

// The application's collada factory (a process-wide one while no application exists).
CustomColladaFactory* gameColladaFactory() { return &GameColladaFactory(); }

}  // namespace

// The returned node still carries the reference constructScene gave it, since nothing drops it
// after addChild; SceneMng_Deconstruct is the counterpart that gives it back. A null position,
// rotation or scale leaves what the file set.
scene::ISceneNode* CustomSceneManager::SceneMng_Construct(ISceneNode* parent, const char* fileName,
                                                          bool attachAnimation, const core::vector3df* position,
                                                          const core::quaternion* rotation,
                                                          const core::vector3df* scale, bool withoutLights) {
  video::IVideoDriver* driver = GetGameDriver() ? GetGameDriver() : Driver;
  ISceneNode* node =
      collada::CColladaDatabase::constructScene(driver, fileName, attachAnimation, gameColladaFactory());
  if (!node) return nullptr;
  // Lights go before the node joins the tree, so the tree never holds them.
  if (withoutLights) SceneHelper::RemoveChildNodeType(node, scene::ESNT_LIGHT);
  (parent ? parent : Root)->addChild(node);
  if (position) node->setPosition(*position);
  if (rotation) node->setRotation(*rotation);
  if (scale) node->setScale(*scale);
  return node;
}

// The parent must be the one given to SceneMng_Construct, with null again meaning Root, because
// the node is removed from exactly that parent.
void CustomSceneManager::SceneMng_Deconstruct(ISceneNode* node, ISceneNode* parent) {
  if (!node) return;
  (parent ? parent : Root)->removeChild(node);
  // The drop comes last because it may destroy the node, which removeChild still needs.
  node->drop();
}
