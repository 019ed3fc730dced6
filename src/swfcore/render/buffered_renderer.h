// The vertex batch of the engine render handler: many small runs of vertices (shape
// meshes, bitmap quads, mask regions) appended to one engine vertex buffer with a 16-bit
// index buffer and drawn with one driver call per batch. The handler flushes the batch when
// its texture, blend mode, primitive type or mask state is about to change; the batch
// flushes itself when a run does not fit or changes the primitive type, and grows right
// after that flush.
//
//   BufferedRenderer batch(driver);
//   batch.createBlendModeMaterial(renderer, 0, "default");
//   batch.queueBuffer(scratch, EPT_TRIANGLE_STRIP);    // scratch: Vertex records
//   batch.flush();                                      // one draw of everything queued
//
// Strips of one batch are joined by repeating the last vertex of one and the first of the
// next (degenerate triangles). In mode 1 (append) drawn vertices stay in the buffer and the
// next batch follows them, so nothing drawn in a frame is overwritten before it ends.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "swfcore/render/batch_vertex.h"
#include "swfcore/render/render_cache.h"
#include "swfcore/render_handler.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"
#include "video/EPrimitiveTypes.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"

namespace swfcore {

class player_context;

class BufferedRenderer {
 public:
  // The vertex format of the batch and of the handler's scratch array: 24 bytes.
  typedef batch_vertex Vertex;

  // The engine material of one blend mode; both ids are 0xffff when the renderer has none.
  struct BlendMaterial {
    boost::intrusive_ptr<strova::video::CMaterialRenderer> m_renderer;
    boost::intrusive_ptr<strova::video::CMaterial> m_material;
    uint16_t m_texture_param = 0xffff;
    uint16_t m_color_param = 0xffff;
  };

  static const int BLEND_MODE_COUNT = 17;
  static const int INITIAL_CAPACITY = 1024;
  static const int WIRE_FRAME_BLEND_MODE = 16;
  // 16-bit indices address at most this many vertices of one batch.
  static const int MAX_BATCH_VERTICES = 65536;

  explicit BufferedRenderer(strova::video::IVideoDriver* driver);
  ~BufferedRenderer();
  BufferedRenderer(const BufferedRenderer&) = delete;
  BufferedRenderer& operator=(const BufferedRenderer&) = delete;

  // A stream set in the batch's vertex format (position, texture coordinate set 0, colour)
  // over one empty vertex buffer of the driver; the batch and the handler's scratch array
  // are made with it.
  static boost::intrusive_ptr<strova::video::CVertexStreams> createStreams(strova::video::IVideoDriver* driver);
  // Fills the record of blend mode index with a material of the renderer using the named
  // technique; an unknown technique is logged and the material keeps its first one.
  void createBlendModeMaterial(const boost::intrusive_ptr<strova::video::CMaterialRenderer>& renderer, int index,
                               const char* technique);
  // Appends source's vertex count vertices, drawn as a triangle strip or a triangle list.
  void queueBuffer(const boost::intrusive_ptr<strova::video::CVertexStreams>& source,
                   strova::video::E_PRIMITIVE_TYPE type);
  // Appends source's vertices with their own triangle indices (relative to the run).
  void queueIndexedTriangles(const boost::intrusive_ptr<strova::video::CVertexStreams>& source,
                             const uint16_t* indices, int count);
  // The same run without a source: the batch takes the indices as queueIndexedTriangles
  // does (flushing and growing alike) and returns where the caller writes the run's
  // vertex_count vertices, or null when nothing could be queued.
  Vertex* reserveIndexedTriangles(int vertex_count, const uint16_t* indices, int count);
  // A kept run of a render cache, as reserveIndexedTriangles with each of its entries'
  // vertex count and indices in turn would take it: the same flushes, growth and final
  // batch, with the kept vertices and indices. Every entry of the run has a vertex count
  // from 1 to MAX_BATCH_VERTICES and a non-negative index count.
  void queueRecorded(const render_cache& cache, const render_cache::kept_run& run);
  // Draws the batch, if it holds anything, with one driver call.
  void flush();
  // Empties the batch without drawing (the start of a frame).
  void rewind();
  // Mode and room between frames: the store grows to vertex_count when that is larger.
  void set_buffer_capacity(render_handler::buffer_mode mode, int vertex_count);
  void set_wire_frame(bool on) { m_wire_frame = on; }
  void set_context(player_context* context) { m_context = context; }

  // The texture parameter of the record's material = texture; with a texture, the diffuse
  // colour (1, 1, 1, 0) for an A8 one, else (0, 0, 0, 0).
  static void bind_texture(const BlendMaterial& record, const boost::intrusive_ptr<strova::video::ITexture>& texture);
  // The record drawn with now: the blend mode's own, else mode 0's; mode 16 in wire frame.
  const BlendMaterial& current_material() const;

  render_handler::buffer_mode m_mode;
  bool m_wire_frame;
  int32_t m_batch_start;
  int32_t m_capacity;
  boost::intrusive_ptr<strova::video::CVertexStreams> m_streams;
  strova::video::CPrimitiveStream m_primitives;
  Vertex* m_vertex_store;
  uint16_t* m_index_store;
  strova::video::IVideoDriver* m_driver;
  player_context* m_context;
  BlendMaterial m_blend_materials[BLEND_MODE_COUNT];
  boost::intrusive_ptr<strova::video::ITexture> m_texture;
  int32_t m_blend_mode;

 private:
  void grow(int vertex_count);
  // Copies count vertices of source (from its first) to the store at position at.
  void copy_vertices(const strova::video::CVertexStreams& source, int count, int at);
  void finish_run(int written);
  void apply_wire_frame_state();

 public:
  // Mask state 0 (none), 1 (submitting a mask) or 2 (masked content) on the current
  // material: depth test, function and writes, blending and the colour mask.
  void applyMaskState(int state);
};

}  // namespace swfcore
