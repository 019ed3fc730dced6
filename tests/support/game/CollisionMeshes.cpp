/*
 * Builds engine mesh buffers, meshes and scene nodes directly from lists of floats.
 * collisionBuffer encodes one spec into vertex and index streams, and CCollisionMaterials::mesh
 * calls it for each spec, attaches the named material and grows one bounding box around all of
 * them. The node functions return raw pointers whose single reference belongs to the caller until
 * attach passes the child to a parent.
 */
#include "CollisionMeshes.h"

#include <cstring>

#include "core/SSharedString.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "../video/CRecordingVideoDriver.h"
#include "video/CVertexStreams.h"
#include "video/EPrimitiveTypes.h"
#include "video/EVertexAttributes.h"

using boost::intrusive_ptr;
using namespace strova;

namespace kestrtest {

namespace {

// The sizes must agree with the widths writeValue copies, because the stride is computed from
// them. The default covers the 32-bit integers and float.
unsigned valueSize(unsigned type) {
  switch (type) {
    case video::EVAVT_BYTE:
    case video::EVAVT_UBYTE: return 1;
    case video::EVAVT_SHORT:
    case video::EVAVT_USHORT: return 2;
    default: return 4;
  }
}

// Integer types drop the fraction, so 2.7 is stored as 2. The value must lie within the range of
// the chosen type, as the conversion is undefined outside it.
void writeValue(unsigned type, float v, unsigned char* out) {
  switch (type) {
    case video::EVAVT_BYTE: { int8_t x = static_cast<int8_t>(v); std::memcpy(out, &x, 1); break; }
    case video::EVAVT_UBYTE: { uint8_t x = static_cast<uint8_t>(v); std::memcpy(out, &x, 1); break; }
    case video::EVAVT_SHORT: { int16_t x = static_cast<int16_t>(v); std::memcpy(out, &x, 2); break; }
    case video::EVAVT_USHORT: { uint16_t x = static_cast<uint16_t>(v); std::memcpy(out, &x, 2); break; }
    case video::EVAVT_INT: { int32_t x = static_cast<int32_t>(v); std::memcpy(out, &x, 4); break; }
    case video::EVAVT_UINT: { uint32_t x = static_cast<uint32_t>(v); std::memcpy(out, &x, 4); break; }
    default: std::memcpy(out, &v, 4); break;
  }
}

}  // namespace

intrusive_ptr<scene::CMeshBuffer> collisionBuffer(const SCollisionBuffer& spec) {
  // Positions left over after the last full group of three are ignored.
  const unsigned vertices = static_cast<unsigned>(spec.Positions.size() / 3);
  const bool colour = !spec.Colours.empty();
  // One bit for each attribute; the colour stream is requested here only when it is also filled
  // below.
  unsigned mask = 1u << video::EVA_POSITION;
  if (colour) mask |= 1u << video::EVA_COLOR0;
  intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::allocate(mask);
  const unsigned size = valueSize(spec.ValueType);
  // Components are packed without padding. Four shorts give a stride of 8, so y of vertex 2 is
  // written at 8 * 2 + 2 * 1 = 18.
  const unsigned stride = size * spec.Components;
  // The 4 spare bytes keep the vector from being empty when there are no positions; they are not
  // counted in the size given to the client buffer.
  std::vector<unsigned char> bytes(static_cast<size_t>(stride) * vertices + 4, 0);
  for (unsigned v = 0; v < vertices; ++v)
    for (unsigned c = 0; c < spec.Components; ++c)
      writeValue(spec.ValueType, c < 3 ? spec.Positions[3 * v + c] : 1.0f, &bytes[stride * v + size * c]);
  video::SVertexStream* position = streams->getStream(video::EVA_POSITION);
  position->Buffer = makeClientBuffer(static_cast<unsigned>(stride * vertices), bytes.data());
  position->Offset = 0;
  position->ValueType = static_cast<unsigned short>(spec.ValueType);
  position->ComponentCount = static_cast<unsigned short>(spec.Components);
  position->Stride = static_cast<unsigned short>(stride);
  if (colour) {
    video::SVertexStream* c = streams->getStream(video::EVA_COLOR0);
    c->Buffer = makeClientBuffer(static_cast<unsigned>(spec.Colours.size()), spec.Colours.data());
    c->Offset = 0;
    c->ValueType = video::EVAVT_UBYTE;
    c->ComponentCount = 4;
    c->Stride = 4;
  }
  // A nonzero VertexCount replaces only the count the streams report. The buffer sizes and
  // VertexEnd still follow the positions, so a test can make the two differ.
  streams->setVertexCount(spec.VertexCount ? spec.VertexCount : vertices);
  video::CPrimitiveStream ps;
  ps.PrimitiveType = video::EPT_TRIANGLES;
  ps.VertexStart = 0;
  ps.VertexEnd = vertices;
  // Without indices the vertices are taken in order, three to a triangle, and the index count is
  // the vertex count.
  if (spec.Indices.empty()) {
    ps.IndexType = 0xff;
    ps.IndexCount = vertices;
  } else {
    // The size is in bytes, two for each 16-bit index: 6 indices make 12 bytes.
    ps.IndexBuffer =
        makeClientBuffer(static_cast<unsigned>(spec.Indices.size() * 2), spec.Indices.data(), video::EBT_INDEX);
    ps.IndexType = video::EIT_16BIT;
    ps.IndexCount = static_cast<unsigned>(spec.Indices.size());
  }
  return new scene::CMeshBuffer(streams, ps, 0);
}

CCollisionMaterials::CCollisionMaterials() { core::initSharedStringHeap(true); }

intrusive_ptr<video::CMaterial> CCollisionMaterials::material(const char* name) {
  return video::CMaterial::allocate(m_samples.Renderer, name, 0);
}

intrusive_ptr<CTestMesh> CCollisionMaterials::mesh(const std::vector<SCollisionBuffer>& buffers) {
  intrusive_ptr<CTestMesh> mesh = new CTestMesh();
  // Declared outside the buffer loop so that the box spans all buffers. The first point resets the
  // box, since adding it to the initial box would keep that box's own extent as well.
  bool first = true;
  for (const SCollisionBuffer& b : buffers) {
    mesh->addBuffer(collisionBuffer(b), b.Material ? material(b.Material) : nullptr);
    // The box uses the floats as given, before any rounding to ValueType, and includes vertices
    // that no index refers to.
    for (size_t i = 0; i + 2 < b.Positions.size(); i += 3) {
      const core::vector3df p(b.Positions[i], b.Positions[i + 1], b.Positions[i + 2]);
      if (first)
        mesh->Box.reset(p);
      else
        mesh->Box.addInternalPoint(p);
      first = false;
    }
  }
  return mesh;
}

// Placed at the origin with no rotation and scale 1, so the mesh's positions are also positions in
// the parent's space.
CCollisionMeshNode::CCollisionMeshNode(const intrusive_ptr<scene::IMesh>& mesh, const std::string& userProperty)
    : CMeshSceneNode(mesh, -1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)),
      m_property(userProperty) {}

