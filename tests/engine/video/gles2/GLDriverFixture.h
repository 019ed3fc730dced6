// The OpenGL ES 2 driver on a headless Mesa context, with what driver tests draw with:
// GLSL programs from source texts, material renderers of one pass over them, vertex
// stream sets over driver buffers, and read-backs of the screen.
//
//   TEST_F(GLDriverFixture, Something) {
//     boost::intrusive_ptr<CMaterial> m = material(program("p", vertexText, fragmentText));
//     driver()->setMaterial(m, 0, nullptr);
//     driver()->draw(quad(...), quadPrimitives(), nullptr, nullptr);
//     std::vector<uint8_t> pixels = readScreen();   // RGBA, top row first
//   }
//
// Every OpenGL call of the driver is recorded and checked for errors; a test ends with
// none unless it says otherwise. Tests skip when no headless context can be made.
#pragma once

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "IDevice.h"
#include "gui/IGUIEnvironment.h"
#include "support/video/CHeadlessGLContext.h"
#include "video/material/CMaterial.h"
#include "video/gles2/COpenGLES2Driver.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"
#include "video/shader/IShader.h"

namespace strova {
namespace video {
namespace test {

// The smallest platform device: the driver reads its creation parameters.
class CTestDevice : public IDevice {
 public:
  explicit CTestDevice(const SCreationParameters& params) : IDevice(params) {}
  // The device's 2D drawer, which the static 2D forms use; the device drops it.
  void set2DDriver(C2DDriver* drawer) { Driver2D = drawer; }
  // The driver and scene manager that code reaching the engine through its device sees.
  // Borrowed: the test sets both back to null before the device goes.
  void borrowDriverAndScene(IVideoDriver* driver, scene::CSceneManager* scene) {
    VideoDriver = driver;
    SceneManager = scene;
  }
  // The GUI environment the run loop hands events to (one reference held; null lets go).
  void setGUIEnvironment(gui::IGUIEnvironment* environment) {
    if (environment) environment->grab();
    if (GUIEnvironment) GUIEnvironment->drop();
    GUIEnvironment = environment;
  }
  void yield() override {}
  void sleep(unsigned int, bool) override {}
  void setWindowCaption(const wchar_t*) override {}
  bool isWindowActive() const override { return true; }
  bool isWindowFocused() const override { return true; }
  bool isWindowMinimized() const override { return false; }
  void closeDevice() override {}
  void setResizeAble(bool) override {}
  bool runImpl() override { return true; }
  void flush() override { ++Flushes; }
  int Flushes = 0;  // frames presented
};

// The program most draws use: each vertex's colour, interpolated.
inline const char* const ColourVertex =
    "attribute vec3 position;\n"
    "attribute vec4 color;\n"
    "uniform mat4 modelviewprojection;\n"
    "varying vec4 vColor;\n"
    "void main() { vColor = color; gl_Position = modelviewprojection * vec4(position, 1.0); }\n";
inline const char* const ColourFragment =
    "precision mediump float;\n"
    "varying vec4 vColor;\n"
    "void main() { gl_FragColor = vColor; }\n";
// The per-vertex colour times the texture of unit 0.
inline const char* const TexturedVertex =
    "attribute vec3 position;\n"
    "attribute vec2 texcoord;\n"
    "attribute vec4 color;\n"
    "uniform mat4 modelviewprojection;\n"
    "varying vec2 vUV;\n"
    "varying vec4 vColor;\n"
    "void main() { vUV = texcoord; vColor = color; gl_Position = modelviewprojection * vec4(position, 1.0); }\n";
inline const char* const TexturedFragment =
    "precision mediump float;\n"
    "uniform sampler2D texture;\n"
    "varying vec2 vUV;\n"
    "varying vec4 vColor;\n"
    "void main() { gl_FragColor = texture2D(texture, vUV) * vColor; }\n";

// One vertex of the test quads: position, colour bytes, texture coordinate.
struct STestVertex {
  float X, Y, Z;
  uint8_t R, G, B, A;
  float U, V;
};

class GLDriverFixture : public ::testing::Test {
 protected:
  static constexpr int Width = 64;
  static constexpr int Height = 32;
  // The screen's size; a test whose widgets need more room sets it in its constructor.
  int m_screenWidth = Width;
  int m_screenHeight = Height;

  void SetUp() override;
  void TearDown() override;

  COpenGLES2Driver* driver() const { return m_driver; }
  kestrtest::CGLCallRecorder& calls() { return *m_calls; }

  // A linked program of the driver's shader manager.
  boost::intrusive_ptr<IShader> program(const char* name, const char* vertexText, const char* fragmentText);
  // A renderer of one technique with one pass over the shader; its parameters are the
  // shader's material uniforms (same name, type and value type), each bound to its uniform.
  // adjust may change each parameter's definition before the renderer is made (to bind a
  // whole light to a light uniform, say). With a registered name the renderer is entered
  // under it in the driver's material renderer manager, as effects from files are.
  boost::intrusive_ptr<CMaterial> material(const boost::intrusive_ptr<IShader>& shader,
                                           const detail::renderpass::SRenderState& state =
                                               detail::renderpass::SRenderState(),
                                           void (*adjust)(SShaderParameterDef& parameter) = nullptr,
                                           const char* registeredName = nullptr);
  // Vertex streams (position, colour, one texture coordinate set, as far as mask has them)
  // over one buffer (static unless usage says otherwise); with scaleOffsets the positions
  // are marked scaled and offset.
  static constexpr unsigned int AllStreams = (1u << EVA_POSITION) | (1u << EVA_COLOR0) | (1u << EVA_TEXCOORD0);
  boost::intrusive_ptr<CVertexStreams> streams(const std::vector<STestVertex>& vertices,
                                               unsigned int mask = AllStreams,
                                               const core::vector3d<float>* scaleOffsets = nullptr,
                                               E_BUFFER_USAGE usage = EBU_STATIC);
  // Four corners of a rectangle in clip space as a triangle strip: left-top, left-bottom,
  // right-top, right-bottom, each with its colour; texture coordinates 0..1 with v = 0 on top.
  static std::vector<STestVertex> quad(float left, float top, float right, float bottom, const uint32_t colours[4]);
  static CPrimitiveStream strip(unsigned int vertices);

  // The screen (framebuffer 0) as RGBA, top row first.
  std::vector<uint8_t> readScreen() const;
  static uint32_t pixel(const std::vector<uint8_t>& rgba, int width, int x, int y);
  // Whether every channel differs by at most tolerance.
  static bool near(uint32_t a, uint32_t b, int tolerance);

  // The OpenGL context goes and a fresh one takes its place on the same surface, as when
  // an Android application is paused and resumed.
  bool loseAndRestoreContext();

  std::unique_ptr<kestrtest::CHeadlessGLContext> m_context;
  std::unique_ptr<kestrtest::CGLCallRecorder> m_calls;
  CTestDevice* m_device = nullptr;
  COpenGLES2Driver* m_driver = nullptr;
  void* m_restoredContext = nullptr;
  bool m_expectErrors = false;
};

inline uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | (g << 8) | (b << 16) | (a << 24); }

}  // namespace test
}  // namespace video
}  // namespace strova
