/*
 * Gathers the ribbons of many emitters into one shared vertex array and draws them with a single
 * indexed call. Adding an emitter gives it an index list of its own and rebuilds the shared
 * arrays, handing out one slice of the vertices per emitter. Update lets the emitters write
 * straight into their slices; Render then packs the index lists of the visible ones into the
 * shared index array and submits it. The driver's buffers wrap those arrays, so they have to be
 * repointed whenever the arrays are replaced.
 */
#include "game/render/Trail.h"

#include <algorithm>
#include <cstring>

#include "collada/database/CColladaDatabase.h"
#include "game/render/FirstPassStates.h"
#include "kestrbase/memory/CustomAlloc.h"
#include "os/Printer.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"
#include "video/EMaterialTypes.h"
#include "video/EVertexAttributes.h"
#include "video/IBuffer.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRendererManager.h"

using namespace strova;

namespace {

const char* const AdditiveEffectFile = "CustomEffects.bdae";
const char* const AdditiveEffect = "Unlit Textured Additive Alpha Blend No Depth No Culling";
// Vertex numbers and index counts are 16 bits.
const uint32_t MaxVertices = 65536;
// One less than the vertex limit: vertex numbers run from 0 to 65,535, whereas this is a count
// that must itself fit in 16 bits.
const uint32_t MaxIndices = 65535;

void* defaultAllocate(unsigned size) { return CustomAlloc(size); }
void defaultFree(void* block) { CustomFree(block); }

scene::CSceneManager* gameSceneManager() { return Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr; }

video::IVideoDriver* gameDriver() {
  scene::CSceneManager* manager = gameSceneManager();
  return manager ? manager->getVideoDriver() : nullptr;
}

void setStream(video::CVertexStreams& streams, video::E_VERTEX_ATTRIBUTE attribute,
               const boost::intrusive_ptr<video::IBuffer>& buffer, unsigned offset,
               video::E_VERTEX_ATTRIBUTE_VALUE_TYPE type, unsigned short components) {
  video::SVertexStream* s = streams.getStream(attribute);
  if (s == streams.getStreamsEnd()) return;
  s->Buffer = buffer;
  s->Offset = offset;
  s->ValueType = static_cast<unsigned short>(type);
  s->ComponentCount = components;
  s->Stride = sizeof(STrailVertex);
}

}  // namespace

// The shared arrays and the emitters' index lists all pass through this pair. Change both
// together, and only while no trail holds memory, or a block is released by a function that does
// not match its allocator.
void* (*Trail::s_allocate)(unsigned) = defaultAllocate;
void (*Trail::s_free)(void*) = defaultFree;

void Trail::ResetAllocatorForTests() {
  s_allocate = defaultAllocate;
  s_free = defaultFree;
}

Trail::Trail(int segmentCount, const boost::intrusive_ptr<video::ITexture>& texture, unsigned width,
             unsigned minStep, bool additive)
    : m_segmentCount(segmentCount),
      m_width(static_cast<float>(width)),
      m_minStep(static_cast<float>(minStep)),
      m_vertices(nullptr),
      m_indices(nullptr),
      m_vertexCount(0),
      m_indexCount(0),
      m_fadeTail(false),
      m_softHead(false),
      m_widthFollowsAlpha(false),
      m_additive(additive) {
  // An emitter's index list holds 6 x s 16-bit numbers and its cursors are 16 bits.
  if (segmentCount < 0 || 6ull * static_cast<unsigned>(segmentCount) > MaxIndices ||
      2ull * (static_cast<unsigned>(segmentCount) + 1) > MaxVertices) {
    os::Printer::logf(ELOG_WARNING, "Trail: %d segments pass the 16-bit index limit; the trail keeps none",
                      segmentCount);
    // With zero segments CalculateTrailBuffers returns early, so the arrays stay null and Render
    // draws nothing, though emitters can still be added.
    m_segmentCount = 0;
  }
  makeMaterial(texture);
}

