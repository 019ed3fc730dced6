/*
 * Indexes a wall mesh by halving its box in x and z, and answers box and segment queries from that
 * tree. The constructor lists every triangle in the root, and constructQuadTree hands the indices
 * down until they rest in leaves. A query sets up its output with prepare, moves its box or
 * segment into mesh space, where the cell boxes are kept, and descends into the cells it meets.
 * Accepted triangles leave through write, which applies the output matrix. Each descent stops as
 * soon as the caller's array is full.
 */
#include "game/collision/CQuadTreeTriangleSelector.h"

#include <algorithm>

#include "scene/mesh/IMesh.h"
#include "scene/ISceneNode.h"

using strova::core::aabbox3df;
using strova::core::CMatrix4;
using strova::core::line3df;
using strova::core::triangle3df;
using strova::core::vector3df;

bool SegmentCrossesBox(const line3df& line, const aabbox3df& box);

namespace {

// All three extents must be tiny, so a flat wall that still has length along x goes on being
// divided.
bool isDegenerate(const aabbox3df& box) {
  const vector3df d = box.MaxEdge - box.MinEdge;
  return d.X <= 0.000001f && d.Y <= 0.000001f && d.Z <= 0.000001f;
}

// Equality counts as overlap, so a triangle lying exactly on a dividing plane is listed on both
// sides instead of being lost between them.
bool boxesOverlap(const aabbox3df& a, const aabbox3df& b) {
  return a.MinEdge.X <= b.MaxEdge.X && a.MinEdge.Y <= b.MaxEdge.Y && a.MinEdge.Z <= b.MaxEdge.Z &&
         a.MaxEdge.X >= b.MinEdge.X && a.MaxEdge.Y >= b.MinEdge.Y && a.MaxEdge.Z >= b.MinEdge.Z;
}

aabbox3df triangleBox(const triangle3df& t) {
  aabbox3df box;
  box.reset(t.pointA);
  box.addInternalPoint(t.pointB);
  box.addInternalPoint(t.pointC);
  return box;
}


// Child k: bit 1 the upper half in x, bit 0 the upper half in z; full height.
aabbox3df quadrant(const aabbox3df& box, int k) {
  // For a box with x 0 to 10 and z 0 to 20, k = 2 gives x 5 to 10 and z 0 to 10.
  const vector3df c = box.getCenter();
  aabbox3df out = box;
  if (k & 2)
    out.MinEdge.X = c.X;
  else
    out.MaxEdge.X = c.X;
  if (k & 1)
    out.MinEdge.Z = c.Z;
  else
    out.MaxEdge.Z = c.Z;
  return out;
}

}  // namespace

// A false result does not prove contact. With a box from 0 to 1 on each axis, the corners (3,0,0),
// (0,0,3) and (3,0,3) are not all beyond one face, so the triangle is kept although it misses the
// box.
bool CQuadTreeTriangleSelector::IsTriangleOutsideBox(const triangle3df& t, const aabbox3df& box) {
  const vector3df& mn = box.MinEdge;
  const vector3df& mx = box.MaxEdge;
  return (t.pointA.X < mn.X && t.pointB.X < mn.X && t.pointC.X < mn.X) ||
         (t.pointA.X > mx.X && t.pointB.X > mx.X && t.pointC.X > mx.X) ||
         (t.pointA.Y < mn.Y && t.pointB.Y < mn.Y && t.pointC.Y < mn.Y) ||
         (t.pointA.Y > mx.Y && t.pointB.Y > mx.Y && t.pointC.Y > mx.Y) ||
         (t.pointA.Z < mn.Z && t.pointB.Z < mn.Z && t.pointC.Z < mn.Z) ||
         (t.pointA.Z > mx.Z && t.pointB.Z > mx.Z && t.pointC.Z > mx.Z);
}

// The destructor and the queries read all four pointers, and a leaf never sets them, so they must
// start as null.
CQuadTreeTriangleSelector::SQuadTreeNode::SQuadTreeNode() {
  for (SQuadTreeNode*& child : m_children) child = nullptr;
}

CQuadTreeTriangleSelector::SQuadTreeNode::~SQuadTreeNode() {
  for (SQuadTreeNode* child : m_children) delete child;
}

