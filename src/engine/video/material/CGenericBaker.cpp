#include "video/material/CGenericBaker.h"

#include "core/batchStreams.h"
#include "core/copyParameter.h"
#include "core/randomString.h"
#include "scene/mesh/CAppendMeshBuffer.h"
#include "video/EVertexAttributes.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/shader/IShaderManager.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

namespace {

const unsigned char NoStreams[EVA_COUNT] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};

const SRenderPass* firstPassOf(const CMaterial& material, uint8_t technique) {
  const CMaterialRenderer* renderer = material.Renderer.get();
  if (!renderer || technique >= renderer->TechniqueCount) return nullptr;
  const STechnique& t = renderer->getTechnique(technique);
  return t.PassCount ? &t.Passes[0] : nullptr;
}

}  // namespace

// Every shader's baker is the generic one; the manager's subclasses may choose their own.
boost::intrusive_ptr<IBatchBaker> IShaderManager::createBatchBaker(const IShader* shader) const {
  return new CGenericBaker(shader);
}

CGenericBaker::CGenericBaker(const IShader* shader)
    : m_shader(shader), m_map(new CVertexAttributeMap(NoStreams)), m_batchRendererId(0xffff) {}

CGenericBaker::~CGenericBaker() {
  // The batch material is the renderer's shared instance and outlives the baker: it lets
  // go of the last source's textures and lights now, while their driver is still whole.
  if (m_batchMaterial) m_batchMaterial->dropParameters();
}

void CGenericBaker::bake(const boost::intrusive_ptr<const CVertexStreams>& sourceStreams,
                         const CPrimitiveStream& sourcePrimitives, const CMaterial* sourceMaterial, uint8_t technique,
                         const unsigned char* sourceMap, const boost::intrusive_ptr<CVertexStreams>& targetStreams,
                         CPrimitiveStream& targetPrimitives, const boost::intrusive_ptr<CMaterial>&,
                         const boost::intrusive_ptr<CVertexAttributeMap>& targetMap, IVideoDriver* driver,
                         unsigned int firstVertex, unsigned int endVertex, unsigned int firstPrimitive,
                         unsigned int primitiveCount, unsigned int targetVertexOffset,
                         unsigned int targetTriangleOffset, unsigned int attributeMask) {
  core::overridePrimitiveStream(sourcePrimitives, firstPrimitive, primitiveCount, targetPrimitives,
                                targetTriangleOffset,
                                int64_t(targetVertexOffset) - int64_t(firstVertex));
  if (!sourceStreams || !sourceMaterial || !sourceMap || !targetStreams || !targetMap || !driver) return;
  core::overrideVertexStreams(sourceMap, *sourceStreams, firstVertex, endVertex, targetMap->getEntries(),
                              *targetStreams, *sourceMaterial, technique, *driver, targetVertexOffset, attributeMask);
}

void CGenericBaker::configureAppendBuffer(scene::CAppendMeshBuffer& buffer) const {
  unsigned char entries[EVA_COUNT];
  for (unsigned int i = 0; i < EVA_COUNT; ++i) entries[i] = 255;
  scene::CAppendMeshBuffer::SLayoutEntry layout[256];  // a shader lists at most 255 attributes
  unsigned int used = 0;
  unsigned int offset = 0;
  const unsigned int count = m_shader ? m_shader->getVertexAttributeCount() : 0;
  const SVertexAttributeDef* defs = m_shader ? m_shader->getVertexAttributeDefs() : nullptr;
  for (unsigned int i = 0; i < count; ++i) {
    const unsigned int a = defs[i].Attribute;
    if (a >= EVA_COUNT) continue;
    const uint8_t attribute = static_cast<uint8_t>(a);
    if (a >= EVA_TEXCOORD0 && a <= EVA_TEXCOORD15) {
      layout[used++] = {attribute, offset, EVAVT_FLOAT, 2};
      offset += 8;
    } else if (a == EVA_COLOR0 || a == EVA_COLOR1) {
      layout[used++] = {attribute, offset, EVAVT_UBYTE, 4};
      offset += 4;
    } else if (a != EVA_SKIN_WEIGHTS && a != EVA_SKIN_INDICES) {
      layout[used++] = {attribute, offset, EVAVT_FLOAT, 3};
      offset += 12;
    }
    entries[a] = attribute;
  }
  buffer.configure(layout, used, static_cast<unsigned short>(offset));
  *m_map = CVertexAttributeMap(entries);
}

