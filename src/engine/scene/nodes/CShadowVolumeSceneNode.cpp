/*
 * Builds, draws and exports the stencil volumes. updateShadowVolumes walks the driver's lights and
 * the mesh's buffers, and for each accepted pair createShadowVolume fills one pool entry through
 * either the facing-triangle or the silhouette builder, then setUpDrawing publishes the result to
 * the driver. ShadowVolumesUsed says how many pool entries hold volumes of the latest update;
 * render and save read just those. An update must therefore come before render, while save runs
 * one itself. The builders and the helpers they call share the slot scheme 2i and 2i + 1, so a
 * change to it touches all of them.
 */
#include "scene/nodes/CShadowVolumeSceneNode.h"

#include <cstring>

#include "io/CWriteFile.h"
#include "io/IWriteFile.h"
#include "os/Printer.h"
#include "scene/mesh/CMappedMeshBuffer.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/CSceneManager.h"
#include "scene/ESceneNodeRenderPass.h"
#include "video/ERenderStates.h"
#include "video/EVertexAttributeValueType.h"
#include "video/EVertexAttributes.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace scene {

namespace {

// The triangle (p0, p1, p2) faces the light: its normal points to the light's side.
bool facesLight(const core::vector3df& p0, const core::vector3df& p1, const core::vector3df& p2,
                const core::vector3df& light, video::E_LIGHT_TYPE type) {
  // The normal is left unnormalised because just the sign of the dot product matters. A triangle
  // seen exactly edge-on, or one with no area, gives 0 and counts as lit.
  const core::vector3df n = (p1 - p0).crossProduct(p2 - p0);
  return type == video::ELT_DIRECTIONAL ? n.dotProduct(light) >= 0.0f : n.dotProduct(light - p0) >= 0.0f;
}

// The light vector a volume extrudes from: a directional light's direction reaches out to
// the extrusion length.
core::vector3df extrusionLight(const core::vector3df& light, video::E_LIGHT_TYPE type, float infinity) {
  // The scaling is done once here, so getProjectedVertex can simply subtract the vector. Positions
  // of point and spot lights pass through, since Infinity is applied to them per vertex there.
  return type == video::ELT_DIRECTIONAL ? light * infinity : light;
}

// Stencil counting of one half of a technique: front and back faces (chosen by the
// technique's culling) count up in the first pass and down in the second.
void setStencilPass(video::IVideoDriver* driver, bool zfail, bool second) {
  // The wrapping operations keep the sum right when many volumes overlap: a count that runs past
  // the top of the stencil range comes back through the matching decrements, whereas a saturating
  // count would lose the excess.
  const video::E_STENCIL_OP count = second ? video::ESO_DECR_WRAP : video::ESO_INCR_WRAP;
  driver->setStencilTestEnable(true);
  driver->setStencilFunc(video::ECF_ALWAYS);
  driver->setStencilFuncRef(0);
  driver->setStencilFuncMask(0xFF);
  driver->setStencilMask(0xFF);
  driver->setStencilOpFail(video::ESO_KEEP);
  // Depth-fail counts fragments hidden behind the scene, depth-pass counts the visible ones.
  // Exactly one of the two operations changes the stencil, and the other must keep it.
  driver->setStencilOpZFail(zfail ? count : video::ESO_KEEP);
  driver->setStencilOpZPass(zfail ? video::ESO_KEEP : count);
}

// Collects the output of save in memory, in a byte order picked at run time and independent of the
// host's.
class CBytes {
 public:
  explicit CBytes(bool big) : Big(big) {}
  void u8(uint8_t v) { Out.push_back(v); }
  void u16(uint16_t v) { put(v, 2); }
  void u32(uint32_t v) { put(v, 4); }
  void f32(float f) {
    uint32_t bits;
    // Copying the bits avoids reading a float through an integer pointer, which the language
    // leaves undefined.
    std::memcpy(&bits, &f, sizeof(bits));
    put(bits, 4);
  }
  std::vector<unsigned char> Out;

 private:
  void put(uint32_t v, int size) {
    // For the 16-bit value 0x1234 the shifts are 8 then 0 in big-endian order, giving 12 34, and 0
    // then 8 in little-endian order, giving 34 12.
    for (int i = 0; i < size; ++i) Out.push_back(static_cast<unsigned char>(v >> (8 * (Big ? size - 1 - i : i))));
  }
  bool Big;
};

}  // namespace

