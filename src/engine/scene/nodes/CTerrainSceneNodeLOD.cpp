// The terrain's levels of detail: distance thresholds, the per-frame choice of a level for
// every patch, and the indices that stitch neighbouring patches of different levels.
#include <cmath>
#include <cstdint>

#include "core/vector3d.h"
#include "scene/CSceneManager.h"
#include "scene/nodes/CTerrainSceneNode.h"
#include "scene/ICameraSceneNode.h"
#include "scene/SViewFrustum.h"
#include "video/CPrimitiveStream.h"
#include "video/IBuffer.h"

namespace strova {
namespace scene {

namespace {

const double kRadToDeg = 180.0 / 3.14159265358979323846;

// The step of a level, in grid cells. Any step beyond a patch draws one quad per patch,
// so very high levels are held where the shift stays defined.
unsigned int stepOf(int level) { return 1u << (level < 30 ? level : 30); }

// One turn of correction is enough, because the angles passed in come from atan2 and lie within
// -180 to 180 degrees.
float wrapDegrees(float angle) {
  if (angle < 0) angle += 360.0f;
  if (angle >= 360.0f) angle -= 360.0f;
  return angle;
}

}  // namespace

// Thresholds are squared distances, so the per-frame test needs no square root. The integer
// division k / 2 widens the steps: t runs 1, 2, 4, 5, 7. With patchSize 17 and a scale of 1 the
// base is 289, giving 289, 1156, 4624 and so on.
void CTerrainSceneNode::calculateDistanceThresholds(bool) {
  if (overrideDistanceThresholds) return;
  lodThresholdsSq.clear();
  const float base = static_cast<float>(patchSize * patchSize) * terrainScale.X * terrainScale.Z;
  for (int k = 0; k < maxLod; ++k) {
    const double t = k + 1 + k / 2;
    lodThresholdsSq.push_back(t * t * base);
  }
}

bool CTerrainSceneNode::overrideLODDistance(int level, double distance) {
  if (!loaded()) return false;
  // Set before the level is checked: from here on calculateDistanceThresholds leaves the table
  // alone, even if this call returns false for its level.
  overrideDistanceThresholds = true;
  if (level < 0 || level >= maxLod || static_cast<size_t>(level) >= lodThresholdsSq.size()) return false;
  lodThresholdsSq[static_cast<size_t>(level)] = distance * distance;
  return true;
}

bool CTerrainSceneNode::onRegisterSceneNode() {
  if (SceneManager && SceneManager->getActiveCamera()) {
    // The order matters: the indices are built from the levels chosen just before. They are
    // rebuilt on each registration, even when the camera has hardly moved and the levels were
    // kept.
    preRenderLODCalculations();
    preRenderIndicesCalculations();
    forceRecalculation = false;
  }
  return true;
}

void CTerrainSceneNode::preRenderLODCalculations() {
  CSceneManager* manager = SceneManager;
  ICameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
  if (!camera) return;
  // Registration comes before the camera test below, since a terrain seen by a resting camera must
  // still be drawn.
  manager->registerNodeForRendering(this, mesh->getMaterial(0), reinterpret_cast<void*>(1), ERP_AUTOMATIC, nullptr,
                                    0x7FFFFFFF);

  const core::vector3df p = camera->getAbsolutePosition();
  const core::vector3df d = camera->getTarget() - p;
  const float fov = camera->getFOV();
  // Yaw is measured from +Z towards +X: a view along +X gives 90, and one along -X gives -90,
  // wrapped to 270. Pitch is 0 for a level view, 90 straight down and 270 straight up.
  const float yaw = wrapDegrees(static_cast<float>(std::atan2(d.X, d.Z) * kRadToDeg));
  const float pitch =
      wrapDegrees(static_cast<float>(std::atan2(std::sqrt(d.X * d.X + d.Z * d.Z), d.Y) * kRadToDeg) - 90.0f);
  // Changes are measured against the camera of the last recalculation, not of the last frame, so a
  // slow drift adds up until it passes a delta.
  if (!forceRecalculation && std::fabs(pitch - oldCameraRotation.X) < cameraRotationDelta &&
      std::fabs(yaw - oldCameraRotation.Y) < cameraRotationDelta &&
      std::fabs(p.X - oldCameraPosition.X) < cameraMovementDelta &&
      std::fabs(p.Y - oldCameraPosition.Y) < cameraMovementDelta &&
      std::fabs(p.Z - oldCameraPosition.Z) < cameraMovementDelta && std::fabs(fov - oldCameraFov) < cameraFovDelta)
    return;
  oldCameraPosition = p;
  oldCameraFov = fov;
  oldCameraRotation = core::vector3df(pitch, yaw, 0);

  const SViewFrustum* frustum = camera->getViewFrustum();
  if (!frustum) return;
  const core::aabbox3df& view = frustum->BoundingBox;
  // The smaller of the table size and maxLod, with a negative maxLod taken as 0, so the loop below
  // cannot read past the table.
  const size_t levels = lodThresholdsSq.size() < static_cast<size_t>(maxLod > 0 ? maxLod : 0)
                            ? lodThresholdsSq.size()
                            : static_cast<size_t>(maxLod > 0 ? maxLod : 0);
  for (STerrainPatch& patch : patches) {
    const core::aabbox3df& box = patch.boundingBox;
    // A patch is culled only if its box lies wholly beyond the frustum's bounding box on some
    // axis. The test is coarse: patches outside the frustum but inside its box are kept. Level -1
    // marks a culled patch for the index builder.
    if (box.MaxEdge.X < view.MinEdge.X || box.MaxEdge.Y < view.MinEdge.Y || box.MaxEdge.Z < view.MinEdge.Z ||
        box.MinEdge.X > view.MaxEdge.X || box.MinEdge.Y > view.MaxEdge.Y || box.MinEdge.Z > view.MaxEdge.Z) {
      patch.currentLod = -1;
      continue;
    }
    if (levels == 0) continue;
    const float distanceSq = (p - patch.center).getLengthSQ();
    int level = 0;
    // The last threshold reached wins. With thresholds 289, 1156 and 4624, a distance of 40
    // squares to 1600 and gives level 1; a distance of 20 gives level 0, as does anything nearer.
    for (size_t k = 0; k < levels; ++k)
      if (lodThresholdsSq[k] <= static_cast<double>(distanceSq)) level = static_cast<int>(k);
    patch.currentLod = level;
  }
}

// Turns a vertex offset inside a patch into an index of the whole grid. With gridSize 33 and
// patchQuads 16, patch row 1, column 0, x 4, z 2 gives 33 * (16 + 2) + 4 = 598.
int CTerrainSceneNode::getIndex(int patchColumn, int patchRow, int patchIndex, unsigned int x, unsigned int z) const {
  const STerrainPatch& patch = patches[static_cast<size_t>(patchIndex)];
  const unsigned int quads = static_cast<unsigned int>(patchQuads);
  // Pull an offset along a border down onto the coarser neighbour's vertices.
  auto snap = [&patch](const STerrainPatch* neighbour, unsigned int& offset) {
    // Only the finer side moves, so that both patches share the same border vertices and no crack
    // opens. Next to a level 2 neighbour with step 4, offset 6 becomes 4. A culled neighbour has
    // level -1 and never causes a move.
    if (neighbour && neighbour->currentLod > patch.currentLod) {
      const unsigned int s = stepOf(neighbour->currentLod);
      offset -= offset % s;
    }
  };
  if (z == 0)
    snap(patch.previousRow, x);
  else if (z == quads)
    snap(patch.nextRow, x);
  if (x == 0)
    snap(patch.previousColumn, z);
  else if (x == quads)
    snap(patch.nextColumn, z);
  const unsigned int size = static_cast<unsigned int>(patchSize);
  // A step larger than the patch overshoots its far edge; the corner is pulled back onto the last
  // vertex.
  if (x >= size) x = quads;
  if (z >= size) z = quads;
  return gridSize * (patchRow * patchQuads + static_cast<int>(z)) + patchColumn * patchQuads + static_cast<int>(x);
}

// Writes the triangles of one patch at its current level and returns the number of indices, not
// bytes. The level must be 0 or more, as the shift in stepOf is undefined for -1; both callers
// leave out culled patches.
template <typename T>
unsigned int CTerrainSceneNode::writePatchIndices(T* out, int patchRow, int patchColumn) const {
  const int patchIndex = patchRow * patchCount + patchColumn;
  const unsigned int s = stepOf(patches[static_cast<size_t>(patchIndex)].currentLod);
  const unsigned int quads = static_cast<unsigned int>(patchQuads);
  const unsigned int rowStep = static_cast<unsigned int>(gridSize);
  const unsigned int first = rowStep * static_cast<unsigned int>(patchRow * patchQuads) +
                             static_cast<unsigned int>(patchColumn * patchQuads);
  T* at = out;
  auto quad = [&at](T i00, T i10, T i01, T i11) {
    // Two triangles share the diagonal from i00 to i11 and run in the same winding, so a change to
    // one order must be made to the other as well.
    at[0] = i01;
    at[1] = i00;
    at[2] = i11;
    at[3] = i11;
    at[4] = i00;
    at[5] = i10;
    at += 6;
  };
  // A quad with a corner on the patch border goes through the stitching lookups.
  auto border = [&](unsigned int x, unsigned int z) {
    quad(static_cast<T>(getIndex(patchColumn, patchRow, patchIndex, x, z)),
         static_cast<T>(getIndex(patchColumn, patchRow, patchIndex, x + s, z)),
         static_cast<T>(getIndex(patchColumn, patchRow, patchIndex, x, z + s)),
         static_cast<T>(getIndex(patchColumn, patchRow, patchIndex, x + s, z + s)));
  };
  // With 16 quads a side and step 4, rows 0 and 12 go wholly through border; rows 4 and 8 do so at
  // x 0 and 12 and compute x 4 and 8 directly. That makes 16 quads, or 96 indices.
  for (unsigned int z = 0; z < quads; z += s) {
    if (z == 0 || z + s >= quads) {
      for (unsigned int x = 0; x < quads; x += s) border(x, z);
      continue;
    }
    // An inner row: its first and last quads touch the border, the ones between do not.
    border(0, z);
    unsigned int x = s;
    const unsigned int row = first + z * rowStep;
    for (; x + s < quads; x += s) {
      const T i00 = static_cast<T>(row + x);
      quad(i00, static_cast<T>(i00 + s), static_cast<T>(i00 + s * rowStep), static_cast<T>(i00 + s * rowStep + s));
    }
    if (x < quads) border(x, z);
  }
  return static_cast<unsigned int>(at - out);
}

void CTerrainSceneNode::preRenderIndicesCalculations() {
  video::CPrimitiveStream& primitives = renderBuffer->getPrimitiveStream();
  if (!primitives.IndexBuffer || patches.empty()) return;
  const unsigned int type = primitives.IndexType;
  // Other index types have no writer here, so the buffer and indicesToRender stay as they were, as
  // on each early return of this method.
  if (type != video::EIT_16BIT && type != video::EIT_32BIT) return;
  // The buffer is sized for every patch at level 0, the most any choice of levels needs.
  const uint64_t finest = static_cast<uint64_t>(patches.size()) * patchQuads * patchQuads * 6;
  // Offset is in bytes and room in indices. A buffer no longer than its offset counts as having no
  // room.
  const uint64_t room = primitives.IndexBuffer->getSize() > primitives.Offset
                            ? (primitives.IndexBuffer->getSize() - primitives.Offset) /
                                  video::getIndexTypeSize(static_cast<video::E_INDEX_TYPE>(type))
                            : 0;
  if (room < finest) return;
  void* mapped = primitives.IndexBuffer->map(video::EBMA_WRITE);
  if (!mapped) return;
  unsigned char* base = static_cast<unsigned char*>(mapped) + primitives.Offset;
  unsigned int count = 0;
  for (int pr = 0; pr < patchCount; ++pr) {
    for (int pc = 0; pc < patchCount; ++pc) {
      // Culled patches write nothing and leave no gap: count advances only by what was written, so
      // the indices to draw form one unbroken run.
      if (patches[static_cast<size_t>(pr) * patchCount + pc].currentLod < 0) continue;
      if (type == video::EIT_16BIT)
        count += writePatchIndices(reinterpret_cast<uint16_t*>(base) + count, pr, pc);
      else
        count += writePatchIndices(reinterpret_cast<uint32_t*>(base) + count, pr, pc);
    }
  }
  indicesToRender = static_cast<int>(count);
  primitives.IndexBuffer->unmap();
}

// Returns the number of indices written, -1 for a bad patch or level, or -2 if the patch is
// culled. Level -1 means the patch's current level.
int CTerrainSceneNode::getIndicesForPatch(std::vector<unsigned int>& indices, int patchRow, int patchColumn,
                                          int level) {
  if (patchRow < 0 || patchRow >= patchCount || patchColumn < 0 || patchColumn >= patchCount || level < -1 ||
      level >= maxLod)
    return -1;
  std::vector<int> saved;
  if (level != -1) {
    // The level is set on all patches for the moment, so neighbours are equal and no border is
    // stitched. The saved levels are put back before returning.
    getCurrentLODOfPatches(saved);
    setCurrentLODOfPatches(level);
  }
  const int use = patches[static_cast<size_t>(patchRow) * patchCount + patchColumn].currentLod;
  int written = -2;
  if (use >= 0) {
    // With patchSize 17 this makes 1734 slots, while 16 by 16 quads fill just 1536. The rest stay
    // 0, so callers must go by the returned count.
    indices.assign(static_cast<size_t>(patchSize) * patchSize * 6, 0u);
    written = static_cast<int>(writePatchIndices(indices.data(), patchRow, patchColumn));
  }
  if (level != -1) setCurrentLODOfPatches(saved);
  return written;
}

void CTerrainSceneNode::setLODOfPatch(int patchRow, int patchColumn, int level) {
  if (patchRow < 0 || patchRow >= patchCount || patchColumn < 0 || patchColumn >= patchCount) return;
  // The level is not range-checked; a negative one keeps the patch out of the index buffer until a
  // later choice of levels replaces it.
  patches[static_cast<size_t>(patchRow) * patchCount + patchColumn].currentLod = level;
}

void CTerrainSceneNode::setCurrentLODOfPatches(int level) {
  for (STerrainPatch& patch : patches) patch.currentLod = level;
}

void CTerrainSceneNode::setCurrentLODOfPatches(const std::vector<int>& levels) {
  // A list that is too short changes nothing, rather than leaving the patches half updated.
  if (patches.empty() || levels.size() < patches.size()) return;
  for (size_t i = 0; i < patches.size(); ++i) patches[i].currentLod = levels[i];
}

// Levels come out in patch order, row by row, as the vector overload of setCurrentLODOfPatches
// expects them.
int CTerrainSceneNode::getCurrentLODOfPatches(std::vector<int>& levels) const {
  levels.clear();
  for (const STerrainPatch& patch : patches) levels.push_back(patch.currentLod);
  return static_cast<int>(levels.size());
}

}  // namespace scene
}  // namespace strova
