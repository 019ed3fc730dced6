/*
 * Turns the recording driver's reports into batches of the target node's mesh. For each baked
 * piece the segment callback adds a segment, opening a batch if none is open. When a batch closes,
 * the end-of-batch callback copies its geometry to the real driver and stores it under the index
 * in CurrentBatch, the state both callbacks share. Once recording is flushed, finalize walks the
 * stored entries, builds a renderer and material instance for each and sets them on the mesh.
 */
#include "scene/batch/SDefaultCompileCallbacks.h"

#include <cstring>

#include "core/copyParameter.h"
#include "core/randomString.h"
#include "scene/mesh/CAppendMeshBuffer.h"
#include "scene/batch/CBatchSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "video/IBuffer.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/CMaterialRendererManager.h"

namespace strova {
namespace scene {

namespace {

// First pass of the material's current technique. Null when there is no renderer, the technique
// has no passes or its index is out of range, such as technique 2 of a renderer with 2.
const video::SRenderPass* firstPass(const video::CMaterial& material) {
  const video::CMaterialRenderer* renderer = material.Renderer.get();
  if (!renderer) return nullptr;
  const uint8_t technique = material.getTechnique();
  if (technique >= renderer->TechniqueCount) return nullptr;
  const video::STechnique& t = renderer->getTechnique(technique);
  return t.PassCount ? &t.Passes[0] : nullptr;
}

// A buffer of the driver owning a copy of size bytes read from source.
boost::intrusive_ptr<video::IBuffer> copyOf(video::IVideoDriver* driver, video::E_BUFFER_TYPE type,
                                            video::E_BUFFER_USAGE usage, const video::IBuffer& source,
                                            unsigned int size) {
  boost::intrusive_ptr<video::IBuffer> buffer = driver->createBuffer(type, usage, size, new unsigned char[size], true);
  if (!buffer) return nullptr;
  void* to = buffer->map(video::EBMA_WRITE);
  const void* from = source.map(video::EBRMA_READ);
  if (to && from && size) std::memcpy(to, from, size);
  if (from) source.unmap();
  if (to) buffer->unmap();
  return buffer;
}

}  // namespace

void SDefaultSegmentCompileCallback::operator()(CBatchMesh*, void*, const SCompileInfo& info) {
  CBatchMesh* mesh = Node ? Node->getBatchMesh().get() : nullptr;
  if (!mesh || !info.PrimitiveStream) return;
  // The batch is opened by its first piece rather than when the previous one closes, so no empty
  // batch is left at the end.
  if (CurrentBatch == -1) CurrentBatch = static_cast<int32_t>(mesh->addBatch());
  ISceneNode* rendered = SceneManager ? SceneManager->getCurrentRenderedNode() : nullptr;
  const int16_t layer = rendered ? static_cast<int16_t>(rendered->getRenderingLayer()) : 0;
  const video::CPrimitiveStream& primitives = *info.PrimitiveStream;
  // Vertices 100 to 124 count as 24, since VertexEnd is exclusive; 12 triangles count as 36
  // indices.
  const uint32_t id = mesh->addSegment(static_cast<uint16_t>(primitives.VertexEnd - primitives.VertexStart),
                                       3 * primitives.getPrimitiveCount(), layer);
  if (info.MeshBuffer && info.MeshBuffer->getSegmentSource() && rendered) {
    CBatchMesh::SSegment* segment = mesh->getSegment(id);
    // The segment's own box is released before its pointer is overwritten. From then on Box points
    // at the node's bounding box, so OwnsBox is cleared to keep the segment from freeing it, and
    // the node has to live as long as the segment uses that box.
    segment->releaseBox();
    segment->Source = const_cast<CMeshBuffer*>(info.MeshBuffer.get());
    segment->Box = const_cast<core::aabbox3d<float>*>(&rendered->getBoundingBox());
    segment->OwnsBox = 0;
  }
  if (UserCallback) {
    // The driver's record is const and names no scene manager, so the user gets a copy that does.
    // The segment id travels as the pointer value itself: id 5 arrives as address 5 and must be
    // cast back, not dereferenced.
    SCompileInfo copy = info;
    copy.SceneManager = SceneManager;
    (*UserCallback)(mesh, reinterpret_cast<void*>(static_cast<uintptr_t>(id)), copy);
  }
}

void SDefaultEndOfBatchCallback::operator()(const CAppendMeshBuffer& buffer,
                                            const boost::intrusive_ptr<video::CMaterial>& material) {
  if (!RealDriver || !buffer.VertexBuffer || !buffer.IndexBuffer || !material) return;
  const video::E_BUFFER_USAGE usage = static_cast<video::E_BUFFER_USAGE>(BufferUsage);
  boost::intrusive_ptr<video::IBuffer> vertices =
      copyOf(RealDriver, video::EBT_VERTEX, usage, *buffer.VertexBuffer, buffer.VertexBytesUsed);
  // Only the bytes in use are copied, not the append buffer's full capacity.
  boost::intrusive_ptr<video::IBuffer> indices =
      copyOf(RealDriver, video::EBT_INDEX, usage, *buffer.IndexBuffer, buffer.IndexBytesUsed);
  if (!vertices || !indices) return;

  boost::intrusive_ptr<video::CVertexStreams> streams = buffer.allocateConfiguredVertexStreams(vertices);
  if (!streams) return;
  video::CPrimitiveStream primitives;
  primitives.IndexBuffer = indices;
  primitives.Offset = 0;
  // 72 bytes of 2-byte indices give 36; a zero index size gives 0 instead of a division by zero.
  primitives.IndexCount = buffer.IndexSize ? buffer.IndexBytesUsed / buffer.IndexSize : 0;
  primitives.VertexStart = 0;
  primitives.VertexEnd = buffer.VertexStride ? buffer.VertexBytesUsed / buffer.VertexStride : 0;
  primitives.IndexType = video::EIT_16BIT;
  primitives.PrimitiveType = video::EPT_TRIANGLES;
  boost::intrusive_ptr<CMeshBuffer> meshBuffer = new CMeshBuffer(streams, primitives, 0);

  const core::stringc name = core::randomString(14);
  boost::intrusive_ptr<video::CMaterial> copy = material->clone(name.c_str());
  // The render state is taken from the original material at closing time and kept for finalize.
  const video::SRenderPass* pass = firstPass(*material);

  // With no segment callback or no open batch the key is 0xffffffff, as -1 converts to the same
  // value. finalize passes over that entry because it is not below the buffer count.
  const uint32_t key = SegmentCallback ? static_cast<uint32_t>(SegmentCallback->CurrentBatch) : 0xffffffffu;
  SBatchConfig& config = BatchConfigs[key];
  config.Material = copy;
  config.PassRenderState = pass ? pass->RenderState : video::detail::renderpass::SRenderState();
  config.MeshBuffer = meshBuffer;
  // Without this reset the next closed batch would use the same key and overwrite this entry.
  if (SegmentCallback) SegmentCallback->CurrentBatch = -1;
}

void SDefaultEndOfBatchCallback::finalize() {
  video::CMaterialRendererManager* manager = RealDriver ? RealDriver->getMaterialRendererManager() : nullptr;
  CBatchMesh* mesh = Node ? Node->getBatchMesh().get() : nullptr;
  if (!manager || !mesh) return;
  for (auto& entry : BatchConfigs) {
    SBatchConfig& config = entry.second;
    // An entry needs a material with a renderer and an index the mesh already has.
    if (!config.Material || !config.Material->Renderer || entry.first >= mesh->getMeshBufferCount()) continue;
    const video::CMaterialRenderer& renderer = *config.Material->Renderer;
    const uint8_t technique = config.Material->getTechnique();
    const video::SRenderPass* pass = firstPass(*config.Material);
    if (!pass) continue;

    const core::stringc name = core::randomString(20);
    manager->beginMaterialRenderer(name.c_str(), true);
    manager->beginTechnique("ZeTechnique", true);
    // The shader comes from the cloned material's pass, the pass state from the one saved when the
    // batch closed.
    manager->addRenderPass(pass->Shader, config.PassRenderState, config.MaterialRenderState);
    manager->endTechnique(true, renderer.getBindedLightCount(technique, 0));
    manager->endMaterialRenderer();

    // The new renderer is found again through its random name; 0xffff means it was not registered,
    // and the batch then gets no buffer from here.
    const uint16_t id = manager->getMaterialRenderers().getId(name.c_str());
    if (id == 0xffff) continue;
    const boost::intrusive_ptr<video::CMaterialRenderer>& built = manager->getMaterialRenderers().get(id);
    if (!built) continue;
    // Identity values go in before the instance is made; the batch material's own parameters are
    // copied over the instance afterwards.
    built->initParametersToIdentity();
    boost::intrusive_ptr<video::CMaterial> instance = manager->getMaterialInstance(id, false);
    if (!instance) continue;
    core::copyMaterialParameters(*instance, *config.Material);
    mesh->setBuffer(entry.first, config.MeshBuffer, instance);
  }
}

}  // namespace scene
}  // namespace strova
