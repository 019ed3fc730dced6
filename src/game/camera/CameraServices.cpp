// The camera's services to the race world: the visibility of a box in the near slice and
// a collision-response animator that keeps the camera node out of a named mesh.
#include <boost/intrusive_ptr.hpp>

#include "scene/ISceneNodeAnimator.h"
#include "scene/mesh/IMesh.h"

#include "collada/database/ColladaNodeTypes.h"
#include "game/camera/Camera.h"
#include "game/camera/CameraWorld.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/SceneHelper.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNodeAnimatorFactory.h"
#include "scene/SViewFrustum.h"
#include "scene/animators/ISceneNodeAnimatorCollisionResponse.h"
#include "scene/select/COctTreeTriangleSelector.h"

namespace {

// No object of this struct is made. C++ lets a derived class name a protected member of its base,
// and the member pointer formed that way can be applied to any CSceneManager without a cast.
struct AnimatorFactoryAccess : strova::scene::CSceneManager {
  static strova::scene::ISceneNodeAnimatorFactory* first(strova::scene::CSceneManager* smgr) {
    auto& factories = smgr->*(&AnimatorFactoryAccess::AnimatorFactories);
    return factories.empty() ? nullptr : factories[0];
  }
};

}  // namespace

// The overlap test rejects first, then the first plane that has the box outside ends the check.
// Without a CustomSceneManager or its near frustum the answer is false, the same as for a box out
// of view.
bool Camera::IsInViewFrustrum(const strova::core::aabbox3df& box) const {
  const CustomSceneManager* smgr = dynamic_cast<CustomSceneManager*>(CameraWorld::Current().SceneManager());
  const strova::scene::SViewFrustum* frustum = smgr ? smgr->getViewFrustum(CULL_NEAR) : nullptr;
  if (!frustum || !frustum->boxOverlaps(box)) return false;
  for (int plane = 0; plane < strova::scene::SViewFrustum::VF_PLANE_COUNT; ++plane)
    if (frustum->isOutsidePlane(box, plane)) return false;
  return true;
}

// The result is false only when there was something to attach and it failed. A null root, a null
// name or a name not found under the root counts as nothing to do and returns true.
bool Camera::AddCollisionAnimator(strova::scene::ISceneNode* root, const char* nodeName, const vec& radius,
                                  const vec& gravity, const vec& translation, float) {
  strova::scene::ISceneNode* named = root && nodeName ? root->getSceneNodeFromName(nodeName) : nullptr;
  if (!named) return true;
  strova::scene::ISceneNode* meshNode = named->getSceneNodeFromType(strova::scene::ESNT_MESH);
  if (!meshNode) meshNode = named->getSceneNodeFromType(strova::collada::ESNT_COLLADA_MESH);
  // The last search starts from the root instead of the named node.
  if (!meshNode) meshNode = SceneHelper::GetMeshFromNode(root);
  const boost::intrusive_ptr<strova::scene::IMesh> mesh = SceneHelper::MeshOf(meshNode);
  if (!mesh) return false;
  strova::scene::CSceneManager* smgr = CameraWorld::Current().SceneManager();
  strova::scene::ISceneNodeAnimatorFactory* factory = smgr ? AnimatorFactoryAccess::first(smgr) : nullptr;
  if (!factory || !m_node) return false;
  strova::scene::ISceneNodeAnimator* created =
      factory->createSceneNodeAnimator(strova::scene::ESNAT_COLLISION_RESPONSE, m_node);
  auto* response = dynamic_cast<strova::scene::ISceneNodeAnimatorCollisionResponse*>(created);
  if (!response) {
    // An animator of another kind is of no use here, so the reference received from the factory is
    // given up before failing.
    if (created) created->drop();
    return false;
  }
  response->setEllipsoidRadius(radius);
  response->setGravity(gravity);
  response->setEllipsoidTranslation(translation);
  strova::scene::COctTreeTriangleSelector* selector =
      new strova::scene::COctTreeTriangleSelector(mesh.get(), meshNode, 4, false);
  response->setWorld(selector);
  // The reference that came with new is released once the response has been given the selector.
  selector->drop();
  // The engine's factory already adds what it makes to its target.
  bool attached = false;
  for (strova::scene::ISceneNodeAnimator* animator : m_node->getAnimators()) attached |= animator == created;
  // Adding it unconditionally could put the same animator in the node's list twice.
  if (!attached) m_node->addAnimator(response);
  response->drop();
  return true;
}
