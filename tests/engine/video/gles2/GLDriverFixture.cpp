/*
 * Brings up the OpenGL ES 2 driver on a headless context and supplies the shaders, materials,
 * geometry and pixel reads for drawing tests. SetUp makes the context, device, call recorder and
 * driver in that order; TearDown checks the recorded errors, then lets go of the driver before the
 * recorder, device and context it was built on. Shader texts go through program() into material(),
 * vertices from quad() into streams(), and the result returns through readScreen() and pixel().
 * loseAndRestoreContext() swaps the context under the living driver and leaves the replacement for
 * TearDown to destroy.
 */
#include "engine/video/gles2/GLDriverFixture.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "video/gles2/CGLSLShaderCode.h"
#include "video/gles2/CGLSLShaderManager.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/gles2/GLFunctionPointerSet.h"
#include "video/IBuffer.h"
#include "video/shader/SShaderParameterTypeInspection.h"

namespace strova {
namespace video {
namespace test {

namespace {

// Mesa keeps blocks of its compiled draw code for the life of the process, allocated from
// that code itself, which has no frames a leak suppression could name. Allocations made
// inside OpenGL calls belong to Mesa: the leak checker is told to ignore them.
#if defined(__SANITIZE_ADDRESS__)
detail::CProgrammableGLFunctionPointerSet g_wrapped;

// Defines one forwarding function per OpenGL entry. The scope object's destructor runs after the
// return expression is evaluated, so leak checking resumes only once the call is done, and the
// same body serves void and value-returning functions.
#define KESTR_IGNORING_LEAKS(ret, name, params, args) \
  ret GL_APIENTRY ignoringLeaks_##name params {          \
    struct SScope {                                     \
      SScope() { __lsan_disable(); }                    \
      ~SScope() { __lsan_enable(); }                    \
    } scope;                                            \
    return g_wrapped.name args;                         \
  }
STROVA_GL_FUNCTIONS(KESTR_IGNORING_LEAKS)
#undef KESTR_IGNORING_LEAKS

void ignoreLeaksInsideOpenGL() {
  detail::CProgrammableGLFunctionPointerSet& gl = detail::glFunctions();
  // The copy must be taken before the entries are replaced; otherwise each wrapper would find
  // itself in g_wrapped and recurse without end.
  g_wrapped = gl;
#define KESTR_WRAP(ret, name, params, args) gl.name = &ignoringLeaks_##name;
  STROVA_GL_FUNCTIONS(KESTR_WRAP)
#undef KESTR_WRAP
}
#else
void ignoreLeaksInsideOpenGL() {}
#endif

}  // namespace

void GLDriverFixture::SetUp() {
  m_context.reset(new kestrtest::CHeadlessGLContext(m_screenWidth, m_screenHeight));
  // The skip returns from here with device, recorder and driver still null. GoogleTest runs
  // TearDown all the same, which is why it tests each pointer.
  if (!m_context->ok()) GTEST_SKIP() << m_context->error();
  SCreationParameters params;
  params.driverType = EDT_OGLES2;
  params.windowSize = core::dimension2d<int>(m_screenWidth, m_screenHeight);
  params.stencilBuffer = true;
  m_device = new CTestDevice(params);
  m_calls.reset(new kestrtest::CGLCallRecorder);
  ignoreLeaksInsideOpenGL();
  m_driver = static_cast<COpenGLES2Driver*>(createOpenGLES2Driver(m_device));
  ASSERT_NE(nullptr, m_driver);
}

void GLDriverFixture::TearDown() {
  // Errors are read before the driver is dropped, so calls made by its destruction are not
  // reported. ADD_FAILURE does not return, so the cleanup below still runs.
  if (m_calls && !m_expectErrors) {
    for (const std::string& e : m_calls->errors()) ADD_FAILURE() << "OpenGL error after " << e;
  }
  if (m_driver) m_driver->drop();
  m_driver = nullptr;
  m_calls.reset();
  if (m_device) m_device->drop();
  m_device = nullptr;
  if (m_restoredContext) {
    // The display has to be fetched while a context is current. The context is then released
    // before it is destroyed, because EGL defers the destruction of a current one.
    EGLDisplay display = eglGetCurrentDisplay();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(m_restoredContext));
    m_restoredContext = nullptr;
  }
  m_context.reset();
}

boost::intrusive_ptr<IShader> GLDriverFixture::program(const char* name, const char* vertexText,
                                                       const char* fragmentText) {
  CGLSLShaderManager* manager = static_cast<CGLSLShaderManager*>(m_driver->getShaderManager());
  // Each list holds one source text and ends in null, which marks its length since no count is
  // passed.
  const char* vertexTexts[] = {vertexText, nullptr};
  const char* fragmentTexts[] = {fragmentText, nullptr};
  boost::intrusive_ptr<CGLSLShaderCode> vertex(new CGLSLShaderCode(name, vertexTexts, 4, m_driver, true));
  boost::intrusive_ptr<CGLSLShaderCode> fragment(new CGLSLShaderCode(name, fragmentTexts, 14, m_driver, true));
  return manager->createShader(name, vertex, fragment);
}

boost::intrusive_ptr<CMaterial> GLDriverFixture::material(const boost::intrusive_ptr<IShader>& shader,
                                                          const detail::renderpass::SRenderState& state,
                                                          void (*adjust)(SShaderParameterDef& parameter),
                                                          const char* registeredName) {
  // A null shader becomes a null material, so a test can assert on the material alone.
  if (!shader) return nullptr;
  SRenderPass pass;
  pass.Shader = shader;
  pass.RenderState = state;
  STechnique technique;
  technique.Name = core::SSharedString("BaseTechnique", true);
  technique.PassCount = 1;
  // This points at the local pass, which must stay in scope until allocate has returned.
  technique.Passes = &pass;
  detail::material_renderer_manager::STechniqueList techniques;
  techniques.push_back(technique);

  // One renderer parameter per material uniform, in uniform order, bound to it.
  std::vector<SShaderParameterDef> defs;
  std::vector<uint16_t> bindings;
  uint32_t offset = 0;
  for (int stage = 0; stage < ESS_COUNT; ++stage) {
    const E_SHADER_STAGE s = static_cast<E_SHADER_STAGE>(stage);
    const SShaderParameterDef* p = shader->getParameters(s);
    // The automatic parameters come first in a stage's list and are stepped over: with one
    // automatic out of three, indices 1 and 2 are taken.
    for (unsigned i = shader->getAutomaticParameterCount(s); i < shader->getParameterCount(s); ++i) {
      defs.emplace_back(p[i].Name, p[i].Type, p[i].ValueType, p[i].SubID, p[i].ArraySize, offset);
      // Runs before the offset advances, so a type or array size changed by adjust is counted in
      // the space reserved.
      if (adjust) adjust(defs.back());
      bindings.push_back(static_cast<uint16_t>(defs.size() - 1));
      // Packs the values one after another: an array of 2 with a 16-byte value type at offset 0
      // puts the next parameter at 32. The final offset is the total size given to allocate.
      offset += defs.back().ArraySize * detail::SShaderParameterTypeInspection::ValueTypeSize[defs.back().ValueType];
    }
  }
  // Addresses are taken only once defs is complete, since a growing vector moves its elements.
  std::vector<const SShaderParameterDef*> pointers;
  for (const SShaderParameterDef& d : defs) pointers.push_back(&d);
  // A named renderer goes into the driver's own registry, as one built from an effect file.
  CMaterialRendererManager::TRendererCollection* registry =
      registeredName ? &m_driver->getMaterialRendererManager()->getMaterialRenderers() : nullptr;
  boost::intrusive_ptr<CMaterialRenderer> renderer = CMaterialRenderer::allocate(
      m_driver, registry ? registry->getNextId() : 1, registeredName ? registeredName : "test renderer", techniques,
      static_cast<uint16_t>(defs.size()), pointers.data(), offset, static_cast<uint16_t>(bindings.size()),
      bindings.data());
  // An insert that returns 0xffff did not register the renderer, and the caller gets null rather
  // than a material the manager does not know.
  if (renderer && registry && registry->insert(renderer->Name, renderer, false) == 0xffff) return nullptr;
  return CMaterial::allocate(renderer, "test material", 0);
}

boost::intrusive_ptr<CVertexStreams> GLDriverFixture::streams(const std::vector<STestVertex>& vertices,
                                                              unsigned int mask,
                                                              const core::vector3d<float>* scaleOffsets,
                                                              E_BUFFER_USAGE usage) {
  const unsigned int bytes = static_cast<unsigned int>(vertices.size() * sizeof(STestVertex));
  // The buffer is given this heap block and nothing here frees it, so the caller's vector is
  // copied instead of being pointed into.
  unsigned char* data = new unsigned char[bytes];
  std::memcpy(data, vertices.data(), bytes);
  boost::intrusive_ptr<IBuffer> buffer = m_driver->createBuffer(EBT_VERTEX, usage, bytes, data, true);
  SVertexStream s[3];
  s[0].Buffer = buffer;
  s[0].Offset = offsetof(STestVertex, X);
  s[0].Attribute = EVA_POSITION;
  s[0].ValueType = EVAVT_FLOAT;
  s[0].ComponentCount = 3;
  s[1].Buffer = buffer;
  s[1].Offset = offsetof(STestVertex, R);
  s[1].Attribute = EVA_COLOR0;
  s[1].ValueType = EVAVT_UBYTE;
  s[1].ComponentCount = 4;
  s[2].Buffer = buffer;
  s[2].Offset = offsetof(STestVertex, U);
  s[2].Attribute = EVA_TEXCOORD0;
  s[2].ValueType = EVAVT_FLOAT;
  s[2].ComponentCount = 2;
  SVertexStream kept[3];
  unsigned char count = 0;
  for (SVertexStream& one : s) {
    one.Stride = sizeof(STestVertex);
    // The attribute's value is its bit number in mask. Chosen streams close up in the order of s:
    // position and texture coordinate without colour give count 2, with the texture coordinate in
    // kept[1].
    if (mask & (1u << one.Attribute)) kept[count++] = one;
  }
  boost::intrusive_ptr<CVertexStreams> set = CVertexStreams::allocate(
      static_cast<unsigned int>(vertices.size()), mask, (mask & (1u << EVA_TEXCOORD0)) ? 1 : 0, count, kept, scaleOffsets);
  if (scaleOffsets) set->setFlag(CVertexStreams::ESF_QUANTIZED_POSITION, true);
  return set;
}

std::vector<STestVertex> GLDriverFixture::quad(float left, float top, float right, float bottom,
                                               const uint32_t colours[4]) {
  // In this order the strip's two triangles share the edge from left-bottom to right-top and
  // together fill the rectangle.
  const float corners[4][4] = {{left, top, 0, 0}, {left, bottom, 0, 1}, {right, top, 1, 0}, {right, bottom, 1, 1}};
  std::vector<STestVertex> out;
  for (int i = 0; i < 4; ++i) {
    // Red is the lowest byte, as in rgba() and pixel(): 0xff0000ff gives R 255, G 0, B 0, A 255.
    const uint32_t c = colours[i];
    out.push_back(STestVertex{corners[i][0], corners[i][1], 0.0f, uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16),
                              uint8_t(c >> 24), corners[i][2], corners[i][3]});
  }
  return out;
}

