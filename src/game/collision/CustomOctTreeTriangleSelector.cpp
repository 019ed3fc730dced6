/*
 * Builds an octree of floor triangles in the constructor, then answers box and segment queries
 * against it. Building copies the collected sections into a root node, fits a box to each node,
 * hands down what fits whole into an octant and indexes what stays. A query is moved into mesh
 * space and walks from the root, skipping a subtree whose box it misses; sections that pass are
 * copied to the caller's array and placed by the query matrix. Output cursor, query box and
 * segment are members, so they must be set before a walk starts.
 */
#include "game/collision/CustomOctTreeTriangleSelector.h"

#include <algorithm>
#include <cstring>

#include "game/collision/NavLineLookup.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/mesh/IMesh.h"
#include "scene/ISceneNode.h"
#include "video/CVertexStreams.h"
#include "video/material/CMaterial.h"

using strova::core::aabbox3df;
using strova::core::CMatrix4;
using strova::core::line3df;
using strova::core::vector3df;

namespace {

// Halving a box ends after this many levels: at coordinates where the centre no longer
// falls strictly inside the box (it rounds onto a bound, or overflows), an octant can be
// the whole box again, and the split would repeat forever.
const int MAX_TREE_DEPTH = 48;

bool isDegenerate(const aabbox3df& box) {
  const vector3df d = box.MaxEdge - box.MinEdge;
  return d.X <= 0.000001f && d.Y <= 0.000001f && d.Z <= 0.000001f;
}

// Bounds are inclusive, so a vertex on the face shared by two octants is inside both; the order of
// the children in splitNode settles which one gets the section.
bool pointInside(const aabbox3df& box, const vector3df& p) {
  return p.X >= box.MinEdge.X && p.X <= box.MaxEdge.X && p.Y >= box.MinEdge.Y && p.Y <= box.MaxEdge.Y &&
         p.Z >= box.MinEdge.Z && p.Z <= box.MaxEdge.Z;
}

bool sectionInside(const aabbox3df& box, const TriangleSection& s) {
  return pointInside(box, s.m_triangle.pointA) && pointInside(box, s.m_triangle.pointB) &&
         pointInside(box, s.m_triangle.pointC);
}

// Touching boxes count as overlapping, which a flat floor needs: its box has no height, and a
// segment that ends exactly on it must still reach it.
bool boxesOverlap(const aabbox3df& a, const aabbox3df& b) {
  return a.MinEdge.X <= b.MaxEdge.X && a.MinEdge.Y <= b.MaxEdge.Y && a.MinEdge.Z <= b.MaxEdge.Z &&
         a.MaxEdge.X >= b.MinEdge.X && a.MaxEdge.Y >= b.MinEdge.Y && a.MaxEdge.Z >= b.MinEdge.Z;
}

// All three vertices beyond the same face of the box.
bool outsideBox(const TriangleSection& s, const aabbox3df& box) {
  // A false result does not prove contact. With a box from 0 to 1 in x and y, the triangle (4,-1),
  // (-1,4), (4,4) passes clear of the corner (1,1), yet no single side has all three vertices
  // beyond it.
  const vector3df& a = s.m_triangle.pointA;
  const vector3df& b = s.m_triangle.pointB;
  const vector3df& c = s.m_triangle.pointC;
  const vector3df& mn = box.MinEdge;
  const vector3df& mx = box.MaxEdge;
  return (a.X < mn.X && b.X < mn.X && c.X < mn.X) || (a.X > mx.X && b.X > mx.X && c.X > mx.X) ||
         (a.Y < mn.Y && b.Y < mn.Y && c.Y < mn.Y) || (a.Y > mx.Y && b.Y > mx.Y && c.Y > mx.Y) ||
         (a.Z < mn.Z && b.Z < mn.Z && c.Z < mn.Z) || (a.Z > mx.Z && b.Z > mx.Z && c.Z > mx.Z);
}

// The octant between the box's centre and corner k (bit 2 x, bit 0 y, bit 1 z maximum).
aabbox3df octant(const aabbox3df& box, int k) {
  const vector3df centre = box.getCenter();
  const vector3df corner((k & 4) ? box.MaxEdge.X : box.MinEdge.X, (k & 1) ? box.MaxEdge.Y : box.MinEdge.Y,
                         (k & 2) ? box.MaxEdge.Z : box.MinEdge.Z);
  aabbox3df out;
  out.reset(centre);
  out.addInternalPoint(corner);
  return out;
}

}  // namespace

