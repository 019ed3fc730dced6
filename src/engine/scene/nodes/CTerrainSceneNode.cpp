/*
 * Turns a heightmap image into terrain vertices and keeps the baked copy, the patch boxes and the
 * rotation pivot in step with position, rotation and scale. load fills the untransformed source
 * buffer of mesh, then smooths it, computes normals and copies it whole into renderBuffer. Each
 * transformation setter goes through applyTransformation, which bakes renderBuffer anew from the
 * source and refreshes the thresholds and patch data. getHeight reads the source heights, while
 * render draws renderBuffer with indicesToRender indices, a count that load leaves at 0.
 * createPatches has to run before calculatePatchData, which fills the patches it made.
 */
#include "scene/nodes/CTerrainSceneNode.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "os/Printer.h"
#include "os/Timer.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "scene/nodes/TerrainStreams.h"
#include "video/CPrimitiveStream.h"
#include "video/driver/IVideoDriver.h"
#include "video/image/CImage.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"
#include "video/texture/CTextureManager.h"

namespace strova {
namespace scene {

using detail::CTerrainStream;

namespace {

// Terrain buffers live in the driver's process buffers.
const video::E_BUFFER_USAGE kUsage = video::EBU_PROCESS;
// Returned by getHeight for points off the grid; callers compare against it, since 0 is an
// ordinary height.
const float kOutside = -999999.9f;

// Both buffers start with this stream. It is given no index buffer, and load takes a missing index
// buffer as the sign of a first load.
video::CPrimitiveStream emptyTriangles() {
  video::CPrimitiveStream p;
  p.IndexType = video::EIT_NONE;
  p.PrimitiveType = video::EPT_TRIANGLES;
  return p;
}

// The rotation matrix of q, row by row.
struct SRotation {
  // Expects a unit quaternion; another length would scale the terrain as well. A quarter turn
  // about Y (Y = W = 0.7071) gives m[0][2] = 1 and m[2][0] = -1, so apply turns (1, 0, 0) into (0,
  // 0, -1).
  explicit SRotation(const core::quaternion& q) {
    const float x = q.X, y = q.Y, z = q.Z, w = q.W;
    m[0][0] = 1 - 2 * y * y - 2 * z * z;
    m[0][1] = 2 * x * y - 2 * z * w;
    m[0][2] = 2 * x * z + 2 * y * w;
    m[1][0] = 2 * x * y + 2 * z * w;
    m[1][1] = 1 - 2 * x * x - 2 * z * z;
    m[1][2] = 2 * y * z - 2 * x * w;
    m[2][0] = 2 * x * z - 2 * y * w;
    m[2][1] = 2 * y * z + 2 * x * w;
    m[2][2] = 1 - 2 * x * x - 2 * y * y;
  }
  core::vector3df apply(const core::vector3df& v) const {
    return core::vector3df(m[0][0] * v.X + m[0][1] * v.Y + m[0][2] * v.Z, m[1][0] * v.X + m[1][1] * v.Y + m[1][2] * v.Z,
                           m[2][0] * v.X + m[2][1] * v.Y + m[2][2] * v.Z);
  }
  float m[3][3];
};

// The highest level each patch size can draw: one quad per patch.
int maxLodFor(int patchSize, int maxLod) {
  int limit = maxLod;
  switch (patchSize) {
    case ETPS_9: limit = 3; break;
    case ETPS_17: limit = 4; break;
    case ETPS_33: limit = 5; break;
    case ETPS_65: limit = 6; break;
    case ETPS_129: limit = 7; break;
    default: break;
  }
  // The limit is the power of two in the patch's quads: 17 vertices are 16 quads, hence 4. The
  // request is only lowered: 6 becomes 4 and 3 stays 3. A patch size not listed leaves maxLod as
  // it was.
  return maxLod < limit ? maxLod : limit;
}

}  // namespace

// Leaves the node without geometry: gridSize and patchCount are 0 until a load succeeds, which is
// what loaded() tests. The box starts inverted, minimum above maximum, so it encloses nothing.
CTerrainSceneNode::CTerrainSceneNode(const boost::intrusive_ptr<io::IFileSystem>& fs, int id, unsigned int attributeMask,
                                     int maxLodArgument, int patchSizeArgument, const core::vector3df& position,
                                     const core::quaternion& rotation, const core::vector3df& scale)
    : ISceneNode(id, position, rotation, scale),
      gridSize(0),
      terrainPosition(position),
      terrainRotation(rotation),
      rotationPivot(0, 0, 0),
      terrainScale(scale),
      terrainCenter(0, 0, 0),
      patchSize(patchSizeArgument),
      patchQuads(patchSizeArgument - 1),
      patchCount(0),
      maxLod(maxLodArgument),
      boundingBox(core::vector3df(99999.9f, 99999.9f, 99999.9f), core::vector3df(-99999.9f, -99999.9f, -99999.9f)),
      indicesToRender(0),
      overrideDistanceThresholds(false),
      useDefaultRotationPivot(true),
      forceRecalculation(false),
      oldCameraPosition(-99999.9f, -99999.9f, -99999.9f),
      oldCameraRotation(-99999.9f, -99999.9f, -99999.9f),
      oldCameraFov(0),
      cameraMovementDelta(10.0f),
      cameraRotationDelta(1.0f),
      cameraFovDelta(0.1f),
      textureScale1(1.0f),
      textureScale2(1.0f),
      fileSystem(fs) {
  mesh = new CMesh();
  // Buffer 0 of mesh holds the untransformed source vertices. It and renderBuffer share one
  // attribute mask, because load copies the bytes of one over the other.
  mesh->addMeshBuffer(new CMeshBuffer(attributeMask, emptyTriangles(), 0), nullptr, nullptr);
  renderBuffer = new CMeshBuffer(attributeMask, emptyTriangles(), 0);
  setAutomaticCulling(ECT_OFF);
}

CTerrainSceneNode::~CTerrainSceneNode() {
  patches.clear();
  fileSystem = nullptr;
  heightmapFile.clear();
  renderBuffer = nullptr;
  mesh = nullptr;
  lodThresholdsSq.clear();
}

// The driver comes from the scene manager, so the node must be in a scene first; without one the
// load fails with a log message.
bool CTerrainSceneNode::loadHeightMap(io::IReadFile* file, video::SColor vertexColor, int smoothFactor) {
  video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
  return load(driver, file, vertexColor, smoothFactor);
}

bool CTerrainSceneNode::loadHeightMapRAW(io::IReadFile*, int, video::SColor, int) { return false; }

bool CTerrainSceneNode::load(video::IVideoDriver* driver, io::IReadFile* file, video::SColor vertexColor,
                             int smoothFactor) {
  if (!file) return false;
  const unsigned int startTime = os::Timer::getRealTime();
  boost::intrusive_ptr<video::CImage> image;
  // Without a driver the image stays null and the load ends just below, so the code after that
  // check can use driver without testing it again.
  if (driver && driver->getTextureManager()) image = driver->getTextureManager()->createImageFromFile(file);
  if (!image || image->getWidth() < 1) {
    os::Printer::log("Unable to load heightmap.", ELOG_INFORMATION);
    return false;
  }
  boost::intrusive_ptr<CMeshBuffer> source = mesh->getMeshBuffer(0);
  if (!source) return false;

  // Both vertex buffers are made once and reused by every later load.
  video::CVertexStreams& sourceStreams = *source->getVertexStreams();
  video::CVertexStreams& renderStreams = *renderBuffer->getVertexStreams();
  if (!sourceStreams.getStreams()->Buffer) {
    sourceStreams.setupStreams(driver->createBuffer(video::EBT_VERTEX, kUsage, 0, nullptr, true),
                               sourceStreams.getAttributeMask());
    renderStreams.setupStreams(driver->createBuffer(video::EBT_VERTEX, kUsage, 0, nullptr, true),
                               renderStreams.getAttributeMask());
  }
  if (!sourceStreams.getStreams()->Buffer || !renderStreams.getStreams()->Buffer) {
    os::Printer::log("Unable to load heightmap.", ELOG_INFORMATION);
    return false;
  }
  // The image is taken to be square: only its width is read, and it sets both sides of the grid.
  // The sizes are computed in 64 bits so that the limit check below sees the true values.
  const uint64_t width = static_cast<uint64_t>(image->getWidth());
  const uint64_t vertexCount = width * width;
  const uint64_t stride = sourceStreams.getStreams()->Stride;
  const int quads = patchQuads > 0 ? patchQuads : 0;
  // Whole patches only: 129 vertices with 16 quads per patch give 8 per side, but 128 give 127 /
  // 16 = 7, and the last 15 quad rows and columns belong to no patch.
  const uint64_t patchesPerSide = quads > 0 ? (width - 1) / static_cast<uint64_t>(quads) : 0;
  // Room for every patch at full detail, six indices per quad: 8 * 8 patches of 16 * 16 quads need
  // 98304.
  const uint64_t indexCount = patchesPerSide * patchesPerSide * quads * quads * 6;
  // A 255 x 255 grid has 65025 vertices and gets 16-bit indices; 256 x 256 has 65536 and needs
  // 32-bit ones.
  const unsigned int indexType = vertexCount < 0xFFFF ? video::EIT_16BIT : video::EIT_32BIT;
  const uint64_t indexBytes = indexCount * video::getIndexTypeSize(static_cast<video::E_INDEX_TYPE>(indexType));
  // Sizes that the 32-bit buffer sizes cannot hold are refused before anything changes.
  if (vertexCount * stride > 0xFFFFFFFFu || indexBytes > 0xFFFFFFFFu) {
    os::Printer::log("Unable to load heightmap.", ELOG_INFORMATION);
    return false;
  }

  video::CPrimitiveStream& primitives = renderBuffer->getPrimitiveStream();
  // Made on the first load only. Later loads keep this buffer object and merely reset its contents
  // further down.
  if (!primitives.IndexBuffer) {
    boost::intrusive_ptr<video::IBuffer> indices = driver->createBuffer(video::EBT_INDEX, kUsage, 0, nullptr, true);
    if (!indices) {
      os::Printer::log("Unable to load heightmap.", ELOG_INFORMATION);
      return false;
    }
    primitives = video::CPrimitiveStream();
    primitives.IndexBuffer = indices;
    primitives.IndexType = video::EIT_16BIT;
    primitives.PrimitiveType = video::EPT_TRIANGLES;
  }

  // No failure return follows from here on, so the members may change now. A new early exit
  // belongs above this line, or a failed load would leave a half-changed terrain.
  heightmapFile = file->getFileName();
  gridSize = static_cast<int>(width);
  // The lowered value replaces the requested one, and this must happen before the distance
  // thresholds are calculated.
  maxLod = maxLodFor(patchSize, maxLod);
  const size_t n = static_cast<size_t>(gridSize);
  const unsigned int vertexBytes = static_cast<unsigned int>(vertexCount * stride);
  // The new storage is zero-filled, so attributes that the loop below does not write read as 0.
  sourceStreams.getStreams()->Buffer->reset(vertexBytes, new unsigned char[vertexBytes](), true);
  renderStreams.getStreams()->Buffer->reset(vertexBytes, new unsigned char[vertexBytes](), true);
  sourceStreams.setVertexCount(static_cast<unsigned int>(vertexCount));
  renderStreams.setVertexCount(static_cast<unsigned int>(vertexCount));

  {
    // The block ends these streams before smoothTerrain and calculateNormals open their own on the
    // same buffer. Each one is tested before use, since the attribute mask decides which
    // attributes exist.
    CTerrainStream position(*source, video::EVA_POSITION);
    CTerrainStream texCoord0(*source, video::EVA_TEXCOORD0);
    CTerrainStream texCoord1(*source, video::EVA_TEXCOORD1);
    CTerrainStream normal(*source, video::EVA_NORMAL);
    CTerrainStream color(*source, video::EVA_COLOR0);
    // A grid of one vertex has no extent to spread the texture over: coordinates 0.
    const float span = gridSize > 1 ? static_cast<float>(gridSize - 1) : 0.0f;
    for (size_t r = 0; r < n; ++r) {
      for (size_t c = 0; c < n; ++c) {
        const size_t v = r * n + c;
        const video::SColor pixel =
            image->getPixel(static_cast<uint32_t>(n - 1 - r), static_cast<uint32_t>(c));
        // The weights add up to 1, so a grey pixel of value 100 gives height 100.
        const float height = 0.59f * pixel.getGreen() + 0.3f * pixel.getBlue() + 0.11f * pixel.getRed();
        if (position) position.set3(v, core::vector3df(static_cast<float>(r), height, static_cast<float>(c)));
        // Falls along the rows to match the mirrored reading of the image: in a 129 grid, row 32
        // takes pixel column 96 and gets 1 - 32 / 128 = 0.75, which is 96 / 128. A texture laid
        // out like the heightmap therefore lines up with it.
        const float u = span > 0 ? 1.0f - static_cast<float>(r) / span : 0.0f;
        const float t = span > 0 ? static_cast<float>(c) / span : 0.0f;
        if (texCoord0) texCoord0.set2(v, u, t);
        if (texCoord1) texCoord1.set2(v, u, t);
        if (normal) normal.set3(v, core::vector3df(0, 1, 0));
        if (color) color.setBytes(v, &vertexColor.color, 4);
      }
    }
  }
  image = nullptr;
  // Smoothing comes first because the normals are derived from the final heights. Both work on the
  // source, so the copy below carries their results into the render buffer.
  smoothTerrain(source, smoothFactor);
  calculateNormals(source);

  {
    video::IBuffer& from = *sourceStreams.getStreams()->Buffer;
    video::IBuffer& to = *renderStreams.getStreams()->Buffer;
    // A plain byte copy is enough because both buffers have the same attribute mask and vertex
    // count.
    const void* bytes = static_cast<const video::IBuffer&>(from).map(video::EBRMA_READ);
    void* target = to.map(video::EBMA_WRITE);
    if (bytes && target) std::memcpy(target, bytes, vertexBytes);
    if (bytes) from.unmap();
    if (target) to.unmap();
    // Scale and translation only: the centre of this unrotated terrain is needed as the pivot
    // before any rotation can be applied.
    CTerrainStream position(*renderBuffer, video::EVA_POSITION);
    if (position)
      for (size_t v = 0; v < vertexCount; ++v) position.set3(v, terrainPosition + terrainScale * position.get3(v));
  }

  calculateDistanceThresholds(false);
  // Makes the patch array that calculatePatchData fills; that call in turn yields the
  // terrainCenter used as pivot.
  createPatches();
  calculatePatchData();
  // Also replaces a pivot given before loading, so a custom pivot has to be set after the load.
  rotationPivot = terrainCenter;
  // Bakes the vertices again, now with the rotation, and refreshes the patch boxes through
  // applyTransformation.
  setRotation(terrainRotation);

  const unsigned int indexSize = video::getIndexTypeSize(static_cast<video::E_INDEX_TYPE>(indexType));
  // Reserves the full-detail size but writes no real indices; those come when the levels are
  // chosen. A grid smaller than one patch needs 0 bytes and passes null.
  primitives.IndexBuffer->reset(static_cast<unsigned int>(indexBytes),
                                indexBytes ? new unsigned char[indexBytes]() : nullptr, true);
  primitives.IndexType = static_cast<unsigned short>(indexType);
  primitives.Offset = 0;
  primitives.VertexStart = 0;
  primitives.VertexEnd = static_cast<unsigned int>(vertexCount);
  primitives.IndexCount = static_cast<unsigned int>(indexBytes / indexSize);
  // Nothing is drawn until indices have been written for the new grid; a count left from an
  // earlier load would draw the zeroed ones.
  indicesToRender = 0;

  os::Printer::logf(ELOG_INFORMATION, "Generated terrain data (%dx%d) in %.4f seconds", gridSize, gridSize,
                    (os::Timer::getRealTime() - startTime) / 1000.0);
  return true;
}

// Changes only inner vertices, so the border keeps its heights and grids under 3 x 3 have nothing
// to smooth. A caller using this on a loaded source buffer must run calculateNormals and
// applyTransformation afterwards for the result to show.
void CTerrainSceneNode::smoothTerrain(const boost::intrusive_ptr<CMeshBuffer>& buffer, int smoothFactor) {
  if (!buffer || smoothFactor <= 0 || gridSize < 3) return;
  CTerrainStream position(*buffer, video::EVA_POSITION);
  if (!position) return;
  const size_t n = static_cast<size_t>(gridSize);
  for (int pass = 0; pass < smoothFactor; ++pass) {
    for (size_t r = 1; r + 1 < n; ++r) {
      for (size_t c = 1; c + 1 < n; ++c) {
        const size_t v = r * n + c;
        // Works in place: the neighbours at v - n and v - 1 already hold this pass's heights, the
        // other two those from before it. The vertex's own height does not count: neighbours of
        // 10, 20, 30 and 40 give 25.
        position.at(v)[1] = 0.25f * (position.at(v - n)[1] + position.at(v + n)[1] + position.at(v - 1)[1] +
                                     position.at(v + 1)[1]);
      }
    }
  }
}

namespace {

// The unit normal of triangle (a, b, c), turned to face up; zero for a degenerate one.
core::vector3df upwardNormal(const core::vector3df& a, const core::vector3df& b, const core::vector3df& c) {
  core::vector3df normal = (b - a).crossProduct(c - a);
  // The callers pass triangles of either winding: on flat ground (al, a, p) yields a positive Y
  // and (al, l, p) a negative one. Without the flip the two would cancel out.
  if (normal.Y < 0) normal = normal * -1.0f;
  return normal.normalize();
}

}  // namespace

// Each normal is the normalized sum over two triangles from every adjoining quad: eight inside the
// grid, four on an edge, two at a corner. The summands have unit length, so a large steep triangle
// weighs no more than a small flat one.
void CTerrainSceneNode::calculateNormals(const boost::intrusive_ptr<CMeshBuffer>& buffer) {
  if (!buffer) return;
  CTerrainStream normal(*buffer, video::EVA_NORMAL);
  CTerrainStream position(*buffer, video::EVA_POSITION);
  if (!normal || !position) return;
  const int n = gridSize;
  auto at = [&](int r, int c) { return position.get3(static_cast<size_t>(r) * n + c); };
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      const size_t v = static_cast<size_t>(r) * n + c;
      // A single vertex has no adjoining quad and the sum would stay zero, so it simply points up.
      if (n == 1) {
        normal.set3(v, core::vector3df(0, 1, 0));
        continue;
      }
      const core::vector3df p = at(r, c);
      core::vector3df sum(0, 0, 0);
      if (r > 0 && c > 0) {
        const core::vector3df al = at(r - 1, c - 1), a = at(r - 1, c), l = at(r, c - 1);
        sum = sum + upwardNormal(al, a, p) + upwardNormal(al, l, p);
      }
      if (r > 0 && c < n - 1) {
        const core::vector3df a = at(r - 1, c), ar = at(r - 1, c + 1), rr = at(r, c + 1);
        sum = sum + upwardNormal(a, ar, rr) + upwardNormal(a, rr, p);
      }
      if (r < n - 1 && c < n - 1) {
        const core::vector3df rr = at(r, c + 1), br = at(r + 1, c + 1), b = at(r + 1, c);
        sum = sum + upwardNormal(p, rr, br) + upwardNormal(rr, br, b);
      }
      if (r < n - 1 && c > 0) {
        const core::vector3df l = at(r, c - 1), b = at(r + 1, c), bl = at(r + 1, c - 1);
        sum = sum + upwardNormal(l, p, b) + upwardNormal(l, b, bl);
      }
      normal.set3(v, sum.normalize());
    }
  }
}

