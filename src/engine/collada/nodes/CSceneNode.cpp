/*
 * Turns a node record into a scene node, reading ids straight from the record and taking the rest
 * transformation from it both at construction and in resetTransform(). The two
 * computeBoundingBox() forms walk the asset children: one stores a local box in each node from the
 * bottom up, the other merges world boxes into the caller's box and alters no node. A node without
 * a record has empty ids.
 */
#include "collada/nodes/CSceneNode.h"

#include "collada/database/ColladaNodeTypes.h"
#include "collada/file/SceneRecords.h"

namespace strova {
namespace collada {

namespace {

core::vector3df vectorAt(const res::Record& r, uint32_t offset) {
  return core::vector3df(r.f32(offset), r.f32(offset + 4), r.f32(offset + 8));
}

core::quaternion quaternionAt(const res::Record& r, uint32_t offset) {
  return core::quaternion(r.f32(offset), r.f32(offset + 4), r.f32(offset + 8), r.f32(offset + 12));
}

bool isAssetMesh(uint32_t type) {
  return type == ESNT_COLLADA_MESH || type == ESNT_COLLADA_SKIN_MESH || type == ESNT_COLLADA_MODULAR_SKIN_MESH;
}

// The box moved by a matrix: per axis, the translation plus the smaller and the larger
// product of each element with the minimum and the maximum.
core::aabbox3d<float> transformed(const core::aabbox3d<float>& box, const core::CMatrix4<float>& m) {
  const float mins[3] = {box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z};
  const float maxs[3] = {box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z};
  float lo[3], hi[3];
  for (int i = 0; i < 3; ++i) {
    lo[i] = hi[i] = m[12 + i];
    for (int j = 0; j < 3; ++j) {
      // A negative element swaps the ends, so both products are compared: with -2, the range 1 to
      // 3 gives -2 and -6, and -6 goes to lo, -2 to hi.
      const float a = m[i + 4 * j] * mins[j], b = m[i + 4 * j] * maxs[j];
      lo[i] += a < b ? a : b;
      hi[i] += a < b ? b : a;
    }
  }
  return core::aabbox3d<float>(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
}

void merge(core::aabbox3d<float>& into, const core::aabbox3d<float>& box, bool& first) {
  // The first box replaces whatever was in the target, so a default or outdated box does not widen
  // the result.
  if (first) {
    into = box;
    first = false;
  } else {
    into.addInternalBox(box);
  }
}

}  // namespace

CSceneNode::CSceneNode(const CColladaDatabase& database, const res::Record& node)
    : scene::CEmptySceneNode(-1), collada::IObject(database), Node(node) {
  if (!Node) return;
  setName(Node.string(rec::node::Name).text());
  Position = vectorAt(Node, rec::node::Position);
  Rotation = quaternionAt(Node, rec::node::Rotation);
  Scale = vectorAt(Node, rec::node::Scale);
  // The members were set directly, so the changed flags are raised by hand.
  Flags |= scene::ESNF_POSITION_CHANGED | scene::ESNF_ROTATION_CHANGED | scene::ESNF_SCALE_CHANGED;
}

const char* CSceneNode::getUID() const { return Node ? Node.string(rec::node::Id).text() : ""; }

const char* CSceneNode::getScopeID() const { return Node ? Node.string(rec::node::Scope).text() : ""; }

res::Record CSceneNode::getUserPropertyRecord() const { return Node.ref(rec::node::UserProperties); }

const char* CSceneNode::getUserPropertyStr() const {
  const res::Record properties = getUserPropertyRecord();
  return properties ? properties.string(0).c_str() : nullptr;
}

uint32_t CSceneNode::getType() const { return ESNT_COLLADA_NODE; }

void CSceneNode::resetTransform(bool recursive) {
  // A node without a record keeps its transformation, yet its children are still reset.
  if (Node) {
    setPosition(vectorAt(Node, rec::node::Position));
    setRotation(quaternionAt(Node, rec::node::Rotation));
    setScale(vectorAt(Node, rec::node::Scale));
  }
  if (!recursive) return;
  for (ISceneNode* child : Children) child->resetTransform(true);
}

void CSceneNode::computeBoundingBox() {
  bool first = true;
  for (ISceneNode* child : Children) {
    const uint32_t type = child->getType();
    // The child's own box must be computed before it is read below. Children of other types are
    // skipped, and with no fitting child Box stays as it was.
    if (type == ESNT_COLLADA_NODE) static_cast<CSceneNode*>(child)->computeBoundingBox();
    else if (!isAssetMesh(type)) continue;
    merge(Box, transformed(child->getBoundingBox(), child->getRelativeTransformation()), first);
  }
}

bool CSceneNode::computeBoundingBox(core::aabbox3d<float>& box) const {
  bool first = true;
  for (const ISceneNode* child : Children) {
    const uint32_t type = child->getType();
    if (isAssetMesh(type)) {
      merge(box, child->getTransformedBoundingBox(), first);
    } else if (type == ESNT_COLLADA_NODE) {
      core::aabbox3d<float> found(-1, -1, -1, 1, 1, 1);
      // The nested result is already in world space, so it is merged without being moved. The
      // starting value of found is never used, since it counts only when the call returns true.
      if (static_cast<const CSceneNode*>(child)->computeBoundingBox(found)) merge(box, found, first);
    }
  }
  return !first;
}

}  // namespace collada
}  // namespace strova
