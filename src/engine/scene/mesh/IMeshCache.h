// The scene manager's named store of loaded and generated meshes: a second request for the
// same file name returns the same mesh.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"
#include "core/dimension2d.h"
#include "video/SColor.h"

namespace strova {
namespace video {
class CImage;
class CMaterial;
class CMaterialVertexAttributeMap;
}  // namespace video

namespace scene {

class IAnimatedMesh;
class IMesh;

// The name alone is the key: a request that repeats a name with another radius or tile count still
// gets the first mesh, so meshes that differ need names that differ.
class IMeshCache : public IReferenceCounted {
 public:
  // The count starts at 1, where IMesh starts at 0: the creator already holds a reference, and
  // putting the new object into an intrusive_ptr adds a second.
  explicit IMeshCache(int initialCount = 1) : IReferenceCounted(initialCount) {}

  // Entries are animated meshes, so a plain IMesh needs an IAnimatedMesh around it before it can
  // be stored.
  virtual void addMesh(const char* name, const boost::intrusive_ptr<IAnimatedMesh>& mesh) = 0;
  // With both classes defined, an intrusive_ptr to a non-const IAnimatedMesh converts equally well
  // to either overload's parameter, and the call is ambiguous. Callers build the const pointer
  // they mean first; the index and filename pairs below work the same way.
  virtual void removeMesh(const boost::intrusive_ptr<const IAnimatedMesh>& mesh) = 0;
  virtual void removeMesh(const boost::intrusive_ptr<const IMesh>& mesh) = 0;
  virtual unsigned int getMeshCount() const = 0;
  // Signed, while the calls that take an index are unsigned: test for a negative result before
  // passing it on, since -1 would become 4294967295 in a 32-bit unsigned.
  virtual int getMeshIndex(const boost::intrusive_ptr<const IAnimatedMesh>& mesh) const = 0;
  virtual int getMeshIndex(const boost::intrusive_ptr<const IMesh>& mesh) const = 0;
  virtual boost::intrusive_ptr<IAnimatedMesh> getMeshByIndex(unsigned int index) = 0;
  virtual boost::intrusive_ptr<IAnimatedMesh> getMeshByFilename(const char* name) = 0;
  virtual const char* getMeshFilename(unsigned int index) const = 0;
  virtual const char* getMeshFilename(const boost::intrusive_ptr<const IAnimatedMesh>& mesh) const = 0;
  virtual const char* getMeshFilename(const boost::intrusive_ptr<const IMesh>& mesh) const = 0;
  virtual bool setMeshFilename(unsigned int index, const char* name) = 0;
  virtual bool setMeshFilename(const boost::intrusive_ptr<const IAnimatedMesh>& mesh, const char* name) = 0;
  virtual bool setMeshFilename(const boost::intrusive_ptr<const IMesh>& mesh, const char* name) = 0;
  virtual bool isMeshLoaded(const char* name) = 0;
  virtual void clear() = 0;
  virtual void clearUnusedMeshes() = 0;
  virtual boost::intrusive_ptr<IAnimatedMesh> addHillPlaneMesh(
      unsigned int attributeMask, const char* name, const core::dimension2d<float>& tileSize,
      const core::dimension2d<unsigned int>& tileCount, const boost::intrusive_ptr<video::CMaterial>& material,
      const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map, float hillHeight,
      const core::dimension2d<float>& hillCount, const core::dimension2d<float>& textureRepeatCount) = 0;
  // No attribute mask here, as the terrain creator takes none. With the default hook that creator
  // returns an empty reference, so callers have to expect null.
  virtual boost::intrusive_ptr<IAnimatedMesh> addTerrainMesh(const char* name,
                                                             const boost::intrusive_ptr<video::CImage>& texture,
                                                             const boost::intrusive_ptr<video::CImage>& heightmap,
                                                             const core::dimension2d<float>& stretchSize,
                                                             float maxHeight,
                                                             const core::dimension2d<int>& defaultVertexBlockSize) = 0;
  // The colours come before the tesselations here but last in createArrowMesh. The two counts and
  // the four floats each share a type, so swapped arguments still compile.
  virtual boost::intrusive_ptr<IAnimatedMesh> addArrowMesh(unsigned int attributeMask, const char* name,
                                                           video::SColor vtxColor0, video::SColor vtxColor1,
                                                           unsigned int tesselationCylinder,
                                                           unsigned int tesselationCone, float height,
                                                           float cylinderHeight, float width0, float width1) = 0;
  // With the default creator 180 x 180 (32400) is kept as asked, while 200 x 200 (40000) passes
  // 32767 and gives a coarser sphere.
  virtual boost::intrusive_ptr<IAnimatedMesh> addSphereMesh(unsigned int attributeMask, const char* name,
                                                            float radius, unsigned int polyCountX,
                                                            unsigned int polyCountY) = 0;
};

}  // namespace scene
}  // namespace strova