// The box set here does not follow the volumes, which can reach as far as Infinity, so culling by
// it is switched off. MeshChanged starts set just for static meshes; others are copied at every
// update anyway.
CShadowVolumeSceneNode::CShadowVolumeSceneNode(video::IVideoDriver* driver,
                                               const boost::intrusive_ptr<const IMesh>& shadowMesh, int id,
                                               E_SHADOW_VOLUME_TYPE type, float infinity)
    : IShadowVolumeSceneNode(id),
      ShadowVolumesUsed(0),
      ShadowMesh(shadowMesh),
      Box(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1)),
      Infinity(infinity),
      StaticMesh((type & ESV_MASK_STATIC) != 0),
      MeshChanged((type & ESV_MASK_STATIC) != 0),
      UseZFail((type & ESV_MASK_ZFAIL) != 0),
      UseSilhouette((type & ESV_MASK_SILHOUETTE) != 0),
      BiasFactor(0.5f),
      Driver(driver),
      OversizeLogged(false) {
  // Paired with the drop in the destructor. The driver may be null, and both places test for it.
  if (Driver) Driver->grab();
  setAutomaticCulling(ECT_OFF);
  setupMaterials(driver);
}

CShadowVolumeSceneNode::~CShadowVolumeSceneNode() {
  // The volumes hold driver buffers that wrap their own arrays, so they go while the node still
  // has its reference to the driver.
  ShadowVolumes.clear();
  unSetupMaterials();
  ShadowMesh = nullptr;
  if (Driver) Driver->drop();
}

// The scene manager's driver takes precedence and the constructor's is the fallback, so the result
// can be null when there is neither.
video::IVideoDriver* CShadowVolumeSceneNode::getDriver() const {
  CSceneManager* manager = getSceneManager();
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  return driver ? driver : Driver;
}

// Nothing is rebuilt here. The flag makes the next update copy positions and recompute silhouettes
// even for a static mesh, and that update clears it.
void CShadowVolumeSceneNode::setShadowMesh(const boost::intrusive_ptr<const IMesh>& mesh) {
  ShadowMesh = mesh;
  MeshChanged = true;
}

void CShadowVolumeSceneNode::updateShadowVolumes() {
  // Reset before the early return, so that a node without a mesh or driver draws nothing instead
  // of the volumes of an earlier update. The pool itself keeps its entries and their memory.
  ShadowVolumesUsed = 0;
  video::IVideoDriver* driver = getDriver();
  if (!ShadowMesh || !driver) return;

  const ISceneNode* parent = getParent();
  core::CMatrix4<float> toLocal;
  core::vector3df casterPosition(0, 0, 0);
  if (parent) {
    toLocal = parent->getAbsoluteTransformation();
    // The inverse takes world-space lights into the parent's space, where the mesh positions
    // already are; moving the light once is cheaper than moving every vertex.
    if (!toLocal.isIdentity()) toLocal.makeInverse();
    casterPosition = parent->getAbsolutePosition();
  }

  const unsigned short lights = driver->getDynamicLightCount();
  for (unsigned short i = 0; i < lights; ++i) {
    const boost::intrusive_ptr<video::CLight> light = driver->getDynamicLight(i);
    if (!light || !light->getTransformation()) continue;
    const core::CMatrix4<float>& placed = *light->getTransformation();
    const video::E_LIGHT_TYPE type = static_cast<video::E_LIGHT_TYPE>(light->Type);
    core::vector3df local;
    if (type == video::ELT_POINT || type == video::ELT_SPOT) {
      if (!light->CastShadows) continue;
      const core::vector3df position = placed.getTranslation();
      // Compares squares to avoid a root: 4r² is (2r)², so a light of radius 10 is passed over
      // when it is more than 20 units (400 squared) from the parent's origin. The extent of the
      // mesh plays no part.
      if (position.getDistanceFromSQ(casterPosition) > 4.0f * light->Radius * light->Radius) continue;
      toLocal.transformVect(local, position);
    } else if (type == video::ELT_DIRECTIONAL) {
      // A directional light has no usable position, so its vector is the third axis of its matrix,
      // and it is rotated without translation. It points towards the light: facesLight tests
      // against it and the extrusion subtracts it.
      local = core::vector3df(placed[8], placed[9], placed[10]);
      toLocal.rotateVect(local);
    } else {
      continue;
    }
    // A zero vector gives no direction to extrude along. The test also passes over a point or spot
    // light that sits exactly on the parent's origin.
    if (local == core::vector3df(0, 0, 0)) continue;
    for (unsigned int b = 0; b < ShadowMesh->getMeshBufferCount(); ++b) {
      const boost::intrusive_ptr<CMeshBuffer> buffer = ShadowMesh->getMeshBuffer(b);
      if (buffer) createShadowVolume(*buffer, local, type);
    }
  }
  // Cleared after the loops, because createShadowVolume reads the flag for each light and buffer
  // of this update.
  MeshChanged = false;
}

