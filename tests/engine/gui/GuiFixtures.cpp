#include "GuiFixtures.h"

#include <GLES2/gl2.h>

#include "createDevice.h"
#include "engine/video/gl/GLDriverFixture.h"
#include "video/C2DDriver.h"
#include "video/CGLSLShaderCode.h"
#include "video/CGLSLShaderManager.h"
#include "video/CMaterialRenderer.h"
#include "video/CMaterialRendererManager.h"
#include "video/IVideoDriver.h"
#include "video/SShaderParameterTypeInspection.h"
#include "video/VideoDriverServiceHooks.h"

namespace strova {
namespace gui {
namespace test {

namespace {

using namespace video;

const char* const FlatVertex =
    "attribute vec3 position;\n"
    "attribute vec4 color;\n"
    "uniform mat4 modelviewprojection;\n"
    "varying vec4 vColor;\n"
    "void main() { vColor = color; gl_Position = modelviewprojection * vec4(position, 1.0); }\n";
const char* const FlatFragment =
    "precision mediump float;\n"
    "varying vec4 vColor;\n"
    "void main() { gl_FragColor = vColor; }\n";
const char* const TexturedVertex =
    "attribute vec3 position;\n"
    "attribute vec2 texcoord;\n"
    "attribute vec4 color;\n"
    "uniform mat4 modelviewprojection;\n"
    "varying vec2 vUV;\n"
    "varying vec4 vColor;\n"
    "void main() { vUV = texcoord; vColor = color; gl_Position = modelviewprojection * vec4(position, 1.0); }\n";
const char* const TexturedFragment =
    "precision mediump float;\n"
    "uniform sampler2D texture;\n"
    "varying vec2 vUV;\n"
    "varying vec4 vColor;\n"
    "void main() { gl_FragColor = texture2D(texture, vUV) * vColor; }\n";

// The driver's three 2D materials as the effects file would give them: flat colours are
// written as they are (no blending), so that a read-back shows the colour itself; the
// alpha-textured material blends by the texture's alpha.
boost::intrusive_ptr<CMaterial> make2DMaterial(CMaterialRendererManager* manager, unsigned int type) {
  IVideoDriver* driver = manager->getVideoDriver();
  const bool textured = type != C2DDriver::UntexturedMaterialType;
  CGLSLShaderManager* shaders = static_cast<CGLSLShaderManager*>(driver->getShaderManager());
  const char* vertexTexts[] = {textured ? TexturedVertex : FlatVertex, nullptr};
  const char* fragmentTexts[] = {textured ? TexturedFragment : FlatFragment, nullptr};
  const char* name = textured ? "gui textured" : "gui flat";
  CGLSLShaderCode::TDriver* gl = static_cast<CGLSLShaderCode::TDriver*>(static_cast<COpenGLES2Driver*>(driver));
  boost::intrusive_ptr<CGLSLShaderCode> vertex(new CGLSLShaderCode(name, vertexTexts, 4, gl, true));
  boost::intrusive_ptr<CGLSLShaderCode> fragment(new CGLSLShaderCode(name, fragmentTexts, 14, gl, true));
  boost::intrusive_ptr<IShader> shader = shaders->createShader(name, vertex, fragment);
  if (!shader) return nullptr;

  SRenderPass pass;
  pass.Shader = shader;
  pass.RenderState.DepthTestEnable = 0;
  pass.RenderState.DepthMask = 0;
  if (type == C2DDriver::AlphaTexturedMaterialType) {
    pass.RenderState.BlendEnable = 1;
    pass.RenderState.BlendFactorSrc = EBF_SRC_ALPHA;
    pass.RenderState.BlendFactorDest = EBF_ONE_MINUS_SRC_ALPHA;
  }
  STechnique technique;
  technique.Name = core::SSharedString("BaseTechnique", true);
  technique.PassCount = 1;
  technique.Passes = &pass;
  detail::material_renderer_manager::STechniqueList techniques;
  techniques.push_back(technique);

  std::vector<SShaderParameterDef> defs;
  std::vector<uint16_t> bindings;
  uint32_t offset = 0;
  for (int stage = 0; stage < ESS_COUNT; ++stage) {
    const E_SHADER_STAGE s = static_cast<E_SHADER_STAGE>(stage);
    const SShaderParameterDef* p = shader->getParameters(s);
    for (unsigned i = shader->getAutomaticParameterCount(s); i < shader->getParameterCount(s); ++i) {
      defs.emplace_back(p[i].Name, p[i].Type, p[i].ValueType, p[i].SubID, p[i].ArraySize, offset);

      bindings.push_back(static_cast<uint16_t>(defs.size() - 1));
      offset += defs.back().ArraySize * detail::SShaderParameterTypeInspection::ValueTypeSize[defs.back().ValueType];
    }
  }
  std::vector<const SShaderParameterDef*> pointers;
  for (const SShaderParameterDef& d : defs) pointers.push_back(&d);
  boost::intrusive_ptr<CMaterialRenderer> renderer = CMaterialRenderer::allocate(
      driver, static_cast<uint16_t>(200 + type), name, techniques, static_cast<uint16_t>(defs.size()), pointers.data(),
      offset, static_cast<uint16_t>(bindings.size()), bindings.data());
  return CMaterial::allocate(renderer, name, 0);
}

}  // namespace

void NullGuiFixture::SetUp() {
  m_device = createDevice(video::EDT_NULL, core::dimension2d<int>(320, 240), 16, false, true, false, &log);
  ASSERT_NE(m_device, nullptr);
  ASSERT_NE(gui(), nullptr);
}

void NullGuiFixture::TearDown() {
  if (m_device) m_device->drop();
  m_device = nullptr;
}

void GLGuiFixture::SetUp() {
  m_context.reset(new kestr::test::CHeadlessGLContext(Width, Height));
  if (!m_context->ok()) GTEST_SKIP() << m_context->error();
  m_calls.reset(new kestr::test::CGLCallRecorder);
  video::test::ignoreLeaksInsideOpenGL();
  m_previousMaterials = video::detail::videoDriverServiceHooks().createMaterialInstance;
  video::detail::videoDriverServiceHooks().createMaterialInstance = &make2DMaterial;
  m_device = createDevice(video::EDT_OGLES2, core::dimension2d<int>(Width, Height), 32, false, true, false, nullptr);
  ASSERT_NE(m_device, nullptr);
  ASSERT_NE(m_device->getVideoDriver(), nullptr);
  ASSERT_NE(gui(), nullptr);
}

void GLGuiFixture::TearDown() {
  if (m_calls)
    for (const std::string& e : m_calls->errors()) ADD_FAILURE() << "OpenGL error after " << e;
  if (m_device) m_device->drop();
  m_device = nullptr;
  if (m_calls) video::detail::videoDriverServiceHooks().createMaterialInstance = m_previousMaterials;
  m_calls.reset();
  m_context.reset();
}

void GLGuiFixture::beginFrame() {
  driver()->beginScene();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  driver()->beginScene2D();
}

void GLGuiFixture::endFrame() {
  driver()->endScene2D();
  driver()->endScene();
}

std::vector<uint8_t> GLGuiFixture::readScreen() const {
  std::vector<uint8_t> bottomUp(static_cast<std::size_t>(Width) * Height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> rgba(bottomUp.size());
  for (int y = 0; y < Height; ++y)
    std::copy(bottomUp.begin() + static_cast<std::ptrdiff_t>((Height - 1 - y) * Width * 4),
              bottomUp.begin() + static_cast<std::ptrdiff_t>((Height - y) * Width * 4),
              rgba.begin() + static_cast<std::ptrdiff_t>(y * Width * 4));
  return rgba;
}

}  // namespace test
}  // namespace gui
}  // namespace strova
