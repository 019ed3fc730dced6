/*
 * Prepares index data, animation tracks and frame state for particle nodes, then issues one draw
 * for a whole system. Billboards repeat one shared quad's indices, mesh particles repeat their
 * mesh's indices, and in both cases each copy is shifted by the vertices before it. All indices
 * are 16-bit, so the fill functions and the draw limit their counts to the same 65536 vertices.
 * Build the quad before growing its index buffer, because growing reads the quad's indices and
 * does nothing without them.
 */
#include "collada/nodes/ParticleNodeSupport.h"

#include <algorithm>
#include <cstring>

#include "collada/animation/CAnimationLibrary.h"
#include "collada/animation/CColladaAnimationStreamingManager.h"
#include "collada/file/SceneRecords.h"
#include "collada/nodes/CForceSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"
#include "scene/SViewFrustum.h"
#include "video/CVertexStreams.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterialRenderer.h"

namespace strova {
namespace collada {

namespace {

// Two triangles that share the diagonal from corner 0 to corner 2.
const uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Memory the buffer owns (it frees owned data with delete[]).
void giveOwnedBytes(video::IBuffer& buffer, uint32_t bytes) {
  if (buffer.getSize() >= bytes) return;
  // Old contents are not carried over, so callers write their data after this call. The new bytes
  // start as zero.
  buffer.reset(bytes, new unsigned char[bytes](), true);
}

// Gives an empty string instead of null, so the result can go straight into a lookup by name.
const char* parameterName(const video::CMaterialRenderer& renderer, uint16_t id) {
  const video::SShaderParameterDef* def = renderer.getParameterDef(id);
  return def && def->Name.get() ? def->Name.get() : "";
}

// One segment kept outside the asset is enough to make the whole library count as streaming.
bool streamsFromFile(const CAnimationLibrary* library) {
  if (!library) return false;
  CAnimationLibrary* lib = const_cast<CAnimationLibrary*>(library);
  for (int32_t i = 0; i < lib->getSegmentCount(); ++i)
    if (!lib->getSegmentAt(i)->InAsset) return true;
  return false;
}

}  // namespace

uint32_t meshParticleAttributes(const scene::CMeshBuffer& mesh) {
  const video::CVertexStreams* streams = mesh.getVertexStreams().get();
  const uint32_t colour = 1u << video::EVA_COLOR0;
  return kMeshParticleAttributes | (streams && (streams->getActiveAttributeMask() & colour) ? colour : 0u);
}

void buildBillboardQuad(SSharedBillboard& shared, video::IVideoDriver* driver) {
  // An existing quad is kept, so every node can call this. After a failed attempt the slot is
  // still empty and the next call tries again.
  if (shared.BillboardMeshBuffer || !driver) return;
  video::CPrimitiveStream primitives;
  primitives.IndexBuffer = driver->createBuffer(video::EBT_INDEX, video::EBU_PROCESS, sizeof(kQuadIndices),
                                                const_cast<uint16_t*>(kQuadIndices), false);
  primitives.Offset = 0;
  primitives.IndexCount = 6;
  primitives.VertexStart = 0;
  primitives.VertexEnd = 4;
  primitives.IndexType = video::EIT_16BIT;
  primitives.PrimitiveType = video::EPT_TRIANGLES;
  boost::intrusive_ptr<scene::CMeshBuffer> quad = new scene::CMeshBuffer(kBillboardAttributes, primitives, 0);
  video::CVertexStreams* streams = quad->getVertexStreams().get();
  if (!streams) return;
  boost::intrusive_ptr<video::IBuffer> vertices =
      driver->createBuffer(video::EBT_VERTEX, video::EBU_PROCESS, 0, nullptr, true);
  if (!vertices) return;
  // The vertex buffer was created with no bytes; the stride returned here gives the size for four
  // vertices, and the memory must exist before the stream is mapped below.
  const unsigned int stride = streams->setupStreams(vertices, streams->getAttributeMask());
  giveOwnedBytes(*vertices, stride * 4);
  // Only the texture corners are written; other attributes keep the zeros of the fresh memory.
  video::SVertexStream* uv = streams->getStream(video::EVA_TEXCOORD0);
  if (uv != streams->getStreamsEnd()) {
    video::SVertexStream::SMapBuffer<core::vector2df> corners(*uv, video::EBMA_WRITE);
    if (corners.isValid()) {
      corners[0] = core::vector2df(0, 0);
      corners[1] = core::vector2df(0, 1);
      corners[2] = core::vector2df(1, 1);
      corners[3] = core::vector2df(1, 0);
    }
  }
  streams->setVertexCount(4);
  // Stored last, so the shared slot never holds a half-built quad.
  shared.BillboardMeshBuffer = quad;
}

void growBillboardIndices(SSharedBillboard& shared, video::IVideoDriver* driver, int32_t maxParticles) {
  if (!driver || !shared.BillboardMeshBuffer) return;
  // 16384 quads of 4 vertices make 65536 vertices, whose last index, 65535, is the largest a
  // 16-bit value holds.
  const int32_t wanted = std::min(maxParticles, kMaxBillboardQuads);
  if (wanted <= shared.BillboardMaxParticles) return;
  if (!shared.OutBillboardIndexBuffer)
    shared.OutBillboardIndexBuffer = driver->createBuffer(video::EBT_INDEX, video::EBU_PROCESS, 0, nullptr, true);
  if (!shared.OutBillboardIndexBuffer) return;
  shared.BillboardMaxParticles = wanted;
  const video::CPrimitiveStream& quad = shared.BillboardMeshBuffer->getPrimitiveStream();
  const uint32_t count = quad.IndexCount;
  // Two bytes per index: 100 quads of 6 indices take 1200 bytes.
  giveOwnedBytes(*shared.OutBillboardIndexBuffer, static_cast<uint32_t>(wanted) * count * 2);
  const uint8_t* source =
      quad.IndexBuffer ? static_cast<const uint8_t*>(quad.IndexBuffer->map(video::EBRMA_READ)) : nullptr;
  uint16_t* out = static_cast<uint16_t*>(shared.OutBillboardIndexBuffer->map(video::EBMA_WRITE));
  if (source && out) {
    uint16_t corners[6];
    std::memcpy(corners, source + quad.Offset, sizeof(corners));
    // Refills from quad 0, since growing may have replaced the memory. Quad 2 adds 8 to each
    // corner, giving 8, 9, 10, 8, 10, 11.
    for (int32_t i = 0; i < wanted; ++i)
      for (uint32_t k = 0; k < 6 && k < count; ++k) out[i * count + k] = static_cast<uint16_t>(4 * i + corners[k]);
  }
  if (out) shared.OutBillboardIndexBuffer->unmap();
  if (source) quad.IndexBuffer->unmap();
}

void releaseSharedBillboard(SSharedBillboard& shared) {
  boost::intrusive_ptr<video::IBuffer> indices;
  // Swapping empties the shared slot before the reference is dropped, so code that runs during the
  // release finds no buffer there.
  indices.swap(shared.OutBillboardIndexBuffer);
  indices = nullptr;
  boost::intrusive_ptr<scene::CMeshBuffer> quad;
  quad.swap(shared.BillboardMeshBuffer);
  quad = nullptr;
  // Without this reset, growBillboardIndices would take a later request of the same size as
  // already met and build no new buffer.
  shared.BillboardMaxParticles = 0;
}

boost::intrusive_ptr<video::IBuffer> buildMeshParticleIndices(video::IVideoDriver* driver,
                                                              const scene::CMeshBuffer& mesh, int64_t copies) {
  if (!driver) return nullptr;
  boost::intrusive_ptr<video::IBuffer> buffer =
      driver->createBuffer(video::EBT_INDEX, video::EBU_PROCESS, 0, nullptr, true);
  // The buffer starts empty and is sized by the fill. With zero copies the caller still gets a
  // buffer, but one without indices.
  if (buffer) fillMeshParticleIndices(*buffer, mesh, copies);
  return buffer;
}

int64_t fillMeshParticleIndices(video::IBuffer& buffer, const scene::CMeshBuffer& mesh, int64_t copies) {
  const video::CPrimitiveStream& primitives = mesh.getPrimitiveStream();
  const uint32_t count = primitives.IndexCount;
  const video::CVertexStreams* streams = mesh.getVertexStreams().get();
  const uint32_t vertices = streams ? streams->getVertexCount() : 0;
  // Copies whose indices would pass 65535 are left out: 16-bit indices cannot reach them.
  int64_t n = copies > 0 ? copies : 0;
  // A mesh of 24 vertices allows 65536 / 24 = 2730 copies, with 65519 as the highest index. A mesh
  // of more than 65536 vertices allows none.
  if (vertices > 0) n = std::min<int64_t>(n, 65536 / vertices);
  if (n == 0 || count == 0 || !primitives.IndexBuffer) return 0;
  giveOwnedBytes(buffer, static_cast<uint32_t>(n * count * 2));
  const uint8_t* source = static_cast<const uint8_t*>(primitives.IndexBuffer->map(video::EBRMA_READ));
  uint16_t* out = static_cast<uint16_t*>(buffer.map(video::EBMA_WRITE));
  // Offset counts bytes, so the source must hold Offset plus two bytes per index before it is
  // read.
  if (source && out && primitives.IndexBuffer->getSize() >= primitives.Offset + count * 2) {
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(source + primitives.Offset);
    // With 24 vertices per mesh, index 5 of copy 3 becomes 5 + 3 * 24 = 77.
    for (int64_t i = 0; i < n; ++i)
      for (uint32_t k = 0; k < count; ++k)
        out[i * count + k] = static_cast<uint16_t>(indices[k] + i * vertices);
  }
  if (out) buffer.unmap();
  if (source) primitives.IndexBuffer->unmap();
  return n;
}

void copyViewMatrix(scene::CSceneManager* manager, core::CMatrix4<float>* out) {
  if (!out) return;
  scene::ICameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
  const scene::SViewFrustum* frustum = camera ? camera->getViewFrustum() : nullptr;
  *out = frustum ? frustum->Matrices[scene::SViewFrustum::ETS_VIEW] : core::IdentityMatrix;
}

// Turns a record into its index by its distance from animation 0, which relies on the records
// lying back to back. A record two AnimationSize steps further on is index 2; one from another
// file, before the first, or not on a record boundary gives null.
const SAnimation* decodedAnimation(const CColladaDatabase& database, const res::Record& animation) {
  if (!animation) return nullptr;
  const res::Record first = database.getAnimation(0);
  if (!first || animation.file() != first.file() || animation.address() < first.address()) return nullptr;
  const uint32_t offset = animation.address() - first.address();
  if (offset % rec::AnimationSize != 0) return nullptr;
  return database.getAnimationEx(static_cast<int>(offset / rec::AnimationSize));
}

SMaterialTracks findMaterialTracks(const CColladaDatabase& database,
                                   const core::vector<boost::intrusive_ptr<video::CMaterial>>& materials) {
  SMaterialTracks tracks;
  const CAnimationLibrary* library = database.getAnimationLibrary();
  for (const boost::intrusive_ptr<video::CMaterial>& material : materials) {
    // The streaming test covers the whole library, so when it holds every material is skipped and
    // Bound stays false.
    if (!material || streamsFromFile(library)) continue;
    tracks.Bound = true;
    const char* name = material->Name.get();
    if (!name) name = "";
    const SAnimationClip* clip = nullptr;
    if (library) clip = library->getClipLibrary().Count > 0 ? database.getAnimationClipEx(0) : library->getDefaultClip();
    if (clip && CAnimationStreamingManager::Instance) {
      // Time 0 moved into the clip's range: a clip from 10 to 50 gives 10, one from -20 to 30
      // gives 0.
      const int time = std::min(std::max(clip->Start, 0), clip->End);
      SAnimationBlockSearchKey key(database, clip, time);
      boost::intrusive_ptr<CAnimationBlock> block = CAnimationStreamingManager::Instance->getAnimationBlock(key);
      if (block) tracks.AnimationDatabase = const_cast<SAnimationDataBlock*>(block->getData());
    }
    video::CMaterialRenderer* renderer = material->Renderer.get();
    const uint16_t id = renderer ? renderer->getParameterID(video::EPST_DIFFUSE_COLOR, 0) : 0xffff;
    res::Record colour;
    // The most specific lookup comes first: the name of the renderer's own diffuse parameter, then
    // channel 25, then a fixed parameter name. Each later one runs only if no record was found so
    // far; 0xffff means the renderer has no such parameter.
    if (id != 0xffff) colour = database.getAnimation(name, SChannel::MATERIAL_PARAMETER, parameterName(*renderer, id));
    if (!colour) colour = database.getAnimation(name, 25, static_cast<uint8_t>(255));
    if (!colour) colour = database.getAnimation(name, SChannel::MATERIAL_PARAMETER, "__strova_Diffuse_color");
    // Assigned even when nothing was found, so a later material without a colour animation sets
    // the track back to null. AnimationDatabase differs: it keeps the earlier value unless a new
    // block is found.
    tracks.DiffuseColorTrack = decodedAnimation(database, colour);
    tracks.TextureTransformTrack =
        decodedAnimation(database, database.getAnimation(name, 256, static_cast<uint8_t>(255)));
  }
  return tracks;
}

void drawParticleSystem(scene::CSceneManager* manager, ps::IParticleContext<ps::SParticle>* classic,
                        ps::IParticleContext<ps::SNPSParticle>* newer, core::CMatrix4<float>* viewSlot,
                        scene::CMeshBuffer* mesh, uint32_t particleCount, uint32_t mask, uint16_t diffuseId,
                        const boost::intrusive_ptr<video::CMaterial>& material) {
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (!driver || (!classic && !newer)) return;
  // The view matrix must be in the system's storage before getRenderData is called below. When
  // both systems are passed, the classic one is used throughout.
  copyViewMatrix(manager, viewSlot);
  const bool local = classic ? classic->LocalSpace : newer->LocalSpace;
  const core::CMatrix4<float>* world = classic ? classic->getWorldMatrixPtr() : newer->getWorldMatrixPtr();
  core::CMatrix4<float> transform = core::IdentityMatrix;
  // Only the translation is taken from the world matrix; its rotation and scale do not reach the
  // driver. Systems not in local space draw with the identity.
  if (local && world) transform.setTranslation(world->getTranslation());
  driver->setTransform(video::ETS_WORLD, transform);
  const video::CVertexStreams* templ = mesh ? mesh->getVertexStreams().get() : nullptr;
  const uint32_t templateVertices = templ ? templ->getVertexCount() : 0;
  // The bake never writes more than 16-bit indices reach.
  const uint32_t drawable = templateVertices ? std::min(particleCount, 65536u / templateVertices) : 0;
  const uint32_t vertexCount = templateVertices * drawable;
  boost::intrusive_ptr<video::CVertexStreams> streams =
      classic ? classic->getRenderVertexStreams() : newer->getRenderVertexStreams();
  if (!streams) return;
  // Leaving here skips the release at the end, which belongs only to a buffer that was obtained.
  if (driver->getProcessBuffer(video::EPBT_SCRATCH, 0, vertexCount, mask, streams, nullptr, false) !=
      video::EDAR_SUCCESS)
    return;
  streams->updateStates(false);
  ps::PRenderData* data = classic ? classic->getRenderData(0) : newer->getRenderData(0);
  const bool colourTrack = classic ? classic->hasColorAnimationTrack() : newer->hasColorAnimationTrack();
  // When a track supplies the colours, opaque white replaces the material's own diffuse value.
  // This happens before the material is handed to the driver.
  if (colourTrack && material && diffuseId != 0xffff)
    material->setParameterCvt(diffuseId, 0u, video::SColor(255, 255, 255, 255));
  driver->setMaterial(material, material ? material->getTechnique() : 255, nullptr);
  if (data) driver->draw(streams, data->PrimitiveStream, nullptr, nullptr);
  // Outside the check on data, so the process buffer is given back even when there was nothing to
  // draw.
  driver->releaseProcessBuffer(video::EPBT_SCRATCH, streams, 0, mask, nullptr);
}

core::vector<scene::ISceneNode*> findForceNodes(scene::ISceneNode* root, const res::vector& forceNames) {
  core::vector<scene::ISceneNode*> found;
  if (!root) return found;
  for (int32_t i = 0; i < forceNames.size(); ++i) {
    const char* url = forceNames[i].string(0).text();
    // An empty name has no '#' to step over, and url + 1 would point past its terminator.
    if (!*url) continue;
    // The UID is the reference without its first character: "#wind1" looks up "wind1". Names that
    // match no node are passed over.
    scene::ISceneNode* node = root->getSceneNodeFromUID(url + 1);
    if (!node) continue;
    // Looks only at direct children, not at the named node itself or deeper levels. Results follow
    // the order of the names, and a name listed twice adds its forces twice.
    for (scene::ISceneNode* child : node->getChildren())
      if (child && child->getType() == particle_system::CForceSceneNode::Type) found.push_back(child);
  }
  return found;
}

}  // namespace collada
}  // namespace strova
