// Where meshes come from that are built above the scene graph: the geometry creator of the
// default scene nodes (procedural meshes for the mesh cache) and the scene file road of the
// asset layer (the built-in ".bdae" loader). The geometry creator's entries start as the
// scene folder's own creators (GeometryCreator.h); the scene file road is filled by the
// code that builds it. A null entry means the service is not part of the program: the
// caller makes nothing and says so in the engine's log.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/dimension2d.h"
#include "video/SColor.h"

namespace strova {
namespace io {
class IReadFile;
}
namespace video {
class CImage;
class CMaterial;
class CMaterialVertexAttributeMap;
class IVideoDriver;
}  // namespace video
namespace scene {

class CSceneManager;
class IMesh;
class ISceneNode;
class ISceneNodeAnimator;

namespace detail {

struct SMeshServiceHooks {
  // The geometry creator: a new mesh, or null.
  boost::intrusive_ptr<IMesh> (*createHillPlaneMesh)(unsigned int mask, video::IVideoDriver* driver,
                                                     const core::dimension2d<float>& tileSize,
                                                     const core::dimension2d<unsigned int>& tileCount,
                                                     const boost::intrusive_ptr<video::CMaterial>& material,
                                                     const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map,
                                                     float hillHeight, const core::dimension2d<float>& hillCount,
                                                     const core::dimension2d<float>& textureRepeatCount);
  boost::intrusive_ptr<IMesh> (*createTerrainMesh)(const boost::intrusive_ptr<video::CImage>& texture,
                                                   const boost::intrusive_ptr<video::CImage>& heightmap,
                                                   const core::dimension2d<float>& stretchSize, float maxHeight,
                                                   video::IVideoDriver* driver,
                                                   const core::dimension2d<int>& defaultVertexBlockSize,
                                                   bool debugBorders);
  boost::intrusive_ptr<IMesh> (*createArrowMesh)(unsigned int mask, video::IVideoDriver* driver,
                                                 unsigned int tesselationCylinder, unsigned int tesselationCone,
                                                 float height, float cylinderHeight, float width0, float width1,
                                                 video::SColor vtxColor0, video::SColor vtxColor1);
  boost::intrusive_ptr<IMesh> (*createSphereMesh)(unsigned int mask, video::IVideoDriver* driver, float radius,
                                                  unsigned int polyCountX, unsigned int polyCountY);
  // The scene file road: loads the open file through the resource-file manager, opens a
  // database on it with the default object factory, constructs its scene and its animator
  // and closes the database. Returns the asset root node and sets animator (either may be
  // null), each with one reference for the caller.
  ISceneNode* (*constructSceneFromFile)(CSceneManager* manager, io::IReadFile* file, ISceneNodeAnimator** animator);
};

SMeshServiceHooks& meshServiceHooks();


// For tests: every entry back to its start (the creators; no scene file road).
void resetMeshServiceHooks();

}  // namespace detail
}  // namespace scene
}  // namespace strova