bool CGenericBaker::isCompatible(const boost::intrusive_ptr<CMaterial>& material, uint8_t technique) const {
  if (!material || !m_batchMaterial) return false;
  const CMaterial& batch = *m_batchMaterial;
  const CMaterial& other = *material;
  if (!other.Renderer || technique >= other.Renderer->TechniqueCount || !batch.Renderer) return false;
  // 1. Render states, each hash refreshed where its renderer marks it stale.
  if (batch.Renderer->refreshRenderStateHashCode(0) != other.Renderer->refreshRenderStateHashCode(technique))
    return false;
  // 2. Parameter hashes.
  if (batch.HashCodesDirty & 1u) batch.updateHashCode(0);
  if (technique < 16 && (other.HashCodesDirty & (1u << technique))) other.updateHashCode(technique);
  if (batch.HashCodes[0] != other.HashCodes[technique]) return false;
  // 3. Passes: the same shaders and byte-identical states.
  const STechnique& mine = batch.Renderer->getTechnique(0);
  const STechnique& theirs = other.Renderer->getTechnique(technique);
  if (mine.PassCount != theirs.PassCount) return false;
  for (uint8_t p = 0; p < mine.PassCount; ++p) {
    if (mine.Passes[p].Shader != theirs.Passes[p].Shader) return false;
    if (mine.Passes[p].RenderState != theirs.Passes[p].RenderState) return false;
  }
  // 4. The values.
  return batch.areParametersEqual(0, mine.PassCount, other, technique);
}

boost::intrusive_ptr<CMaterial> CGenericBaker::getBatchMaterial(const boost::intrusive_ptr<CMaterial>& material,
                                                                uint8_t technique) const {
  if (!material || !material->Renderer) return nullptr;
  const CMaterialRenderer& source = *material->Renderer;
  const SRenderPass* pass = firstPassOf(*material, technique);
  IVideoDriver* driver = source.Driver;
  CMaterialRendererManager* manager = driver ? driver->getMaterialRendererManager() : nullptr;
  if (!pass || !manager) return nullptr;

  if (m_batchRendererId == 0xffff) {
    const core::stringc name = core::randomString(20);
    manager->beginMaterialRenderer(name.c_str(), true);
    manager->beginTechnique("ZeTechnique", true);
    manager->addRenderPass(boost::intrusive_ptr<IShader>(const_cast<IShader*>(m_shader)), pass->RenderState);
    manager->endTechnique(true, source.getBindedLightCount(technique, 0));
    const uint16_t id = manager->endMaterialRenderer();
    if (id == 0xffff) return nullptr;
    const boost::intrusive_ptr<CMaterialRenderer>& renderer = manager->getMaterialRenderers().get(id);
    if (!renderer) return nullptr;
    renderer->initParametersToIdentity();
    m_batchMaterial = manager->getMaterialInstance(id, false);
    if (!m_batchMaterial) return nullptr;
    m_batchRendererId = id;
  } else if (m_batchMaterial && m_batchMaterial->Renderer) {
    CMaterialRenderer& batch = *m_batchMaterial->Renderer;
    if (batch.TechniqueCount && batch.getTechnique(0).PassCount &&
        batch.getTechnique(0).Passes[0].RenderState != pass->RenderState) {
      batch.setRenderState(0, 0, pass->RenderState);
    }
  }
  initParameters(*material, technique);
  return m_batchMaterial;
}

void CGenericBaker::initParameters(const CMaterial& material, uint8_t technique) const {
  if (!m_batchMaterial) return;
  const SRenderPass* to = firstPassOf(*m_batchMaterial, 0);
  const SRenderPass* from = firstPassOf(material, technique);
  if (!to || !from || !to->UniformBindings || !from->UniformBindings) return;
  // The two tables follow the shader's two parameter groups (the stages) one after another.
  const uint16_t n = to->getUniformCount() < from->getUniformCount() ? to->getUniformCount() : from->getUniformCount();
  for (uint16_t i = 0; i < n; ++i) {
    const uint16_t t = to->UniformBindings[i], s = from->UniformBindings[i];
    if ((t & 0x8000) || (s & 0x8000)) continue;
    if (m_batchMaterial->getParameterDef(t) && material.getParameterDef(s))
      core::copyParameter(*m_batchMaterial, t, material, s);
  }
}

}  // namespace video
}  // namespace strova
