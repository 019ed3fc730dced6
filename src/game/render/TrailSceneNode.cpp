/*
 * Lays a ribbon behind a moving node by writing vertex pairs into a ring that its trail lends it,
 * together with the indices of the quads between them. Each Update first makes room, then either
 * restarts the ribbon, returns because the node has moved too little, or adds one quad and one
 * pair. The quad has to be added before its pair, because AddQuadIndices takes the vertex cursor
 * as the place of the pair still to come.
 */
#include "game/render/TrailSceneNode.h"

#include <cmath>
#include <cstring>

#include "game/render/Trail.h"

using namespace strova;

TrailSceneNode::TrailSceneNode() : scene::ISceneNode(-1) {
  init();
  m_vStep = 1.0f;
  m_uFirstEdge = 0.0f;
  m_uSecondEdge = 1.0f;
  m_flipEdges = false;
}

TrailSceneNode::TrailSceneNode(float vStep, bool flipEdges) : scene::ISceneNode(-1) {
  init();
  m_vStep = vStep;
  m_flipEdges = flipEdges;
  m_uFirstEdge = 0.0f;
  m_uSecondEdge = 0.0f;
}

// Leaves the V step, both U edges and the flip flag unset, so each constructor has to assign them.
void TrailSceneNode::init() {
  m_owner = nullptr;
  m_color = video::SColor(255, 255, 255, 255);
  m_prevAlpha = 0;
  m_prevGap = false;
  m_v = 0.0f;
  m_box = core::aabbox3df(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0));
  m_restart = false;
  m_lastPosition = core::vector3df(0, 0, 0);
  m_firstVertex = 0;
  m_indexCapacity = 0;
  m_indexCount = 0;
  m_indices = nullptr;
  m_indexCursor = 0;
  m_vertices = nullptr;
  m_vertexCapacity = 0;
  m_vertexCursor = 0;
  m_width = 0.0f;
  m_minStep = 0.0f;
  m_fadeTail = false;
  m_softHead = false;
  m_widthFollowsAlpha = false;
  m_premultiplied = false;
}

TrailSceneNode::~TrailSceneNode() {
  // A car removed without detaching its emitters: the trail must not reach a freed node.
  if (m_owner) m_owner->RemoveTrailSceneNode(this);
}

// Wraps once, so step must not exceed capacity: cursor 0 stepped back 2 in a ring of 50 gives 48.
int16_t TrailSceneNode::stepBack(int16_t cursor, int step, int capacity) {
  int c = cursor - step;
  if (c < 0) c += capacity;
  return static_cast<int16_t>(c);
}

void TrailSceneNode::TrailSceneNodeReset() {
  if (!m_owner) return;
  m_vertexCursor = 0;
  m_indexCount = 0;
  m_indexCursor = 0;
  m_restart = true;
}

// Premultiplying scales the channels by alpha and truncates: red 200 at alpha 128 becomes 100. A
// transparent vertex is then black as well, while otherwise it keeps its colour and only alpha
// fades.
video::SColor TrailSceneNode::GetEffectiveColor(bool transparent) const {
  const uint32_t alpha = transparent ? 0u : m_color.getAlpha();
  if (!m_premultiplied) return video::SColor(m_color.getRed(), m_color.getGreen(), m_color.getBlue(), alpha);
  const float f = static_cast<float>(alpha) / 255.0f;
  auto scale = [f](uint32_t channel) {
    const unsigned v = static_cast<unsigned>(static_cast<float>(channel) * f);
    return v > 255u ? 255u : v;
  };
  return video::SColor(scale(m_color.getRed()), scale(m_color.getGreen()), scale(m_color.getBlue()), alpha);
}

void TrailSceneNode::AddVertexPair(const core::vector3df& centre, const core::vector3df& side, video::SColor color) {
  STrailVertex* pair = m_vertices + m_vertexCursor;
  const core::vector3df ends[2] = {centre + side, centre - side};
  const float u[2] = {m_flipEdges ? m_uFirstEdge : m_uSecondEdge, m_flipEdges ? m_uSecondEdge : m_uFirstEdge};
  for (int k = 0; k < 2; ++k) {
    STrailVertex& v = pair[k];
    v.Position[0] = ends[k].X;
    v.Position[1] = ends[k].Y;
    v.Position[2] = ends[k].Z;
    v.TexCoord[0] = u[k];
    v.TexCoord[1] = m_v;
    v.Normal[0] = 0.0f;
    v.Normal[1] = 1.0f;
    v.Normal[2] = 0.0f;
    v.Color = color;
  }
  // The capacity is even and the update wraps the cursor before it writes.
  m_vertexCursor = static_cast<int16_t>(m_vertexCursor + 2);
}