// Writes only to the render buffer, so the next load brings back the plain 0 to 1 coordinates. The
// resolution is the number of repeats across the terrain: with 4 on a 129 grid the step is 4 / 128
// = 0.03125, and the last column gets 4.
void CTerrainSceneNode::scaleTexture(float resolution, float resolution2) {
  video::CVertexStreams& streams = *renderBuffer->getVertexStreams();
  const unsigned int mask = streams.getAttributeMask();
  // Selects bit 1 up to the bit of EVA_TEXCOORD15. If the format has none of them, the method
  // returns without storing the new scales.
  const unsigned int texCoordBits = ((1u << (video::EVA_TEXCOORD15 + 1)) - 1) & ~1u;
  if (!(mask & texCoordBits)) return;
  textureScale1 = resolution;
  textureScale2 = resolution2;
  const bool has0 = (mask & (1u << video::EVA_TEXCOORD0)) != 0;
  const bool has1 = (mask & (1u << video::EVA_TEXCOORD1)) != 0;
  // When only the second coordinate set exists, it takes the place of the first and is filled
  // using resolution, not resolution2.
  CTerrainStream first(*renderBuffer, has0 ? video::EVA_TEXCOORD0 : video::EVA_TEXCOORD1);
  CTerrainStream second(*renderBuffer, video::EVA_TEXCOORD1);
  const bool both = has0 && has1;
  // A grid of one vertex has no extent: coordinates 0.
  const bool flat = gridSize < 2;
  const float step1 = flat ? 0.0f : resolution / static_cast<float>(gridSize - 1);
  const float step2 = flat ? 0.0f : resolution2 / static_cast<float>(gridSize - 1);
  const size_t n = static_cast<size_t>(gridSize);
  for (size_t r = 0; r < n; ++r) {
    for (size_t c = 0; c < n; ++c) {
      const size_t v = r * n + c;
      const float u1 = flat ? 0.0f : 1.0f - r * step1, v1 = c * step1;
      if (first) first.set2(v, u1, v1);
      if (both && second) {
        // A resolution2 of 0 means that the second set repeats the first.
        if (resolution2 == 0)
          second.set2(v, u1, v1);
        else
          second.set2(v, flat ? 0.0f : 1.0f - r * step2, c * step2);
      }
    }
  }
}

