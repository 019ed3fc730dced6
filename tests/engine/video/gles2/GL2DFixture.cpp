/*
 * Gives the driver two alpha-blended materials and a 2D drawer, and renders single 2D frames with
 * them. SetUp stores the renderers in file-level pointers before it installs the hooks, so
 * constructEffect has something to hand out as soon as it can be called. TearDown detaches the
 * drawer and releases the renderers while the driver still exists, and resets the hooks last.
 */
#include "engine/video/gles2/GL2DFixture.h"

#include <cstring>

#include "video/EMaterialTypes.h"
#include "video/ERenderStates.h"
#include "video/EShaderParameterTypes.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/ColladaDatabaseHooks.h"

namespace strova {
namespace video {
namespace test {
namespace {

// The effects the built-in 2D materials are made from: the untextured type's is the colour
// renderer, the others the textured one. The driver's own manager opens them as effect files.
boost::intrusive_ptr<CMaterialRenderer> g_textured;
boost::intrusive_ptr<CMaterialRenderer> g_untextured;

// Only its address matters, as a non-null handle for the opened file; the value is not read.
int g_effectsFile;

collada::CColladaDatabase* openEffects(const char*, collada::CColladaFactory*) {
  return reinterpret_cast<collada::CColladaDatabase*>(&g_effectsFile);
}
void closeEffects(collada::CColladaDatabase*) {}
boost::intrusive_ptr<CMaterialRenderer> constructEffect(collada::CColladaDatabase*, IVideoDriver*, const char* name,
                                                        scene::ISceneNode*) {
  // The null pointer only selects the getStringsInternal overload by its type. A name other than
  // the untextured type's gets the textured renderer.
  const bool untextured = std::strcmp(name, getStringsInternal(static_cast<E_MATERIAL_TYPE*>(nullptr))[C2DDriver::UntexturedMaterialType]) == 0;
  return untextured ? g_untextured : g_textured;
}

}  // namespace

void GL2DFixture::SetUp() {
  GLDriverFixture::SetUp();
  // A skip or fatal failure in the base SetUp only returns from that function, and there may be no
  // driver to go on with.
  if (IsSkipped() || HasFatalFailure()) return;
  // As the materials' names say: alpha blending, no depth.
  detail::renderpass::SRenderState blend;
  blend.BlendEnable = 1;
  blend.BlendFactorSrc = EBF_SRC_ALPHA;
  blend.BlendFactorDest = EBF_ONE_MINUS_SRC_ALPHA;
  blend.DepthTestEnable = 0;
  blend.DepthMask = 0;
  boost::intrusive_ptr<CMaterial> textured =
      material(program("textured2d", TexturedVertex, TexturedFragment), blend, nullptr, "textured2d");
  boost::intrusive_ptr<CMaterial> colour = material(program("colour2d", ColourVertex, ColourFragment), blend, nullptr, "colour2d");
  ASSERT_TRUE(textured && colour);
  ASSERT_NE(0xffff, textured->Renderer->getParameterID(EPST_TEXTURE, 0));
  g_textured = textured->Renderer;
  g_untextured = colour->Renderer;
  detail::SColladaDatabaseHooks& effects = detail::colladaDatabaseHooks();
  effects.open = &openEffects;
  effects.close = &closeEffects;
  effects.constructEffect = &constructEffect;
  ASSERT_NE(nullptr, driver()->getMaterialRendererManager());
  m_drawer = new C2DDriver(driver());
  m_device->set2DDriver(m_drawer);
}

void GL2DFixture::TearDown() {
  // Clearing the device's pointer first leaves the drop below as the only release of the drawer.
  if (m_device) m_device->set2DDriver(nullptr);
  if (m_drawer) m_drawer->drop();
  m_drawer = nullptr;
  g_textured.reset();
  g_untextured.reset();
  GLDriverFixture::TearDown();
  detail::resetColladaDatabaseHooks();
}

std::vector<uint8_t> GL2DFixture::frame2D(bool batching, const std::function<void()>& draw) {
  driver()->beginScene();
  driver()->clearBuffers(3);
  driver()->beginScene2D();
  // This has to follow beginScene2D, which turns batching on.
  if (!batching) driver()->setOption(IVideoDriver::EVDO_BATCHING, false);
  draw();
  driver()->endScene2D();
  driver()->endScene();
  return readScreen();
}

}  // namespace test
}  // namespace video
}  // namespace strova