void CShadowVolumeSceneNode::createShadowVolume(const CMeshBuffer& buffer, const core::vector3df& light,
                                                video::E_LIGHT_TYPE type) {
  CMappedMeshBuffer mapped(buffer);
  const unsigned int vertexCount = mapped.getVertexCount();
  // The limit follows from the 16-bit slots. With 32767 vertices the last slot is 2 * 32766 + 1 =
  // 65533 and RangeMax reaches 65534; one vertex more would give slot 65535, whose end value 65536
  // no longer fits. The test comes before a pool entry is taken, so a refused buffer leaves no
  // gap.
  if (mapped.getStatedVertexCount() > MaxCastingVertices) {
    if (!OversizeLogged)
      os::Printer::logf(ELOG_WARNING, "%s", "Shadow volume: a mesh buffer of more than 32767 vertices casts no shadow");
    OversizeLogged = true;
    return;
  }
  if (vertexCount == 0) return;
  const unsigned int triangleCount = mapped.getIndexCount() / 3;

  // The reference is taken after the pool has grown, since growth moves the entries. The vectors
  // inside keep their heap storage when moved, so driver buffers that wrap them stay valid.
  if (ShadowVolumesUsed == ShadowVolumes.size()) ShadowVolumes.emplace_back();
  SShadowVolume& volume = ShadowVolumes[ShadowVolumesUsed++];
  // The sizes are worst cases: two slots per vertex, and per triangle 6 cap indices plus three
  // edge quads of 6, which makes 24. A buffer of 100 vertices and 50 triangles needs 200 slots and
  // 1200 indices. Larger arrays from earlier use are kept.
  const bool fresh = volume.VertexCapacity == 0 || volume.VertexCapacity < 2 * vertexCount ||
                     volume.Indices.size() < 24u * triangleCount;
  if (fresh) {
    volume.VertexCapacity = 2 * vertexCount;
    volume.Vertices.assign(volume.VertexCapacity, core::vector3df(0, 0, 0));
    volume.Indices.assign(24u * triangleCount, 0);
    // The range is reset only along with the arrays. Between such resets it can only widen, so it
    // still covers every slot of the current indices.
    volume.RangeMin = 0xFFFF;
    volume.RangeMax = 0;
  }
  volume.IndexCount = 0;

  // Depth-fail caps move the copied positions, so they are copied afresh before each
  // build: pushing already pushed positions would walk the caps away from the light.
  if (!StaticMesh || MeshChanged || fresh || UseZFail)
    for (unsigned int v = 0; v < vertexCount; ++v) volume.Vertices[2 * v] = mapped.position(v);

  // The count lives inside the buffer object, so wrapping the reference in a new pointer adds a
  // reference and does not create a second owner.
  if (UseSilhouette)
    createSilhouetteVolume(volume, boost::intrusive_ptr<const CMeshBuffer>(&buffer), light, type);
  else
    createFacingTriangleVolume(volume, mapped, light, type);
  // Comes last because it copies the index count and slot range that the builders have just
  // produced.
  setUpDrawing(volume, fresh);
}