void TrailSceneNode::AddQuadIndices(bool gap) {
  const unsigned v = static_cast<unsigned>(m_vertexCursor), b = m_firstVertex, n = m_vertexCapacity;
  uint16_t* out = m_indices + m_indexCursor;
  // Both triangles repeat a vertex and so have no area: the gap draws nothing but still fills a
  // slot, keeping quads and cross-sections in step.
  if (gap) {
    const uint16_t a = static_cast<uint16_t>(b + v), c = static_cast<uint16_t>(b + v + 1);
    const uint16_t quad[6] = {a, c, a, a, c, a};
    std::memcpy(out, quad, sizeof(quad));
  } else {
    const uint16_t newer = static_cast<uint16_t>(b + v), newerSecond = static_cast<uint16_t>(b + v + 1);
    // Wraps within the ring: with first vertex 50, capacity 50 and cursor 0, the new pair is 50
    // and 51 and the previous one 98 and 99.
    const uint16_t previousSecond = static_cast<uint16_t>(b + (n + v - 1) % n);
    const uint16_t previous = static_cast<uint16_t>(b + (n + v - 2) % n);
    const uint16_t quad[6] = {newer, previousSecond, previous, newer, newerSecond, previousSecond};
    std::memcpy(out, quad, sizeof(quad));
  }
  m_indexCursor = static_cast<int16_t>(m_indexCursor + 6);
  if (m_indexCount < m_indexCapacity) m_indexCount = static_cast<uint16_t>(m_indexCount + 6);
}

void TrailSceneNode::Update() {
  // Only an emitter that holds a ring in a live trail writes.
  if (!m_owner || !m_vertices || !m_indices || m_vertexCapacity < 2 || m_indexCapacity < 6) return;
  const core::vector3df P = getAbsolutePosition();
  if (m_vertexCursor >= m_vertexCapacity) m_vertexCursor = 0;
  if (m_indexCursor >= m_indexCapacity) {
    // The oldest quad goes.
    std::memmove(m_indices, m_indices + 6, (m_indexCapacity - 6u) * sizeof(uint16_t));
    m_indexCursor = static_cast<int16_t>(m_indexCursor - 6);
    m_indexCount = static_cast<uint16_t>(m_indexCount >= 6 ? m_indexCount - 6 : 0);
  }
  float half = m_width / 2.0f;
  if (m_widthFollowsAlpha) half *= static_cast<float>(m_color.getAlpha()) / 255.0f;
  const core::CMatrix4<float>& M = getAbsoluteTransformation();
  // The axis is not normalised, so any scale on the node also widens the ribbon.
  const core::vector3df side = core::vector3df(M[0], M[1], M[2]) * -half;

  if (m_restart) {
    m_restart = false;
    m_v = 0.0f;
    // A single pair with no quad, as there is nothing to join it to yet. With a fading tail it
    // starts out transparent.
    AddVertexPair(P, side, GetEffectiveColor(m_fadeTail));
    m_prevGap = false;
    m_prevAlpha = static_cast<uint8_t>(m_color.getAlpha());
    m_lastPosition = P;
    return;
  }
  const core::vector3df d = m_lastPosition - P;
  if (d.dotProduct(d) < m_minStep * m_minStep) return;

  m_v += m_vStep;
  video::SColor color = GetEffectiveColor(false);
  // Takes two zero alphas in a row; with only one, the quad is still drawn and fades in or out.
  const bool gap = m_color.getAlpha() == 0 && m_prevAlpha == 0;
  core::vector3df newPoint = P;
  if (m_prevGap && gap) {
    // A run of gaps takes one slot: the last gap's far end follows the emitter.
    m_vertexCursor = stepBack(m_vertexCursor, 2, m_vertexCapacity);
    m_indexCursor = stepBack(m_indexCursor, 6, m_indexCapacity);
    m_indexCount = static_cast<uint16_t>(m_indexCount >= 6 ? m_indexCount - 6 : 0);
  } else if (m_softHead && m_indexCount > 6) {
    // The previous cross-section is pulled toward the new one, which fades out.
    const int16_t saved = m_vertexCursor;
    m_vertexCursor = stepBack(m_vertexCursor, 2, m_vertexCapacity);
    const float dist = d.getLength();
    // Half the distance moved, but at most half the width: with half 24, a move of 100 puts the
    // previous pair 24 behind the node, and a move of 30 puts it 15 behind.
    const float step = dist / 2.0f <= half ? dist / 2.0f : half;
    const core::vector3df u = dist != 0.0f ? d / dist : d;
    newPoint = P + u * step;
    AddVertexPair(newPoint, side, color);
    // AddVertexPair does not wrap: from cursor 0 in a ring of 50 it rewrites pair 48 and leaves
    // 50, which would give the next quad the wrong vertex numbers.
    m_vertexCursor = saved;
    color = GetEffectiveColor(true);
  }
  AddQuadIndices(gap);
  AddVertexPair(P, side, color);
  if (m_fadeTail) {
    const video::SColor clear = GetEffectiveColor(true);
    // Clears the pair after the oldest, which becomes the end of the tail once the next quad is
    // dropped. In a full ring of 50, writing pair 48 leaves pair 0 oldest and clears pair 2.
    m_vertices[(m_vertexCursor + 2) % m_vertexCapacity].Color = clear;
    m_vertices[(m_vertexCursor + 3) % m_vertexCapacity].Color = clear;
  }
  m_prevGap = gap;
  m_prevAlpha = static_cast<uint8_t>(m_color.getAlpha());
  // After a soft head this is the pulled-back point, so the next step is measured from there and
  // not from the node.
  m_lastPosition = newPoint;
}
