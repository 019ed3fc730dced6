// A navigation line's points read from its spline mesh, and its completion once the
// track's collision exists: lengths, lanes on the floor, lane validity against the walls,
// and on the centre route the maps of nearby traffic and camera points.
#include "game/world/NavLine.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "collada/database/ColladaNodeTypes.h"
#include "game/world/NavLineCollision.h"
#include "game/world/NavLineManager.h"
#include "scene/ISceneNode.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/mesh/IMesh.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "video/CVertexStreams.h"
#include "video/EVertexAttributeValueType.h"

using strova::core::line3df;
using strova::core::vector3df;

namespace {

// The wall tests look this far to either side of a lane, and this far beyond its edges.
const float WALL_CLEARANCE = 250.0f;
const float EDGE_MARGIN = 40.0f;
// The single-precision cosine of a quarter turn and sine of a half turn: the side rays
// are the lane's direction turned by rotations built from them.
const float QUARTER_TURN_COSINE = 6.123234e-17f;
const float HALF_TURN_SINE = 1.2246469e-16f;

// Copies the bytes out because nothing guarantees that vertex data is aligned for T. Integers
// convert at face value with no normalising: an unsigned byte of 255 becomes 255.0, not 1.0.
template <typename T>
float component(const unsigned char* at, unsigned k) {
  T v;
  std::memcpy(&v, at + k * sizeof(T), sizeof(T));
  return static_cast<float>(v);
}

// Zero marks a type that cannot be read. ReadPositions gives up on it before reading, so in
// readComponent the default case is reached only for floats.
unsigned valueSize(unsigned type) {
  switch (type) {
    case strova::video::EVAVT_BYTE:
    case strova::video::EVAVT_UBYTE: return 1;
    case strova::video::EVAVT_SHORT:
    case strova::video::EVAVT_USHORT: return 2;
    case strova::video::EVAVT_INT:
    case strova::video::EVAVT_UINT:
    case strova::video::EVAVT_FLOAT: return 4;
    default: return 0;
  }
}

float readComponent(unsigned type, const unsigned char* at, unsigned k) {
  switch (type) {
    case strova::video::EVAVT_BYTE: return component<int8_t>(at, k);
    case strova::video::EVAVT_UBYTE: return component<uint8_t>(at, k);
    case strova::video::EVAVT_SHORT: return component<int16_t>(at, k);
    case strova::video::EVAVT_USHORT: return component<uint16_t>(at, k);
    case strova::video::EVAVT_INT: return component<int32_t>(at, k);
    case strova::video::EVAVT_UINT: return component<uint32_t>(at, k);
    default: return component<float>(at, k);
  }
}

// The positions of a mesh buffer from its first used vertex on, one per vertex; reading
// stops at the end of what the buffer holds.
std::vector<vector3df> ReadPositions(const strova::scene::CMeshBuffer& buffer) {
  std::vector<vector3df> points;
  const strova::video::CVertexStreams* streams = buffer.getVertexStreams().get();
  if (!streams || streams->getStreams() == streams->getStreamsEnd()) return points;
  const strova::video::SVertexStream& s = *streams->getStreams();
  const unsigned size = valueSize(s.ValueType);
  if (!s.Buffer || size == 0 || s.ComponentCount == 0) return points;
  // Missing components stay 0, so a two-component stream yields Z = 0; a fourth component is
  // ignored.
  const unsigned components = s.ComponentCount < 3 ? s.ComponentCount : 3;
  const void* mapped = s.Buffer->map(strova::video::EBRMA_READ);
  if (!mapped) return points;
  const unsigned char* data = static_cast<const unsigned char*>(mapped);
  const uint64_t bytes = s.Buffer->getSize();
  const bool quantized = (streams->getFlags() & strova::video::CVertexStreams::ESF_QUANTIZED_POSITION) != 0;
  const vector3df* scaleOffset = streams->getScaleOffsets();
  const unsigned first = buffer.getPrimitiveStream().VertexStart;
  const unsigned count = streams->getVertexCount();
  points.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    // Widened to 64 bits before multiplying, so a large stride times index cannot wrap and slip
    // past the bounds check below. With offset 0, stride 12 and first vertex 10, vertex i = 2
    // starts at byte 144.
    const uint64_t at = s.Offset + static_cast<uint64_t>(s.Stride) * (static_cast<uint64_t>(first) + i);
    // Leaves the loop rather than the function, so the buffer is still unmapped. Three floats at
    // byte 144 end at 156; in a buffer of 150 bytes that vertex and the later ones are dropped,
    // and the result holds fewer than count points.
    if (at + static_cast<uint64_t>(components) * size > bytes) break;
    float v[3] = {0, 0, 0};
    for (unsigned k = 0; k < components; ++k) v[k] = readComponent(s.ValueType, data + at, k);
    vector3df p(v[0], v[1], v[2]);
    // Entry 0 is the scale and entry 1 the offset: a stored 100 with scale 0.5 and offset 10
    // becomes 60. The pointer is followed only when the stream is flagged as quantized.
    if (quantized) p = vector3df(p.X * scaleOffset[0].X + scaleOffset[1].X, p.Y * scaleOffset[0].Y + scaleOffset[1].Y,
                                 p.Z * scaleOffset[0].Z + scaleOffset[1].Z);
    points.push_back(p);
  }
  s.Buffer->unmap();
  return points;
}