void CTerrainSceneNode::setScale(const core::vector3df& scale) {
  terrainScale = scale;
  applyTransformation();
  // Baking resets every patch to level 0, so levels must be chosen again even if the camera has
  // stood still.
  forceRecalculation = true;
}

void CTerrainSceneNode::setRotation(const core::quaternion& rotation) {
  terrainRotation = rotation;
  applyTransformation();
  forceRecalculation = true;
}

// The bake uses the pivot in force before the call; a default pivot moves to the new centre only
// afterwards, in calculatePatchData.
void CTerrainSceneNode::setPosition(const core::vector3df& position) {
  terrainPosition = position;
  applyTransformation();
  forceRecalculation = true;
}

void CTerrainSceneNode::setRotationPivot(const core::vector3df& pivot) {
  rotationPivot = pivot;
  // Keeps calculatePatchData from moving the pivot back to the terrain's centre.
  useDefaultRotationPivot = false;
}

// Starts from the source positions each time, so repeated calls do not add up. Each vertex is
// scaled, moved, turned about the pivot and put back: with position 0, scale 1, pivot (64, 0, 64)
// and a quarter turn about Y, (64, 0, 0) becomes (0, 0, -64), then (-64, 0, 0), then (0, 0, 64).
// Only positions are written; other attributes stay as they are.
void CTerrainSceneNode::applyTransformation() {
  if (mesh->getMeshBufferCount() == 0) return;
  boost::intrusive_ptr<CMeshBuffer> source = mesh->getMeshBuffer(0);
  if (!source) return;
  {
    CTerrainStream from(*source, video::EVA_POSITION);
    CTerrainStream to(*renderBuffer, video::EVA_POSITION);
    const SRotation m(terrainRotation);
    const size_t count = static_cast<size_t>(gridSize) * static_cast<size_t>(gridSize);
    if (from && to)
      for (size_t v = 0; v < count; ++v)
        to.set3(v, m.apply(terrainPosition - rotationPivot + terrainScale * from.get3(v)) + rotationPivot);
  }
  // Both follow from the new positions, and the block above has already ended its streams when
  // calculatePatchData opens the render buffer.
  calculateDistanceThresholds(true);
  calculatePatchData();
}