// Shared with the wall quadtree: whether the segment crosses the box (parameter interval
// clipped axis by axis).
bool SegmentCrossesBox(const line3df& line, const aabbox3df& box);

// The interval t0 to t1 is what remains of the segment after the axes seen so far. For x from 0 to
// 10 against 2 to 4 it is 0.2 to 0.4; if y also runs from 0 to 10, against 6 to 8, t0 rises to
// 0.6, passes t1, and the segment misses.
bool SegmentCrossesBox(const line3df& line, const aabbox3df& box) {
  float t0 = 0, t1 = 1;
  const float s[3] = {line.start.X, line.start.Y, line.start.Z};
  const float e[3] = {line.end.X, line.end.Y, line.end.Z};
  const float lo[3] = {box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z};
  const float hi[3] = {box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z};
  for (int i = 0; i < 3; ++i) {
    const float d = e[i] - s[i];
    if (s[i] < e[i]) {
      if (s[i] > hi[i] || e[i] < lo[i]) return false;
      if (s[i] < lo[i]) t0 = std::max(t0, (lo[i] - s[i]) / d);
      if (e[i] > hi[i]) t1 = std::min(t1, (hi[i] - s[i]) / d);
    } else {
      // Equal ends also come here, with d = 0. Past this test such a coordinate lies within the
      // bounds, so neither division below runs.
      if (e[i] > hi[i] || s[i] < lo[i]) return false;
      if (s[i] > hi[i]) t0 = std::max(t0, (hi[i] - s[i]) / d);
      if (e[i] < lo[i]) t1 = std::min(t1, (lo[i] - s[i]) / d);
    }
    if (t0 > t1) return false;
  }
  return true;
}

CustomOctTreeTriangleSelector::CustomOctTreeNode::CustomOctTreeNode() {
  for (CustomOctTreeNode*& child : m_children) child = nullptr;
}

CustomOctTreeTriangleSelector::CustomOctTreeNode::~CustomOctTreeNode() {
  for (CustomOctTreeNode* child : m_children) delete child;
}

CustomOctTreeTriangleSelector::CustomOctTreeTriangleSelector(const strova::scene::IMesh* mesh,
                                                             const strova::scene::ISceneNode* node,
                                                             int minTrianglesPerNode)
    : m_sceneNode(node),
      m_root(nullptr),
      m_minTrianglesPerNode(minTrianglesPerNode),
      m_line(0, 0, 0, 0, 0, 0),
      m_lineLengthSq(0),
      m_lineDirection(0, 0, 0),
      m_lineUpright(true),
      m_queryBox(0, 0, 0, 0, 0, 0),
      m_toMeshKnown(false),
      m_outSections(nullptr),
      m_outMax(0),
      m_outCount(0) {
  if (!mesh) return;
  uint64_t total = 0;
  for (unsigned i = 0; i < mesh->getMeshBufferCount(); ++i) {
    const boost::intrusive_ptr<strova::scene::CMeshBuffer> buffer = mesh->getMeshBuffer(i);
    if (!buffer) continue;
    const strova::video::CPrimitiveStream& p = buffer->getPrimitiveStream();
    total += p.IndexCount;
  }
  // The reserve is capped by what the buffers can give: a count field asks for no more.
  uint64_t most = 0;
  for (unsigned i = 0; i < mesh->getMeshBufferCount(); ++i) {
    const boost::intrusive_ptr<strova::scene::CMeshBuffer> buffer = mesh->getMeshBuffer(i);
    if (buffer && buffer->getVertexStreams()) most += buffer->getVertexStreams()->getVertexCount();
  }
  // Three indices make one section. With 300 indices and 20 vertices the reserve is min(100, 96) =
  // 96; this is only a starting size, and push_back can still grow the list beyond it.
  m_sections.reserve(static_cast<size_t>(std::min(total / 3, most * 4 + 16)));

  SSurface surface = {0, 0};
  if (node && node->getUserPropertyStr()) {
    const int line = LookUpNavLineIndex(node->getUserPropertyStr());
    surface.NavLineIndex = line == -1 ? 0 : line;
  }
  for (unsigned i = 0; i < mesh->getMeshBufferCount(); ++i) {
    const boost::intrusive_ptr<strova::scene::CMeshBuffer> buffer = mesh->getMeshBuffer(i);
    if (!buffer || !buffer->getVertexStreams()) continue;
    const boost::intrusive_ptr<strova::video::CMaterial> material = mesh->getMaterial(i);
    surface.GroupId = FindGroupId(material ? material->Name.get() : nullptr);
    createTriangles(*buffer, surface);
  }
  if (m_sections.empty()) return;
  m_root = new CustomOctTreeNode();
  // The root gets a copy because splitting takes sections out of node lists; m_sections stays
  // complete for getTriangleCount and getSections.
  m_root->m_sections = m_sections;
  constructOctTree(m_root, 0);
}

