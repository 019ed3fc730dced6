// Collision geometry for the floor and wall tests, built in memory: mesh buffers of any
// position type and component count, with or without a Color0 stream and an index list,
// named materials, and mesh scene nodes that carry a user property string.
//
//   kestrtest::SCollisionBuffer b;
//   b.Positions = {0, 0, 0, 1, 0, 0, 0, 0, 1};  b.Material = "ice";
//   boost::intrusive_ptr<kestrtest::CTestMesh> mesh = materials.mesh({b});
//   strova::scene::ISceneNode* node = kestrtest::collisionMeshNode("Floor", mesh, "CENTER_ROUTE");
#pragma once

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "scene/nodes/CMeshSceneNode.h"
#include "scene/ISceneNode.h"
#include "../scene/CTestMesh.h"
#include "../video/MaterialSamples.h"
#include "video/EVertexAttributeValueType.h"

namespace kestrtest {

struct SCollisionBuffer {
  std::vector<float> Positions;  // three per vertex; written as ValueType, Components of them
  std::vector<uint8_t> Colours;  // four per vertex; empty: no Color0 stream
  std::vector<float> TexCoords;  // two per vertex, in scene files only; empty: (0, 0)
  std::vector<uint16_t> Indices; // empty: drawn in vertex order
  unsigned ValueType = strova::video::EVAVT_FLOAT;
  unsigned Components = 3;       // 2 drops z, 4 adds w = 1
  const char* Material = "velmora";  // null: no material
  unsigned VertexCount = 0;      // 0: the number of positions given
};

boost::intrusive_ptr<strova::scene::CMeshBuffer> collisionBuffer(const SCollisionBuffer& spec);

// Materials named for collision buffers, over one sample renderer.
class CCollisionMaterials {
 public:
  // Starts the engine's shared-string heap (material names live there) when it is not.
  CCollisionMaterials();
  boost::intrusive_ptr<strova::video::CMaterial> material(const char* name);
  boost::intrusive_ptr<CTestMesh> mesh(const std::vector<SCollisionBuffer>& buffers);

 private:
  SMaterialSamples m_samples;
};

// A mesh scene node with a user property string ("" for none).
class CCollisionMeshNode : public strova::scene::CMeshSceneNode {
 public:
  CCollisionMeshNode(const boost::intrusive_ptr<strova::scene::IMesh>& mesh, const std::string& userProperty);
  const char* getUserPropertyStr() const override { return m_property.empty() ? nullptr : m_property.c_str(); }

 private:
  std::string m_property;
};

// A new mesh node (one reference, the caller's) named name.
strova::scene::ISceneNode* collisionMeshNode(const char* name, const boost::intrusive_ptr<strova::scene::IMesh>& mesh,
                                             const std::string& userProperty = "");
// A new empty node named name, with a user property string ("" for none).
strova::scene::ISceneNode* groupNode(const char* name, const std::string& userProperty = "");
// Adds child under parent and drops the caller's reference to it.
void attach(strova::scene::ISceneNode* parent, strova::scene::ISceneNode* child);

// The triangles of a flat list of positions (nine floats a triangle) as buffer specs.
SCollisionBuffer soupBuffer(const std::vector<float>& triangles, const char* material = "velmora");

}  // namespace kestrtest
