// Reading the quad from the target's mesh and picking the cursor on it: the ray from the
// active camera through the cursor meets one of the quad's two triangles, and the hit's
// projections on the quad's edges are its texture coordinates, which scale to the stage.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "scene/mesh/CMeshBuffer.h"
#include "scene/select/CSceneCollisionManager.h"
#include "scene/CSceneManager.h"
#include "scene/select/CTriangleSelector.h"
#include "scene/mesh/IMesh.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "swfcore/display/character.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/display/scene_node.h"
#include "video/EPrimitiveTypes.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"
#include "video/EVertexAttributeValueType.h"
#include "video/EVertexAttributes.h"

namespace swfcore {

using boost::intrusive_ptr;
using namespace strova::video;
using strova::core::CMatrix4;
using strova::core::aabbox3df;
using strova::core::line3df;
using strova::core::triangle3df;
using strova::core::vector3df;

namespace {

const float NoHit = -100000.0f;

// Truncates towards zero; values past the int range saturate and NaN gives NoHit, so a
// pick on degenerate edges never makes an undefined conversion.
int truncate(float v) {
  if (!(v == v)) return static_cast<int>(NoHit);
  // 2147483520 is the largest float below 2^31, so the cast at the end meets only values an int
  // can hold: 3.9 becomes 3 and -3.9 becomes -3.
  if (v >= 2147483520.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(v);
}


template <typename T>
bool read_uv(const unsigned char* data, uint64_t size, const SVertexStream& stream, unsigned int vertex, point& out) {
  // Reckoned in 64 bits, so a large index does not wrap round to a place inside the buffer. With
  // Offset 12, Stride 20 and floats, vertex 3 starts at byte 72 and needs a buffer of at least 80
  // bytes.
  const uint64_t at = static_cast<uint64_t>(stream.Offset) + static_cast<uint64_t>(stream.Stride) * vertex;
  if (at + 2 * sizeof(T) > size) return false;
  T u, v;
  // Copied bytewise because a stream's offset and stride need not align the value for T.
  std::memcpy(&u, data + at, sizeof(T));
  std::memcpy(&v, data + at + sizeof(T), sizeof(T));
  out = point(static_cast<float>(u), static_cast<float>(v));
  return true;
}

// The texture coordinates of one vertex by the stream's component type; false when the
// vertex lies beyond the buffer or the type is unknown.
bool read_uv(const unsigned char* data, uint64_t size, const SVertexStream& stream, unsigned int vertex, point& out) {
  switch (stream.ValueType) {
    case EVAVT_BYTE: return read_uv<int8_t>(data, size, stream, vertex, out);
    case EVAVT_UBYTE: return read_uv<uint8_t>(data, size, stream, vertex, out);
    case EVAVT_SHORT: return read_uv<int16_t>(data, size, stream, vertex, out);
    case EVAVT_USHORT: return read_uv<uint16_t>(data, size, stream, vertex, out);
    case EVAVT_INT: return read_uv<int32_t>(data, size, stream, vertex, out);
    case EVAVT_UINT: return read_uv<uint32_t>(data, size, stream, vertex, out);
    case EVAVT_FLOAT: return read_uv<float>(data, size, stream, vertex, out);
    default: return false;
  }
}

// The box of the points, for the cheap rejection of a triangle far from the ray.
aabbox3df box_of(const vector3df& a, const vector3df& b) {
  aabbox3df box(a);
  box.addInternalPoint(b);
  return box;
}

// True only when all three corners lie beyond the same face. For a box from x 0 to 10, corners at
// 11, 12 and 15 are rejected, while 9, 12 and 15 go on to the exact test.
bool wholly_apart(const triangle3df& t, const aabbox3df& box) {
  const vector3df& lo = box.MinEdge;
  const vector3df& hi = box.MaxEdge;
  return (t.pointA.X < lo.X && t.pointB.X < lo.X && t.pointC.X < lo.X) ||
         (t.pointA.Y < lo.Y && t.pointB.Y < lo.Y && t.pointC.Y < lo.Y) ||
         (t.pointA.Z < lo.Z && t.pointB.Z < lo.Z && t.pointC.Z < lo.Z) ||
         (t.pointA.X > hi.X && t.pointB.X > hi.X && t.pointC.X > hi.X) ||
         (t.pointA.Y > hi.Y && t.pointB.Y > hi.Y && t.pointC.Y > hi.Y) ||
         (t.pointA.Z > hi.Z && t.pointB.Z > hi.Z && t.pointC.Z > hi.Z);
}

}  // namespace

void scene_node::init_corners() {
  strova::scene::IMeshSceneNode* mesh_node = dynamic_cast<strova::scene::IMeshSceneNode*>(m_target_node);
  intrusive_ptr<strova::scene::IMesh> mesh = mesh_node ? mesh_node->getMesh() : nullptr;
  if (!mesh) return;
  int count = 0;
  {
    intrusive_ptr<strova::scene::CTriangleSelector> selector =
        new strova::scene::CTriangleSelector(mesh, nullptr, false);
    selector->drop();  // born with one reference, now held by the pointer alone
    // At most two triangles are asked for, which is what m_triangles holds; their corners fill
    // slots 0 to 5 of m_corners.
    selector->getTriangles(m_triangles, 2, count, nullptr);
  }
  for (int t = 0; t < count; ++t) {
    m_corners[3 * t] = m_triangles[t].pointA;
    m_corners[3 * t + 1] = m_triangles[t].pointB;
    m_corners[3 * t + 2] = m_triangles[t].pointC;
  }
  point uvs[6];
  // uvs must come in the same corner order as m_corners, since one index k serves both: uvs[k]
  // classifies the corner and m_corners[k] later gives its position.
  collect_uvs(mesh.get(), uvs, 3u * static_cast<unsigned>(count));
  for (int k = 0; k < 3 * count; ++k) {
    const float u = uvs[k].m_x, v = uvs[k].m_y;
    // Corners are told apart by halves, so (0.02, 0.98) still counts as u0v1, and exactly 0.5 goes
    // with 1 for u but with 0 for v. Two triangles give six corners for four names; for a corner
    // shared by both, the later index wins and names the same position.
    if (u < 0.5f && v > 0.5f)
      m_corner_u0v1 = static_cast<uint16_t>(k);
    else if (u < 0.5f)
      m_corner_u0v0 = static_cast<uint16_t>(k);
    else if (v > 0.5f)
      m_corner_u1v1 = static_cast<uint16_t>(k);
    else
      m_corner_u1v0 = static_cast<uint16_t>(k);
  }
}

void scene_node::collect_uvs(strova::scene::IMesh* mesh, point* uvs, unsigned count) {
  if (!mesh || !uvs || mesh->getMeshBufferCount() == 0) return;
  intrusive_ptr<strova::scene::CMeshBuffer> buffer = mesh->getMeshBuffer(0);
  const CVertexStreams* streams = buffer ? buffer->getVertexStreams().get() : nullptr;
  if (!streams || streams->getStreams() == streams->getStreamsEnd()) return;
  const CPrimitiveStream& primitives = buffer->getPrimitiveStream();
  const unsigned int index_size = getIndexTypeSize(static_cast<E_INDEX_TYPE>(primitives.IndexType));
  if (!primitives.IndexBuffer || index_size == 0) return;
  // Past the null check below there is no early return, so the one unmap at the end pairs with
  // this map.
  const void* mapped_indices = primitives.IndexBuffer->map(EBRMA_READ);
  if (!mapped_indices) return;

  // Whole indices inside the index buffer only.
  const uint64_t index_bytes = primitives.IndexBuffer->getSize();
  // The comparison guards an unsigned subtraction that would wrap for an offset past the end. With
  // 100 bytes, an offset of 90 and 2-byte indices, 5 are held; a request for 6 drops to 5 and one
  // whole triangle is read.
  const uint64_t held = index_bytes > primitives.Offset ? (index_bytes - primitives.Offset) / index_size : 0;
  uint64_t n = count < primitives.IndexCount ? count : primitives.IndexCount;
  if (n > held) n = held;
  const unsigned char* indices = static_cast<const unsigned char*>(mapped_indices) + primitives.Offset;

  const SVertexStream* texcoords = streams->getStream(EVA_TEXCOORD0);
  if (texcoords != streams->getStreamsEnd() && texcoords->ComponentCount == 2 && texcoords->Buffer) {
    const void* mapped = texcoords->Buffer->map(EBRMA_READ);
    if (mapped) {
      const unsigned char* data = static_cast<const unsigned char*>(mapped);
      const uint64_t size = texcoords->Buffer->getSize();
      for (unsigned int t = 0; t < n / 3; ++t) {
        // The selector's corner order: the triangle's third, second and first index.
        for (unsigned int k = 0; k < 3; ++k) {
          // For the second triangle, t = 1, this reads indices 5, 4 and 3 into uvs 3, 4 and 5.
          const unsigned int vertex = strova::video::readIndex(indices, index_size, 3 * t + 2 - k);
          point uv;
          if (read_uv(data, size, *texcoords, vertex, uv)) uvs[3 * t + k] = uv;
        }
      }
      texcoords->Buffer->unmap();
      // Set 0's dequantisation: its scale and offset follow the positions' pair.
      if (streams->getTexCoordSetCount() > 0) {
        const vector3df scale = streams->getScaleOffsets()[2], offset = streams->getScaleOffsets()[3];
        // Has to happen before init_corners splits at 0.5, which raw integers would defeat: with a
        // scale of 0.001 and no offset, a stored 980 becomes 0.98. A zero scale on either axis
        // leaves the values as read.
        if (scale.X != 0 && scale.Y != 0)
          for (unsigned int i = 0; i < n; ++i)
            uvs[i] = point(offset.X + scale.X * uvs[i].m_x, offset.Y + scale.Y * uvs[i].m_y);
      }
    }
  }
  primitives.IndexBuffer->unmap();
}

bool scene_node::get_collision_uv(const line3df& ray, point& uv) {
  ISceneNode* node = target();
  if (!node) return false;
  const CMatrix4<float>& m = node->getAbsoluteTransformation();
  triangle3df world[2];
  for (int t = 0; t < 2; ++t) {
    world[t] = m_triangles[t];
    m.transformVect(world[t].pointA);
    m.transformVect(world[t].pointB);
    m.transformVect(world[t].pointC);
  }
  vector3df direction = ray.getVector();
  direction.normalize();
  const aabbox3df ray_box = box_of(ray.start, ray.end);
  const float length_sq = ray.getLengthSQ();

  float best = FLT_MAX;  // squared distance of the nearest hit from the start
  vector3df hit;
  bool found = false;
  for (const triangle3df& t : world) {
    if (wholly_apart(t, ray_box)) continue;
    if (t.pointA.getDistanceFromSQ(ray.start) > best && t.pointB.getDistanceFromSQ(ray.start) > best &&
        t.pointC.getDistanceFromSQ(ray.start) > best)
      continue;
    vector3df p;
    if (!t.getIntersectionOfPlaneWithLine(ray.start, direction, p) || !t.isPointInside(p)) continue;
    const float from_start = p.getDistanceFromSQ(ray.start);
    // The plane test takes the ray as an endless line, so these two distances confine the hit to
    // the segment. On a ray from 0 to 10, a point at -2 is 12 from the end and one at 12 is 12
    // from the start; both exceed 10. The last test keeps the nearer of two hits.
    if (from_start > length_sq || p.getDistanceFromSQ(ray.end) > length_sq || from_start >= best) continue;
    best = from_start;
    hit = p;
    found = true;
  }
  if (!found) return false;

  // m_corners is in the mesh's space, so the world-space hit has to go back there before it is
  // measured along the edges.
  if (!m.getDefinitelyIdentityMatrix()) {
    CMatrix4<float> inverse;
    if (m.getInverse(inverse)) inverse.transformVect(hit);
  }
  const vector3df& a = m_corners[m_corner_u0v0];
  const vector3df& b = m_corners[m_corner_u0v1];
  const vector3df& r = m_corners[m_corner_u1v0];
  const vector3df across = r - a, down = b - a, to_hit = hit - a;
  // The share of the edge that the hit covers: for an edge 4 long and a hit 1 along it, 4 * 1 / 16
  // = 0.25.
  uv.m_x = across.dotProduct(to_hit) / across.getLengthSQ();
  uv.m_y = down.dotProduct(to_hit) / down.getLengthSQ();
  return true;
}

void scene_node::update_inverse_transform() {
  root* stage = m_player ? m_player->get_root() : nullptr;
  ISceneNode* node = target();
  if (!stage || !node) {
    m_world_mouse_x = m_world_mouse_y = NoHit;
    return;
  }
  const float cursor_x = stage->m_cursor_x, cursor_y = stage->m_cursor_y;
  const CMatrix4<float>& transform = node->getAbsoluteTransformation();
  // Both mouse getters come through here on each read, so the ray is cast again only after a
  // change of cursor or target transformation.
  if (cursor_x != m_last_cursor_x || cursor_y != m_last_cursor_y || !(transform == m_last_transform)) {
    strova::scene::CSceneManager* scene = node->getSceneManager();
    strova::scene::CSceneCollisionManager* collisions = scene ? scene->getSceneCollisionManager() : nullptr;
    point uv;
    if (collisions &&
        get_collision_uv(collisions->getRayFromScreenCoordinates(
                             strova::core::position2d<int>(truncate(cursor_x), truncate(cursor_y)),
                             nullptr),
                         uv)) {
      // With uv (0.25, 0.5) and a 480 x 320 viewport this is (120, 160) in screen pixels, which
      // screen_to_logical turns into movie pixels.
      point mouse(uv.m_x * stage->get_viewport_width(), uv.m_y * stage->get_viewport_height());
      stage->screen_to_logical(mouse);
      m_world_mouse_x = mouse.m_x;
      m_world_mouse_y = mouse.m_y;
    } else {
      m_world_mouse_x = m_world_mouse_y = NoHit;
    }
  }
  // Stored after hits and misses alike, so a miss too stands until something moves.
  m_last_transform = transform;
  m_last_cursor_x = cursor_x;
  m_last_cursor_y = cursor_y;
}

void scene_node::get_world_mouse(int& x, int& y) {
  update_inverse_transform();
  x = truncate(m_world_mouse_x);
  y = truncate(m_world_mouse_y);
}

void scene_node::get_local_mouse(character* ch, float& x, float& y) {
  update_inverse_transform();
  // There are 20 twips to a pixel: 12.5 pixels become 250 twips, the fraction kept because only
  // get_world_mouse truncates.
  point mouse(m_world_mouse_x * 20.0f, m_world_mouse_y * 20.0f);
  character* parent = ch ? ch->get_parent() : nullptr;
  if (parent) {
    point local;
    // A miss, -2000000 twips by now, goes through the same inverse, so under a parent it need not
    // come out as that number.
    parent->get_world_matrix().transform_by_inverse(&local, mouse);
    mouse = local;
  }
  x = mouse.m_x;
  y = mouse.m_y;
}

}  // namespace swfcore
