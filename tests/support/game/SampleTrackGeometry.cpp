#include "SampleTrackGeometry.h"

#include <algorithm>
#include <cmath>

using strova::core::vector3df;
using strova::scene::ISceneNode;

namespace kestrtest {

namespace {

const size_t POINTS = 32;
const uint8_t ROAD[4] = {118, 118, 124, 255};
const uint8_t ICE[4] = {200, 230, 255, 255};
const uint8_t GRASS[4] = {60, 150, 40, 255};
const uint8_t DARK[4] = {10, 10, 10, 255};
const uint8_t GRAVEL[4] = {150, 130, 100, 255};
const float RADIUS_X = 30000, RADIUS_Z = 20000;
const size_t SHORTCUT_STEPS = 16;
const float SHORTCUT_HALF_WIDTH = 2100;  // as wide as the road and its verges

// The road's height at angle a around the loop: the hill on the far side.
float height(float a) { return 75 - 75 * std::cos(a); }


// The horizontal distance from p to the polyline through points (closed: back to the first).
float horizontalDistance(const std::vector<vector3df>& points, bool closed, const vector3df& p) {
  float best = 1e30f;
  const vector3df q(p.X, 0, p.Z);
  for (size_t i = 0; i + (closed ? 0 : 1) < points.size(); ++i) {
    const vector3df a(points[i].X, 0, points[i].Z);
    const vector3df b(points[(i + 1) % points.size()].X, 0, points[(i + 1) % points.size()].Z);
    const vector3df ab = b - a;
    float t = (q - a).dotProduct(ab) / ab.dotProduct(ab);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    best = std::min(best, (a + ab * t - q).getLength());
  }
  return best;
}

SCollisionBuffer named(const char* material) {
  SCollisionBuffer b;
  b.Material = material;
  return b;
}

}  // namespace

void addQuad(SCollisionBuffer& b, const strova::core::vector3df& a, const strova::core::vector3df& c,
             const strova::core::vector3df& d, const strova::core::vector3df& e, const uint8_t colour[4], int shade) {
  const uint16_t base = static_cast<uint16_t>(b.Positions.size() / 3);
  for (const vector3df* p : {&a, &c, &d, &e}) {
    b.Positions.insert(b.Positions.end(), {p->X, p->Y, p->Z});
    for (int k = 0; k < 3; ++k) b.Colours.push_back(static_cast<uint8_t>(std::max(0, colour[k] - shade)));
    b.Colours.push_back(colour[3]);
  }
  // Wound so that the stored (reversed) triangle's normal faces up or inward.
  b.Indices.insert(b.Indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                     static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

SampleTrackGeometry::SampleTrackGeometry(float roadWidth) : m_width(roadWidth), m_verge(400) {
  // An oval of 60000 by 40000 units with one hill of 150 units on its far side. The road
  // at its shipped width holds all thirteen lanes of the AI (1500 units either side of the
  // centre), its bends are at least 13000 units in radius and the walls stand a verge
  // beyond it.
  for (size_t i = 0; i < POINTS; ++i) {
    const float a = 6.2831855f * static_cast<float>(i) / POINTS;
    m_centre.push_back(vector3df(RADIUS_X * std::cos(a), height(a), RADIUS_Z * std::sin(a)));
  }
  // The shortcut: a half circle through the infield that leaves the loop at point 8 and
  // joins it again at point 24, along the road at both ends.
  for (size_t k = 0; k <= SHORTCUT_STEPS; ++k) {
    const float a = 1.5707964f + 3.1415927f * static_cast<float>(k) / SHORTCUT_STEPS;
    m_shortcut.push_back(vector3df(RADIUS_Z * std::cos(a), height(a), RADIUS_Z * std::sin(a)));
  }
  SPiece floor{"Collision_Floor", "CENTER_ROUTE", {}};
  SCollisionBuffer road = named("velmora"), ice = named("ice"), grass = named("grass"), kill = named("killzone");
  addStrip(road, 0, 12, -m_width / 2, m_width / 2, 0, ROAD);
  addStrip(ice, 12, 16, -m_width / 2, m_width / 2, 0, ICE);
  addStrip(road, 16, POINTS, -m_width / 2, m_width / 2, 0, ROAD);
  addStrip(grass, 0, POINTS, -m_width / 2 - m_verge, -m_width / 2, -5, GRASS);
  addStrip(grass, 0, POINTS, m_width / 2, m_width / 2 + m_verge, -5, GRASS);
  addQuad(kill, vector3df(-40000, -300, -30000), vector3df(40000, -300, -30000), vector3df(40000, -300, 30000),
          vector3df(-40000, -300, 30000), DARK, 0);
  floor.Buffers = {road, ice, grass, kill};
  m_pieces.push_back(floor);

  SPiece walls{"Collision_Wall", "", {}};
  SCollisionBuffer both = wall(-m_width / 2 - m_verge, 200);
  const SCollisionBuffer outer = wall(m_width / 2 + m_verge, 200);
  const uint16_t shift = static_cast<uint16_t>(both.Positions.size() / 3);
  both.Positions.insert(both.Positions.end(), outer.Positions.begin(), outer.Positions.end());
  for (uint16_t i : outer.Indices) both.Indices.push_back(static_cast<uint16_t>(i + shift));
  walls.Buffers = {both};
  m_pieces.push_back(walls);

  // The gate spans the road at the start line, 300 units high.
  SPiece gate{"CollisionWall_gate", "", {}};
  SCollisionBuffer g = named("velmora");
  const vector3df s0 = side(0);
  const vector3df a = m_centre[0] - s0 * (m_width / 2), b = m_centre[0] + s0 * (m_width / 2);
  addQuad(g, a, b, b + vector3df(0, 300, 0), a + vector3df(0, 300, 0), ROAD, 0);
  gate.Buffers = {g};
  m_pieces.push_back(gate);

  // The shortcut's floor begins where the loop's floor ends: where they would overlap its
  // side toward the loop is cut back to the loop's inner verge, so a car is on the shortcut
  // (and its floor names the shortcut's line) only once it has left the loop's floor.
  SPiece shortcut{"CollisionFloor_shortcut_a", "short_customspline", {}};
  SCollisionBuffer sc = named("gravel");
  std::vector<vector3df> nearSide, loopSide;
  const float loopEdge = m_width / 2 + m_verge - 20;
  for (size_t k = 0; k < m_shortcut.size(); ++k) {
    const vector3df p = m_shortcut[k], s = shortcutSide(k);
    const vector3df in = p - s * SHORTCUT_HALF_WIDTH;
    if (distanceToLoop(in) < loopEdge) {
      nearSide.push_back(in);
      loopSide.push_back(in);
      continue;
    }
    // The widest cross-section whose loop-side end is still off the loop's floor.
    float lo = -SHORTCUT_HALF_WIDTH, hi = SHORTCUT_HALF_WIDTH;
    if (distanceToLoop(p + s * hi) < loopEdge) {
      for (int step = 0; step < 20; ++step) {
        const float mid = (lo + hi) / 2;
        (distanceToLoop(p + s * mid) < loopEdge ? hi : lo) = mid;
      }
      hi = lo;
    }
    nearSide.push_back(in);
    loopSide.push_back(p + s * hi);
  }
  for (size_t k = 0; k + 1 < m_shortcut.size(); ++k) {
    const vector3df down(0, -8, 0);
    addQuad(sc, nearSide[k] + down, loopSide[k] + down, loopSide[k + 1] + down, nearSide[k + 1] + down, GRAVEL,
            static_cast<int>(k % 2) * 10);
  }
  shortcut.Buffers = {sc};
  m_pieces.push_back(shortcut);

  // The ramp rises from the road at point 4 to 120 units at point 5.
  SPiece ramp{"CollisionFloor_ramp", "CENTER_ROUTE", {}};
  SCollisionBuffer r = named("wood");
  const vector3df r0 = m_centre[4], r1 = m_centre[5] + vector3df(0, 120, 0);
  const vector3df sr = side(4) * (m_width / 4);
  addQuad(r, r0 - sr, r0 + sr, r1 + sr, r1 - sr, ROAD, 30);
  ramp.Buffers = {r};
  m_pieces.push_back(ramp);

  m_lowDetail.Name = "LOD_low";
  SCollisionBuffer low = named("velmora");
  addStrip(low, 0, POINTS, -m_width / 2 - m_verge, m_width / 2 + m_verge, 0, ROAD);
  const SCollisionBuffer lowWalls = wall(m_width / 2 + m_verge, 400);
  const uint16_t lowShift = static_cast<uint16_t>(low.Positions.size() / 3);
  low.Positions.insert(low.Positions.end(), lowWalls.Positions.begin(), lowWalls.Positions.end());
  low.Colours.insert(low.Colours.end(), lowWalls.Colours.begin(), lowWalls.Colours.end());
  for (uint16_t i : lowWalls.Indices) low.Indices.push_back(static_cast<uint16_t>(i + lowShift));
  m_lowDetail.Buffers = {low};
}

vector3df SampleTrackGeometry::side(size_t i) const {
  const vector3df& next = m_centre[(i + 1) % POINTS];
  const vector3df& prev = m_centre[(i + POINTS - 1) % POINTS];
  vector3df d(next.X - prev.X, 0, next.Z - prev.Z);
  d.normalize();
  return vector3df(d.Z, 0, -d.X);
}

void SampleTrackGeometry::addStrip(SCollisionBuffer& b, size_t from, size_t to, float inner, float outer, float lift,
                                   const uint8_t colour[4]) const {
  for (size_t i = from; i < to; ++i) {
    const size_t j = (i + 1) % POINTS;
    const vector3df up(0, lift, 0);
    const vector3df a = m_centre[i] + side(i) * inner + up, c = m_centre[i] + side(i) * outer + up;
    const vector3df d = m_centre[j] + side(j) * outer + up, e = m_centre[j] + side(j) * inner + up;
    addQuad(b, a, c, d, e, colour, static_cast<int>(i % 4) * 6);
  }
}

vector3df SampleTrackGeometry::shortcutSide(size_t k) const {
  const vector3df& next = m_shortcut[k + 1 < m_shortcut.size() ? k + 1 : k];
  const vector3df& prev = m_shortcut[k > 0 ? k - 1 : k];
  vector3df d(next.X - prev.X, 0, next.Z - prev.Z);
  d.normalize();
  return vector3df(d.Z, 0, -d.X);
}

float SampleTrackGeometry::distanceToShortcut(const vector3df& p) const {
  return horizontalDistance(m_shortcut, false, p);
}

float SampleTrackGeometry::distanceToLoop(const vector3df& p) const { return horizontalDistance(m_centre, true, p); }

bool SampleTrackGeometry::shortcutGap(size_t i) const {
  // The inner wall opens where it would stand across the shortcut's floor, with room for a
  // car beside it.
  const float offset = -m_width / 2 - m_verge;
  const size_t j = (i + 1) % POINTS;
  for (float t : {0.0f, 0.5f, 1.0f}) {
    const vector3df p = (m_centre[i] + side(i) * offset) * (1 - t) + (m_centre[j] + side(j) * offset) * t;
    if (distanceToShortcut(p) < SHORTCUT_HALF_WIDTH + 1000) return true;
  }
  return false;
}

SCollisionBuffer SampleTrackGeometry::wall(float offset, float height) const {
  SCollisionBuffer b = named("velmora");
  for (size_t i = 0; i < POINTS; ++i) {
    const size_t j = (i + 1) % POINTS;
    if (offset < 0 && shortcutGap(i)) continue;
    const vector3df a = m_centre[i] + side(i) * offset, e = m_centre[j] + side(j) * offset;
    const vector3df up(0, height, 0);
    // Both walls face the road: the inner one outward, the outer one inward.
    if (offset < 0)
      addQuad(b, e, a, a + up, e + up, DARK, 0);
    else
      addQuad(b, a, e, e + up, a + up, DARK, 0);
  }
  return b;
}

ISceneNode* SampleTrackGeometry::buildCollisionScene(CCollisionMaterials& materials) const {
  ISceneNode* root = groupNode("sampleCol");
  for (const SPiece& piece : m_pieces) {
    // The piece's node carries the property: dynamic floors are placed by it and name
    // their navigation line with it.
    ISceneNode* group = groupNode(piece.Name.c_str(), piece.Property);
    attach(group, collisionMeshNode((piece.Name + "_mesh").c_str(), materials.mesh(piece.Buffers)));
    attach(root, group);
  }
  return root;
}

ISceneNode* SampleTrackGeometry::buildLevelScene(CCollisionMaterials& materials) const {
  ISceneNode* root = groupNode("sample");
  ISceneNode* group = groupNode(m_lowDetail.Name.c_str());
  attach(group, collisionMeshNode("LOD_low_mesh", materials.mesh(m_lowDetail.Buffers)));
  attach(root, group);
  return root;
}

}  // namespace kestrtest
