// The draw entry and the dynamic batcher.
//
// Every draw is setMaterial followed by draw. With option 0x100 small triangle draws
// (at most BatchVertexLimit vertices) are merged into the current append buffer by the
// batch baker of the material's shader and drawn as one at the next flush; the baker writes
// the vertices already transformed by the model transform, so the batch draws with an
// identity model transform.
#include <algorithm>

#include "core/ProcessBuffer.h"
#include "scene/mesh/CAppendMeshBuffer.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexAttributeMap.h"
#include "video/CVertexStreams.h"
#include "video/EVertexAttributes.h"
#include "video/shader/IBatchBaker.h"
#include "video/shader/IShader.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

namespace {

bool dirtyAt(const CMaterial& material, unsigned int technique) {
  return technique < 16 && (material.ParametersDirty & (1u << technique)) != 0;
}

// The same for the material's current technique: a clean material (the usual case) is
// answered without going through the technique map.
bool dirtyAtCurrent(const CMaterial& material) {
  return material.ParametersDirty != 0 && dirtyAt(material, material.getTechnique());
}

const STechnique* techniqueOf(const CMaterial& material, unsigned int technique) {
  const CMaterialRenderer* renderer = material.Renderer.get();
  if (!renderer || technique >= renderer->TechniqueCount) return nullptr;
  return &renderer->getTechnique(static_cast<uint8_t>(technique));
}

// Clears the dirty bit of technique t, refreshing the hash when it is stale and the active
// technique has a single pass.
void clearDirty(const CMaterial& material, unsigned int technique) {
  if (!dirtyAt(material, technique)) return;
  material.ParametersDirty = static_cast<uint16_t>(material.ParametersDirty & ~(1u << technique));
  const STechnique* active = techniqueOf(material, material.getTechnique());
  if ((material.HashCodesDirty & (1u << technique)) && active && active->PassCount == 1) {
    material.updateParametersHashCode(static_cast<uint8_t>(technique));
  }
}

}  // namespace

static_assert(sizeof(IVideoDriver::DefaultAttribMap) == EVA_COUNT, "one entry per vertex attribute");
unsigned char IVideoDriver::DefaultAttribMap[30];

void IVideoDriver::commitMaterial(CMaterial* material, unsigned char technique,
                                  const boost::intrusive_ptr<CVertexAttributeMap>* map) {
  CurrentVertexAttributeMap = map;
  CurrentMaterial = material;
  CurrentTechnique = technique;
  if (!material) return;
  if (material == LastCommittedMaterial && !dirtyAtCurrent(*material) &&
      technique == LastCommittedTechnique) {
    // Same material again: only a multi-pass technique or changed pass states go back.
    const STechnique* t = techniqueOf(*material, technique);
    if (t && (t->PassCount > 1 || (t->PassCount == 1 && t->Passes[0].RenderStateDirty))) {
      commitMaterialRenderer(material->Renderer.get());
    }
    return;
  }
  commitCurrentMaterial();
  LastCommittedMaterial = material;
  LastCommittedTechnique = technique;
  clearDirty(*material, technique);
}

void IVideoDriver::releaseBatchCache() {
  resetBatchMaterial(nullptr, 255);
  releaseKeptMaterialCopy();
}

void IVideoDriver::releaseKeptMaterialCopy() {
  if (KeptMaterialCopy) CMaterial::destroyProcessBufferHeap(KeptMaterialCopy);
  KeptMaterialCopy = nullptr;
  KeptMaterialOrigin = nullptr;
  KeptMaterialTechnique = 255;
}

void IVideoDriver::setMaterial(const boost::intrusive_ptr<CMaterial>& material, unsigned char technique,
                               const boost::intrusive_ptr<CVertexAttributeMap>* map) {
  if (!(Options & EVDO_BATCHING) && !BatchBaker) {
    commitMaterial(material.get(), material ? technique : 255, map);
    return;
  }
  setMaterialBatching(material, technique, map);
}

