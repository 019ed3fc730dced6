/*
 * Answers triangle queries by a linear scan over a stored array, copying matches in storage order
 * into the caller's array until it is full. A box or segment query first resets the shared output
 * state and builds the output matrix, then brings the query shape into the triangles' space, so
 * rejected triangles are never transformed. Survivors go through appendTriangle, which relies on
 * that preparation. The query without a shape keeps its matrix local and leaves the shared state
 * alone.
 */
#include "scene/select/CTriangleSelector.h"

#include <algorithm>

#include "scene/mesh/IMesh.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace scene {

// The node is held as a plain pointer with no reference taken, so it must outlive every query on
// an unbaked selector.
CTriangleSelector::CTriangleSelector(const ISceneNode* node, bool bakedTransform)
    : SceneNode(node),
      BakedTransform(bakedTransform),
      QuerySegment(0, 0, 0, 1, 1, 1),
      SegmentLengthSQ(0),
      SegmentDirection(0, 0, 0),
      QueryBox(-1, -1, -1, 1, 1, 1),
      OutputArray(nullptr),
      ArraySize(0),
      OutputCount(0) {}

CTriangleSelector::CTriangleSelector(const core::aabbox3df&, const ISceneNode* node, bool bakedTransform)
    : CTriangleSelector(node, bakedTransform) {}

CTriangleSelector::CTriangleSelector(const boost::intrusive_ptr<const IMesh>& mesh, const ISceneNode* node,
                                     bool bakedTransform)
    : CTriangleSelector(node, bakedTransform) {
  // A null mesh leaves an empty selector, whose queries report 0 triangles.
  if (!mesh) return;
  createFromMesh(*mesh);
  // Applied once here because the query helpers skip the node's matrix when the transform is
  // baked. Later moves of the node therefore don't reach these triangles.
  if (SceneNode && BakedTransform) {
    const core::CMatrix4<float>& m = SceneNode->getAbsoluteTransformation();
    for (core::triangle3df& t : Triangles) {
      m.transformVect(t.pointA);
      m.transformVect(t.pointB);
      m.transformVect(t.pointC);
    }
  }
}

CTriangleSelector::~CTriangleSelector() {}

void CTriangleSelector::resetOutput(core::triangle3df* triangles, int arraySize) const {
  OutputArray = triangles;
  ArraySize = std::max(arraySize, 0);
  OutputCount = 0;
}

void CTriangleSelector::buildOutputTransformation(const core::CMatrix4<float>* transform,
                                                  core::CMatrix4<float>& out) const {
  out.makeIdentity();
  if (transform) out = *transform;
  if (!SceneNode || BakedTransform) return;
  const core::CMatrix4<float>& node = SceneNode->getAbsoluteTransformation();
  if (node.getDefinitelyIdentityMatrix()) return;
  if (out.getDefinitelyIdentityMatrix()) {
    out = node;
  } else {
    // The copy keeps the left operand intact while the product is written into out. With a node
    // that moves X by 5 and a caller matrix that scales by 2, X = 1 comes out as (1 + 5) * 2 = 12.
    const core::CMatrix4<float> caller = out;
    out.setbyproduct_nocheck(caller, node);
  }
}

bool CTriangleSelector::getToTriangleSpace(core::CMatrix4<float>& out) const {
  if (!SceneNode || BakedTransform) return false;
  out = SceneNode->getAbsoluteTransformation();
  if (!out.getDefinitelyIdentityMatrix()) {
    core::CMatrix4<float> inverse(core::CMatrix4<float>::EM4CONST_NOTHING);
    // Without an inverse the node's own matrix is used.
    if (out.getInverse(inverse)) out = inverse;
  }
  return !out.getDefinitelyIdentityMatrix();
}

void CTriangleSelector::storeQueryBox(const core::aabbox3df& box) const {
  QueryBox = box;
  core::CMatrix4<float> toTriangles(core::CMatrix4<float>::EM4CONST_NOTHING);
  if (!getToTriangleSpace(toTriangles)) return;
  toTriangles.transformVect(QueryBox.MinEdge);
  toTriangles.transformVect(QueryBox.MaxEdge);
  // Rotation or negative scale can swap the corners' order on an axis, and isOutsideBox needs
  // MinEdge below MaxEdge.
  QueryBox.repair();
}

