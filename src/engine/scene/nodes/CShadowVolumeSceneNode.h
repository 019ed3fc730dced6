// Stencil shadow volumes of the mesh of its parent node. For every dynamic light of the
// driver that reaches the parent and every mesh buffer it extrudes the lit geometry away
// from the light, in the parent's local space, and draws the volumes in the shadow-volume
// pass with the shared shadow material, twice (the two halves of the depth-pass or the
// depth-fail technique). The scene manager then shades where the stencil count is not 0.
//
//   node = animatedNode->addShadowVolumeSceneNode(nullptr, -1, zfail, 1000.0f);
//   // each frame: the parent's render calls updateShadowVolumes once
//   node->save("volumes.stsv", true, transformation);   // "STSV" file of the volumes
//
// Volumes (one per light and buffer) keep their arrays and driver buffers from update to
// update; the driver buffers wrap the arrays. Vertex slots are 16-bit: a buffer of more
// than 32,767 vertices casts no volume (said once). Depth-fail caps are pushed from
// freshly copied positions at every update, so they never drift.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/aabbox3d.h"
#include "os/EEndian.h"
#include "scene/mesh/CMeshConnectivity.h"
#include "scene/EShadowVolumeTypes.h"
#include "scene/nodes/IShadowVolumeSceneNode.h"
#include "video/CLight.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"
#include "video/IBuffer.h"

namespace strova {
namespace io {
class IWriteFile;
}
namespace scene {

class CMappedMeshBuffer;

class CShadowVolumeSceneNode : public IShadowVolumeSceneNode {
 public:
  // The edge list of one buffer and, for the last light, its silhouette edges (ordered
  // by the winding of their lit face) and which triangles face the light.
  struct SSilhouette {
    explicit SSilhouette(const boost::intrusive_ptr<const CMeshBuffer>& buffer) : Connectivity(buffer) {}
    void createSilhouette(const core::vector3df& light, video::E_LIGHT_TYPE type, const CMeshBuffer& buffer);

    CMeshConnectivity Connectivity;
    std::vector<std::pair<uint16_t, uint16_t>> Edges;
    std::vector<uint8_t> Facing;
  };

  struct SShadowVolume {
    std::unique_ptr<SSilhouette> Silhouette;
    core::vector3df LightVector;
    std::vector<core::vector3df> Vertices;  // slot 2i: vertex i, 2i + 1: its extruded copy
    std::vector<uint16_t> Indices;          // 24 per triangle
    unsigned int IndexCount = 0;
    unsigned int VertexCapacity = 0;
    boost::intrusive_ptr<video::CVertexStreams> VertexStreams;
    boost::intrusive_ptr<video::IBuffer> VertexBuffer;
    boost::intrusive_ptr<video::IBuffer> IndexBuffer;
    video::CPrimitiveStream PrimitiveStream;
    uint16_t RangeMin = 0xFFFF;
    uint16_t RangeMax = 0;

    SShadowVolume() { PrimitiveStream.IndexType = video::EIT_NONE; }
  };

  CShadowVolumeSceneNode(video::IVideoDriver* driver, const boost::intrusive_ptr<const IMesh>& shadowMesh, int id,
                         E_SHADOW_VOLUME_TYPE type, float infinity);
  ~CShadowVolumeSceneNode() override;

  void setShadowMesh(const boost::intrusive_ptr<const IMesh>& mesh) override;
  void updateShadowVolumes() override;
  bool load(io::IReadFile* file) override;
  int save(const char* fileName, bool write, const core::CMatrix4<float>& transformation) override;
  // The volumes as an "STSV" file in byte order endian; bytes written (0 when write is
  // false or a buffer has more than 65,535 referenced vertices in all).
  virtual int save(io::IWriteFile* file, bool write, const core::CMatrix4<float>& transformation,
                   os::E_ENDIAN endian);

  void SetBiasFactor(float factor) { BiasFactor = factor; }

  bool onRegisterSceneNode() override;
  void render(void* renderData) override;
  const core::aabbox3df& getBoundingBox() const override { return Box; }
  uint32_t getType() const override { return ESNT_SHADOW_VOLUME; }

  unsigned int getShadowVolumesUsed() const { return ShadowVolumesUsed; }
  const SShadowVolume& getShadowVolume(unsigned int i) const { return ShadowVolumes[i]; }
  bool isZFail() const { return UseZFail; }

  static constexpr unsigned int MaxCastingVertices = 32767;

 private:
  void createShadowVolume(const CMeshBuffer& buffer, const core::vector3df& light, video::E_LIGHT_TYPE type);
  void createFacingTriangleVolume(SShadowVolume& volume, const CMappedMeshBuffer& mapped,
                                  const core::vector3df& light, video::E_LIGHT_TYPE type);
  void createSilhouetteVolume(SShadowVolume& volume, const boost::intrusive_ptr<const CMeshBuffer>& buffer,
                              const core::vector3df& light, video::E_LIGHT_TYPE type);
  core::vector3df getProjectedVertex(const core::vector3df& vertex, const core::vector3df& light,
                                     video::E_LIGHT_TYPE type, bool normalise) const;
  // The two caps of one lit triangle (depth-fail), its slots extruded and pushed.
  void addCaps(SShadowVolume& volume, uint16_t s0, uint16_t s1, uint16_t s2, const core::vector3df& light,
               video::E_LIGHT_TYPE type);
  // The quad of the edge from slot a to slot b, both extruded.
  void addEdgeQuad(SShadowVolume& volume, uint16_t a, uint16_t b, const core::vector3df& light,
                   video::E_LIGHT_TYPE type);
  void setUpDrawing(SShadowVolume& volume, bool fresh);
  video::IVideoDriver* getDriver() const;

  std::vector<SShadowVolume> ShadowVolumes;
  unsigned int ShadowVolumesUsed;
  boost::intrusive_ptr<const IMesh> ShadowMesh;
  std::vector<std::pair<uint16_t, uint16_t>> EdgeScratch;
  core::aabbox3df Box;
  float Infinity;
  bool StaticMesh;
  bool MeshChanged;
  bool UseZFail;
  bool UseSilhouette;
  float BiasFactor;
  video::IVideoDriver* Driver;  // one reference held
  bool OversizeLogged;
};

}  // namespace scene
}  // namespace strova