void IVideoDriver::setMaterialBatching(const boost::intrusive_ptr<CMaterial>& material, unsigned char technique,
                                       const boost::intrusive_ptr<CVertexAttributeMap>* map) {
  if (!(Options & EVDO_BATCHING)) {
    // Batching was turned off: the baker it left goes.
    BatchBaker.reset();
    commitMaterial(material.get(), material ? technique : 255, map);
    return;
  }
  const bool kept = material && material.get() == KeptMaterialOrigin && !dirtyAtCurrent(*material) &&
                    technique == CurrentTechnique;
  if (BatchBaker) {
    const bool compatible = kept || BatchBaker->isCompatible(material, technique);
    if (!compatible) {
      flush();
      resetBatchMaterial(material, technique);
    } else if ((InternalFlags & EVDIF_APPEND_LAYOUT_CHANGED) && CurrentAppendBuffer) {
      BatchBaker->configureAppendBuffer(*CurrentAppendBuffer);
    }
  } else {
    resetBatchMaterial(material, technique);
  }

  if (!kept) {
    releaseKeptMaterialCopy();
    if (material) {
      KeptMaterialCopy = material->cloneHeap();
      if (KeptMaterialCopy) {
        KeptMaterialCopy->Technique = technique;
        KeptMaterialOrigin = material.get();
        KeptMaterialTechnique = technique;
      }
      clearDirty(*material, technique);
    }
  }

  if (MaterialHook) (*MaterialHook)(material, BatchMaterial);

  InternalFlags &= ~EVDIF_APPEND_LAYOUT_CHANGED;
  if (!BatchMaterial && !BatchBaker && material) {
    // A shader without a baker is never batched: its material is made current as without
    // batching, so that what reads the current material (the 2D rectangle's texture) finds it.
    commitMaterial(material.get(), technique, map);
    return;
  }
  if (!BatchMaterial) {
    CurrentVertexAttributeMap = map;
    CurrentMaterial = nullptr;
    CurrentTechnique = 255;
    return;
  }
  commitMaterial(BatchMaterial.get(), 0, map);
}

void IVideoDriver::resetBatchMaterial(const boost::intrusive_ptr<CMaterial>& material, unsigned char technique) {
  if (!material) {
    BatchBaker.reset();
    BatchMaterial.reset();
    return;
  }
  const STechnique* t = techniqueOf(*material, technique);
  IShader* shader = t && t->PassCount > 0 ? t->Passes[0].Shader.get() : nullptr;
  BatchBaker = shader ? shader->getBatchBaker() : nullptr;
  BatchMaterial = BatchBaker ? BatchBaker->getBatchMaterial(material, technique) : nullptr;
  if (BatchBaker && CurrentAppendBuffer) BatchBaker->configureAppendBuffer(*CurrentAppendBuffer);
}

void IVideoDriver::draw(const boost::intrusive_ptr<const CVertexStreams>& streams, const CPrimitiveStream& primitives,
                        CDriverBinding** binding, const scene::CMeshBuffer*) {
  if (primitives.IndexCount == 0) return;
  if (!(Options & EVDO_BATCHING)) {
    drawImpl(streams, primitives, binding);
  } else if (BatchBaker) {
    appendBatch(streams, primitives, binding);
  } else {
    // Nothing to batch with (the shader has no baker), as appendBatch would find.
    drawPendingUnlessKept();
    drawImpl(streams, primitives, binding);
  }
}

void IVideoDriver::drawPendingUnlessKept() {
  if (Options & EVDO_BATCH_KEEP_PENDING) return;
  // An append buffer neither mapped nor holding vertices and indices has nothing to draw:
  // drawPendingBatch would return at once.
  const scene::CAppendMeshBuffer* b = CurrentAppendBuffer;
  if (b && (b->isMapped() || (b->VertexBytesUsed != 0 && b->IndexBytesUsed != 0))) drawPendingBatch();
  if (InternalFlags & EVDIF_APPEND_LAYOUT_CHANGED) reconfigureAppendBufferIfLayoutChanged();
}

void IVideoDriver::reconfigureAppendBufferIfLayoutChanged() {
  if (!(InternalFlags & EVDIF_APPEND_LAYOUT_CHANGED)) return;
  InternalFlags &= ~EVDIF_APPEND_LAYOUT_CHANGED;
  if (BatchBaker && CurrentAppendBuffer) BatchBaker->configureAppendBuffer(*CurrentAppendBuffer);
}