void CShadowVolumeSceneNode::setUpDrawing(SShadowVolume& volume, bool fresh) {
  video::IVideoDriver* driver = getDriver();
  // The driver buffers are given the addresses of the arrays. Reassigning the arrays may change
  // those addresses and sizes, so a fresh volume needs new buffers even when its stream object
  // already exists.
  if (!volume.VertexStreams || fresh) {
    volume.VertexBuffer = driver->createBuffer(video::EBT_VERTEX, video::EBU_PROCESS,
                                               volume.VertexCapacity * sizeof(core::vector3df),
                                               volume.Vertices.data(), false);
    volume.IndexBuffer = driver->createBuffer(video::EBT_INDEX, video::EBU_PROCESS,
                                              static_cast<unsigned int>(volume.Indices.size() * sizeof(uint16_t)),
                                              volume.Indices.data(), false);
    if (!volume.VertexStreams) volume.VertexStreams = video::CVertexStreams::allocate(1u << video::EVA_POSITION);
    video::SVertexStream& position = volume.VertexStreams->getStreams()[0];
    position.Buffer = volume.VertexBuffer;
    position.Offset = 0;
    position.ValueType = video::EVAVT_FLOAT;
    position.ComponentCount = 3;
    position.Stride = sizeof(core::vector3df);
    volume.PrimitiveStream.IndexBuffer = volume.IndexBuffer;
    volume.PrimitiveStream.Offset = 0;
    volume.PrimitiveStream.IndexType = video::EIT_16BIT;
    volume.PrimitiveStream.PrimitiveType = video::EPT_TRIANGLES;
  } else {
    // Buffers of other usages upload again; the process usage draws from the arrays.
    for (video::IBuffer* b : {volume.VertexBuffer.get(), volume.IndexBuffer.get()})
      if (b && b->getUsage() != video::EBU_PROCESS && b->getData()) {
        b->map(video::EBMA_WRITE);
        b->unmap();
      }
  }
  // The stream spans the whole capacity, but IndexCount limits the draw to this build's indices;
  // older entries behind it are left in place. VertexEnd is one past the highest slot: slots 4 to
  // 9 give 4 and 10.
  volume.VertexStreams->setVertexCount(volume.VertexCapacity);
  volume.PrimitiveStream.IndexCount = volume.IndexCount;
  volume.PrimitiveStream.VertexStart = volume.RangeMin;
  volume.PrimitiveStream.VertexEnd = volume.RangeMax;
}

// Moves a vertex away from the light. With Infinity 1000 and a point light 2 units off,
// normalising moves it by 1000 units, and without normalising by 2 * 1000 = 2000. For a
// directional light the vector is already scaled by extrusionLight and normalise has no effect.
core::vector3df CShadowVolumeSceneNode::getProjectedVertex(const core::vector3df& vertex,
                                                           const core::vector3df& light, video::E_LIGHT_TYPE type,
                                                           bool normalise) const {
  if (type == video::ELT_DIRECTIONAL) return vertex - light;
  core::vector3df v = light - vertex;
  if (normalise) v.normalize();
  return vertex - v * Infinity;
}

namespace {
void appendIndex(CShadowVolumeSceneNode::SShadowVolume& volume, uint16_t slot) {
  // There is no bounds check here; addCaps and addEdgeQuad first make sure that six more indices
  // fit.
  volume.Indices[volume.IndexCount++] = slot;
  if (slot < volume.RangeMin) volume.RangeMin = slot;
  if (slot + 1 > volume.RangeMax) volume.RangeMax = static_cast<uint16_t>(slot + 1);
}
}  // namespace

void CShadowVolumeSceneNode::addCaps(SShadowVolume& volume, uint16_t s0, uint16_t s1, uint16_t s2,
                                     const core::vector3df& light, video::E_LIGHT_TYPE type) {
  if (volume.IndexCount + 6 > volume.Indices.size()) return;
  core::vector3df* v = volume.Vertices.data();
  for (uint16_t s : {s0, s1, s2}) {
    // The far copy is taken before the near slot is pushed by BiasFactor. Swapping these steps
    // would extrude from the shifted position.
    v[s + 1] = getProjectedVertex(v[s], light, type, true);
    core::vector3df away = v[s] - light;
    away.normalize();
    v[s] += away * BiasFactor;
  }
  for (uint16_t s : {s0, s1, s2}) appendIndex(volume, s);
  // The far cap swaps its last two corners, so it winds the opposite way to the near cap and both
  // face out of the volume.
  for (int s : {s0 + 1, s2 + 1, s1 + 1}) appendIndex(volume, static_cast<uint16_t>(s));
}

