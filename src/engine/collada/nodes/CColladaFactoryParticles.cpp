// The factory's particle-system nodes: the classic and the newer emitter, each with its
// render geometry (camera-facing quads, a built-in shape or the asset's geometry) and the
// billboard axis locks of the emitter's render settings.
#include <cstring>

#include "collada/database/CColladaFactory.h"
#include "collada/database/IMesh.h"
#include "collada/file/SceneRecords.h"
#include "collada/nodes/CParticleSystemSceneNode.h"
#include "collada/nodes/CStrovaNewParticleSystemSceneNode.h"
#include "scene/mesh/CMesh.h"
#include "scene/mesh/GeometryCreator.h"
#include "video/CVertexStreams.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace collada {

namespace {

// The classic render shape record and the newer render settings record.
namespace shape {
// Byte offsets into the record. An axis is three consecutive floats, so Axis0 fills bytes 12 to 23
// and Axis1 starts at 24.
const uint32_t Kind = 0, LockFlags = 4, LockMode = 8, Axis0 = 12, Axis1 = 24;
}
namespace settings {
// The switches here are single bytes at 0 to 4 and must be read with u8, while the classic record
// holds its flags and mode as 32-bit words.
const uint32_t LockOn = 0, LockMode = 1, FlagB = 2, LockAxis0 = 3, LockAxis1 = 4, Axis0 = 8, Axis1 = 20;
}
const uint32_t kInstanceUrl = 0x04;

// Two triangles for each of the six quads.
const uint16_t kCrossedQuadIndices[36] = {0,  1,  2,  0,  2,  3,  4,  5,  6,  4,  6,  7,  8,  9,  10, 8,  10, 11,
                                          12, 13, 14, 12, 14, 15, 16, 17, 18, 16, 18, 19, 20, 21, 22, 20, 22, 23};

core::vector3df vectorAt(const res::Record& r, uint32_t offset) {
  return core::vector3df(r.f32(offset), r.f32(offset + 4), r.f32(offset + 8));
}

// Vertex v (0 to 23) of the three crossed double-sided unit squares.
void crossedQuadVertex(unsigned int v, core::vector3df& position, core::vector3df& normal) {
  static const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
  // Four vertices make a quad and two quads share a plane: 0 and 1 lie in XY, 2 and 3 in XZ, 4 and
  // 5 in YZ. Vertex 13 is corner 1 of quad 3, so a = -0.5, b = 0.5 and side = -1, which gives
  // position (-0.5, 0, 0.5) and normal (0, -1, 0).
  const unsigned int quad = v / 4;
  const float a = corners[v % 4][0];
  const float b = corners[v % 4][1];
  const float side = quad % 2 == 0 ? 1.0f : -1.0f;
  if (quad < 2) {
    position = core::vector3df(a, b, 0);
    normal = core::vector3df(0, 0, side);
  } else if (quad < 4) {
    position = core::vector3df(a, 0, b);
    normal = core::vector3df(0, side, 0);
  } else {
    position = core::vector3df(0, a, b);
    normal = core::vector3df(side, 0, 0);
  }
}

// An attribute the mesh has no stream for is skipped, so the caller can offer all of them. T must
// match the stored element type, because v indexes the mapping in units of T.
template <typename T>
void writeStream(video::CVertexStreams& streams, video::E_VERTEX_ATTRIBUTE attribute, unsigned int v, const T& value) {
  video::SVertexStream* s = streams.getStream(attribute);
  if (s == streams.getStreamsEnd()) return;
  video::SVertexStream::SMapBuffer<T> map(*s, video::EBMA_WRITE);
  if (map.isValid()) map[v] = value;
}

}  // namespace