// The vertices of the first collada mesh at or below node, when its mesh holds exactly
// one buffer.
std::vector<vector3df> SplineVertices(strova::scene::ISceneNode* node) {
  strova::scene::ISceneNode* found = node ? node->getSceneNodeFromType(strova::collada::ESNT_COLLADA_MESH) : nullptr;
  strova::scene::IMeshSceneNode* meshNode = dynamic_cast<strova::scene::IMeshSceneNode*>(found);
  if (!meshNode) return {};
  boost::intrusive_ptr<strova::scene::IMesh> mesh = meshNode->getMesh();
  if (!mesh || mesh->getMeshBufferCount() != 1) return {};
  boost::intrusive_ptr<strova::scene::CMeshBuffer> buffer = mesh->getMeshBuffer(0);
  return buffer ? ReadPositions(*buffer) : std::vector<vector3df>();
}

// A custom spline's own vertices fill its inner points; its two ends are set when it is
// snapped to the centre route.
std::vector<vector3df> WithFreeEnds(std::vector<vector3df> vertices) {
  // Without vertices no ends are added, so a spline has either no points or at least three. Five
  // vertices become seven points, the originals at 1 to 5, which lets the snapping read P[1] and
  // P[n - 2] as the spline's own.
  if (vertices.empty()) return vertices;
  vertices.insert(vertices.begin(), vector3df());
  vertices.push_back(vector3df());
  return vertices;
}

}  // namespace

// Members initialise in the order the class declares them, so m_pointCount takes the size before
// m_points moves the vector away. Declaring m_points first would leave the count reading a
// moved-from vector.
NavLine::NavLine(int slot, int typeIndex, const char* name, eNavLineType type, std::vector<vector3df> points)
    : m_index(slot), m_typeIndex(typeIndex), m_name(name ? name : ""), m_type(type),
      m_pointCount(static_cast<unsigned>(points.size())), m_points(std::move(points)) {}

NavLine::NavLine(int slot, int typeIndex, const char* name, eNavLineType type, strova::scene::ISceneNode* node)
    : NavLine(slot, typeIndex, name, type,
              type == NAVLINE_CUSTOM_SPLINE ? WithFreeEnds(SplineVertices(node)) : SplineVertices(node)) {}

// Lengths are indexed by a segment's start point, so entry i covers i to next(i) and the last
// entry is the stretch back to point 0. The backward sum includes that stretch: points at 0, 3 and
// 7 along a straight line give lengths 3, 4, 7 and distances 14, 11, 7.
void NavLine::ComputeLengths() {
  const unsigned n = m_pointCount;
  m_segmentLengths.assign(n, 0.0f);
  m_distanceToEnd.assign(n, 0.0f);
  for (unsigned i = 0; i < n; ++i)
    m_segmentLengths[i] = static_cast<float>(std::sqrt(static_cast<double>(m_points[i].getDistanceFromSQ(m_points[next(i)]))));
  float sum = 0;
  for (unsigned i = n; i-- > 0;) {
    sum += m_segmentLengths[i];
    m_distanceToEnd[i] = sum;
  }
}

bool NavLine::HasAllLanes() const { return m_type == NAVLINE_CENTER_ROUTE || m_type == NAVLINE_CUSTOM_SPLINE; }

void NavLine::ComputeLanePositions(NavLineManager& manager, NavLineCollision& collision) {
  for (int k = 0; k < LANE_COUNT; ++k) {
    // Every lane is sized, even those skipped next, so any lane can be indexed by point; skipped
    // ones keep the defaults, a zero position marked invalid.
    m_lanes[k].assign(m_pointCount, sLanePoint());
    if (k != LANE_CENTER && !HasAllLanes()) continue;
    for (unsigned j = 0; j < m_pointCount; ++j) {
      // Segment 0 of a custom spline runs backwards from its exit point.
      float offset = aLANEBHV_DISTANCES[k];
      if (j == 0 && m_type == NAVLINE_CUSTOM_SPLINE) offset = -offset;
      int c = static_cast<int>(j);
      vector3df position = manager.AdvanceOnSpline(m_index, c, m_points[j], 0, offset);
      // The test takes the position by reference and may change it, so it is stored only
      // afterwards. The result is ignored here because IsLanePointValid tests the floor again.
      collision.TestFloorRay(position, true);
      m_lanes[k][j].m_position = position;
    }
  }
}

