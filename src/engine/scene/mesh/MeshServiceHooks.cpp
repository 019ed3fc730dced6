/*
 * Keeps the one table of function pointers through which meshes are requested, and fills it with
 * the scene folder's creators. Small adapters stand between table and creators, because a function
 * returning a CMesh reference cannot be stored in a pointer to one returning an IMesh reference.
 * The table is shared and writable: whoever assigns an entry changes it for every later caller.
 */
#include "scene/mesh/MeshServiceHooks.h"

#include "scene/mesh/GeometryCreator.h"

namespace strova {
namespace scene {
namespace detail {

namespace {

// The return converts the CMesh reference to an IMesh one; an empty reference stays empty, so a
// creator's failure reaches the caller as null.
boost::intrusive_ptr<IMesh> hillPlane(unsigned int mask, video::IVideoDriver* driver,
                                      const core::dimension2d<float>& tileSize,
                                      const core::dimension2d<unsigned int>& tileCount,
                                      const boost::intrusive_ptr<video::CMaterial>& material,
                                      const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map,
                                      float hillHeight, const core::dimension2d<float>& hillCount,
                                      const core::dimension2d<float>& textureRepeatCount) {
  return createHillPlaneMesh(mask, driver, tileSize, tileCount, material, map, hillHeight, hillCount,
                             textureRepeatCount);
}

// This entry is set, yet its creator always returns an empty reference: testing the pointer does
// not replace testing the result.
boost::intrusive_ptr<IMesh> terrain(const boost::intrusive_ptr<video::CImage>& texture,
                                    const boost::intrusive_ptr<video::CImage>& heightmap,
                                    const core::dimension2d<float>& stretchSize, float maxHeight,
                                    video::IVideoDriver* driver, const core::dimension2d<int>& blockSize,
                                    bool debugBorders) {
  return createTerrainMesh(texture, heightmap, stretchSize, maxHeight, driver, blockSize, debugBorders);
}

boost::intrusive_ptr<IMesh> arrow(unsigned int mask, video::IVideoDriver* driver, unsigned int tesselationCylinder,
                                  unsigned int tesselationCone, float height, float cylinderHeight, float width0,
                                  float width1, video::SColor color0, video::SColor color1) {
  return createArrowMesh(mask, driver, tesselationCylinder, tesselationCone, height, cylinderHeight, width0, width1,
                         color0, color1);
}

boost::intrusive_ptr<IMesh> sphere(unsigned int mask, video::IVideoDriver* driver, float radius,
                                   unsigned int polyCountX, unsigned int polyCountY) {
  return createSphereMesh(mask, driver, radius, polyCountX, polyCountY);
}

SMeshServiceHooks defaultHooks() {
  // The empty braces null every pointer, so constructSceneFromFile, which gets no assignment
  // below, starts as null rather than as garbage.
  SMeshServiceHooks hooks = {};
  // The scene folder's own geometry creator.
  hooks.createHillPlaneMesh = &hillPlane;
  hooks.createTerrainMesh = &terrain;
  hooks.createArrowMesh = &arrow;
  hooks.createSphereMesh = &sphere;
  return hooks;
}

}  // namespace

SMeshServiceHooks& meshServiceHooks() {
  // Built on the first call, which lets static initialisers in other source files use the table
  // whatever order they run in.
  static SMeshServiceHooks hooks = defaultHooks();
  return hooks;
}

void resetMeshServiceHooks() {
  // Assigns into the same object, so references taken earlier stay valid and see the reset. A
  // scene file entry set before is null again and has to be filled anew.
  meshServiceHooks() = defaultHooks();
}

}  // namespace detail
}  // namespace scene
}  // namespace strova