// Runs only from the constructor. A trail built before the game has a driver therefore gets no
// material here, and later SetTexture calls do nothing until one is set.
void Trail::makeMaterial(const boost::intrusive_ptr<video::ITexture>& texture) {
  video::IVideoDriver* driver = gameDriver();
  if (!driver) return;
  if (m_additive) {
    collada::CColladaDatabase database(AdditiveEffectFile);
    boost::intrusive_ptr<video::CMaterialRenderer> renderer =
        database.getResFile() ? database.constructEffect(driver, AdditiveEffect, nullptr) : nullptr;
    if (renderer) m_material = video::CMaterial::allocate(renderer, nullptr, 0);
  } else if (video::CMaterialRendererManager* renderers = driver->getMaterialRendererManager()) {
    m_material = renderers->createMaterialInstance(video::EMT_UNLIT_TEXTURED_BLEND_NO_DEPTH);
  }
  if (!m_material) {
    os::Printer::logf(ELOG_WARNING, "Trail: no %s material; the trail draws without one",
                      m_additive ? AdditiveEffect : "Unlit Textured Blend No Depth");
    return;
  }
  SetTexture(texture);
  SetFirstPassState(m_material.get(), EFPS_CULL_FACE, false);
}

void Trail::SetTexture(const boost::intrusive_ptr<video::ITexture>& texture) {
  if (!m_material || !m_material->Renderer) return;
  const uint16_t id = m_material->Renderer->getParameterID(video::EPST_TEXTURE, 0);
  if (id != 0xffff) m_material->setParameter(id, 0u, texture);
}

// Emitters are detached directly rather than through RemoveTrailSceneNode, which would erase from
// the list being walked. Clearing their owner also keeps a node that outlives the trail from
// calling back into it when it is destroyed.
Trail::~Trail() {
  m_streams.reset();
  m_material.reset();
  for (TrailSceneNode* node : m_emitters) detach(node);
  m_emitters.clear();
  freeArrays();
  m_vertexBuffer.reset();
  m_indexBuffer.reset();
}

// The index list is the emitter's own block and is freed; its vertices are a slice of the trail's
// array, so that pointer is only dropped. The caller takes the node out of m_emitters.
void Trail::detach(TrailSceneNode* node) {
  if (node->m_indices) s_free(node->m_indices);
  node->m_indices = nullptr;
  node->m_indexCapacity = 0;
  node->m_indexCount = 0;
  node->m_indexCursor = 0;
  node->m_vertices = nullptr;
  node->m_vertexCapacity = 0;
  node->m_vertexCursor = 0;
  node->m_owner = nullptr;
}

void Trail::AddTrailSceneNode(TrailSceneNode* node) {
  if (!node) return;
  // Leaves the old trail first, even if that is this one, so a node is never listed twice and
  // adding it again moves it to the end. If the limit check below then refuses it, it belongs to
  // no trail.
  if (node->m_owner) node->m_owner->RemoveTrailSceneNode(node);
  const uint64_t n = m_emitters.size() + 1, s = static_cast<uint64_t>(m_segmentCount);
  // With 24 segments an emitter takes 144 indices and 50 vertices: 455 emitters need 65,520
  // indices and fit, while the 456th would need 65,664 and is refused.
  if (2 * n * (s + 1) > MaxVertices || 6 * n * s > MaxIndices) {
    os::Printer::logf(ELOG_WARNING, "Trail: emitter %u of %d segments passes the 16-bit vertex or index limit; refused",
                      static_cast<unsigned>(n), m_segmentCount);
    return;
  }
  node->m_lastPosition = core::vector3df(0, 0, 0);
  node->m_restart = true;
  node->m_width = m_width;
  node->m_minStep = m_minStep;
  node->m_premultiplied = m_additive;
  node->m_fadeTail = m_fadeTail;
  node->m_softHead = m_softHead;
  node->m_widthFollowsAlpha = m_widthFollowsAlpha;
  node->m_indexCount = 0;
  node->m_indexCapacity = static_cast<uint16_t>(6 * m_segmentCount);
  node->m_indices = nullptr;
  if (node->m_indexCapacity) {
    node->m_indices = static_cast<uint16_t*>(s_allocate(node->m_indexCapacity * sizeof(uint16_t)));
    // If the allocation fails the emitter stays in the list with capacity 0, which makes its
    // Update return before writing and Render skip it.
    if (node->m_indices)
      std::memset(node->m_indices, 0, node->m_indexCapacity * sizeof(uint16_t));
    else
      node->m_indexCapacity = 0;
  }
  node->m_owner = this;
  m_emitters.push_back(node);
  CalculateTrailBuffers();
}

