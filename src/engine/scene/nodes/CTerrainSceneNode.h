// Heightmap terrain: a square grid of gridSize x gridSize vertices read from an image, cut
// into square patches that are drawn at separate levels of detail.
//
// Vertex (row r, column c) has index r * gridSize + c and the untransformed position
// (r, height, c): rows run along X, columns along Z. The image is read mirrored: the vertex
// of row r, column c takes the pixel at image column gridSize - 1 - r, image row c.
//
// The node bakes its own translation, rotation (about a pivot, the grid's centre unless
// set) and scale into a second copy of the vertices (the render buffer) and draws that
// copy with the identity world transformation; the scene graph's transformation of the
// node plays no part in its geometry.
//
// Every registration with an active camera chooses a level for each patch (only when the
// camera moved, turned or zoomed by more than the deltas, or the terrain was transformed)
// and rewrites the render buffer's indices, pulling the border vertices of a finer patch
// onto the edge of a coarser neighbour so that no cracks open.
//
//   CTerrainSceneNode* t = new CTerrainSceneNode(fs, -1, 4, 17, 17, pos, rot, scale);
//   parent->addChild(t); t->drop();
//   t->loadHeightMap(file, video::SColor(255, 255, 255, 255), 0);
#pragma once

#include <boost/intrusive_ptr.hpp>

#include <vector>

#include "core/SAllocator.h"
#include "core/aabbox3d.h"
#include "core/quaternion.h"
#include "core/vector3d.h"
#include "scene/mesh/CMesh.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/ISceneNode.h"
#include "video/SColor.h"

namespace strova {
namespace io {
class IFileSystem;
class IReadFile;
}  // namespace io
namespace video {
class IVideoDriver;
}  // namespace video
namespace scene {

// Vertices per patch side.
enum E_TERRAIN_PATCH_SIZE {
  ETPS_9 = 9,
  ETPS_17 = 17,
  ETPS_33 = 33,
  ETPS_65 = 65,
  ETPS_129 = 129
};

class CTerrainSceneNode : public ISceneNode {
 public:
  struct STerrainPatch {
    int currentLod = -1;  // -1: not drawn
    core::aabbox3df boundingBox = core::aabbox3df(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1));
    core::vector3df center = core::vector3df(0, 0, 0);
    STerrainPatch* previousRow = nullptr;
    STerrainPatch* nextRow = nullptr;
    STerrainPatch* nextColumn = nullptr;
    STerrainPatch* previousColumn = nullptr;
  };

  // attributeMask: the vertex format of both buffers (position is always added).
  CTerrainSceneNode(const boost::intrusive_ptr<io::IFileSystem>& fileSystem, int id, unsigned int attributeMask,
                    int maxLod, int patchSize, const core::vector3df& position, const core::quaternion& rotation,
                    const core::vector3df& scale);
  ~CTerrainSceneNode() override;
  CTerrainSceneNode(const CTerrainSceneNode&) = delete;
  CTerrainSceneNode& operator=(const CTerrainSceneNode&) = delete;

  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  bool onRegisterSceneNode() override;
  void render(void* renderData) override;
  const core::aabbox3df& getBoundingBox() const override { return boundingBox; }
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int index) const override;
  unsigned int getMaterialCount() const override;
  const core::vector3df& getScale() const override { return terrainScale; }
  void setScale(const core::vector3df& scale) override;
  const core::quaternion& getRotation() const override { return terrainRotation; }
  void setRotation(const core::quaternion& rotation) override;
  const core::vector3df& getPosition() const override { return terrainPosition; }
  void setPosition(const core::vector3df& position) override;
  uint32_t getType() const override { return ESNT_TERRAIN; }
  // A clone without a parent of its own: the caller owns it.
  ISceneNode* clone() override;

  // A new terrain from the same heightmap (white, unsmoothed), added to newParent (this
  // node's parent when null), which then holds it; without any parent the caller does.
  virtual ISceneNode* clone(ISceneNode* newParent);
  virtual boost::intrusive_ptr<CMeshBuffer> getRenderBuffer() const { return renderBuffer; }

  using ISceneNode::setPosition;

  // Builds the whole terrain from an image; false (nothing changed) for a null file, an
  // image that does not decode or a grid too large for its buffers.
  bool loadHeightMap(io::IReadFile* file, video::SColor vertexColor, int smoothFactor);
  // Raw heightmaps are not read: always false.
  bool loadHeightMapRAW(io::IReadFile* file, int bitsPerPixel, video::SColor vertexColor, int smoothFactor);