CQuadTreeTriangleSelector::CQuadTreeTriangleSelector(const strova::scene::IMesh* mesh,
                                                     const strova::scene::ISceneNode* node, int depth)
    : CTriangleSelector(boost::intrusive_ptr<const strova::scene::IMesh>(mesh), node, false), m_root(nullptr) {
  // A mesh without triangles leaves m_root null; the queries test for this and report 0.
  if (Triangles.empty()) return;
  m_root = new SQuadTreeNode();
  m_root->m_triangleIndices.reserve(Triangles.size());
  for (size_t i = 0; i < Triangles.size(); ++i) m_root->m_triangleIndices.push_back(static_cast<int32_t>(i));
  constructQuadTree(m_root, depth, true);
}

CQuadTreeTriangleSelector::~CQuadTreeTriangleSelector() { delete m_root; }

void CQuadTreeTriangleSelector::constructQuadTree(SQuadTreeNode* node, int depth, bool computeBox) {
  if (computeBox) {
    // This reads the first index, so the list must not be empty. The constructor, which alone asks
    // for the box to be computed, has checked that; children get their box from quadrant.
    node->m_box.reset(Triangles[static_cast<size_t>(node->m_triangleIndices[0])].pointA);
    for (int32_t i : node->m_triangleIndices) node->m_box.addInternalBox(triangleBox(Triangles[static_cast<size_t>(i)]));
  }
  // A node that returns here keeps its indices and stays a leaf.
  if (depth <= 0 || isDegenerate(node->m_box) || node->m_triangleIndices.empty()) return;
  for (int k = 0; k < 4; ++k) {
    node->m_children[k] = new SQuadTreeNode();
    node->m_children[k]->m_box = quadrant(node->m_box, k);
  }
  for (int32_t i : node->m_triangleIndices) {
    // The triangle's box is tested, not its exact shape, so a child may list a triangle that
    // merely passes close by.
    const aabbox3df box = triangleBox(Triangles[static_cast<size_t>(i)]);
    for (SQuadTreeNode* child : node->m_children)
      if (boxesOverlap(box, child->m_box)) child->m_triangleIndices.push_back(i);
  }
  for (SQuadTreeNode*& child : node->m_children) {
    // Empty quarters are deleted at once, which is why the queries skip null children.
    if (child->m_triangleIndices.empty()) {
      delete child;
      child = nullptr;
    } else {
      constructQuadTree(child, depth - 1, false);
    }
  }
  // The indices now live in the children. Left here as well, they would make a query output the
  // same triangles again at this level.
  node->m_triangleIndices.clear();
}

void CQuadTreeTriangleSelector::prepare(triangle3df* triangles, int arraySize, const CMatrix4<float>* transform,
                                        SOutput& out) const {
  out.Triangles = triangles;
  out.Size = arraySize;
  out.Count = 0;
  buildOutputTransformation(transform, out.Matrix);
}