void Trail::RemoveTrailSceneNode(TrailSceneNode* node) {
  auto found = std::find(m_emitters.begin(), m_emitters.end(), node);
  if (found == m_emitters.end()) {
    // A node that is not in the list still triggers a rebuild, which empties the ring of each
    // emitter that is.
    CalculateTrailBuffers();
    return;
  }
  detach(node);
  // No rebuild follows: the other emitters keep their slices and vertex numbers, and the removed
  // slice stays unused until the next CalculateTrailBuffers.
  m_emitters.erase(found);
}

void Trail::freeArrays() {
  if (m_vertices) s_free(m_vertices);
  if (m_indices) s_free(m_indices);
  m_vertices = nullptr;
  m_indices = nullptr;
}

// Both arrays or neither: if one allocation fails the other is freed, and both pointers are null
// on return.
bool Trail::allocateArrays(uint32_t vertexCount, uint32_t indexCount) {
  m_vertices = static_cast<STrailVertex*>(s_allocate(vertexCount * sizeof(STrailVertex)));
  m_indices = static_cast<uint16_t*>(s_allocate(indexCount * sizeof(uint16_t)));
  if (!m_vertices || !m_indices) {
    freeArrays();
    return false;
  }
  const STrailVertex blank = {{0, 0, 0}, {0, 0}, {0, 0, 0}, video::SColor()};
  for (uint32_t i = 0; i < vertexCount; ++i) m_vertices[i] = blank;
  std::memset(m_indices, 0, indexCount * sizeof(uint16_t));
  return true;
}

// Two emitters of 24 segments give 288 indices and 100 vertices, with the second slice starting at
// vertex 50. A slice has one cross-section more than its segments, since 24 quads in a row have 25
// edges. With no emitters or no segments the present arrays are left as they are.
void Trail::CalculateTrailBuffers() {
  const uint32_t n = static_cast<uint32_t>(m_emitters.size()), s = static_cast<uint32_t>(m_segmentCount);
  if (n * s == 0) return;
  m_indexCount = 6 * n * s;
  m_vertexCount = 2 * n * (s + 1);
  freeArrays();
  if (!allocateArrays(m_vertexCount, m_indexCount)) {
    // Nothing to write into: no emitter keeps a ring and nothing is drawn.
    os::Printer::logf(ELOG_ERROR, "Trail: no memory for %u vertices and %u indices; the trail draws nothing",
                      m_vertexCount, m_indexCount);
    m_vertexCount = m_indexCount = 0;
    // Needed on failure too: the old arrays are already freed, and existing buffers would
    // otherwise still point at them.
    pointBuffers();
    for (TrailSceneNode* node : m_emitters) {
      node->m_vertices = nullptr;
      node->m_vertexCapacity = 0;
      node->m_vertexCursor = 0;
      node->m_indexCount = 0;
      node->m_indexCursor = 0;
    }
    return;
  }
  pointBuffers();
  const uint16_t capacity = static_cast<uint16_t>(2 * (s + 1));
  for (uint32_t k = 0; k < n; ++k) {
    TrailSceneNode* node = m_emitters[k];
    // Added to each index the emitter writes, so its list already holds numbers into the whole
    // shared array.
    node->m_firstVertex = static_cast<uint16_t>(k * capacity);
    node->m_vertices = m_vertices + k * capacity;
    node->m_vertexCursor = 0;
    node->m_indexCount = 0;
    node->m_indexCursor = 0;
    node->m_vertexCapacity = capacity;
  }
}