  // The pivot the rotation turns about from the next transformation on.
  void setRotationPivot(const core::vector3df& pivot);
  void applyTransformation();
  void scaleTexture(float resolution, float resolution2);
  // The surface height at the world point (x, z); -999999.9 outside the grid.
  float getHeight(float x, float z) const;
  const core::aabbox3df& getBoundingBox(int patchRow, int patchColumn) const;

  void createPatches();
  void calculatePatchData();
  void smoothTerrain(const boost::intrusive_ptr<CMeshBuffer>& buffer, int smoothFactor);
  void calculateNormals(const boost::intrusive_ptr<CMeshBuffer>& buffer);

  // Levels of detail.
  void calculateDistanceThresholds(bool scaleChanged);
  // Refused (false) before a heightmap is loaded; for a level outside 0..maxLod-1 false,
  // but the thresholds count as given by hand from then on.
  bool overrideLODDistance(int level, double distance);
  void preRenderLODCalculations();
  void preRenderIndicesCalculations();
  int getIndex(int patchColumn, int patchRow, int patchIndex, unsigned int x, unsigned int z) const;
  // Indices of one patch at level (-1: its current level); -1 for bad arguments, -2 for a
  // patch that is not drawn.
  int getIndicesForPatch(std::vector<unsigned int>& indices, int patchRow, int patchColumn, int level);
  // The setters do nothing for a patch that does not exist or a vector that is too short.
  void setLODOfPatch(int patchRow, int patchColumn, int level);
  void setCurrentLODOfPatches(int level);
  void setCurrentLODOfPatches(const std::vector<int>& levels);
  int getCurrentLODOfPatches(std::vector<int>& levels) const;

  // Read access for callers that inspect the grid.
  int getGridSize() const { return gridSize; }
  int getPatchCount() const { return patchCount; }
  int getPatchSize() const { return patchSize; }
  int getMaxLod() const { return maxLod; }
  int getIndicesToRender() const { return indicesToRender; }
  const std::vector<double>& getLodThresholdsSq() const { return lodThresholdsSq; }
  const core::vector3df& getRotationPivot() const { return rotationPivot; }
  const core::vector3df& getTerrainCenter() const { return terrainCenter; }
  const char* getHeightmapFile() const { return heightmapFile.c_str(); }
  const boost::intrusive_ptr<CMesh>& getMesh() const { return mesh; }
  void setCameraMovementDelta(float delta) { cameraMovementDelta = delta; }
  void setCameraRotationDelta(float delta) { cameraRotationDelta = delta; }
  void setCameraFOVDelta(float delta) { cameraFovDelta = delta; }

 private:
  // Sources of every level's quads, shared by the index writer and getIndicesForPatch.
  template <typename T>
  unsigned int writePatchIndices(T* out, int patchRow, int patchColumn) const;
  bool loaded() const { return gridSize > 0; }
  // loadHeightMap over an explicit driver (a clone loads before it has a scene manager).
  bool load(video::IVideoDriver* driver, io::IReadFile* file, video::SColor vertexColor, int smoothFactor);
  CTerrainSceneNode* makeClone();

  int gridSize;
  core::vector3df terrainPosition;
  core::quaternion terrainRotation;
  core::vector3df rotationPivot;
  core::vector3df terrainScale;
  core::vector3df terrainCenter;
  int patchSize;
  int patchQuads;
  int patchCount;
  int maxLod;
  core::aabbox3df boundingBox;
  std::vector<double> lodThresholdsSq;
  std::vector<STerrainPatch> patches;
  boost::intrusive_ptr<CMesh> mesh;
  boost::intrusive_ptr<CMeshBuffer> renderBuffer;
  int indicesToRender;
  bool overrideDistanceThresholds;
  bool useDefaultRotationPivot;
  bool forceRecalculation;
  core::vector3df oldCameraPosition;
  core::vector3df oldCameraRotation;
  float oldCameraFov;
  float cameraMovementDelta;
  float cameraRotationDelta;
  float cameraFovDelta;
  float textureScale1;
  float textureScale2;
  core::stringc heightmapFile;
  boost::intrusive_ptr<io::IFileSystem> fileSystem;
};

}  // namespace scene
}  // namespace strova