scene::ISceneNode* collisionMeshNode(const char* name, const intrusive_ptr<scene::IMesh>& mesh,
                                     const std::string& userProperty) {
  scene::ISceneNode* node = new CCollisionMeshNode(mesh, userProperty);
  node->setName(name);
  return node;
}

namespace {
// A node without geometry that still carries a property string. Like CCollisionMeshNode it reports
// an empty string as null, and the pointer it returns is valid only while the node lives.
class CPropertyGroupNode : public scene::CEmptySceneNode {
 public:
  explicit CPropertyGroupNode(const std::string& property) : CEmptySceneNode(-1), m_property(property) {}
  const char* getUserPropertyStr() const override { return m_property.empty() ? nullptr : m_property.c_str(); }

 private:
  std::string m_property;
};
}  // namespace

scene::ISceneNode* groupNode(const char* name, const std::string& userProperty) {
  scene::ISceneNode* node = new CPropertyGroupNode(userProperty);
  node->setName(name);
  return node;
}

void attach(scene::ISceneNode* parent, scene::ISceneNode* child) {
  // The order matters: the parent must hold the child before the caller's reference is dropped, or
  // the count would reach zero and the child would be deleted.
  parent->addChild(child);
  child->drop();
}

// Indices stay empty, so each nine floats form their own triangle: 18 floats give 6 vertices and 2
// triangles. Only the material's pointer is kept, so the string must outlive the spec.
SCollisionBuffer soupBuffer(const std::vector<float>& triangles, const char* material) {
  SCollisionBuffer b;
  b.Positions = triangles;
  b.Material = material;
  return b;
}

}  // namespace kestrtest