CustomOctTreeTriangleSelector::~CustomOctTreeTriangleSelector() { delete m_root; }

unsigned CustomOctTreeTriangleSelector::FindGroupId(const char* name) {
  if (!name) return 0;
  for (int i = 0; i < MATERIAL_NAME_COUNT; ++i)
    if (std::strcmp(name, MATERIAL_NAMES[i]) == 0) return static_cast<unsigned>(i);
  return 0;
}

// The list must not be empty. The box is fitted before the split, while the list still holds what
// the children will receive, so a query that misses it can skip the whole subtree.
void CustomOctTreeTriangleSelector::constructOctTree(CustomOctTreeNode* node, int depth) {
  strova::core::vector<TriangleSection>& list = node->m_sections;
  node->m_box.reset(list[0].m_triangle.pointA);
  for (const TriangleSection& s : list) {
    node->m_box.addInternalPoint(s.m_triangle.pointA);
    node->m_box.addInternalPoint(s.m_triangle.pointB);
    node->m_box.addInternalPoint(s.m_triangle.pointC);
  }
  if (!isDegenerate(node->m_box) && static_cast<int>(list.size()) > m_minTrianglesPerNode && depth < MAX_TREE_DEPTH)
    splitNode(node, depth);
  // The sweep's positions point into the list, so it is built after splitNode has removed the
  // sections handed down.
  node->m_sweep.Build(list);
}

void CustomOctTreeTriangleSelector::splitNode(CustomOctTreeNode* node, int depth) {
  strova::core::vector<TriangleSection>& list = node->m_sections;
  const aabbox3df box = node->m_box;
  for (int k = 0; k < 8; ++k) {
    const aabbox3df childBox = octant(box, k);
    CustomOctTreeNode* child = new CustomOctTreeNode();
    size_t kept = 0;
    // Compacts in place: kept never exceeds i, so no unread section is overwritten and the order
    // holds. From A, B, C, D with B and D inside, the child gets B, D and the list becomes A, C.
    for (size_t i = 0; i < list.size(); ++i) {
      if (sectionInside(childBox, list[i]))
        child->m_sections.push_back(list[i]);
      else
        list[kept++] = list[i];
    }
    // The tail must go before the next octant is tried: stale copies left there could be handed to
    // a second child and reported twice.
    list.resize(kept);
    if (child->m_sections.empty()) {
      delete child;
      continue;
    }
    node->m_children[k] = child;
    constructOctTree(child, depth + 1);
  }
}

const CMatrix4<float>* CustomOctTreeTriangleSelector::getToMeshSpace() {
  if (!m_sceneNode) return nullptr;
  const CMatrix4<float>& node = m_sceneNode->getAbsoluteTransformation();
  if (node.getDefinitelyIdentityMatrix()) return nullptr;
  // The same sixteen values, bit for bit, invert to the same matrix.
  if (!m_toMeshKnown || std::memcmp(m_toMeshOf.pointer(), node.pointer(), sizeof(float) * 16) != 0) {
    // The comparison above is on bits, so 0 and -0 count as different; that only costs another
    // inversion.
    CMatrix4<float> inverse(CMatrix4<float>::EM4CONST_NOTHING);
    m_toMesh = node.getInverse(inverse) ? inverse : node;
    m_toMeshOf = node;
    m_toMeshKnown = true;
  }
  return &m_toMesh;
}

