// The mesh cache: entries of a name and an animated mesh, kept in ascending name order
// (bytes compared as signed 8-bit values, a prefix first). Names are lower-cased (A to Z
// only) when added and when searched; a rename keeps the new name as given and re-sorts,
// so a name with capitals stored that way is not found by name.
#pragma once

#include "core/SAllocator.h"
#include "scene/mesh/IAnimatedMesh.h"
#include "scene/mesh/IMeshCache.h"

namespace strova {
namespace video {
class IVideoDriver;
}
namespace scene {

class CMeshCache : public IMeshCache {
 public:
  struct MeshEntry {
    core::stringc Name;
    boost::intrusive_ptr<IAnimatedMesh> Mesh;
    bool operator<(const MeshEntry& other) const;
  };

  explicit CMeshCache(video::IVideoDriver* driver);
  ~CMeshCache() override;

  void addMesh(const char* name, const boost::intrusive_ptr<IAnimatedMesh>& mesh) override;
  void removeMesh(const boost::intrusive_ptr<const IAnimatedMesh>& mesh) override;
  void removeMesh(const boost::intrusive_ptr<const IMesh>& mesh) override;
  unsigned int getMeshCount() const override { return static_cast<unsigned>(Meshes.size()); }
  int getMeshIndex(const boost::intrusive_ptr<const IAnimatedMesh>& mesh) const override;
  int getMeshIndex(const boost::intrusive_ptr<const IMesh>& mesh) const override;
  boost::intrusive_ptr<IAnimatedMesh> getMeshByIndex(unsigned int index) override;
  boost::intrusive_ptr<IAnimatedMesh> getMeshByFilename(const char* name) override;
  const char* getMeshFilename(unsigned int index) const override;
  const char* getMeshFilename(const boost::intrusive_ptr<const IAnimatedMesh>& mesh) const override;
  const char* getMeshFilename(const boost::intrusive_ptr<const IMesh>& mesh) const override;
  bool setMeshFilename(unsigned int index, const char* name) override;
  bool setMeshFilename(const boost::intrusive_ptr<const IAnimatedMesh>& mesh, const char* name) override;
  bool setMeshFilename(const boost::intrusive_ptr<const IMesh>& mesh, const char* name) override;
  bool isMeshLoaded(const char* name) override { return getMeshByFilename(name) != nullptr; }
  void clear() override { Meshes.clear(); }
  // Removes every entry only the cache holds, and every entry without a mesh.
  void clearUnusedMeshes() override;

  boost::intrusive_ptr<IAnimatedMesh> addHillPlaneMesh(
      unsigned int attributeMask, const char* name, const core::dimension2d<float>& tileSize,
      const core::dimension2d<unsigned int>& tileCount, const boost::intrusive_ptr<video::CMaterial>& material,
      const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map, float hillHeight,
      const core::dimension2d<float>& hillCount, const core::dimension2d<float>& textureRepeatCount) override;
  boost::intrusive_ptr<IAnimatedMesh> addTerrainMesh(const char* name, const boost::intrusive_ptr<video::CImage>& texture,
                                                     const boost::intrusive_ptr<video::CImage>& heightmap,
                                                     const core::dimension2d<float>& stretchSize, float maxHeight,
                                                     const core::dimension2d<int>& defaultVertexBlockSize) override;
  boost::intrusive_ptr<IAnimatedMesh> addArrowMesh(unsigned int attributeMask, const char* name,
                                                   video::SColor vtxColor0, video::SColor vtxColor1,
                                                   unsigned int tesselationCylinder, unsigned int tesselationCone,
                                                   float height, float cylinderHeight, float width0,
                                                   float width1) override;
  boost::intrusive_ptr<IAnimatedMesh> addSphereMesh(unsigned int attributeMask, const char* name, float radius,
                                                    unsigned int polyCountX, unsigned int polyCountY) override;

  const core::vector<MeshEntry>& getEntries() const { return Meshes; }

 private:
  int findByAnimatedMesh(const IAnimatedMesh* mesh) const;
  int findByMesh(const IMesh* mesh) const;
  void removeAt(unsigned int index);
  bool rename(int index, const char* name);
  // Steps 1, 2 and 4 of every procedural creator around the geometry creator's mesh.
  boost::intrusive_ptr<IAnimatedMesh> cacheCreated(const char* name, const boost::intrusive_ptr<IMesh>& mesh);

  core::vector<MeshEntry> Meshes;
  video::IVideoDriver* Driver;
};

}  // namespace scene
}  // namespace strova