void CShadowVolumeSceneNode::addEdgeQuad(SShadowVolume& volume, uint16_t a, uint16_t b,
                                         const core::vector3df& light, video::E_LIGHT_TYPE type) {
  if (volume.IndexCount + 6 > volume.Indices.size()) return;
  core::vector3df* v = volume.Vertices.data();
  // The normalise choice matches the far caps in depth-fail mode. Caps and quads also share the
  // far slots, so rewriting one here moves the cap corner with it and no crack opens between them.
  v[a + 1] = getProjectedVertex(v[a], light, type, UseZFail);
  v[b + 1] = getProjectedVertex(v[b], light, type, UseZFail);
  const uint16_t a1 = static_cast<uint16_t>(a + 1), b1 = static_cast<uint16_t>(b + 1);
  // Two triangles that share the diagonal from b to a1. Edge 4 to 6 gives 4, 5, 6 and 6, 5, 7. The
  // direction of the edge decides which way the quad faces, so callers must pass it in the winding
  // order of the lit triangle.
  for (uint16_t s : {a, a1, b, b, a1, b1}) appendIndex(volume, s);
}

// Extrudes all three edges of each lit triangle without looking for neighbours. Where two lit
// triangles of like winding share an edge, it is entered once in each direction, and the two
// opposite quads cancel in the stencil count.
void CShadowVolumeSceneNode::createFacingTriangleVolume(SShadowVolume& volume, const CMappedMeshBuffer& mapped,
                                                        const core::vector3df& light, video::E_LIGHT_TYPE type) {
  const core::vector3df extruded = extrusionLight(light, type, Infinity);
  const unsigned int triangleCount = mapped.getIndexCount() / 3;
  const unsigned int vertexCount = mapped.getVertexCount();
  // The scratch list only ever grows and is reused between calls; the local count edges, not its
  // size, tells how much of it is valid.
  if (EdgeScratch.size() < 3u * triangleCount) EdgeScratch.resize(3u * triangleCount);
  unsigned int edges = 0;
  for (unsigned int t = 0; t < triangleCount; ++t) {
    const uint32_t i0 = mapped.index(3 * t), i1 = mapped.index(3 * t + 1), i2 = mapped.index(3 * t + 2);
    // An index beyond the vertices would address slots that do not belong to this mesh, so the
    // whole triangle is left out.
    if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
    const uint16_t s0 = static_cast<uint16_t>(2 * i0), s1 = static_cast<uint16_t>(2 * i1),
                   s2 = static_cast<uint16_t>(2 * i2);
    const core::vector3df* v = volume.Vertices.data();
    if (!facesLight(v[s0], v[s1], v[s2], light, type)) continue;
    EdgeScratch[edges++] = {s0, s1};
    EdgeScratch[edges++] = {s1, s2};
    EdgeScratch[edges++] = {s2, s0};
    if (UseZFail) addCaps(volume, s0, s1, s2, extruded, type);
  }
  // The quads wait until all caps are done, because addCaps moves the near slots and the walls
  // must start from the moved positions.
  for (unsigned int e = 0; e < edges; ++e)
    addEdgeQuad(volume, EdgeScratch[e].first, EdgeScratch[e].second, extruded, type);
}

void CShadowVolumeSceneNode::createSilhouetteVolume(SShadowVolume& volume,
                                                    const boost::intrusive_ptr<const CMeshBuffer>& buffer,
                                                    const core::vector3df& light, video::E_LIGHT_TYPE type) {
  // A record that met another buffer (other lights in reach, a new shadow mesh) builds
  // the edge list of the buffer it holds now.
  bool rebuilt = false;
  if (!volume.Silhouette || volume.Silhouette->Connectivity.getMeshBuffer() != buffer) {
    volume.Silhouette.reset(new SSilhouette(buffer));
    // The edge list depends on the buffer and not on the light, so it outlives light changes; only
    // the silhouette is worked out again.
    volume.Silhouette->Connectivity.creatEdgeList(StaticMesh);
    rebuilt = true;
  }
  SSilhouette& silhouette = *volume.Silhouette;
  // With a static mesh and an unmoved light, the edges and facing flags of the previous build are
  // reused. The list is cleared first because createSilhouette appends to it.
  if (rebuilt || light != volume.LightVector || MeshChanged || !StaticMesh) {
    silhouette.Edges.clear();
    silhouette.createSilhouette(light, type, *buffer);
    volume.LightVector = light;
  }
  const core::vector3df extruded = extrusionLight(light, type, Infinity);
  const std::vector<uint16_t>& triangles = silhouette.Connectivity.getTriangles();
  // Facing runs parallel to the connectivity's triangle list. Triangles with bad indices are never
  // marked as facing, so the slots formed here need no further check. Caps precede the quads for
  // the same reason as in the other builder.
  if (UseZFail)
    for (size_t t = 0; t < silhouette.Facing.size(); ++t)
      if (silhouette.Facing[t])
        addCaps(volume, static_cast<uint16_t>(2 * triangles[3 * t]), static_cast<uint16_t>(2 * triangles[3 * t + 1]),
                static_cast<uint16_t>(2 * triangles[3 * t + 2]), extruded, type);
  for (const std::pair<uint16_t, uint16_t>& e : silhouette.Edges)
    addEdgeQuad(volume, static_cast<uint16_t>(2 * e.first), static_cast<uint16_t>(2 * e.second), extruded, type);
}

