/*
 * Sorts a mesh's triangles into an octree and answers box and segment queries by walking it. The
 * constructor copies the flat array into the root, and constructOctTree then hands triangles down
 * to children until a node is small enough or cannot be split. Both queries prepare the output and
 * query members first and then recurse, skipping subtrees whose box the query misses. Since that
 * state lives in members and not in arguments, one query on a selector must finish before the next
 * begins.
 */
#include "scene/select/COctTreeTriangleSelector.h"

#include <algorithm>

#include "os/Printer.h"
#include "os/Timer.h"
#include "scene/mesh/IMesh.h"

namespace strova {
namespace scene {

namespace {

bool isInside(const core::vector3df& p, const core::aabbox3df& box) {
  return p.X >= box.MinEdge.X && p.Y >= box.MinEdge.Y && p.Z >= box.MinEdge.Z && p.X <= box.MaxEdge.X &&
         p.Y <= box.MaxEdge.Y && p.Z <= box.MaxEdge.Z;
}

bool isInside(const core::triangle3df& t, const core::aabbox3df& box) {
  return isInside(t.pointA, box) && isInside(t.pointB, box) && isInside(t.pointC, box);
}

// Disjoint on some axis; touching boxes overlap.
bool areDisjoint(const core::aabbox3df& a, const core::aabbox3df& b) {
  return a.MaxEdge.X < b.MinEdge.X || a.MinEdge.X > b.MaxEdge.X || a.MaxEdge.Y < b.MinEdge.Y ||
         a.MinEdge.Y > b.MaxEdge.Y || a.MaxEdge.Z < b.MinEdge.Z || a.MinEdge.Z > b.MaxEdge.Z;
}

// Narrows [t0, t1] to the part of the segment from s to e on one axis within [lo, hi];
// false when nothing is left.
bool clipAxis(float s, float e, float lo, float hi, float& t0, float& t1) {
  // t0 and t1 carry over between axes, so the spans are intersected. A segment from 0 to 10 on X
  // and Y against X 2..4 and Y 5..6 gets 0.2..0.4 from X, then t0 0.5 from Y, and misses although
  // it overlaps on both axes.
  if (e > s) {
    if (e < lo || s > hi) return false;
    if (s < lo) t0 = std::max(t0, (lo - s) / (e - s));
    if (e > hi) t1 = std::min(t1, (hi - s) / (e - s));
  } else {
    // When e equals s, passing this test puts s within [lo, hi], so neither division by zero below
    // is reached.
    if (e > hi || s < lo) return false;
    if (s > hi) t0 = std::max(t0, (hi - s) / (e - s));
    if (e < lo) t1 = std::min(t1, (lo - s) / (e - s));
  }
  return t1 >= t0;
}

}  // namespace

COctTreeTriangleSelector::SOctTreeNode::SOctTreeNode() : Box(-1, -1, -1, 1, 1, 1) {
  for (SOctTreeNode*& child : Child) child = nullptr;
}

COctTreeTriangleSelector::SOctTreeNode::~SOctTreeNode() {
  // A node owns its children, so deleting the root frees the whole tree.
  for (SOctTreeNode* child : Child) delete child;
}

COctTreeTriangleSelector::COctTreeTriangleSelector(const IMesh* mesh, const ISceneNode* node,
                                                   int minimalPolysPerNode, bool bakedTransform)
    : CTriangleSelector(boost::intrusive_ptr<const IMesh>(mesh), node, bakedTransform),
      Root(nullptr),
      NodeCount(0),
      MinimalPolysPerNode(minimalPolysPerNode) {
  // An empty mesh leaves Root null, which the queries test; constructOctTree reads the first
  // triangle and must not get an empty node.
  if (Triangles.empty()) return;
  const unsigned int start = os::Timer::getRealTime();
  Root = new SOctTreeNode();
  Root->Triangles = Triangles;
  constructOctTree(Root);
  const unsigned int end = os::Timer::getRealTime();
  os::Printer::logf(ELOG_INFORMATION, "Needed %ums to create OctTreeTriangleSelector.(%d nodes, %u polys)",
                    end - start, NodeCount, static_cast<unsigned int>(Triangles.size()));
}

COctTreeTriangleSelector::~COctTreeTriangleSelector() { delete Root; }

void COctTreeTriangleSelector::constructOctTree(SOctTreeNode* node) {
  ++NodeCount;
  node->Box.reset(node->Triangles[0].pointA);
  // The box is fitted before triangles move down, so it bounds the whole subtree. The queries rely
  // on this when they skip a node.
  for (const core::triangle3df& t : node->Triangles) {
    node->Box.addInternalPoint(t.pointA);
    node->Box.addInternalPoint(t.pointB);
    node->Box.addInternalPoint(t.pointC);
  }
  const core::vector3df extent = node->Box.MaxEdge - node->Box.MinEdge;
  // A node shrunk to a point cannot be divided and stays a leaf, however many triangles it holds.
  if (extent.X <= 1e-6f && extent.Y <= 1e-6f && extent.Z <= 1e-6f) return;
  if (static_cast<int>(node->Triangles.size()) <= MinimalPolysPerNode) return;

  const core::vector3df c = (node->Box.MinEdge + node->Box.MaxEdge) * 0.5f;
  const core::vector3df hi = c - (c - node->Box.MaxEdge);
  const core::vector3df lo = c + (c - node->Box.MaxEdge);
  const size_t held = node->Triangles.size();
  core::vector<core::triangle3df> kept;
  kept.reserve(held);
  for (int k = 0; k < 8; ++k) {
    // Corner order: bit 0 of k picks y, bit 1 z, bit 2 x.
    const core::vector3df corner((k & 4) ? hi.X : lo.X, (k & 1) ? hi.Y : lo.Y, (k & 2) ? hi.Z : lo.Z);
    core::aabbox3df childBox(c);
    childBox.addInternalPoint(corner);

    SOctTreeNode* child = new SOctTreeNode();
    kept.clear();
    for (const core::triangle3df& t : node->Triangles) {
      if (isInside(t, childBox))
        child->Triangles.push_back(t);
      else
        kept.push_back(t);
    }
    // The node keeps what this child refused, so the next corner sees just the leftovers and no
    // triangle is stored twice.
    node->Triangles.swap(kept);
    if (child->Triangles.empty()) {
      delete child;
      continue;
    }
    node->Child[k] = child;
    // A child that took every triangle inside a box no smaller than this node's (float
    // rounding at the centre) would split the same way for ever: it stays a leaf.
    if (child->Triangles.size() == held && childBox.isPointInside(node->Box.MinEdge) &&
        childBox.isPointInside(node->Box.MaxEdge)) {
      // constructOctTree is not called for this child, so its count and box are set here.
      ++NodeCount;
      child->Box = node->Box;
      continue;
    }
    constructOctTree(child);
  }
  core::vector<core::triangle3df>().swap(kept);
}

int COctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, int arraySize, int& outCount,
                                           const core::aabbox3df& box, const core::CMatrix4<float>* transform) const {
  resetOutput(triangles, arraySize);
  buildOutputTransformation(transform, OutputTransformation);
  storeQueryBox(box);
  // An output that is full from the start skips the walk.
  if (Root && !isOutputFull()) getTrianglesFromOctTreeBox(Root);
  outCount = OutputCount;
  return OutputCount;
}

void COctTreeTriangleSelector::getTrianglesFromOctTreeBox(const SOctTreeNode* node) const {
  if (areDisjoint(QueryBox, node->Box)) return;
  for (const core::triangle3df& t : node->Triangles) {
    if (isOutsideBox(t, QueryBox)) continue;
    // This return leaves one level; the callers stop through their own isOutputFull test after the
    // recursion.
    if (appendTriangle(t)) return;
  }
  for (const SOctTreeNode* child : node->Child) {
    if (!child) continue;
    getTrianglesFromOctTreeBox(child);
    if (isOutputFull()) return;
  }
}

int COctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, int arraySize, int& outCount,
                                           const core::line3df& line, const core::CMatrix4<float>* transform) const {
  Setup(triangles, arraySize, transform, line);
  if (Root && !isOutputFull()) getTrianglesFromOctTreeLine(Root);
  outCount = OutputCount;
  return OutputCount;
}

