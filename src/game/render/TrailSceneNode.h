// One emitter of a trail: a scene node under a moving point (a wheel, an exhaust) that
// draws nothing itself. Each update it lays a new cross-section of its ribbon, two
// vertices across the node's X axis, once it has moved the minimum step, into a ring of
// 2 x (segments + 1) vertices inside its trail's shared vertex array, and keeps the quads
// joining them, oldest first, in an index list of 6 x segments entries.
//
//   TrailSceneNode* skid = new TrailSceneNode();      // V step 1, U 0 and 1
//   wheel->addChild(skid);
//   trail->AddTrailSceneNode(skid);                   // copies width, step and flags
//   skid->m_color = SColor(40, 40, 40, 200);          // the owner's colour each frame
//   ... TrailManager::Update lays cross-sections, TrailManager::Render draws them ...
//   trail->RemoveTrailSceneNode(skid); skid->drop();  // or just drop: it leaves its trail
//
// An emitter in no trail (never added, removed, or left when its trail went) has no
// ring: its update and reset do nothing. Render thread only.
#pragma once

#include <cstdint>

#include "core/aabbox3d.h"
#include "core/vector3d.h"
#include "scene/ISceneNode.h"
#include "video/SColor.h"

class Trail;

// The 36-byte vertex of the trails: position, U and V, normal, colour (red lowest).
struct STrailVertex {
  float Position[3];
  float TexCoord[2];
  float Normal[3];
  strova::video::SColor Color;
};

class TrailSceneNode : public strova::scene::ISceneNode {
 public:
  // V step 1.0, U first edge 0, U second edge 1, edges not flipped.
  TrailSceneNode();
  // V step and flipped edges as given, both U coordinates 0 (the owner sets them).
  TrailSceneNode(float vStep, bool flipEdges);
  // Still in a trail: takes itself out of the trail's list.
  ~TrailSceneNode() override;

  void render(void*) override {}
  const strova::core::aabbox3df& getBoundingBox() const override { return m_box; }

  // Lays the next cross-section once the node has moved far enough (see the .cpp).
  void Update();
  // Writes one cross-section at the vertex cursor: centre + side and centre - side.
  void AddVertexPair(const strova::core::vector3df& centre, const strova::core::vector3df& side,
                     strova::video::SColor color);
  // Appends the quad joining the previous cross-section to the one about to be written.
  void AddQuadIndices(bool gap);
  // The colour of a new vertex: alpha 0 when transparent; premultiplied when asked.
  strova::video::SColor GetEffectiveColor(bool transparent) const;
  // Empty again; the next update restarts the ribbon where the node is.
  void TrailSceneNodeReset();

  Trail* m_owner;
  strova::video::SColor m_color;
  uint8_t m_prevAlpha;
  bool m_prevGap;
  float m_v;
  float m_uFirstEdge;
  float m_uSecondEdge;
  strova::core::aabbox3df m_box;
  bool m_restart;
  strova::core::vector3df m_lastPosition;
  uint16_t m_firstVertex;
  uint16_t m_indexCapacity;
  uint16_t m_indexCount;
  uint16_t* m_indices;
  int16_t m_indexCursor;
  STrailVertex* m_vertices;
  uint16_t m_vertexCapacity;
  int16_t m_vertexCursor;
  float m_width;
  float m_minStep;
  float m_vStep;
  bool m_flipEdges;
  bool m_fadeTail;
  bool m_softHead;
  bool m_widthFollowsAlpha;
  bool m_premultiplied;

 private:
  void init();
  // Steps a cursor back by step, wrapping below 0 by capacity.
  static int16_t stepBack(int16_t cursor, int step, int capacity);
};
