/*
 * Runs of vertices are gathered in one CPU vertex store with a parallel 16-bit index store, and
 * flush hands the result to the driver as a single draw. The vertex count kept on m_streams is the
 * absolute end of the written vertices, while indices and the primitive range count from
 * m_batch_start. The queueing methods test whether a run fits, flush if it does not, then grow if
 * the emptied batch is still too small. That order matters because grow replaces both stores
 * without copying their contents. Material and texture are looked up only inside flush, so a batch
 * is drawn with whatever is set at that moment.
 */
#include "swfcore/render/buffered_renderer.h"

#include <cstring>

#include "base/bx_log.h"
#include "swfcore/text/texture_cache.h"
#include "video/EBufferTypes.h"
#include "video/EPixelFormat.h"
#include "video/EShaderParameterTypes.h"
#include "video/EVertexAttributeValueType.h"
#include "video/SColor.h"
#include "video/driver/C2DDriver.h"

namespace swfcore {

using boost::intrusive_ptr;
using namespace strova::video;

namespace {

// The stream offsets, the stride and the raw memory copies below all rest on this size: texture
// coordinates in bytes 0 to 7, colour in 8 to 11, position in 12 to 23.
static_assert(sizeof(BufferedRenderer::Vertex) == 24, "the batch vertex is 24 bytes");

// The engine's scratch usage: client memory the driver reads at each draw.
const E_BUFFER_USAGE BatchUsage = EBU_PROCESS;
const unsigned int ColourAttributeBit = 0x40000;
const int MaxBatchVertices = BufferedRenderer::MAX_BATCH_VERTICES;

}  // namespace

// The streams and the index buffer must exist before grow, which fills both. Without a driver
// neither buffer is made, grow returns early, the stores stay null and the queueing methods drop
// what they are given.
BufferedRenderer::BufferedRenderer(IVideoDriver* driver)
    : m_mode(render_handler::BUFFER_RESTART),
      m_wire_frame(false),
      m_batch_start(0),
      m_capacity(0),
      m_vertex_store(nullptr),
      m_index_store(nullptr),
      m_driver(driver),
      m_context(nullptr),
      m_blend_mode(0) {
  m_streams = createStreams(driver);
  m_primitives.IndexType = EIT_16BIT;
  m_primitives.PrimitiveType = EPT_TRIANGLE_STRIP;
  if (driver) m_primitives.IndexBuffer = driver->createBuffer(EBT_INDEX, BatchUsage, 0, nullptr, true);
  grow(INITIAL_CAPACITY);
}

BufferedRenderer::~BufferedRenderer() {}

intrusive_ptr<CVertexStreams> BufferedRenderer::createStreams(IVideoDriver* driver) {
  intrusive_ptr<CVertexStreams> streams = CVertexStreams::allocate(1, ColourAttributeBit);
  if (!streams || !driver) return streams;
  const intrusive_ptr<IBuffer> vertices = driver->createBuffer(EBT_VERTEX, BatchUsage, 0, nullptr, true);
  // In attribute order: position, texture coordinate set 0, colour.
  const unsigned int offsets[3] = {12, 0, 8};
  const unsigned short types[3] = {EVAVT_FLOAT, EVAVT_FLOAT, EVAVT_UBYTE};
  const unsigned short components[3] = {3, 2, 4};
  SVertexStreamData data[3];
  for (int i = 0; i < 3; ++i) {
    // The three attributes share one buffer and differ only in their offset, so replacing that
    // buffer's data in grow moves all of them at once.
    data[i].Buffer = vertices;
    data[i].Offset = offsets[i];
    data[i].ValueType = types[i];
    data[i].ComponentCount = components[i];
    data[i].Stride = sizeof(Vertex);
  }
  streams->setupStreams(data, streams->getAttributeMask(), false);
  return streams;
}

// Capacity is one number for both stores: room for vertex_count vertices and as many indices.
// Nothing is carried over from the old stores, so call this only when no undrawn run is queued;
// pointers into the old stores must not be used afterwards.
void BufferedRenderer::grow(int vertex_count) {
  if (!m_streams || !m_primitives.IndexBuffer) return;
  IBuffer* vertices = m_streams->getStreams()->Buffer.get();
  if (!vertices) return;
  const unsigned int vertex_bytes = static_cast<unsigned int>(vertex_count) * sizeof(Vertex);
  unsigned char* store = new unsigned char[vertex_bytes]();
  // The store is handed to the buffer, and m_vertex_store is only a typed view for writing into
  // it; the destructor here does not delete it.
  vertices->reset(vertex_bytes, store, true);
  m_vertex_store = reinterpret_cast<Vertex*>(store);
  const unsigned int index_bytes = static_cast<unsigned int>(vertex_count) * sizeof(uint16_t);
  unsigned char* indices = new unsigned char[index_bytes];
  m_primitives.IndexBuffer->reset(index_bytes, indices, true);
  m_index_store = reinterpret_cast<uint16_t*>(indices);
  m_capacity = vertex_count;
}

void BufferedRenderer::createBlendModeMaterial(const intrusive_ptr<CMaterialRenderer>& renderer, int index,
                                               const char* technique) {
  if (index < 0 || index >= BLEND_MODE_COUNT || !renderer) return;
  BlendMaterial& record = m_blend_materials[index];
  record.m_material = CMaterial::allocate(renderer, nullptr, 0);
  if (!record.m_material) return;
  record.m_renderer = record.m_material->Renderer;
  record.m_texture_param = record.m_renderer->getParameterID(EPST_TEXTURE, 0);
  record.m_color_param = record.m_renderer->getParameterID(EPST_DIFFUSE_COLOR, 0);
  const uint8_t id = record.m_renderer->getTechniqueID(technique);
  // 255 is the id for an unknown technique. The record is already usable at this point, with its
  // material and parameter ids set, so returning only leaves the technique unchanged.
  if (id == 255) {
    log_msg("unsupported blend mode technique: %s\n", technique ? technique : "");
    return;
  }
  record.m_material->Technique = id;
  record.m_material->setDirty();
}

// Wire frame wins over any blend mode, even if its record has no material. Otherwise a mode that
// is out of range or was never given a material falls back to record 0, which may itself be empty,
// so callers still check m_material.
const BufferedRenderer::BlendMaterial& BufferedRenderer::current_material() const {
  if (m_wire_frame) return m_blend_materials[WIRE_FRAME_BLEND_MODE];
  if (m_blend_mode >= 0 && m_blend_mode < BLEND_MODE_COUNT && m_blend_materials[m_blend_mode].m_material)
    return m_blend_materials[m_blend_mode];
  return m_blend_materials[0];
}

// The source must be interleaved exactly like Vertex, since whole records are copied and not
// single attributes. Without position data the target records are zeroed, so indices already
// pointing at them never read leftovers of an earlier batch.
void BufferedRenderer::copy_vertices(const CVertexStreams& source, int count, int at) {
  // The scratch array is one run of Vertex records; its position stream sits 12 bytes in.
  const SVertexStream* position = source.getStream(EVA_POSITION);
  if (position == source.getStreamsEnd() || !position->Buffer || !position->Buffer->getData()) {
    std::memset(m_vertex_store + at, 0, sizeof(Vertex) * static_cast<size_t>(count));
    return;
  }
  // Stepping back 12 bytes from the position leads to the start of the first record.
  const unsigned char* base =
      static_cast<const unsigned char*>(position->Buffer->getData()) + position->byteOffset() - 12;
  std::memcpy(m_vertex_store + at, base, sizeof(Vertex) * static_cast<size_t>(count));
}

// The two counts use different origins: with m_batch_start 100 and written 150, VertexEnd becomes
// 50 while the streams keep 150.
void BufferedRenderer::finish_run(int written) {
  m_primitives.VertexStart = 0;
  m_primitives.VertexEnd = static_cast<unsigned int>(written - m_batch_start);
  m_streams->setVertexCount(static_cast<unsigned int>(written));
}

void BufferedRenderer::queueBuffer(const intrusive_ptr<CVertexStreams>& source, E_PRIMITIVE_TYPE type) {
  if (!source || !m_streams || !m_vertex_store) return;
  const int count = static_cast<int>(source->getVertexCount());
  if (count <= 0) return;
  // The 2 leaves room for the joining vertices of a strip and is applied to lists as well, so the
  // longest run accepted is 65534 vertices.
  if (count + 2 > MaxBatchVertices) {
    log_msg("BufferedRenderer: a run of %d vertices cannot be indexed with 16 bits\n", count);
    return;
  }
  int written = static_cast<int>(m_streams->getVertexCount());
  int need = written + count + 2;
  // A need equal to the capacity already flushes, but growth waits for a larger one: with capacity
  // 1024 and an empty batch, a run of 1022 vertices needs 1024 and fits without growing.
  if (need >= m_capacity || type != m_primitives.PrimitiveType || need - m_batch_start > MaxBatchVertices) {
    flush();
    m_primitives.PrimitiveType = static_cast<unsigned short>(type);
    // Read again after the flush: the count is 0 in restart mode, but in append mode it stays at
    // the end of the drawn vertices.
    written = static_cast<int>(m_streams->getVertexCount());
    need = written + count + 2;
  }
  if (need > m_capacity) grow(need);
  const bool strip = type == EPT_TRIANGLE_STRIP;
  unsigned int index = m_primitives.IndexCount;
  // Two strips of 4 vertices in an empty batch: the first takes indices 0 to 3 and repeats its
  // last vertex as 4. The second repeats its first vertex as 5, takes 6 to 9 and closes with 10,
  // so both batch counts end at 11.
  if (strip && written > 0) {
    copy_vertices(*source, 1, written);
    m_index_store[index++] = static_cast<uint16_t>(written - m_batch_start);
    ++written;
  }
  for (int i = 0; i < count; ++i) m_index_store[index++] = static_cast<uint16_t>(written + i - m_batch_start);
  copy_vertices(*source, count, written);
  written += count;
  if (strip) {
    m_vertex_store[written] = m_vertex_store[written - 1];
    m_index_store[index++] = static_cast<uint16_t>(written - m_batch_start);
    ++written;
  }
  m_primitives.IndexCount = index;
  finish_run(written);
}

void BufferedRenderer::queueIndexedTriangles(const intrusive_ptr<CVertexStreams>& source, const uint16_t* indices,
                                             int count) {
  if (!source) return;
  const int vertices = static_cast<int>(source->getVertexCount());
  Vertex* out = reserveIndexedTriangles(vertices, indices, count);
  // The returned pointer is turned back into a position because copy_vertices addresses the store
  // by index, and a growth inside the reserve call may have replaced the store.
  if (out && vertices > 0) copy_vertices(*source, vertices, static_cast<int>(out - m_vertex_store));
}

// The run is already counted in the batch when this returns, so the caller must fill all its
// vertices before the next flush, growth or queued run. Each index must be below vertices; that is
// not checked.
BufferedRenderer::Vertex* BufferedRenderer::reserveIndexedTriangles(int vertices, const uint16_t* indices, int count) {
  if (!m_streams || !m_vertex_store || vertices < 0 || count < 0 || (count > 0 && !indices)) return nullptr;
  if (vertices > MaxBatchVertices) {
    log_msg("BufferedRenderer: a run of %d vertices cannot be indexed with 16 bits\n", vertices);
    return nullptr;
  }
  int written = static_cast<int>(m_streams->getVertexCount());
  int need_vertices = written + vertices;
  int need_indices = static_cast<int>(m_primitives.IndexCount) + count;
  if (need_vertices >= m_capacity || need_indices > m_capacity || m_primitives.PrimitiveType != EPT_TRIANGLES ||
      need_vertices - m_batch_start > MaxBatchVertices) {
    flush();
    m_primitives.PrimitiveType = EPT_TRIANGLES;
    written = static_cast<int>(m_streams->getVertexCount());
    need_vertices = written + vertices;
    need_indices = static_cast<int>(m_primitives.IndexCount) + count;
  }
  const int n = need_vertices > need_indices ? need_vertices : need_indices;
  if (n > m_capacity) grow(n);
  if (!m_vertex_store) return nullptr;
  uint16_t* out = m_index_store + m_primitives.IndexCount;
  // Indices are rebased from the run to the batch: with m_batch_start 100 and written 130, index 2
  // is stored as 32.
  for (int i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(indices[i] + written - m_batch_start);
  m_primitives.IndexCount += static_cast<unsigned int>(count);
  finish_run(written + vertices);
  return m_vertex_store + written;
}

// The entries between two flushes are copied as one piece: their vertices with one copy,
// their indices moved by one offset (16-bit arithmetic, as each index is stored). When
// the run's entries are all alike, how many of them the batch still takes is counted at
// once; an entry it does not take goes the way of reserveIndexedTriangles (flush, growth).
// The batch's counts are brought up to date before every flush and growth, which read or
// replace the store.
void BufferedRenderer::queueRecorded(const render_cache& cache, const render_cache::kept_run& run) {
  if (!m_streams || !m_vertex_store || run.m_entry_count <= 0) return;
  const render_cache::entry* entries = cache.m_entries.data() + run.m_first_entry;
  const Vertex* vertices = cache.m_kept_vertices.data() + run.m_first_vertex;
  const uint16_t* indices = cache.m_kept_indices.data() + run.m_first_index;
  const int alike_vertices = run.m_vertex_count, alike_indices = run.m_index_count;
  const bool alike = alike_vertices > 0 && alike_indices >= 0;
  int written = static_cast<int>(m_streams->getVertexCount());
  int index_count = static_cast<int>(m_primitives.IndexCount);
  int capacity = m_capacity;
  int batch_start = m_batch_start;
  bool triangles = m_primitives.PrimitiveType == EPT_TRIANGLES;
  // The run's vertices and indices taken so far, and those already in the store.
  int run_vertices = 0, run_indices = 0, stored_vertices = 0, stored_indices = 0;
  // Writes the part of the run that was counted but not yet copied, then publishes the counts. It
  // works from the local written, index_count and batch_start, so it must run before these are
  // reloaded after a flush. With nothing pending it only updates the counts.
  const auto store = [&] {
    const int piece_vertices = run_vertices - stored_vertices;
    const int piece_indices = run_indices - stored_indices;
    const int at = written - piece_vertices;
    if (piece_vertices > 0)
      std::memcpy(m_vertex_store + at, vertices + stored_vertices, sizeof(Vertex) * static_cast<size_t>(piece_vertices));
    // Kept indices count from the start of the cache's vertices, modulo 65536. For first vertex
    // 70000 going to position 10 of a batch starting at 0, the offset wraps to 61082; vertex
    // 70003, kept as 4467, then becomes 65549, which wraps to 13, as wanted.
    const uint16_t offset = static_cast<uint16_t>(at - batch_start - (run.m_first_vertex + stored_vertices));
    const uint16_t* from = indices + stored_indices;
    uint16_t* out = m_index_store + (index_count - piece_indices);
    for (int i = 0; i < piece_indices; ++i) out[i] = static_cast<uint16_t>(from[i] + offset);
    stored_vertices = run_vertices;
    stored_indices = run_indices;
    m_primitives.IndexCount = static_cast<unsigned int>(index_count);
    finish_run(written);
  };
  for (int n = 0; n < run.m_entry_count;) {
    if (alike && triangles) {
      // The k-th further entry fits while written + k v < capacity, index count + k i <=
      // capacity and written + k v - batch start <= the 16-bit limit.
      int take = run.m_entry_count - n;
      // With capacity 1024, written 1000 and 4 vertices per entry this gives 23 / 4 = 5, ending at
      // 1020; a sixth entry would reach 1024, which the single-entry test below answers with a
      // flush.
      const int by_vertices = capacity - written - 1 < 0 ? 0 : (capacity - written - 1) / alike_vertices;
      if (by_vertices < take) take = by_vertices;
      if (alike_indices > 0) {
        const int by_indices = capacity - index_count < 0 ? 0 : (capacity - index_count) / alike_indices;
        if (by_indices < take) take = by_indices;
      }
      const int room = MaxBatchVertices - (written - batch_start);
      const int by_limit = room < 0 ? 0 : room / alike_vertices;
      if (by_limit < take) take = by_limit;
      if (take > 0) {
        written += take * alike_vertices;
        index_count += take * alike_indices;
        run_vertices += take * alike_vertices;
        run_indices += take * alike_indices;
        n += take;
        continue;
      }
    }
    // Reached for unlike entries, for a batch that is not yet a triangle list, or when no further
    // entry fits. After the flush below, alike entries go back to being counted in bulk.
    const int vertex_count = entries[n].m_vertex_count;
    const int entry_indices = entries[n].m_index_count;
    int need_vertices = written + vertex_count;
    int need_indices = index_count + entry_indices;
    if (need_vertices >= capacity || need_indices > capacity || !triangles ||
        need_vertices - batch_start > MaxBatchVertices) {
      store();
      flush();
      m_primitives.PrimitiveType = EPT_TRIANGLES;
      triangles = true;
      written = static_cast<int>(m_streams->getVertexCount());
      index_count = static_cast<int>(m_primitives.IndexCount);
      batch_start = m_batch_start;
      need_vertices = written + vertex_count;
      need_indices = index_count + entry_indices;
    }
    const int need = need_vertices > need_indices ? need_vertices : need_indices;
    // This can hold only after the flush above, since a need beyond the capacity also meets that
    // condition. Growth therefore discards drawn vertices only.
    if (need > capacity) {
      store();
      grow(need);
      capacity = m_capacity;
      if (!m_vertex_store) return;
    }
    written = need_vertices;
    index_count = need_indices;
    run_vertices += vertex_count;
    run_indices += entry_indices;
    ++n;
  }
  store();
}

// Set again at each wire frame flush, on the material of record 16 only, so the blend mode
// materials keep their own state.
void BufferedRenderer::apply_wire_frame_state() {
  const intrusive_ptr<CMaterial>& material = m_blend_materials[WIRE_FRAME_BLEND_MODE].m_material;
  if (!material) return;
  setLineWidth(material, 1.0f);
  setColorMask(material, true, true, true, true);
  setBlendEnable(material, false);
  setDepthTestEnable(material, false);
  setPolygonModes(material, EPM_LINE, EPM_LINE);
}

// A null texture is still bound, but the diffuse colour then keeps its previous value. Parameters
// the renderer does not have are skipped.
void BufferedRenderer::bind_texture(const BlendMaterial& record, const intrusive_ptr<ITexture>& texture) {
  if (!record.m_material) return;
  if (record.m_texture_param != 0xffff) record.m_material->setParameter(record.m_texture_param, 0u, texture);
  if (record.m_color_param != 0xffff && texture) {
    const bool alpha_only = texture->getPixelFormat() == EPF_A8;
    record.m_material->setParameterCvt(record.m_color_param, 0u, alpha_only ? SColorf(1, 1, 1, 0) : SColorf(0, 0, 0, 0));
  }
}

void BufferedRenderer::flush() {
  if (!m_streams || m_streams->getVertexCount() == 0) return;
  // Glyphs written this frame must reach their textures before the batch draws them.
  texture_cache::unlock_all(m_context);
  const unsigned int total = m_streams->getVertexCount();
  const int start_bytes = m_batch_start * static_cast<int>(sizeof(Vertex));
  // The driver is shown only the undrawn part: with m_batch_start 100 and a total of 150 it gets
  // 50 vertices at an offset of 2400 bytes, which is why indices count from the batch start.
  m_streams->setVertexCount(total - static_cast<unsigned int>(m_batch_start));
  m_streams->addOffset(start_bytes);
  if (m_wire_frame) apply_wire_frame_state();
  const BlendMaterial& record = current_material();
  bind_texture(record, m_texture);
  if (m_driver) {
    m_driver->setMaterial(record.m_material, record.m_material ? record.m_material->getTechnique() : 255, nullptr);
    m_driver->draw(m_streams, m_primitives, nullptr, nullptr);
  }
  // The offset has to be taken back exactly, or the next flush would add its own on top and copies
  // would no longer match what is drawn.
  m_streams->addOffset(-start_bytes);
  // Append moves the batch start past what was drawn, so the vertex store keeps filling until
  // rewind. Restart reuses the store from the front and relies on m_batch_start being 0.
  if (m_mode == render_handler::BUFFER_APPEND) {
    m_batch_start = static_cast<int32_t>(total);
    m_streams->setVertexCount(total);
  } else {
    m_streams->setVertexCount(0);
  }
  m_primitives.VertexStart = 0;
  m_primitives.VertexEnd = 0;
  // Indices start over in both modes, so the next batch overwrites the index store from its
  // beginning even when the vertices are kept.
  m_primitives.IndexCount = 0;
}

// Queued but undrawn runs are dropped. Capacity, primitive type, texture and blend mode stay as
// they are, so a store grown in one frame serves the next.
void BufferedRenderer::rewind() {
  if (m_streams) m_streams->setVertexCount(0);
  m_batch_start = 0;
  m_primitives.IndexCount = 0;
  m_primitives.VertexStart = 0;
  m_primitives.VertexEnd = 0;
}

// Call with an empty, rewound batch: growing discards queued vertices, and restart mode needs a
// batch start of 0. The store never shrinks here.
void BufferedRenderer::set_buffer_capacity(render_handler::buffer_mode mode, int vertex_count) {
  m_mode = mode;
  if (vertex_count > m_capacity) grow(vertex_count);
}

}  // namespace swfcore
