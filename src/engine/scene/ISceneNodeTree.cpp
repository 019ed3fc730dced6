// The tree and animator operations of scene nodes, with their reference rules.
#include <algorithm>

#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/ISceneNodeAnimator.h"

namespace strova {
namespace scene {

void ISceneNode::addChild(ISceneNode* child) {
  if (!child || child == this) return;
  // This reference becomes the one the child list holds. It is taken before remove, where the old
  // parent's drop could otherwise destroy the child.
  child->grab();
  child->remove();  // the old parent drops its reference
  Children.push_back(child);
  // remove has already cleared the child's Parent, so the remove inside setParent finds nothing to
  // do and the entry just added stays in the list.
  child->setParent(this);
  if (SceneManager) SceneManager->notifyHierarchyChanged();
}

// Sets only the upward link; addChild is what puts the node in the parent's list. The grab and
// drop pair keeps this node alive while remove gives up the old parent's reference.
void ISceneNode::setParent(ISceneNode* p) {
  grab();
  remove();
  Parent = p;
  Flags |= ESNF_PARENT_CHANGED;
  // A null parent leaves the current manager in place. A different manager is passed on to the
  // whole subtree.
  if (p && p->SceneManager != SceneManager) setSceneManager(p->SceneManager);
  drop();
}

bool ISceneNode::removeChild(ISceneNode* child) {
  if (!child || child->Parent != this) return false;
  Children.erase(child);
  child->Parent = nullptr;
  // Render lists kept from an earlier registration may still name the child.
  if (SceneManager) SceneManager->notifyHierarchyChanged();
  // Gives back the reference taken in addChild and may destroy the child, so it comes after the
  // last use of child.
  child->drop();
  return true;
}

void ISceneNode::remove() {
  if (Parent) Parent->removeChild(this);
}

void ISceneNode::removeAll() {
  // Each drop may destroy the child: take the next link first.
  ISceneNode* child = Children.front();
  // The walk below relies on the siblings' links outliving this call, as it reaches each child
  // through SiblingLink.Next.
  Children.clear();
  while (child) {
    ISceneNode* next = child->SiblingLink.Next;
    child->SiblingLink = SSceneNodeLink();
    child->Parent = nullptr;
    child->drop();
    child = next;
  }
  if (SceneManager) SceneManager->notifyHierarchyChanged();
}

// The children are switched first, so onChangedSceneManager runs on a node once its whole subtree
// has the new manager.
void ISceneNode::setSceneManager(CSceneManager* manager) {
  SceneManager = manager;
  for (ISceneNode* child : Children) child->setSceneManager(manager);
  onChangedSceneManager();
}

// Duplicates are accepted here: an animator added twice has two entries and two references, and
// removeAnimator takes away one of each.
void ISceneNode::addAnimator(ISceneNodeAnimator* animator) {
  if (!animator) return;
  Animators.push_back(animator);
  animator->grab();
  animator->onBind(this);
}

void ISceneNode::removeAnimator(ISceneNodeAnimator* animator) {
  AnimatorList::iterator it = std::find(Animators.begin(), Animators.end(), animator);
  if (it == Animators.end()) return;
  // The animator is told while its entry and reference still exist; the drop afterwards may
  // destroy it.
  animator->onUnbind(this);
  Animators.erase(it);
  animator->drop();
}

void ISceneNode::removeAnimators() {
  AnimatorList animators;
  // Swapping first leaves the member list empty during the callbacks, so an onUnbind that adds or
  // removes animators on this node cannot disturb the loop.
  animators.swap(Animators);
  for (ISceneNodeAnimator* animator : animators) {
    animator->onUnbind(this);
    animator->drop();
  }
}

void ISceneNode::addBindedAnimator(ISceneNodeAnimator* animator) {
  // Unlike addAnimator, this refuses duplicates and does not call onBind.
  if (!animator || std::find(BindedAnimators.begin(), BindedAnimators.end(), animator) != BindedAnimators.end()) return;
  animator->grab();
  BindedAnimators.push_back(animator);
}

void ISceneNode::removeBindedAnimator(ISceneNodeAnimator* animator) {
  AnimatorList::iterator it = std::find(BindedAnimators.begin(), BindedAnimators.end(), animator);
  if (it == BindedAnimators.end()) return;
  animator->onUnbind(this);
  BindedAnimators.erase(it);
  animator->drop();
}

void ISceneNode::removeBindedAnimators() {
  AnimatorList animators;
  animators.swap(BindedAnimators);
  for (ISceneNodeAnimator* animator : animators) {
    animator->onUnbind(this);
    animator->drop();
  }
}

void ISceneNode::cloneMembers(ISceneNode* source) {
  Name = source->Name;
  AbsoluteTransformation = source->AbsoluteTransformation;
  RelativeTransformation = source->RelativeTransformation;
  ID = source->ID;
  Position = source->Position;
  Rotation = source->Rotation;
  Scale = source->Scale;
  setTriangleSelector(source->TriangleSelector);
  // The copy starts without a manager, so the addChild calls below send no notification. It
  // receives one when setParent attaches it to a parent that has one.
  SceneManager = nullptr;
  Flags = source->Flags;
  CullingType = source->CullingType;
  for (ISceneNode* child : source->Children) {
    if (ISceneNode* copy = child->clone()) {
      addChild(copy);
      // addChild took its own reference, so the one that came with the clone is given up and the
      // list is left as owner. A child whose clone is null is skipped.
      copy->drop();
    }
  }
  // Only the node's own animators are cloned; the source's BindedAnimators are not carried over.
  for (ISceneNodeAnimator* animator : source->Animators) {
    if (ISceneNodeAnimator* copy = animator->createClone()) {
      addAnimator(copy);
      copy->drop();
    }
  }
}

}  // namespace scene
}  // namespace strova
