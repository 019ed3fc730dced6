/*
 * Brackets a movie frame on the video driver and owns what the draw calls share: the scratch
 * vertices, the white texture and the blend materials. The constructor prepares these once.
 * begin_display saves the driver's transforms, viewport, batching option and render state before
 * it installs the frame's own; end_display draws what is still queued and then puts the saved
 * values back. The matrices built at the start of a frame are kept in members, so they can be
 * installed again after outside drawing has replaced them.
 */
#include "swfcore/render/render_handler_strova.h"

#include <cmath>
#include <cstring>

#include "base/bx_log.h"
#include "collada/database/CColladaDatabase.h"
#include "swfcore/render/render_cache.h"
#include "video/EBufferTypes.h"
#include "video/ETransformationStates.h"
#include "video/IRenderTarget.h"
#include "video/driver/C2DDriver.h"

namespace swfcore {

using boost::intrusive_ptr;
using namespace strova::video;
using strova::core::CMatrix4;

// One byte for each of the 4 x 4 texels the constructor asks for; the length here and the size
// there have to change together.
const uint8_t render_handler_strova::s_no_bitmap_data[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                                             255, 255, 255, 255, 255, 255, 255, 255};

namespace {

const char* const EffectsFileName = "swfcore_effects.bdae";
const char* const EffectName = "_1_-_Default-fx";
// The driver's own draw batching: off for the whole frame.
const unsigned int BatchingOption = IVideoDriver::EVDO_BATCHING;
const int DepthBuffer = 2;

struct SBlendTechnique {
  int Mode;
  const char* Technique;
};
// Mode 15 is MASK_BLEND_MODE. It shares the "default" technique with plain drawing but gets its
// own createBlendModeMaterial call, as does each row. A mode without a row gets no material from
// this table.
const SBlendTechnique BlendTechniques[] = {{0, "default"},  {1, "default"},  {3, "multiply"}, {4, "screen"},
                                           {13, "overlay"}, {15, "default"}, {16, "default"}};

}  // namespace

render_handler_strova::render_handler_strova(IVideoDriver* driver)
    : m_snap_to_pixels(true),
      m_context(nullptr),
      m_render_cache(nullptr),
      m_driver(driver),
      m_batch(driver),
      m_saved_batching(false),
      m_frame_width(0),
      m_frame_height(0),
      m_mask_level(0),
      m_mask_depth(0.0f),
      m_scratch_capacity(0),
      m_scratch_vertices(nullptr),
      m_no_bitmap(driver, 4, 4, s_no_bitmap_data) {
  if (m_driver) m_driver->grab();
  // Every texel of the solid fills' texture is white: the nearest one gives the same
  // colour as a blend of four, with one fetch per pixel.
  m_no_bitmap.set_min_filter(bitmap_info::NEAREST);
  m_no_bitmap.set_mag_filter(bitmap_info::NEAREST);
  // The streams must exist before grow_scratch runs: without them it returns early,
  // m_scratch_vertices stays null and the draw calls that need it give up.
  m_scratch_streams = BufferedRenderer::createStreams(driver);
  grow_scratch(INITIAL_SCRATCH_VERTICES);
  load_blend_materials();
}

render_handler_strova::~render_handler_strova() {
  // The streams and the white texture go first, while the handler still holds its reference to the
  // driver, which may be the last one.
  m_scratch_streams = nullptr;
  m_no_bitmap.release();
  if (m_driver) m_driver->drop();
}

render_handler* create_render_handler_strova(void* driver) {
  return new (swf::MEMHINT_DEFAULT) render_handler_strova(static_cast<IVideoDriver*>(driver));
}

// One renderer is built from the effect and shared by every mode; the modes differ in the
// technique they pick. If the driver, the file or the effect is absent, the batch simply receives
// no materials here.
void render_handler_strova::load_blend_materials() {
  if (!m_driver) return;
  strova::collada::CColladaDatabase database(EffectsFileName);
  if (!database.getResFile()) {
    log_error("render handler: cannot open %s\n", EffectsFileName);
    return;
  }
  const intrusive_ptr<CMaterialRenderer> renderer = database.constructEffect(m_driver, EffectName, nullptr);
  if (!renderer) return;
  for (const SBlendTechnique& t : BlendTechniques) m_batch.createBlendModeMaterial(renderer, t.Mode, t.Technique);
}

// Grows to exactly the requested count and does not shrink: with room for 256, a request for 300
// allocates 300 and one for 200 does nothing. Old vertices are not copied and the array moves, so
// call this before filling and read m_scratch_vertices again afterwards.
void render_handler_strova::grow_scratch(int vertex_count) {
  if (!m_scratch_streams || vertex_count <= m_scratch_capacity) return;
  IBuffer* buffer = m_scratch_streams->getStreams()->Buffer.get();
  if (!buffer) return;
  const unsigned int bytes = static_cast<unsigned int>(vertex_count) * sizeof(Vertex);
  unsigned char* store = new unsigned char[bytes]();
  buffer->reset(bytes, store, true);
  // A borrowed pointer into the stream's buffer; the handler does not delete it.
  m_scratch_vertices = reinterpret_cast<Vertex*>(store);
  m_scratch_capacity = vertex_count;
}

bitmap_info* render_handler_strova::create_bitmap_info_empty() {
  return new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(m_driver);
}

bitmap_info* render_handler_strova::create_bitmap_info_alpha(int width, int height, unsigned char* data) {
  return new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(m_driver, width, height, static_cast<const uint8_t*>(data));
}

bitmap_info* render_handler_strova::create_bitmap_info_rgb(image_rgb* image) {
  return new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(m_driver, image);
}

bitmap_info* render_handler_strova::create_bitmap_info_rgba(image_rgba* image) {
  return new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(m_driver, image);
}

bitmap_info* render_handler_strova::create_bitmap_info_texture(ITexture* texture) {
  return new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(m_driver, texture);
}

bitmap_info* render_handler_strova::create_bitmap_info_native(int width, int height, const membuf* data) {
  return new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(m_driver, width, height, const_cast<membuf*>(data));
}

bitmap_info* render_handler_strova::create_bitmap_info_target(int width, int height) {
  return bitmap_info_ogl::create_target(m_driver, width, height);
}

void render_handler_strova::begin_display(rgba, int viewport_x, int viewport_y, int viewport_width,
                                          int viewport_height, float x0, float x1, float y0, float y1) {
  // The absolute value keeps the size positive when the bounds come in reversed order, as
  // is_visible compares against it.
  m_frame_width = std::fabs(x1 - x0);
  m_frame_height = std::fabs(y1 - y0);
  if (!m_driver) return;
  // Everything end_display restores has to be read before the first change below.
  m_saved_projection = m_driver->getTransform(ETS_PROJECTION);
  m_saved_view = m_driver->getTransform(ETS_VIEW);
  m_saved_world = m_driver->getTransform(ETS_WORLD);
  IRenderTarget* target = m_driver->getCurrentRenderTarget();
  if (target) m_saved_viewport = target->getViewport();
  m_saved_batching = (m_driver->getOptions() & BatchingOption) != 0;
  m_driver->getRenderState(m_saved_render_state);
  if (target)
    target->setViewport(strova::core::rect<int>(viewport_x, viewport_y, viewport_x + viewport_width,
                                                viewport_y + viewport_height));
  m_batch.rewind();
  const intrusive_ptr<CMaterial>& material = m_batch.m_blend_materials[0].m_material;
  setColorMask(material, true, true, true, true);
  setBlendEnable(material, true);
  setDepthTestEnable(material, false);
  setPolygonModes(material, EPM_FILL, EPM_FILL);
  m_driver->setOption(BatchingOption, false);
  m_driver->clearBuffers(DepthBuffer);
  m_mask_level = 0;
  m_mask_depth = 0.0f;
  for (int i = 0; i < m_mask_triangles.size(); ++i) m_mask_triangles[i].resize(0);

  // x' = x, y' = -y, z' = 0.5 z + 0.5 w: a larger z lies nearer.
  m_projection = CMatrix4<float>();
  // Elements 12 to 14 are the translation. With the view's mirrored z, a vertex depth d ends as
  // 0.5 - 0.5 d: 0 gives 0.5 and 0.5 gives 0.25.
  float* p = m_projection.pointer();
  std::memset(p, 0, 16 * sizeof(float));
  p[0] = 1;
  p[5] = -1;
  p[10] = 0.5f;
  p[14] = 0.5f;
  p[15] = 1;
  // The frame rectangle onto [-1, 1] x [-1, 1], z mirrored.
  m_view = CMatrix4<float>();
  float* v = m_view.pointer();
  std::memset(v, 0, 16 * sizeof(float));
  // For x from 0 to 9600 the scale is 2 / 9600 and the offset -1, so 0 lands on -1 and 9600 on 1.
  // For y, 0 lands on -1 and the projection turns it to 1, the top. Neither extent may be zero, as
  // both are divisors.
  v[0] = 2.0f / (x1 - x0);
  v[5] = 2.0f / (y1 - y0);
  v[10] = -1;
  v[12] = -(x1 + x0) / (x1 - x0);
  v[13] = -(y1 + y0) / (y1 - y0);
  v[14] = -0.0f;
  v[15] = 1;
  m_world = CMatrix4<float>();
  end_display_callback();
}

// Installs the frame's three transforms, at the start of a frame and again after outside drawing.
// begin_display_callback has flushed the batch by then, so no queued triangle meets foreign
// transforms.
void render_handler_strova::end_display_callback() {
  if (!m_driver) return;
  m_driver->setTransform(ETS_PROJECTION, m_projection);
  m_driver->setTransform(ETS_VIEW, m_view);
  m_driver->setTransform(ETS_WORLD, m_world);
}

void render_handler_strova::end_display() {
  // Queued triangles still need the frame's transforms and viewport, so they are drawn before the
  // restore.
  m_batch.flush();
  if (!m_driver) return;
  m_driver->setTransform(ETS_PROJECTION, m_saved_projection);
  m_driver->setTransform(ETS_VIEW, m_saved_view);
  m_driver->setTransform(ETS_WORLD, m_saved_world);
  IRenderTarget* target = m_driver->getCurrentRenderTarget();
  if (target) target->setViewport(m_saved_viewport);
  m_driver->setOption(BatchingOption, m_saved_batching);
  m_driver->setRenderState(m_saved_render_state);
}

// A bitmap pushes its render target and null pops one, so calls come in nested pairs.
void render_handler_strova::set_target(bitmap_info* target) {
  if (!m_driver) return;
  if (target) {
    bitmap_info_ogl* bitmap = static_cast<bitmap_info_ogl*>(target);
    if (bitmap->m_render_target) m_driver->pushRenderTarget(bitmap->m_render_target);
    return;
  }
  m_driver->popRenderTarget();
}

void render_handler_strova::set_context(player_context* context) {
  m_context = context;
  m_batch.set_context(context);
}

void render_handler_strova::set_render_cache(render_cache* cache) {
  // A non-null cache starts a recording that draw_bitmap appends to; null ends it and leaves the
  // recorded quads in place. The cache must outlive its time here.
  m_render_cache = cache;
  if (cache) cache->clear();
}

bool render_handler_strova::is_visible(const rect& bound) {
  // Bounds are measured from 0, and touching an edge counts as visible: in a frame 9600 wide, a
  // left edge at 9600 passes and one at 9601 does not.
  return !(m_frame_width < bound.m_x_min || bound.m_x_max < 0 || bound.m_y_max < 0 ||
           m_frame_height < bound.m_y_min);
}

void render_handler_strova::reset() {
  if (m_driver) m_driver->setMaterial(intrusive_ptr<CMaterial>(), 255, nullptr);
  if (m_batch.m_texture) {
    // The queued triangles belong to the current texture, so they are drawn before it is let go.
    m_batch.flush();
    m_batch.m_texture = nullptr;
  }
  // The materials still name the last bound textures; a null parameter lets those go too. An index
  // of 0xffff marks a material with no texture parameter.
  for (BufferedRenderer::BlendMaterial& record : m_batch.m_blend_materials)
    if (record.m_material && record.m_texture_param != 0xffff)
      record.m_material->setParameter(record.m_texture_param, 0u, intrusive_ptr<ITexture>());
}

}  // namespace swfcore