// Fixes the size of the array. The patches point at each other inside it, so a resize elsewhere
// would leave those pointers dangling; calculatePatchData sets them anew.
void CTerrainSceneNode::createPatches() {
  patchCount = patchQuads > 0 && gridSize > 0 ? (gridSize - 1) / patchQuads : 0;
  patches.clear();
  patches.resize(static_cast<size_t>(patchCount) * patchCount);
}

// Reads the baked positions, so the boxes are in world space. With no patches, as before the first
// load, the box stays inverted and its centre is (0, 0, 0).
void CTerrainSceneNode::calculatePatchData() {
  boundingBox = core::aabbox3df(core::vector3df(999999.9f, 999999.9f, 999999.9f),
                                core::vector3df(-999999.9f, -999999.9f, -999999.9f));
  {
    CTerrainStream position(*renderBuffer, video::EVA_POSITION);
    const size_t n = static_cast<size_t>(gridSize);
    for (int pr = 0; pr < patchCount; ++pr) {
      for (int pc = 0; pc < patchCount; ++pc) {
        STerrainPatch& patch = patches[static_cast<size_t>(pr) * patchCount + pc];
        patch.currentLod = 0;
        // Inverted, so that the first point added sets both corners.
        patch.boundingBox = core::aabbox3df(core::vector3df(1e30f, 1e30f, 1e30f), core::vector3df(-1e30f, -1e30f, -1e30f));
        if (position) {
          // The bound is inclusive because neighbours share their border vertices: with 16 quads,
          // patch 0 covers rows 0 to 16 and patch 1 rows 16 to 32.
          for (int z = 0; z <= patchQuads; ++z) {
            // Index of the first vertex in this row of the patch: for n = 129, 16 quads, pr = 1,
            // pc = 2 and z = 3 it is 19 * 129 + 32 = 2483.
            const size_t row = static_cast<size_t>(pr * patchQuads + z) * n + static_cast<size_t>(pc) * patchQuads;
            for (int x = 0; x <= patchQuads; ++x) patch.boundingBox.addInternalPoint(position.get3(row + x));
          }
        }
        boundingBox.addInternalBox(patch.boundingBox);
        patch.center = patch.boundingBox.getCenter();
        // Null marks the outer edge of the terrain, where no neighbour exists. Patches of one row
        // lie side by side in the array, so the column neighbours are one element away.
        patch.previousRow = pr > 0 ? &patches[static_cast<size_t>(pr - 1) * patchCount + pc] : nullptr;
        patch.nextRow = pr < patchCount - 1 ? &patches[static_cast<size_t>(pr + 1) * patchCount + pc] : nullptr;
        patch.previousColumn = pc > 0 ? &patch - 1 : nullptr;
        patch.nextColumn = pc < patchCount - 1 ? &patch + 1 : nullptr;
      }
    }
  }
  terrainCenter = boundingBox.getCenter();
  if (useDefaultRotationPivot) rotationPivot = terrainCenter;
}