bool IVideoDriver::appendBatch(const boost::intrusive_ptr<const CVertexStreams>& streams,
                               const CPrimitiveStream& primitives, CDriverBinding** binding) {
  if (!BatchBaker) {
    // Nothing to batch with (the shader has no baker): what is pending goes first unless
    // it is kept, then the material set is current and the draw goes out as it is.
    drawPendingUnlessKept();
    drawImpl(streams, primitives, binding);
    return true;
  }
  scene::CAppendMeshBuffer* b = CurrentAppendBuffer;
  // Signed: a vertex range whose end lies before its start is never batched.
  const int n = static_cast<int>(primitives.VertexEnd) - static_cast<int>(primitives.VertexStart);
  const unsigned int p = primitives.getPrimitiveCount();
  const bool batchable = b && b->VertexStride != 0 && b->IndexSize != 0 && n >= 0 &&
                         static_cast<unsigned int>(n) <= b->VertexCapacity / b->VertexStride &&
                         3ull * p <= b->IndexCapacity / b->IndexSize && n <= BatchVertexLimit &&
                         primitives.PrimitiveType > EPT_LINES &&
                         primitives.PrimitiveType <= EPT_TRIANGLES &&  // quads have no triangle form
                         (!primitives.IndexBuffer || primitives.IndexType == EIT_16BIT);

  if (!batchable) {
    if (!(Options & EVDO_BATCH_KEEP_PENDING)) {
      drawPendingBatch();
      reconfigureAppendBufferIfLayoutChanged();
    }
    commitMaterial(KeptMaterialCopy, KeptMaterialTechnique, CurrentVertexAttributeMap);
    drawImpl(streams, primitives, binding);
    if (Options & EVDO_BATCH_KEEP_PENDING) commitMaterial(BatchMaterial.get(), 0, CurrentVertexAttributeMap);
    return true;
  }

  const unsigned int count = static_cast<unsigned int>(n);
  if ((b->VertexCapacity - b->VertexBytesUsed) / b->VertexStride < count ||
      (b->IndexCapacity - b->IndexBytesUsed) / b->IndexSize < 3ull * p ||
      b->getUsedVertexCount() + count >= 65536u) {
    drawPendingBatch();
    reconfigureAppendBufferIfLayoutChanged();
    b = CurrentAppendBuffer;
  }
  if (!b->map()) return false;

  // Without an attribute map each stream serves its own attribute.
  unsigned char* defaultMap = DefaultAttribMap;
  const unsigned char* sourceMap;
  if (CurrentVertexAttributeMap && *CurrentVertexAttributeMap) {
    sourceMap = (*CurrentVertexAttributeMap)->getEntries();
  } else {
    std::fill(defaultMap, defaultMap + EVA_COUNT, static_cast<unsigned char>(255));
    if (streams) {
      unsigned char i = 0;
      for (const SVertexStream* s = streams->getStreams(); s != streams->getStreamsEnd(); ++s, ++i) {
        if (s->Attribute < EVA_COUNT) defaultMap[s->Attribute] = i;
      }
    }
    sourceMap = defaultMap;
  }

  const unsigned int usedVertices = b->getUsedVertexCount();
  const unsigned int usedTriangles = b->IndexBytesUsed / b->IndexSize / 3;
  BatchBaker->bake(streams, primitives, KeptMaterialCopy, KeptMaterialTechnique, sourceMap, b->VertexStreams,
                   b->PrimitiveStream, BatchMaterial, BatchBaker->getVertexAttributeMap(), this, primitives.VertexStart,
                   primitives.VertexEnd, 0, p, usedVertices, usedTriangles, 0xffffffffu);

  b->VertexBytesUsed = std::max(b->VertexBytesUsed, b->VertexStride * (usedVertices + count));
  b->VertexStreams->setVertexCount(b->VertexBytesUsed);
  b->IndexBytesUsed = std::max(b->IndexBytesUsed, b->IndexSize * 3 * (p + usedTriangles));
  b->PrimitiveStream.VertexStart = 0;
  b->PrimitiveStream.VertexEnd = b->VertexBytesUsed;
  b->PrimitiveStream.IndexCount = b->IndexBytesUsed;
  return true;
}