// Must run before a query's first appendSection, as it resets the count. The query matrix combines
// the node's placement with the caller's transform, and stays identity when there is neither.
void CustomOctTreeTriangleSelector::prepareOutput(TriangleSection* sections, int arraySize,
                                                  const CMatrix4<float>* transform) {
  m_outSections = sections;
  m_outMax = arraySize;
  m_outCount = 0;
  m_queryMatrix.makeIdentity();
  if (transform) m_queryMatrix = *transform;
  if (!m_sceneNode) return;
  const CMatrix4<float>& node = m_sceneNode->getAbsoluteTransformation();
  if (node.getDefinitelyIdentityMatrix()) return;
  if (m_queryMatrix.getDefinitelyIdentityMatrix()) {
    m_queryMatrix = node;
  } else {
    const CMatrix4<float> caller = m_queryMatrix;
    m_queryMatrix.setbyproduct_nocheck(caller, node);
  }
}

// Writes without checking for room, so callers must start with a positive array size and stop at
// the first true. With room for two, the first call returns false and the second true.
bool CustomOctTreeTriangleSelector::appendSection(const TriangleSection& section) {
  TriangleSection& out = m_outSections[m_outCount++];
  out = section;
  if (!m_queryMatrix.getDefinitelyIdentityMatrix()) {
    m_queryMatrix.transformVect(out.m_triangle.pointA);
    m_queryMatrix.transformVect(out.m_triangle.pointB);
    m_queryMatrix.transformVect(out.m_triangle.pointC);
  }
  return m_outCount >= m_outMax;
}

int CustomOctTreeTriangleSelector::getTriangles(TriangleSection* sections, int arraySize, int& outCount,
                                                const aabbox3df& box, const CMatrix4<float>* transform) {
  prepareOutput(sections, arraySize, transform);
  m_queryBox = box;
  if (const CMatrix4<float>* toMesh = getToMeshSpace()) {
    toMesh->transformVect(m_queryBox.MinEdge);
    toMesh->transformVect(m_queryBox.MaxEdge);
    // A turn can swap the corners, and the overlap tests need MinEdge to be the smaller on each
    // axis. A half turn about y takes x from 1 to 3 into -1 to -3; repair makes that -3 to -1.
    m_queryBox.repair();
  }
  if (m_root && m_outMax > 0) getTrianglesFromOctTreeBox(m_root);
  outCount = m_outCount;
  return m_outCount;
}

// List order also decides which sections are left out when the array fills. Passing positions 7,
// 2, 5 are sorted, so with room for two, sections 2 and 5 are written. The test may run twice on
// one section, so it must have no side effects.
template <typename Test>
bool CustomOctTreeTriangleSelector::appendPassing(const CustomOctTreeNode* node, Test passes) {
  const strova::core::vector<TriangleSection>& list = node->m_sections;
  if (node->m_sweep.IsBuilt()) {
    // The passing positions of the run, written in list order; a run with more than fit
    // here is taken by the plain loop below.
    const int PASSING_MAX = 128;
    unsigned passing[PASSING_MAX];
    int count = 0, first = 0, end = 0;
    node->m_sweep.GetRun(m_queryBox, first, end);
    bool room = true;
    for (int i = first; i < end && room; ++i) {
      // Both tests reject a section beyond one face of the query box first.
      if (!node->m_sweep.MayMeet(i, m_queryBox)) continue;
      const unsigned position = node->m_sweep.GetPosition(i);
      if (!passes(list[position])) continue;
      // The 129th passing section ends the attempt. Nothing has been written yet, so the plain
      // loop can start over without duplicates.
      if (count == PASSING_MAX)
        room = false;
      else
        passing[count++] = position;
    }
    if (room) {
      std::sort(passing, passing + count);
      for (int i = 0; i < count; ++i)
        if (appendSection(list[passing[i]])) return true;
      return false;
    }
  }
  for (const TriangleSection& s : list)
    if (passes(s) && appendSection(s)) return true;
  return false;
}