// The indices are not checked: both must lie in 0 to patchCount - 1, and before a load no index is
// valid.
const core::aabbox3df& CTerrainSceneNode::getBoundingBox(int patchRow, int patchColumn) const {
  return patches[static_cast<size_t>(patchRow) * patchCount + patchColumn].boundingBox;
}

float CTerrainSceneNode::getHeight(float x, float z) const {
  if (mesh->getMeshBufferCount() == 0) return 0;
  const SRotation m(terrainRotation);
  // World coordinates become grid coordinates, gx counting rows and gz columns. Without rotation,
  // x = 25 at position 5 and scale 2 gives gx = 10.
  const float gx = (x * m.m[0][0] + z * m.m[2][0] - terrainPosition.X) / terrainScale.X;
  const float gz = (x * m.m[0][2] + z * m.m[2][2] - terrainPosition.Z) / terrainScale.Z;
  // Also refuses NaN (a zero scale), before anything becomes an integer.
  const float last = static_cast<float>(gridSize - 1);
  // The far edge itself counts as outside: a 129 grid accepts values below 128. An unloaded grid
  // has last = -1 and refuses every point.
  if (!(gx >= 0 && gz >= 0 && gx < last && gz < last)) return kOutside;
  const int r = static_cast<int>(std::floor(gx)), c = static_cast<int>(std::floor(gz));
  // Guarantees that row r + 1 and column c + 1 exist for the four corner reads below.
  if (r > gridSize - 2 || c > gridSize - 2) return kOutside;
  boost::intrusive_ptr<CMeshBuffer> source = mesh->getMeshBuffer(0);
  if (!source) return kOutside;
  CTerrainStream position(*source, video::EVA_POSITION);
  if (!position) return kOutside;
  const size_t n = static_cast<size_t>(gridSize);
  const size_t v = static_cast<size_t>(r) * n + c;
  const float h00 = position.at(v)[1], h10 = position.at(v + n)[1];
  const float h01 = position.at(v + 1)[1], h11 = position.at(v + n + 1)[1];
  const float dx = gx - r, dz = gz - c;
  float h;
  // The cell is split along the diagonal from h00 to h11, and the larger offset picks the
  // triangle; on the diagonal both formulas agree. With h00 = 10, h10 = 20, h11 = 30, dx = 0.75
  // and dz = 0.25 the height is 10 + 7.5 + 2.5 = 20.
  if (dz < dx)
    h = h00 + (h10 - h00) * dx + (h11 - h10) * dz;
  else
    h = h00 + (h01 - h00) * dz + (h11 - h01) * dx;
  return terrainPosition.Y + h * terrainScale.Y;
}