// Judges the stretch from point j to the next one, and the first failing test decides. It reads
// the next point's lane position, so the whole lane must be placed beforehand. When no floor is
// ever found, every point comes out invalid.
bool NavLine::IsLanePointValid(NavLineManager& manager, NavLineCollision& collision, int lane, unsigned j) {
  const unsigned nx = next(j);
  const vector3df A = m_lanes[lane][j].m_position;
  const vector3df B = m_lanes[lane][nx].m_position;
  vector3df probe = A;
  if (!collision.TestFloorRay(probe, false)) {
    // With no floor below, the point takes the centre lane's height and keeps its own X and Z. On
    // the centre lane itself this changes nothing.
    m_lanes[lane][j].m_position.Y = m_lanes[LANE_CENTER][j].m_position.Y;
    return false;
  }
  probe = B;
  if (!collision.TestFloorRay(probe, false)) return false;
  if (collision.TestWallRay(line3df(A, B), true)) return false;
  vector3df d = B - A;
  d.normalize();
  // A quarter turn in the XZ plane: direction (0, 0, 1) gives about (250, 0) for ox and oz, and
  // (1, 0, 0) gives about (0, -250). Adding up tilts the ray with the slope, keeping its full
  // length at 250.
  const float ox = WALL_CLEARANCE * (d.Z + d.X * QUARTER_TURN_COSINE);
  const float oz = WALL_CLEARANCE * (d.Z * QUARTER_TURN_COSINE - d.X);
  const float up = WALL_CLEARANCE * d.Y;
  if (collision.TestWallRay(line3df(A, vector3df(A.X + ox, A.Y + up, A.Z + oz)), true)) return false;
  // The opposite side: a half turn negates ox and oz, while the rise stays the same.
  if (collision.TestWallRay(line3df(A, vector3df(A.X - ox - oz * HALF_TURN_SINE, A.Y + up, A.Z + ox * HALF_TURN_SINE - oz)),
                            true))
    return false;
  const float offset = aLANEBHV_DISTANCES[lane];
  // Runs along both edges of the lane, measured from the line's own points rather than the
  // floor-adjusted lane positions. A lane at offset 100 is tested at 140 and 60.
  for (const float edge : {offset + EDGE_MARGIN, offset - EDGE_MARGIN}) {
    int from = static_cast<int>(j), to = static_cast<int>(nx);
    const vector3df a = manager.AdvanceOnSpline(m_index, from, m_points[j], 0, edge);
    const vector3df b = manager.AdvanceOnSpline(m_index, to, m_points[nx], 0, edge);
    if (collision.TestWallRay(line3df(a, b), true)) return false;
  }
  return true;
}

// Works in reverse, filing each traffic or camera point under the one centre route point closest
// to it. A route point may therefore collect several entries or none, ordered by slot and then by
// point.
void NavLine::ComputeNearbyPoints(NavLineManager& manager) {
  m_trafficPointsNearby.assign(m_pointCount, {});
  m_cameraPointsNearby.assign(m_pointCount, {});
  for (int slot = 0; slot < manager.m_navLineCount; ++slot) {
    const NavLine* line = manager.m_navLines[slot];
    // A slot can be null within the count, since a listed name whose node was not found still
    // takes up a slot.
    if (!line || (line->m_type != NAVLINE_TRAFFIC && line->m_type != NAVLINE_CAMERA)) continue;
    for (unsigned j = 0; j < line->m_pointCount; ++j) {
      const int k = manager.GetClosestPointIndexToPos(m_index, line->m_points[j]);
      if (k < 0) continue;
      if (line->m_type == NAVLINE_TRAFFIC)
        m_trafficPointsNearby[k].push_back({slot, static_cast<int>(j)});
      else
        m_cameraPointsNearby[k].push_back({static_cast<int>(j)});
    }
  }
}

void NavLine::InitNavLinePostCollInit(NavLineManager& manager, NavLineCollision& collision) {
  // An empty line keeps its arrays empty too; going on would index points that do not exist, and
  // last(0) would wrap to the largest unsigned value.
  if (m_pointCount == 0) return;
  ComputeLengths();
  ComputeLanePositions(manager, collision);
  // A separate pass after all lanes are placed, because each check looks one point ahead and, on a
  // missing floor, at the centre lane.
  for (int k = 0; k < LANE_COUNT; ++k) {
    if (k != LANE_CENTER && !HasAllLanes()) continue;
    for (unsigned j = 0; j < m_pointCount; ++j)
      m_lanes[k][j].m_isValid = IsLanePointValid(manager, collision, k, j);
  }
  // Slot 0 is completed first, yet the other lines' points are already there, having been read
  // when the lines were built.
  if (m_index == 0 && m_type == NAVLINE_CENTER_ROUTE) ComputeNearbyPoints(manager);
}