boost::intrusive_ptr<scene::CMeshBuffer> createCrossedQuadsMeshBuffer(video::IVideoDriver* driver) {
  if (!driver) return nullptr;
  video::CPrimitiveStream primitives;
  // The indices stay in the static array: the last argument, false, keeps the buffer from freeing
  // it. The const_cast only satisfies the parameter type.
  primitives.IndexBuffer = driver->createBuffer(video::EBT_INDEX, video::EBU_PROCESS, sizeof(kCrossedQuadIndices),
                                                const_cast<uint16_t*>(kCrossedQuadIndices), false);
  primitives.IndexCount = 36;
  primitives.VertexStart = 0;
  primitives.VertexEnd = 24;
  primitives.IndexType = video::EIT_16BIT;
  primitives.PrimitiveType = video::EPT_TRIANGLES;
  boost::intrusive_ptr<scene::CMeshBuffer> mesh = new scene::CMeshBuffer(kBillboardAttributes, primitives, 0);
  video::CVertexStreams* streams = mesh->getVertexStreams().get();
  // Created empty because the vertex size is not known until setupStreams has laid out the
  // attributes. The storage follows through reset.
  boost::intrusive_ptr<video::IBuffer> vertices =
      driver->createBuffer(video::EBT_VERTEX, video::EBU_PROCESS, 0, nullptr, true);
  if (!streams || !vertices) return nullptr;
  const unsigned int stride = streams->setupStreams(vertices, streams->getAttributeMask());
  // The trailing parentheses zero the block, so an attribute the loop does not write holds zeros.
  // Passing true hands the array to the buffer, the opposite of the index buffer above.
  vertices->reset(stride * 24, new unsigned char[stride * 24](), true);
  // Same order as the corners in crossedQuadVertex: (-0.5, -0.5) gets (0, 0) and (0.5, 0.5) gets
  // (1, 1).
  static const core::vector2df uv[4] = {core::vector2df(0, 0), core::vector2df(0, 1), core::vector2df(1, 1),
                                        core::vector2df(1, 0)};
  for (unsigned int v = 0; v < 24; ++v) {
    core::vector3df position, normal;
    crossedQuadVertex(v, position, normal);
    writeStream(*streams, video::EVA_POSITION, v, position);
    writeStream(*streams, video::EVA_NORMAL, v, normal);
    writeStream(*streams, video::EVA_TEXCOORD0, v, uv[v % 4]);
    writeStream(*streams, video::EVA_COLOR0, v, video::SColor(255, 255, 255, 255));
  }
  streams->setVertexCount(24);
  return mesh;
}

namespace {

// The geometry instance a render settings field links to (post-load resolves it), else
// the record the field points at.
res::Record geometryInstance(const res::Record& settingsRecord, uint32_t field) {
  const res::SRuntimeField* link = settingsRecord.runtime(field, false);
  if (link && link->Link.Owner) return res::Record(link->Link);
  return settingsRecord.ref(field);
}

// Null for a missing mesh or one without buffers. Only buffer 0 is used, so further buffers of a
// mesh are not drawn as particles.
boost::intrusive_ptr<scene::CMeshBuffer> firstBuffer(const boost::intrusive_ptr<scene::IMesh>& mesh) {
  return mesh && mesh->getMeshBufferCount() > 0 ? mesh->getMeshBuffer(0) : nullptr;
}

// Null when the URL holds no id, the geometry cannot be built or it has no buffer. Callers pass
// that null on to setParticleMesh.
boost::intrusive_ptr<scene::CMeshBuffer> assetGeometry(const CColladaDatabase& database, video::IVideoDriver* driver,
                                                       const res::Record& instance) {
  const char* id = withoutHash(instance.string(kInstanceUrl).text());
  if (!*id) return nullptr;
  const boost::intrusive_ptr<IMesh> mesh = database.constructGeometry(driver, id);
  return mesh && mesh->getMeshBufferCount() > 0 ? mesh->getMeshBuffer(0) : nullptr;
}

// Flags of 0 mean no lock whatever the mode. Otherwise the mode decides, and the single flag bits
// count in mode 1 alone: flags 6 lock both axes there, flags 4 lock axis 1 only.
void lockClassicBillboard(ps::IParticleSystem<ps::SParticle>& system, const res::Record& shapeRecord) {
  const uint32_t flags = shapeRecord.u32(shape::LockFlags);
  if (flags == 0) return;
  switch (shapeRecord.u32(shape::LockMode)) {
    case 2:
      system.lockAxis(1, vectorAt(shapeRecord, shape::Axis1));
      break;
    case 3:
      // Alignment to the velocity takes no axis from the record; the flags are set directly
      // instead of through lockAxis.
      system.LockAxisFlags[1] = true;
      system.LockAxisFlags[0] = false;
      system.AlignToVelocity = true;
      break;
    case 1:
      if (flags & 2) system.lockAxis(0, vectorAt(shapeRecord, shape::Axis0));
      if (flags & 4) system.lockAxis(1, vectorAt(shapeRecord, shape::Axis1));
      break;
    default:
      break;
  }
}

// The modes are numbered differently from the classic record: velocity alignment is 0 here and 3
// there, the lock of axis 1 is 1 here and 2 there, and the choice per axis is 2 here and 1 there.
// The two functions cannot share a switch.
void lockNewerBillboard(ps::IParticleSystem<ps::SNPSParticle>& system, const res::Record& s) {
  if (!s.u8(settings::LockOn)) return;
  switch (s.u8(settings::LockMode)) {
    case 0:
      system.LockAxisFlags[1] = true;
      system.LockAxisFlags[0] = false;
      system.AlignToVelocity = true;
      break;
    case 1:
      system.lockAxis(1, vectorAt(s, settings::Axis1));
      break;
    case 2:
      if (s.u8(settings::LockAxis0)) system.lockAxis(0, vectorAt(s, settings::Axis0));
      if (s.u8(settings::LockAxis1)) system.lockAxis(1, vectorAt(s, settings::Axis1));
      system.LocalAxes = s.u8(settings::FlagB) != 0;
      break;
    default:
      break;
  }
}

}  // namespace

