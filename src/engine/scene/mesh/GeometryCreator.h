// Procedural meshes: a plane, a cube, a cone, a cylinder, an arrow (cylinder plus cone), a
// tiled hill plane and a sphere, each a new CMesh of one or two buffers. The mesh cache
// reaches the arrow, hill plane, sphere and terrain creators through its service hooks;
// the default node factory and the scene file's particle systems call the cube and sphere.
//
// Every creator but the terrain one takes a vertex attribute mask (bit n: attribute n) and
// the driver that makes the buffers. Only position, first texture coordinate, normal and
// first colour are written, each when the mask has it; any other attribute in the mask
// stays zero. Indices are 16 bits, primitives triangles, vertices interleaved in
// attribute order. Counts that cannot make a mesh (tesselation 0, a hill plane without
// tiles or past 16-bit indices) give no mesh and an error line.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/dimension2d.h"
#include "scene/mesh/CMesh.h"
#include "video/SColor.h"

namespace strova {
namespace video {
class CImage;
class IVideoDriver;
}  // namespace video
namespace scene {

// Four vertices, two triangles, spanning size in X and Z about the origin, facing +Y.
boost::intrusive_ptr<CMesh> createPlaneMesh(unsigned int mask, video::IVideoDriver* driver, float size,
                                            video::SColor color);
// Twenty-four vertices (four per face), thirty-six indices, edge length size.
boost::intrusive_ptr<CMesh> createCubeMesh(unsigned int mask, video::IVideoDriver* driver, float size);
// A ring of 2n vertices, an apex (shifted by oblique in X) and a base centre.
boost::intrusive_ptr<CMesh> createConeMesh(unsigned int mask, video::IVideoDriver* driver, float radius,
                                           float length, unsigned int tesselation, video::SColor color0,
                                           video::SColor color1, float oblique);
// 4n side vertices, a bottom centre and, when closed, a top centre.
boost::intrusive_ptr<CMesh> createCylinderMesh(unsigned int mask, video::IVideoDriver* driver, float radius,
                                               float length, unsigned int tesselation, video::SColor color,
                                               bool closeTop, float oblique);
// An open cylinder with a cone on top in a second buffer; the box stays the cylinder's.
boost::intrusive_ptr<CMesh> createArrowMesh(unsigned int mask, video::IVideoDriver* driver,
                                            unsigned int tesselationCylinder, unsigned int tesselationCone,
                                            float height, float cylinderHeight, float width0, float width1,
                                            video::SColor color0, video::SColor color1);
// (W + 1)(H + 1) vertices laid out column by column, raised by sine hills.
boost::intrusive_ptr<CMesh> createHillPlaneMesh(unsigned int mask, video::IVideoDriver* driver,
                                                const core::dimension2d<float>& tileSize,
                                                const core::dimension2d<unsigned int>& tileCount,
                                                const boost::intrusive_ptr<video::CMaterial>& material,
                                                const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map,
                                                float hillHeight, const core::dimension2d<float>& hillCount,
                                                const core::dimension2d<float>& textureRepeatCount);
// Counts below 2 become 2; counts whose product passes 32767 are cut.
boost::intrusive_ptr<CMesh> createSphereMesh(unsigned int mask, video::IVideoDriver* driver, float radius,
                                             unsigned int polyCountX, unsigned int polyCountY);
// Terrain meshes are made by the terrain node: always an empty reference.
boost::intrusive_ptr<CMesh> createTerrainMesh(const boost::intrusive_ptr<video::CImage>& texture,
                                              const boost::intrusive_ptr<video::CImage>& heightmap,
                                              const core::dimension2d<float>& stretchSize, float maxHeight,
                                              video::IVideoDriver* driver,
                                              const core::dimension2d<int>& defaultVertexBlockSize,
                                              bool debugBorders);

}  // namespace scene
}  // namespace strova