// Marks the lit triangles first, then keeps the edges where light turns to shade. It reads
// positions from the mesh buffer, so pushed cap positions in the volume cannot affect the result.
void CShadowVolumeSceneNode::SSilhouette::createSilhouette(const core::vector3df& light, video::E_LIGHT_TYPE type,
                                                           const CMeshBuffer& buffer) {
  CMappedMeshBuffer mapped(buffer);
  const std::vector<uint16_t>& triangles = Connectivity.getTriangles();
  const size_t triangleCount = triangles.size() / 3;
  Facing.assign(triangleCount, 0);
  for (size_t t = 0; t < triangleCount; ++t) {
    const uint16_t* v = &triangles[3 * t];
    if (v[0] >= mapped.getVertexCount() || v[1] >= mapped.getVertexCount() || v[2] >= mapped.getVertexCount())
      continue;
    Facing[t] = facesLight(mapped.position(v[0]), mapped.position(v[1]), mapped.position(v[2]), light, type);
  }
  for (const CMeshConnectivity::SEdge& e : Connectivity.getEdges()) {
    uint32_t lit;
    // An open border, with one face, belongs to the silhouette if that face is lit. An edge of two
    // faces belongs to it if exactly one is lit. Other face counts yield nothing.
    if (e.FaceCount == 1 && e.Face[0] < triangleCount && Facing[e.Face[0]]) {
      lit = e.Face[0];
    } else if (e.FaceCount == 2 && e.Face[0] < triangleCount && e.Face[1] < triangleCount &&
               Facing[e.Face[0]] != Facing[e.Face[1]]) {
      lit = Facing[e.Face[0]] ? e.Face[0] : e.Face[1];
    } else {
      continue;
    }
    const uint16_t j = e.Vertex[0], k = e.Vertex[1];
    const uint16_t* f = &triangles[3 * lit];
    bool follows = false;
    // Looks for j followed by k around the lit face, the modulo closing the loop. For face (5, 9,
    // 7) and edge (5, 7) the face runs 5-9, 9-7, 7-5, so the edge is stored reversed as (7, 5) and
    // its quad faces outwards.
    for (int c = 0; c < 3; ++c) follows = follows || (f[c] == j && f[(c + 1) % 3] == k);
    Edges.push_back(follows ? std::make_pair(j, k) : std::make_pair(k, j));
  }
}

bool CShadowVolumeSceneNode::onRegisterSceneNode() {
  CSceneManager* manager = getSceneManager();
  if (!manager) return true;
  // The 1 and 2 are tags that come back as renderData and are never dereferenced. With VolumeFlag
  // set, only the first pass is registered.
  manager->registerNodeForRendering(this, nullptr, reinterpret_cast<void*>(1), ERP_SHADOW_VOLUME);
  if (!VolumeFlag) manager->registerNodeForRendering(this, nullptr, reinterpret_cast<void*>(2), ERP_SHADOW_VOLUME);
  return true;
}

void CShadowVolumeSceneNode::render(void* renderData) {
  video::IVideoDriver* driver = getDriver();
  if (ShadowVolumesUsed == 0 || !driver) return;
  // The volumes were built in the parent's space, so its transformation is what places them in the
  // world.
  driver->setTransform(video::ETS_WORLD, getParent() ? getParent()->getAbsoluteTransformation()
                                                     : core::CMatrix4<float>());
  const bool second = renderData == reinterpret_cast<void*>(2);
  if (Material) {
    const uint8_t* pair = UseZFail ? TechniqueZFail : TechniqueZPass;
    // The technique has to be chosen before setMaterial below asks the material for it. Any
    // renderData other than 2 selects the first entry of the pair.
    Material->Technique = pair[second ? 1 : 0];
  }
  setStencilPass(driver, UseZFail, second);
  driver->setMaterial(Material, Material ? Material->getTechnique() : 255, nullptr);
  for (unsigned int i = 0; i < ShadowVolumesUsed; ++i) {
    const SShadowVolume& volume = ShadowVolumes[i];
    if (volume.VertexStreams) driver->draw(volume.VertexStreams, volume.PrimitiveStream, nullptr, nullptr);
  }
}