// The node is made first and then fitted out by kind: 0 selects a built-in shape, 2 the asset's
// geometry. For other kinds or shapes the node is returned without initParticleSystem having been
// called here.
scene::ISceneNode* CColladaFactory::createParticleSystem(const CColladaDatabase& database, video::IVideoDriver* driver,
                                                         const res::Record& emitter, const res::vector& forceNames,
                                                         CRootSceneNode* root) {
  if (!emitter) return nullptr;
  CParticleSystemSceneNode* node = new CParticleSystemSceneNode(database, emitter, forceNames, root);
  const res::Record shapeRecord = emitter.ref(rec::emitter::NodeRef);
  const uint32_t kind = emitter.u32(rec::emitter::Kind);
  boost::intrusive_ptr<scene::CMeshBuffer> mesh;
  if (kind == 0) {
    switch (shapeRecord.u32(shape::Kind)) {
      case 1:
        mesh = firstBuffer(scene::createCubeMesh(kBillboardAttributes, driver, 1.0f));
        break;
      case 2:
        mesh = createCrossedQuadsMeshBuffer(driver);
        break;
      case 3:
      case 4:
        // initParticleSystem must come before the lock, which dereferences the node's particle
        // system. Shapes 3 and 4 pass true and get no mesh; the paths with a mesh pass false.
        node->initParticleSystem(driver, true);
        lockClassicBillboard(*node->getParticleSystem(), shapeRecord);
        return node;
      case 7:
        mesh = firstBuffer(scene::createSphereMesh(kBillboardAttributes, driver, 1.0f, 15, 15));
        break;
      default:
        return node;
    }
  } else if (kind == 2) {
    mesh = assetGeometry(database, driver, geometryInstance(shapeRecord, rec::emitter::RefInstance));
  } else {
    return node;
  }
  // Shared end of the mesh paths. The mesh may be null here, for example when the asset's geometry
  // was not found.
  node->initParticleSystem(driver, false);
  node->setParticleMesh(mesh);
  return node;
}

// Follows the classic builder with other numbers: the kind is one byte, 0 gives billboards with
// their axis locks and 1 the asset's geometry. Other kinds leave the node without the
// initParticleSystem call.
scene::ISceneNode* CColladaFactory::createStrovaNewParticleSystem(const CColladaDatabase& database,
                                                                  video::IVideoDriver* driver,
                                                                  const res::Record& emitter,
                                                                  const res::vector& forceNames, CRootSceneNode* root) {
  if (!emitter) return nullptr;
  CStrovaNewParticleSystemSceneNode* node = new CStrovaNewParticleSystemSceneNode(database, emitter, forceNames, root);
  const res::Record s = emitter.ref(rec::emitter::SNPSNodeRef);
  const uint8_t kind = emitter.u8(rec::emitter::SNPSKind);
  if (kind == 0) {
    node->initParticleSystem(driver, true);
    lockNewerBillboard(*node->getParticleSystem(), s);
  } else if (kind == 1) {
    const boost::intrusive_ptr<scene::CMeshBuffer> mesh =
        assetGeometry(database, driver, geometryInstance(s, rec::emitter::SNPSRefInstance));
    node->initParticleSystem(driver, false);
    node->setParticleMesh(mesh);
  }
  return node;
}

}  // namespace collada
}  // namespace strova