// Creates the streams and buffers the first time a driver is available and afterwards only
// repoints them at the current arrays. Without a driver it leaves m_streams null, which Render
// checks, and the next rebuild tries again.
void Trail::pointBuffers() {
  const unsigned vertexBytes = m_vertexCount * sizeof(STrailVertex), indexBytes = m_indexCount * sizeof(uint16_t);
  if (m_streams) {
    if (m_vertexBuffer) m_vertexBuffer->reset(vertexBytes, m_vertices, false);
    if (m_indexBuffer) m_indexBuffer->reset(indexBytes, m_indices, false);
  } else {
    video::IVideoDriver* driver = gameDriver();
    if (!driver) return;
    const unsigned mask = 1u << video::EVA_POSITION | 1u << video::EVA_TEXCOORD0 | 1u << video::EVA_NORMAL |
                          1u << video::EVA_COLOR0;
    m_streams = video::CVertexStreams::allocate(1, mask);
    // Buffers over the arrays themselves: a draw reads what the arrays hold at that moment.
    m_vertexBuffer = driver->createBuffer(video::EBT_VERTEX, video::EBU_PROCESS, vertexBytes, m_vertices, false);
    m_indexBuffer = driver->createBuffer(video::EBT_INDEX, video::EBU_PROCESS, indexBytes, m_indices, false);
  }
  if (!m_streams) return;
  // The offsets follow STrailVertex: three floats of position end at 12, two of texture
  // coordinates at 20, three of normal at 32, and the four colour bytes complete the 36-byte
  // stride. Change them together with the struct.
  setStream(*m_streams, video::EVA_POSITION, m_vertexBuffer, 0, video::EVAVT_FLOAT, 3);
  setStream(*m_streams, video::EVA_TEXCOORD0, m_vertexBuffer, 12, video::EVAVT_FLOAT, 2);
  setStream(*m_streams, video::EVA_NORMAL, m_vertexBuffer, 20, video::EVAVT_FLOAT, 3);
  setStream(*m_streams, video::EVA_COLOR0, m_vertexBuffer, 32, video::EVAVT_UBYTE, 4);
  m_streams->setVertexCount(m_vertexCount);
  m_streams->updateStates(false);
}

void Trail::TrailReset() {
  for (TrailSceneNode* node : m_emitters) node->TrailSceneNodeReset();
}

void Trail::Update() {
  // By index: an update never changes the list, but stays safe if it ever did.
  for (size_t i = 0; i < m_emitters.size(); ++i) m_emitters[i]->Update();
}

void Trail::Render() {
  if (!m_vertices || !m_indices) return;
  uint32_t count = 0;
  for (TrailSceneNode* node : m_emitters) {
    if (!node->isVisible() || node->m_indexCount == 0 || !node->m_indices) continue;
    // Lists can be joined without renumbering because their indices are already absolute. They fit
    // because each holds at most 6 x segments entries, the share CalculateTrailBuffers reserved.
    // Lists of 30 and 12 indices, for example, give a draw of 42.
    std::memcpy(m_indices + count, node->m_indices, node->m_indexCount * sizeof(uint16_t));
    count += node->m_indexCount;
  }
  scene::CSceneManager* manager = gameSceneManager();
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (count == 0 || !manager || !manager->getActiveCamera() || !driver || !m_streams) return;
  // The vertices are in world space.
  driver->setTransform(video::ETS_WORLD, core::CMatrix4<float>(core::CMatrix4<float>::EM4CONST_IDENTITY));
  driver->setMaterial(m_material, m_material ? m_material->getTechnique() : 255, nullptr);
  video::CPrimitiveStream triangles;
  triangles.IndexBuffer = m_indexBuffer;
  triangles.Offset = 0;
  triangles.IndexCount = count;
  triangles.VertexStart = 0;
  // The whole array, not just the visible part: hidden or removed emitters can leave unused slices
  // between the ones drawn.
  triangles.VertexEnd = m_vertexCount;
  triangles.IndexType = video::EIT_16BIT;
  triangles.PrimitiveType = video::EPT_TRIANGLES;
  driver->draw(m_streams, triangles, nullptr, nullptr);
}