// IndexCount carries the vertex count although there are no indices, and VertexEnd is one past the
// last vertex: 4 covers vertices 0 to 3, two triangles.
CPrimitiveStream GLDriverFixture::strip(unsigned int vertices) {
  CPrimitiveStream p;
  p.IndexCount = vertices;
  p.VertexStart = 0;
  p.VertexEnd = vertices;
  p.IndexType = EIT_NONE;
  p.PrimitiveType = EPT_TRIANGLE_STRIP;
  return p;
}

std::vector<uint8_t> GLDriverFixture::readScreen() const {
  return kestrtest::readScreenTopDown(m_screenWidth, m_screenHeight);
}

uint32_t GLDriverFixture::pixel(const std::vector<uint8_t>& rgba, int width, int x, int y) {
  // Four bytes per pixel, row by row: at width 64, x 1 and y 1 start at byte 260. The coordinates
  // must lie inside the image.
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  // Alpha is widened to unsigned first, as shifting 255 by 24 does not fit a signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool GLDriverFixture::near(uint32_t a, uint32_t b, int tolerance) {
  // Channels are compared one by one, so 0x100 and 0xff are not near at tolerance 1: red differs
  // by 255.
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance)
      return false;
  return true;
}

bool GLDriverFixture::loseAndRestoreContext() {
  // These queries answer for the current context, so they come before it is released.
  EGLDisplay display = eglGetCurrentDisplay();
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  EGLContext lost = eglGetCurrentContext();
  EGLint configId = 0;
  eglQueryContext(display, lost, EGL_CONFIG_ID, &configId);
  // Choosing by id yields the config of the old context, which keeps the new one compatible with
  // the surface. If that fails, the old context is still current.
  const EGLint byId[] = {EGL_CONFIG_ID, configId, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, byId, &config, 1, &count) || count != 1) return false;
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display, lost);
  if (m_restoredContext) eglDestroyContext(display, static_cast<EGLContext>(m_restoredContext));
  const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  // Sharing with no context means that no texture, buffer or program of the old one carries over.
  EGLContext fresh = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
  if (fresh == EGL_NO_CONTEXT) return false;
  m_restoredContext = fresh;
  return eglMakeCurrent(display, surface, surface, fresh) == EGL_TRUE;
}

}  // namespace test
}  // namespace video
}  // namespace strova
