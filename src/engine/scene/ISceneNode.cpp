#include "scene/ISceneNode.h"

#include <cmath>

#include "scene/CAnimationPassOrder.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ITriangleSelector.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace scene {

int ISceneNode::NodeCount = 0;
int ISceneNode::AnimatedCount = 0;
int ISceneNode::RelativeUpdate = 0;
int ISceneNode::RelativeTranslationUpdate = 0;
int ISceneNode::RelativeRotationUpdate = 0;
int ISceneNode::AbsoluteUpdate = 0;

// Out of line: inlined into a caller that passes a literal, the string's assignment sets
// off a false overlap warning of the compiler.
void ISceneNode::setName(const char* name) { Name = name ? name : ""; }

void ISceneNode::resetXFormDebugCounters() {
  NodeCount = AnimatedCount = RelativeUpdate = RelativeTranslationUpdate = RelativeRotationUpdate = AbsoluteUpdate = 0;
}

ISceneNode::ISceneNode(int id, const core::vector3df& position, const core::quaternion& rotation,
                       const core::vector3df& scale)
    : SceneManager(nullptr),
      Flags(InitialFlags),
      CullingType(ECT_OFF),
      RenderingLayer(0),
      Parent(nullptr),
      Position(position),
      Rotation(rotation),
      Scale(scale),
      CameraOffset(0.0f),
      ID(id),
      AnimationPassPlace(~0u),
      TriangleSelector(nullptr),
      GameData(nullptr) {
  updateAbsolutePosition(false);
}

ISceneNode::~ISceneNode() {
  removeAll();
  if (TriangleSelector) TriangleSelector->drop();
  // onDelete released the animators; cells left by a subclass's own calls go unvisited.
  Animators.clear();
  BindedAnimators.clear();
}

void ISceneNode::onDelete() {
  removeBindedAnimators();
  removeAnimators();
}

boost::intrusive_ptr<video::CMaterial> ISceneNode::getMaterial(unsigned int) const {
  return boost::intrusive_ptr<video::CMaterial>();
}

void ISceneNode::setTriangleSelector(ITriangleSelector* selector) {
  if (selector) selector->grab();
  if (TriangleSelector) TriangleSelector->drop();
  TriangleSelector = selector;
}

void ISceneNode::setNodeHierarchyAsShadowCaster(bool shadowCaster) {
  for (ISceneNode* child : Children) child->setNodeHierarchyAsShadowCaster(shadowCaster);
}

const core::CMatrix4<float>& ISceneNode::getRelativeTransformation() const {
  const uint32_t changed = Flags & (ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED | ESNF_POSITION_CHANGED);
  if (!changed) return RelativeTransformation;
  core::CMatrix4<float>& m = RelativeTransformation;
  if (changed & (ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED)) {
    Rotation.getMatrix(m);
    if (Scale.X != 1.0f || Scale.Y != 1.0f || Scale.Z != 1.0f) {
      for (int i = 0; i < 3; ++i) {
        m[i] *= Scale.X;
        m[4 + i] *= Scale.Y;
        m[8 + i] *= Scale.Z;
      }
    }
    m.setTranslation(Position);
    ++RelativeRotationUpdate;
  } else {
    // Only the translation moved: the 3x3 part stays as it is.
    m.setTranslation(Position);
    ++RelativeTranslationUpdate;
  }
  Flags &= ~(ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED | ESNF_POSITION_CHANGED);
  Flags |= ESNF_RELATIVE_CHANGED;
  ++RelativeUpdate;
  return RelativeTransformation;
}

void ISceneNode::updateAbsolutePosition(bool recursive) {
  bool recompute;
  if (Parent) {
    recompute = (Parent->Flags & ESNF_ABSOLUTE_CHANGED) || (Flags & AbsoluteUpdateMask);
    if (recompute) Parent->getAbsoluteTransformation().mult34(getRelativeTransformation(), AbsoluteTransformation);
  } else {
    recompute = (Flags & AbsoluteUpdateMask) != 0;
    if (recompute) AbsoluteTransformation = getRelativeTransformation();
  }
  if (recompute) {
    Flags |= ESNF_ABSOLUTE_CHANGED | ESNF_BOUNDING_BOX_DIRTY;
    Flags &= ~(ESNF_RELATIVE_CHANGED | ESNF_PARENT_CHANGED);
    ++AbsoluteUpdate;
  }
  if (recursive)
    for (ISceneNode* child : Children) child->updateAbsolutePosition(true);
}

void ISceneNode::setRelativeTransformation(const core::CMatrix4<float>& m) {
  setPosition(core::vector3df(m[12], m[13], m[14]));
  setRotation(core::quaternion(m));
  const double sx = std::sqrt(double(m[0]) * m[0] + double(m[1]) * m[1] + double(m[2]) * m[2]);
  const double sy = std::sqrt(double(m[4]) * m[4] + double(m[5]) * m[5] + double(m[6]) * m[6]);
  const double sz = std::sqrt(double(m[8]) * m[8] + double(m[9]) * m[9] + double(m[10]) * m[10]);
  setScale(core::vector3df(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz)));
  RelativeTransformation = m;
  Flags &= ~(ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED | ESNF_POSITION_CHANGED);
  Flags |= ESNF_RELATIVE_CHANGED;
}