// Volumes come from the mesh alone; reading them from a file is refused.
bool CShadowVolumeSceneNode::load(io::IReadFile*) { return false; }

int CShadowVolumeSceneNode::save(const char* fileName, bool write, const core::CMatrix4<float>& transformation) {
  io::IWriteFile* file = fileName ? io::createWriteFile(fileName, false) : nullptr;
  if (!file) return 0;
  // The path version always writes little-endian. It owns the file it opened and drops it whatever
  // the result.
  const int written = save(file, write, transformation, os::EE_LITTLE);
  file->drop();
  return written;
}

int CShadowVolumeSceneNode::save(io::IWriteFile* file, bool write, const core::CMatrix4<float>& transformation,
                                 os::E_ENDIAN endian) {
  if (!write || !file) return 0;
  // Brings the volumes up to date, which also replaces what the next render draws. The given
  // transformation is used only when the node has no parent.
  updateShadowVolumes();
  const core::CMatrix4<float>& m = getParent() ? getParent()->getAbsoluteTransformation() : transformation;

  // Every referenced slot numbered once, in order of first reference; slots of later
  // volumes follow those of the earlier ones in one 32-bit numbering.
  size_t slotCount = 0;
  for (unsigned int i = 0; i < ShadowVolumesUsed; ++i) slotCount += ShadowVolumes[i].VertexCapacity;
  // One cell per slot of every volume, with first as the offset of the current one. If the first
  // volume has 200 slots, slot 4 of the second uses cell 204. All bits set means not numbered yet.
  std::vector<uint32_t> number(slotCount, 0xFFFFFFFFu);
  std::vector<core::vector3df> vertices;
  std::vector<uint16_t> indices;
  size_t first = 0;
  for (unsigned int i = 0; i < ShadowVolumesUsed; ++i) {
    const SShadowVolume& volume = ShadowVolumes[i];
    for (unsigned int k = 0; k < volume.IndexCount; ++k) {
      const uint16_t slot = volume.Indices[k];
      if (slot >= volume.VertexCapacity) continue;
      uint32_t& n = number[first + slot];
      if (n == 0xFFFFFFFFu) {
        // Tested before a vertex is added, so at most 65535 are kept and the highest number is
        // 65534. Both the 16-bit indices and the 16-bit count at the end of the file depend on
        // this.
        if (vertices.size() >= 0xFFFF) {
          os::Printer::logf(ELOG_ERROR, "%s", "Shadow volume save: more than 65535 vertices, nothing written");
          return 0;
        }
        n = static_cast<uint32_t>(vertices.size());
        core::vector3df p;
        m.transformVect(p, volume.Vertices[slot]);
        vertices.push_back(p);
      }
      indices.push_back(static_cast<uint16_t>(n));
    }
    first += volume.VertexCapacity;
  }

  // Everything is gathered first and written in one call. The fixed fields take 43 bytes, each
  // vertex 12 and each index 2, so a node without volumes still produces a 43-byte file.
  CBytes out(endian == os::EE_BIG);
  for (char c : {'S', 'T', 'S', 'V'}) out.u8(static_cast<uint8_t>(c));
  out.u16(0x1234);
  out.u8(UseZFail ? 1 : 0);
  for (float f : {Box.MinEdge.X, Box.MinEdge.Y, Box.MinEdge.Z, Box.MaxEdge.X, Box.MaxEdge.Y, Box.MaxEdge.Z}) out.f32(f);
  out.u32(static_cast<uint32_t>(vertices.size()));
  for (const core::vector3df& p : vertices) {
    out.f32(p.X);
    out.f32(p.Y);
    out.f32(p.Z);
  }
  out.u32(static_cast<uint32_t>(indices.size()));
  for (uint16_t index : indices) out.u16(index);
  out.u16(0);
  out.u16(static_cast<uint16_t>(vertices.size()));
  const int written = file->write(out.Out.data(), static_cast<unsigned>(out.Out.size()));
  // A negative result from the write is reported as 0, so callers see one value for failure.
  return written > 0 ? written : 0;
}

}  // namespace scene
}  // namespace strova