bool IVideoDriver::drawPendingBatch() {
  scene::CAppendMeshBuffer* b = CurrentAppendBuffer;
  if (!b) return true;
  b->unmap();
  // An empty buffer (every draw of a shader without a baker finds one) has nothing to draw.
  if (b->VertexBytesUsed == 0 || b->IndexBytesUsed == 0) return true;
  const unsigned int v = b->VertexStride ? b->VertexBytesUsed / b->VertexStride : 0;
  const unsigned int i = b->IndexSize ? b->IndexBytesUsed / b->IndexSize : 0;
  if (v == 0 || i == 0) return true;

  b->PrimitiveStream.IndexCount = i;
  b->PrimitiveStream.VertexStart = 0;
  b->PrimitiveStream.VertexEnd = v;
  b->PrimitiveStream.IndexType = EIT_16BIT;
  b->VertexStreams->setVertexCount(v);

  const core::CMatrix4<float> world = getTransform(ETS_WORLD);
  const bool replaced = !world.getDefinitelyIdentityMatrix();
  if (replaced) setTransform(ETS_WORLD, core::CMatrix4<float>(core::CMatrix4<float>::EM4CONST_IDENTITY));
  const boost::intrusive_ptr<CVertexAttributeMap>* map = CurrentVertexAttributeMap;
  if (BatchBaker) CurrentVertexAttributeMap = &BatchBaker->getVertexAttributeMap();
  drawImpl(b->VertexStreams, b->PrimitiveStream, nullptr);
  CurrentVertexAttributeMap = map;
  if (replaced) setTransform(ETS_WORLD, world);

  b->clear();
  AppendRingIndex = static_cast<uint32_t>((AppendRingIndex + 1) % AppendBuffers.size());
  CurrentAppendBuffer = AppendBuffers[AppendRingIndex].get();
  if (CurrentAppendBuffer->getConfiguredAttributes() != b->getConfiguredAttributes()) {
    InternalFlags |= EVDIF_APPEND_LAYOUT_CHANGED;
  }
  return true;
}

bool IVideoDriver::flush() { return drawPendingBatch(); }

void IVideoDriver::forceCommitTexture(const boost::intrusive_ptr<ITexture>& texture) {
  if (!(Options & EVDO_FORCE_COMMIT_TEXTURES) || !texture || !ForceCommitStreams) return;
  const bool batching = (Options & EVDO_BATCHING) != 0;
  if (batching) setOption(EVDO_BATCHING, false);

  boost::intrusive_ptr<CMaterial> instance;
  if (RendererManager) {
    instance = RendererManager->createMaterialInstance(static_cast<E_MATERIAL_TYPE>(ForceCommitMaterialType));
  }
  if (instance) {
    // The force-commit renderer has one texture parameter per texture type, at that id.
    const uint8_t type = static_cast<uint8_t>(texture->getType() & 3u);
    instance->setParameter(type, 0u, texture);
    const boost::intrusive_ptr<CVertexAttributeMap>* savedMap = CurrentVertexAttributeMap;
    CMaterial* savedMaterial = CurrentMaterial;
    const uint8_t savedTechnique = CurrentTechnique;
    commitMaterial(instance.get(), type, &ForceCommitMaps[0]);

    CPrimitiveStream point;
    point.IndexCount = 1;
    point.VertexStart = 0;
    point.VertexEnd = 1;
    point.PrimitiveType = EPT_POINTS;
    draw(ForceCommitStreams, point, nullptr, nullptr);

    instance->setParameter(type, 0u, boost::intrusive_ptr<ITexture>());
    if (savedMaterial) {
      commitMaterial(savedMaterial, savedTechnique, savedMap);
    } else {
      CurrentVertexAttributeMap = savedMap;
      CurrentMaterial = nullptr;
      CurrentTechnique = savedTechnique;
    }
    // The instance goes now: the driver must not keep pointing at it.
    if (LastCommittedMaterial == instance.get()) {
      LastCommittedMaterial = nullptr;
      LastCommittedTechnique = 255;
    }
  }
  if (batching) setOption(EVDO_BATCHING, true);
}

}  // namespace video
}  // namespace strova