// A cheap conservative test: touching counts as inside, and some triangles that miss the box are
// kept. For a box from 0 to 1 on each axis, (3,0,0), (0,3,0), (3,3,0) passes although it never
// reaches the box, since no single axis separates all three points.
bool CTriangleSelector::isOutsideBox(const core::triangle3df& t, const core::aabbox3df& box) {
  const core::vector3df& mn = box.MinEdge;
  const core::vector3df& mx = box.MaxEdge;
  return (t.pointA.X < mn.X && t.pointB.X < mn.X && t.pointC.X < mn.X) ||
         (t.pointA.X > mx.X && t.pointB.X > mx.X && t.pointC.X > mx.X) ||
         (t.pointA.Y < mn.Y && t.pointB.Y < mn.Y && t.pointC.Y < mn.Y) ||
         (t.pointA.Y > mx.Y && t.pointB.Y > mx.Y && t.pointC.Y > mx.Y) ||
         (t.pointA.Z < mn.Z && t.pointB.Z < mn.Z && t.pointC.Z < mn.Z) ||
         (t.pointA.Z > mx.Z && t.pointB.Z > mx.Z && t.pointC.Z > mx.Z);
}

int CTriangleSelector::getTriangles(core::triangle3df* triangles, int arraySize, int& outCount,
                                    const core::CMatrix4<float>* transform) const {
  // Clamps to what fits and what exists: with 4 stored triangles, a size of 10 gives 4 and a size
  // of -3 gives 0.
  const int n = std::min(std::max(arraySize, 0), getTriangleCount());
  core::CMatrix4<float> m(core::CMatrix4<float>::EM4CONST_NOTHING);
  buildOutputTransformation(transform, m);
  for (int i = 0; i < n; ++i) {
    triangles[i] = Triangles[static_cast<size_t>(i)];
    if (!m.getDefinitelyIdentityMatrix()) {
      m.transformVect(triangles[i].pointA);
      m.transformVect(triangles[i].pointB);
      m.transformVect(triangles[i].pointC);
    }
  }
  outCount = n;
  return n;
}

int CTriangleSelector::getTriangles(core::triangle3df* triangles, int arraySize, int& outCount,
                                    const core::aabbox3df& box, const core::CMatrix4<float>* transform) const {
  resetOutput(triangles, arraySize);
  buildOutputTransformation(transform, OutputTransformation);
  storeQueryBox(box);
  // appendTriangle writes before it checks for room, so a zero-sized array must be caught here.
  if (!isOutputFull()) {
    for (const core::triangle3df& t : Triangles) {
      if (isOutsideBox(t, QueryBox)) continue;
      if (appendTriangle(t)) break;
    }
  }
  // A count equal to the array size can mean that further matches were left out.
  outCount = OutputCount;
  return OutputCount;
}

void CTriangleSelector::Setup(core::triangle3df* triangles, int arraySize, const core::CMatrix4<float>* transform,
                              const core::line3df& line) const {
  resetOutput(triangles, arraySize);
  buildOutputTransformation(transform, OutputTransformation);
  QuerySegment = line;
  core::CMatrix4<float> toTriangles(core::CMatrix4<float>::EM4CONST_NOTHING);
  if (getToTriangleSpace(toTriangles)) {
    toTriangles.transformVect(QuerySegment.start);
    toTriangles.transformVect(QuerySegment.end);
  }
  // Measured after the move into triangle space, because node scale changes it: a world length of
  // 10 under a node scale of 2 becomes 5, stored as 25.
  SegmentLengthSQ = QuerySegment.getLengthSQ();
  SegmentDirection = QuerySegment.getVector();
  // A zero-length segment has no direction, so its zero vector is left as it is.
  if (SegmentDirection.getLengthSQ() != 0) SegmentDirection.normalize();
  // Starting from the first endpoint discards the previous query's box before growing to the
  // second.
  QueryBox.reset(QuerySegment.start);
  QueryBox.addInternalPoint(QuerySegment.end);
}

int CTriangleSelector::getTriangles(core::triangle3df* triangles, int arraySize, int& outCount,
                                    const core::line3df& line, const core::CMatrix4<float>* transform) const {
  Setup(triangles, arraySize, transform, line);
  if (!isOutputFull()) {
    core::vector3df hit;
    for (const core::triangle3df& t : Triangles) {
      if (!t.getIntersectionWithLineSegment(QuerySegment, SegmentLengthSQ, SegmentDirection, QueryBox, hit)) continue;
      if (appendTriangle(t)) break;
    }
  }
  outCount = OutputCount;
  return OutputCount;
}

}  // namespace scene
}  // namespace strova
