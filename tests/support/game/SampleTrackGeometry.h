// The sample track's collision geometry, from one small road loop: a closed centre
// polyline, a road width and two walls. Everything a collision scene holds comes from it:
//
//   floor "Collision_Floor": the road (material "velmora", with an "ice" stretch), grass
//     verges ("grass") and a "killzone" sheet below the track, Color0 per vertex, user
//     property "CENTER_ROUTE";
//   walls "Collision_Wall": the inner and the outer wall along the verges;
//   "CollisionWall_gate": a wall across the road at the start;
//   "CollisionFloor_shortcut_a": a half circle of floor through the infield, met by two
//     openings of the inner wall; "CollisionFloor_ramp": a ramp raised over the road.
//
//   kestrtest::SampleTrackGeometry track;          // or track(1200): a narrower road
//   ISceneNode* root = track.buildCollisionScene(materials);   // in memory, one reference
//
// Lengths are world units (92 a metre); y is up.
#pragma once

#include <string>
#include <vector>

#include "CollisionMeshes.h"
#include "core/vector3d.h"

namespace kestrtest {

// The quad a, b, c, d as two triangles (a b c, a c d) of one colour, its RGB darkened by
// shade, appended to the buffer.
void addQuad(SCollisionBuffer& b, const strova::core::vector3df& a, const strova::core::vector3df& c,
             const strova::core::vector3df& d, const strova::core::vector3df& e, const uint8_t colour[4], int shade = 0);

class SampleTrackGeometry {
 public:
  // The shipped sample track has the default road width; a narrower road (the same loop,
  // verges and walls closer in) leaves the AI fewer lanes and cars that meet the walls.
  explicit SampleTrackGeometry(float roadWidth = 3400);

  // One named collision piece: its buffers, the scene node's name and user property.
  struct SPiece {
    std::string Name;
    std::string Property;
    std::vector<SCollisionBuffer> Buffers;
  };

  const std::vector<strova::core::vector3df>& centre() const { return m_centre; }
  // The shortcut's centre line, from the loop's point 8 to its point 24.
  const std::vector<strova::core::vector3df>& shortcut() const { return m_shortcut; }
  // Whether the inner wall has no segment from centre point i to the next (the shortcut's
  // openings).
  bool shortcutGap(size_t i) const;
  float width() const { return m_width; }
  // "Collision_Floor", "Collision_Wall", "CollisionWall_gate", "CollisionFloor_shortcut_a",
  // "CollisionFloor_ramp", in that order.
  const std::vector<SPiece>& pieces() const { return m_pieces; }
  // The low-detail level mesh "LOD_low": the road and verges again, raised walls.
  const SPiece& lowDetail() const { return m_lowDetail; }

  // The collision root (named "sampleCol") holding one group node per piece, each with
  // one mesh node.
  strova::scene::ISceneNode* buildCollisionScene(CCollisionMaterials& materials) const;
  // A level root holding "LOD_low".
  strova::scene::ISceneNode* buildLevelScene(CCollisionMaterials& materials) const;

 private:
  strova::core::vector3df side(size_t i) const;  // unit vector to the right of the road
  void addStrip(SCollisionBuffer& b, size_t from, size_t to, float inner, float outer, float lift,
                const uint8_t colour[4]) const;
  SCollisionBuffer wall(float offset, float height) const;
  strova::core::vector3df shortcutSide(size_t k) const;
  float distanceToShortcut(const strova::core::vector3df& p) const;
  float distanceToLoop(const strova::core::vector3df& p) const;

  std::vector<strova::core::vector3df> m_centre;
  std::vector<strova::core::vector3df> m_shortcut;
  float m_width;
  float m_verge;
  std::vector<SPiece> m_pieces;
  SPiece m_lowDetail;
};

}  // namespace kestrtest