void ISceneNode::setAbsoluteTransformation(core::CMatrix4<float>& m) {
  AbsoluteTransformation = m;
  core::CMatrix4<float> relative(core::CMatrix4<float>::EM4CONST_NOTHING);
  core::CMatrix4<float> parentInverse(core::CMatrix4<float>::EM4CONST_NOTHING);
  if (Parent && Parent->getAbsoluteTransformation().getInverse(parentInverse))
    relative = parentInverse.mult(m);
  else
    relative = m;
  RelativeTransformation = relative;
  Position = relative.getTranslation();
  const core::vector3df columns[3] = {core::vector3df(relative[0], relative[1], relative[2]),
                                      core::vector3df(relative[4], relative[5], relative[6]),
                                      core::vector3df(relative[8], relative[9], relative[10])};
  Scale.set(columns[0].getLength(), columns[1].getLength(), columns[2].getLength());
  core::CMatrix4<float> rotation;
  const float scales[3] = {Scale.X, Scale.Y, Scale.Z};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) rotation[4 * c + r] = scales[c] != 0 ? relative[4 * c + r] / scales[c] : 0.0f;
  Rotation = rotation;
  Flags |= ESNF_ABSOLUTE_CHANGED;
}

const core::aabbox3df& ISceneNode::getTransformedBoundingBox() const {
  if (Flags & ESNF_BOUNDING_BOX_DIRTY) {
    // Per output axis, each input axis adds its smaller product to the minimum and its
    // larger one to the maximum: the box of the eight corners without visiting them.
    const core::aabbox3df& local = getBoundingBox();
    const core::CMatrix4<float>& m = AbsoluteTransformation;
    const float mins[3] = {local.MinEdge.X, local.MinEdge.Y, local.MinEdge.Z};
    const float maxs[3] = {local.MaxEdge.X, local.MaxEdge.Y, local.MaxEdge.Z};
    float outMin[3], outMax[3];
    for (int i = 0; i < 3; ++i) {
      outMin[i] = outMax[i] = m[12 + i];
      for (int j = 0; j < 3; ++j) {
        const float a = m[i + 4 * j] * mins[j];
        const float b = m[i + 4 * j] * maxs[j];
        if (a < b) {
          outMin[i] += a;
          outMax[i] += b;
        } else {
          outMin[i] += b;
          outMax[i] += a;
        }
      }
    }
    TransformedBoundingBox = core::aabbox3df(outMin[0], outMin[1], outMin[2], outMax[0], outMax[1], outMax[2]);
    Flags &= ~ESNF_BOUNDING_BOX_DIRTY;
  }
  return TransformedBoundingBox;
}

void ISceneNode::onAnimate(unsigned int timeMs) {
  ++AnimatedCount;
  if (((Flags & ESNF_ANIMATE_ONLY_VISIBLE) && !(Flags & ESNF_VISIBLE)) || !(Flags & ESNF_ANIMATED)) return;
  ++NodeCount;
  // An animator may remove itself: step past its cell first.
  for (AnimatorList::iterator it = Animators.begin(); it != Animators.end();) {
    ISceneNodeAnimator* animator = *it++;
    animator->animateNode(this, timeMs);
  }
  updateAbsolutePosition(false);
  CAnimationPassOrder* order = Children.empty() ? nullptr : CAnimationPassOrder::current();
  if (order)
    animateChildrenInOrder(timeMs, *order);
  else
    animateChildren(timeMs);
  // The change was visible to the children during their pass only.
  Flags &= ~ESNF_ABSOLUTE_CHANGED;
}

void ISceneNode::animateChildren(unsigned int timeMs) {
  // A child may leave the tree while it animates: step past it first.
  // The walk is bound by cache misses on the nodes (a track holds thousands): the next
  // sibling's lines the guard and the walk read are fetched while this child animates.
  for (ISceneNode* child = Children.front(); child;) {
    ISceneNode* next = child->SiblingLink.Next;
    if (next) prefetchWalkedLines(next);
    child->onAnimate(timeMs);
    child = next;
  }
}

void ISceneNode::animateChildrenInOrder(unsigned int timeMs, CAnimationPassOrder& order) {
  // The same walk, fetching the node a few visits ahead in the last pass instead. A child
  // whose pass counted a node past the guard passed its own guard (its subtree is visited
  // only then): the next pass fetches all of it.
  for (ISceneNode* child = Children.front(); child;) {
    const CAnimationPassOrder::SNodeSpan span = {
        sizeof(ISceneNode),
        static_cast<size_t>(reinterpret_cast<const char*>(&child->Flags) - reinterpret_cast<const char*>(child))};
    const uint32_t index = order.visit(child, child->AnimationPassPlace, span);
    ISceneNode* next = child->SiblingLink.Next;
    const int passed = NodeCount;
    child->onAnimate(timeMs);
    if (NodeCount != passed) order.passed(index);
    child = next;
  }
}

void ISceneNode::onUpdateTime(unsigned int timeMs) {
  if ((Flags & (ESNF_VISIBLE | ESNF_ANIMATED)) != (ESNF_VISIBLE | ESNF_ANIMATED)) return;
  for (ISceneNodeAnimator* animator : Animators) animator->updateTime(timeMs);
  for (ISceneNode* child : Children) child->onUpdateTime(timeMs);
}

}  // namespace scene
}  // namespace strova