aabbox3df CQuadTreeTriangleSelector::toMeshSpace(const aabbox3df& box) const {
  CMatrix4<float> m(CMatrix4<float>::EM4CONST_NOTHING);
  if (!getToTriangleSpace(m)) return box;
  const float mn[3] = {box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z};
  const float mx[3] = {box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z};
  float lo[3], hi[3];
  // Adding the smaller and the larger product of each term encloses the transformed box without
  // visiting its eight corners. With a single factor of -1 and offset 10, x 2 to 5 becomes lo 10 -
  // 5 = 5 and hi 10 - 2 = 8.
  for (int i = 0; i < 3; ++i) {
    lo[i] = hi[i] = m(i, 3);
    for (int j = 0; j < 3; ++j) {
      const float a = m(i, j) * mn[j];
      const float b = m(i, j) * mx[j];
      lo[i] += std::min(a, b);
      hi[i] += std::max(a, b);
    }
  }
  return aabbox3df(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
}

void CQuadTreeTriangleSelector::write(SOutput& out, int index) const {
  // There is no check for room here: callers must make sure that out is not full before each call.
  triangle3df& t = out.Triangles[out.Count++];
  t = Triangles[static_cast<size_t>(index)];
  if (!out.Matrix.getDefinitelyIdentityMatrix()) {
    out.Matrix.transformVect(t.pointA);
    out.Matrix.transformVect(t.pointB);
    out.Matrix.transformVect(t.pointC);
  }
}

int CQuadTreeTriangleSelector::getTriangles(triangle3df* triangles, int arraySize, int& outCount,
                                            const aabbox3df& box, const CMatrix4<float>* transform) const {
  SOutput out;
  prepare(triangles, arraySize, transform, out);
  if (m_root && !out.full()) getTrianglesFromQuadTree(m_root, out, toMeshSpace(box));
  outCount = out.Count;
  return out.Count;
}

int CQuadTreeTriangleSelector::getTrianglesExt(triangle3df* triangles, int arraySize, int& outCount,
                                               const aabbox3df& box, const CMatrix4<float>* transform) const {
  SOutput out;
  prepare(triangles, arraySize, transform, out);
  if (m_root && !out.full()) getTrianglesFromQuadTreeExt(m_root, out, toMeshSpace(box));
  outCount = out.Count;
  return out.Count;
}

int CQuadTreeTriangleSelector::getTriangles(triangle3df* triangles, int arraySize, int& outCount,
                                            const line3df& line, const CMatrix4<float>* transform) const {
  SOutput out;
  prepare(triangles, arraySize, transform, out);
  line3df local = line;
  CMatrix4<float> m(CMatrix4<float>::EM4CONST_NOTHING);
  if (getToTriangleSpace(m)) {
    m.transformVect(local.start);
    m.transformVect(local.end);
  }
  // Built from the moved end points, because it is compared with cell boxes and triangles in mesh
  // space.
  aabbox3df lineBox;
  lineBox.reset(local.start);
  lineBox.addInternalPoint(local.end);
  if (m_root && !out.full()) getTrianglesFromQuadTree(m_root, out, local, lineBox);
  outCount = out.Count;
  return out.Count;
}

void CQuadTreeTriangleSelector::getTrianglesFromQuadTree(const SQuadTreeNode* node, SOutput& out,
                                                         const aabbox3df& box) const {
  if (!boxesOverlap(node->m_box, box)) return;
  for (int32_t i : node->m_triangleIndices) {
    // A triangle listed in two visited leaves takes two of the caller's slots.
    write(out, i);
    if (out.full()) return;
  }
  for (const SQuadTreeNode* child : node->m_children) {
    if (!child) continue;
    getTrianglesFromQuadTree(child, out, box);
    if (out.full()) return;
  }
}

void CQuadTreeTriangleSelector::getTrianglesFromQuadTreeExt(const SQuadTreeNode* node, SOutput& out,
                                                            const aabbox3df& box) const {
  if (!boxesOverlap(node->m_box, box)) return;
  for (int32_t i : node->m_triangleIndices) {
    if (IsTriangleOutsideBox(Triangles[static_cast<size_t>(i)], box)) continue;
    write(out, i);
    if (out.full()) return;
  }
  for (const SQuadTreeNode* child : node->m_children) {
    if (!child) continue;
    getTrianglesFromQuadTreeExt(child, out, box);
    if (out.full()) return;
  }
}

void CQuadTreeTriangleSelector::getTrianglesFromQuadTree(const SQuadTreeNode* node, SOutput& out,
                                                         const line3df& line, const aabbox3df& lineBox) const {
  // The box around a diagonal segment covers cells the segment never enters. From (0,0) to (10,10)
  // in x and z, the cell with x 8 to 10 and z 0 to 2 passes the overlap test, so the second test
  // is needed to turn it away.
  if (!boxesOverlap(node->m_box, lineBox) || !SegmentCrossesBox(line, node->m_box)) return;
  for (int32_t i : node->m_triangleIndices) {
    if (IsTriangleOutsideBox(Triangles[static_cast<size_t>(i)], lineBox)) continue;
    write(out, i);
    if (out.full()) return;
  }
  for (const SQuadTreeNode* child : node->m_children) {
    if (!child) continue;
    getTrianglesFromQuadTree(child, out, line, lineBox);
    // Checked after each child too, so that a full output ends the walk at every level before
    // another write.
    if (out.full()) return;
  }
}