void CustomOctTreeTriangleSelector::getTrianglesFromOctTreeBox(const CustomOctTreeNode* node) {
  if (!boxesOverlap(node->m_box, m_queryBox)) return;
  if (appendPassing(node, [this](const TriangleSection& s) { return !outsideBox(s, m_queryBox); })) return;
  for (const CustomOctTreeNode* child : node->m_children) {
    if (!child) continue;
    getTrianglesFromOctTreeBox(child);
    // The recursive call returns nothing, so the count tells whether it filled the array; going on
    // would write past the end.
    if (m_outCount >= m_outMax) return;
  }
}

void CustomOctTreeTriangleSelector::placeLine(const line3df& line) {
  m_line = line;
  if (const CMatrix4<float>* toMesh = getToMeshSpace()) {
    toMesh->transformVect(m_line.start);
    toMesh->transformVect(m_line.end);
  }
  m_queryBox.reset(m_line.start);
  m_queryBox.addInternalPoint(m_line.end);
  // The comparison is exact: if the transform tilts the segment by even a rounding error, the full
  // crossing test is used instead.
  m_lineUpright = m_line.start.X == m_line.end.X && m_line.start.Z == m_line.end.Z;
}

// Needs the segment already placed. From (0,5,0) to (0,1,0) it gives 16 and (0,-1,0); a segment of
// no length keeps a zero direction, as it can't be normalised.
void CustomOctTreeTriangleSelector::measureLine() {
  m_lineLengthSq = m_line.start.getDistanceFromSQ(m_line.end);
  m_lineDirection = m_line.end - m_line.start;
  if (m_lineDirection.getLengthSQ() != 0) m_lineDirection.normalize();
}

void CustomOctTreeTriangleSelector::Setup(TriangleSection* sections, int arraySize,
                                          const CMatrix4<float>* transform, const line3df& line) {
  prepareOutput(sections, arraySize, transform);
  placeLine(line);
  measureLine();
}

int CustomOctTreeTriangleSelector::getTriangles(TriangleSection* sections, int arraySize, int& outCount,
                                                const line3df& line, const CMatrix4<float>* transform) {
  // Most segments of a frame miss most floors: a segment that misses the root's box meets
  // no node, so the output and the segment's length and direction are not worked out.
  placeLine(line);
  if (!m_root || arraySize <= 0 || !lineMeetsNode(m_root)) {
    // prepareOutput is skipped on this path, so the count of the previous query has to be cleared
    // here.
    m_outCount = 0;
    outCount = 0;
    return 0;
  }
  prepareOutput(sections, arraySize, transform);
  measureLine();
  collectFromLineNode(m_root);
  outCount = m_outCount;
  return m_outCount;
}

// Overlap alone is not enough for a slanted segment. One from (0,0) to (10,10) has a box that
// covers 8 to 9 in x and 0 to 1 in y, yet the clipping gives t0 = 0.8 and t1 = 0.1, a miss.
bool CustomOctTreeTriangleSelector::lineMeetsNode(const CustomOctTreeNode* node) const {
  // An upright segment crosses every box its own box overlaps: its x and z lie in the
  // box's, and its parameter interval clipped to the box's y range is never empty (the
  // clipping rounds monotonically). The drops of the wheels are all upright.
  return boxesOverlap(node->m_box, m_queryBox) && (m_lineUpright || SegmentCrossesBox(m_line, node->m_box));
}

void CustomOctTreeTriangleSelector::getTrianglesFromOctTreeLine(const CustomOctTreeNode* node) {
  if (lineMeetsNode(node)) collectFromLineNode(node);
}

void CustomOctTreeTriangleSelector::collectFromLineNode(const CustomOctTreeNode* node) {
  const bool full = appendPassing(node, [this](const TriangleSection& s) {
    vector3df hit;
    return s.m_triangle.getIntersectionWithLineSegment(m_line, m_lineLengthSq, m_lineDirection, m_queryBox, hit);
  });
  if (full) return;
  for (const CustomOctTreeNode* child : node->m_children) {
    if (!child) continue;
    getTrianglesFromOctTreeLine(child);
    if (m_outCount >= m_outMax) return;
  }
}