void COctTreeTriangleSelector::getTrianglesFromOctTreeLine(const SOctTreeNode* node) const {
  // The cheap box test comes first; the clipping after it rejects nodes that the segment's box
  // overlaps but the segment itself passes by.
  if (areDisjoint(QueryBox, node->Box)) return;
  const core::vector3df& s = QuerySegment.start;
  const core::vector3df& e = QuerySegment.end;
  const core::aabbox3df& b = node->Box;
  float t0 = 0, t1 = 1;
  if (!clipAxis(s.X, e.X, b.MinEdge.X, b.MaxEdge.X, t0, t1)) return;
  if (!clipAxis(s.Y, e.Y, b.MinEdge.Y, b.MaxEdge.Y, t0, t1)) return;
  if (!clipAxis(s.Z, e.Z, b.MinEdge.Z, b.MaxEdge.Z, t0, t1)) return;

  core::vector3df hit;
  for (const core::triangle3df& t : node->Triangles) {
    if (!t.getIntersectionWithLineSegment(QuerySegment, SegmentLengthSQ, SegmentDirection, QueryBox, hit)) continue;
    if (appendTriangle(t)) return;
  }
  for (const SOctTreeNode* child : node->Child) {
    if (!child) continue;
    getTrianglesFromOctTreeLine(child);
    if (isOutputFull()) return;
  }
}

}  // namespace scene
}  // namespace strova