// Materials belong to mesh, although the vertices drawn come from renderBuffer; render pairs
// material 0 with that buffer.
boost::intrusive_ptr<video::CMaterial> CTerrainSceneNode::getMaterial(unsigned int index) const {
  return mesh->getMaterial(index);
}

unsigned int CTerrainSceneNode::getMaterialCount() const { return mesh->getMeshBufferCount(); }

void CTerrainSceneNode::render(void* renderData) {
  CSceneManager* manager = SceneManager;
  if (!isVisible() || !manager || !manager->getActiveCamera() || mesh->getMeshBufferCount() == 0) return;
  video::IVideoDriver* driver = manager->getVideoDriver();
  if (!driver) return;
  // The vertices already contain the node's transformation, so any other world matrix would apply
  // it twice.
  driver->setTransform(video::ETS_WORLD, core::CMatrix4<float>());
  // A null renderData sets the world transformation but draws nothing.
  if (!renderData) return;
  boost::intrusive_ptr<video::CMaterial> material = mesh->getMaterial(0);
  boost::intrusive_ptr<video::CMaterialVertexAttributeMap> maps = mesh->getMaterialVertexAttributeMap(0);
  const unsigned char technique = material ? material->getTechnique() : 255;
  if (material && maps)
    driver->setMaterial(material, technique, &maps->get(technique, 0));
  else
    driver->setMaterial(material, technique, nullptr);
  // Works on a copy of the stream: the render buffer keeps the count for its full capacity, while
  // this draw uses only the indices written for the current levels.
  video::CPrimitiveStream primitives = renderBuffer->getPrimitiveStream();
  primitives.IndexCount = static_cast<unsigned int>(indicesToRender);
  driver->draw(renderBuffer->VertexStreams, primitives, renderBuffer->getDriverBindingSlot(), renderBuffer.get());
}

}  // namespace scene
}  // namespace strova
