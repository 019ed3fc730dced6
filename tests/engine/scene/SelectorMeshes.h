// Meshes for the triangle-selector tests: buffers of any position type, component count,
// index type and primitive type, and a mesh whose stored triangles are given ones.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "scene/mesh/CMeshBuffer.h"
#include "support/scene/CTestMesh.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/EVertexAttributeValueType.h"
#include "video/EVertexAttributes.h"

namespace scenetest {

struct SBufferSpec {
  std::vector<uint8_t> positions;  // raw vertex bytes
  unsigned short valueType = strova::video::EVAVT_FLOAT;
  unsigned short components = 3;
  unsigned short stride = 12;
  std::vector<uint8_t> indices;  // raw index bytes; empty: unindexed
  unsigned short indexType = strova::video::EIT_16BIT;
  unsigned int indexCount = 0;  // unindexed: the vertices drawn
  unsigned short primitive = strova::video::EPT_TRIANGLES;
};

template <typename T>
std::vector<uint8_t> bytesOf(const std::vector<T>& values) {
  std::vector<uint8_t> out(values.size() * sizeof(T));
  if (!out.empty()) std::memcpy(out.data(), values.data(), out.size());
  return out;
}

inline boost::intrusive_ptr<strova::scene::CMeshBuffer> specBuffer(const SBufferSpec& spec) {
  using namespace strova;
  boost::intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::allocate(1u << video::EVA_POSITION);
  video::SVertexStream& s = streams->getStreams()[0];
  s.Buffer = kestrtest::makeClientBuffer(static_cast<unsigned>(spec.positions.size()), spec.positions.data());
  s.ValueType = spec.valueType;
  s.ComponentCount = spec.components;
  s.Stride = spec.stride;
  streams->setVertexCount(spec.stride ? static_cast<unsigned>(spec.positions.size() / spec.stride) : 0);
  video::CPrimitiveStream ps;
  ps.PrimitiveType = spec.primitive;
  ps.IndexCount = spec.indexCount;
  ps.IndexType = spec.indices.empty() ? 0xff : spec.indexType;
  if (!spec.indices.empty())
    ps.IndexBuffer = kestrtest::makeClientBuffer(static_cast<unsigned>(spec.indices.size()), spec.indices.data(),
                                                 video::EBT_INDEX);
  return new scene::CMeshBuffer(streams, ps, 0);
}

inline boost::intrusive_ptr<kestrtest::CTestMesh> meshOf(
    const std::vector<boost::intrusive_ptr<strova::scene::CMeshBuffer>>& buffers) {
  boost::intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
  for (const auto& b : buffers) mesh->addBuffer(b);
  return mesh;
}

// An unindexed float mesh whose selector stores exactly these triangles (the selector
// reverses each triple, so each is written C, B, A).
inline boost::intrusive_ptr<kestrtest::CTestMesh> meshOfTriangles(const std::vector<strova::core::triangle3df>& list) {
  std::vector<float> p;
  p.reserve(list.size() * 9);
  for (const strova::core::triangle3df& t : list)
    for (const strova::core::vector3df* v : {&t.pointC, &t.pointB, &t.pointA}) {
      p.push_back(v->X);
      p.push_back(v->Y);
      p.push_back(v->Z);
    }
  return meshOf({kestrtest::triangleBuffer(p)});
}

}  // namespace scenetest
