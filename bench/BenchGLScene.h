// What the drawing benchmarks share on Mesa's headless context: the engine's OpenGL ES 2
// driver over the benchmark's own context, one white program and a material over it,
// triangle buffers and meshes, a scene manager with its camera, a frame of drawAll and the
// count of pixels a frame lit.
#pragma once

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/SSharedString.h"
#include "scene/CCameraSceneNode.h"
#include "scene/mesh/CMesh.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/CSceneManager.h"
#include "support/video/CHeadlessGLContext.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"
#include "video/gles2/CGLSLShader.h"
#include "video/gles2/COpenGLES2Driver.h"
#include "video/material/CMaterial.h"
#include "video/shader/IShaderManager.h"

namespace kestrbench {

// Positions through the world-view-projection matrix, every fragment white.
inline const char* const WhiteVertexText =
    "attribute vec4 Position;\nuniform mat4 WorldViewProjectionMatrix;\n"
    "void main() { gl_Position = WorldViewProjectionMatrix * Position; }\n";
inline const char* const WhiteFragmentText = "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n";

// One triangle of 0.6 x 0.6 in the plane z = 0.
inline const float Triangle[9] = {0, 0, 0, 0.6f, 0, 0, 0, 0.6f, 0};

// The driver made on the benchmark's own context.
class CBenchDriver : public strova::video::COpenGLES2Driver {
 public:
  CBenchDriver() : COpenGLES2Driver(nullptr) {}
};

// A static position stream (three floats a vertex) over a copy of count positions.
inline strova::video::SVertexStream positionStream(strova::video::IVideoDriver* driver, const float* positions,
                                                   unsigned int count) {
  using namespace strova::video;
  unsigned char* copy = new unsigned char[count * 12];
  std::memcpy(copy, positions, count * 12);
  SVertexStream stream;
  stream.Buffer = driver->createBuffer(EBT_VERTEX, EBU_STATIC, count * 12, copy, true);
  stream.Attribute = EVA_POSITION;
  stream.ValueType = EVAVT_FLOAT;
  stream.ComponentCount = 3;
  stream.Stride = 12;
  return stream;
}

// A mesh buffer of count positions drawn as unindexed triangles.
inline boost::intrusive_ptr<strova::scene::CMeshBuffer> positionsBuffer(strova::video::IVideoDriver* driver,
                                                                        const float* positions, unsigned int count) {
  using namespace strova::video;
  SVertexStream stream = positionStream(driver, positions, count);
  CPrimitiveStream primitives;
  primitives.IndexType = EIT_NONE;
  primitives.PrimitiveType = EPT_TRIANGLES;
  primitives.IndexCount = count;
  primitives.VertexEnd = count;
  return new strova::scene::CMeshBuffer(CVertexStreams::allocate(count, 1u << EVA_POSITION, 0, 1, &stream, nullptr),
                                        primitives, 0);
}

// The engine's static mesh of one buffer holding Triangle, drawn with material.
inline boost::intrusive_ptr<strova::scene::CMesh> triangleMesh(
    strova::video::IVideoDriver* driver, const boost::intrusive_ptr<strova::video::CMaterial>& material) {
  boost::intrusive_ptr<strova::scene::CMesh> mesh = new strova::scene::CMesh();
  mesh->addMeshBuffer(positionsBuffer(driver, Triangle, 3), material, nullptr);
  mesh->setBoundingBox(strova::core::aabbox3df(0, 0, 0, 0.6f, 0.6f, 0));
  return mesh;
}

// The context, the driver, the white program and a material of one technique over it.
// A benchmark's scene derives from it and builds on when ready() holds; members of the
// derived scene go before these (the driver drops last).
struct SGLBench {
  kestrtest::CHeadlessGLContext Context;
  const int SurfaceSize;  // width and height of the surface, in pixels
  CBenchDriver* Driver = nullptr;
  boost::intrusive_ptr<strova::video::CGLSLShader> Shader;
  boost::intrusive_ptr<strova::video::CMaterialRenderer> Renderer;
  boost::intrusive_ptr<strova::video::CMaterial> Material;

  // With registerShader the program is entered in the driver's shader manager (as a
  // batch baker needs it) before the material is made.
  explicit SGLBench(int size, bool registerShader = false) : Context(size, size), SurfaceSize(size) {
    using namespace strova::video;
    strova::core::initSharedStringHeap(true);
    if (!Context.ok()) return;
    Driver = new CBenchDriver();
    if (!Driver->genericDriverInit(strova::core::dimension2d<int>(size, size), false)) return;
    const char* vertexTexts[] = {WhiteVertexText, nullptr};
    const char* fragmentTexts[] = {WhiteFragmentText, nullptr};
    boost::intrusive_ptr<CGLSLShaderCode> vertex(new CGLSLShaderCode("v", vertexTexts, 4, Driver, true));
    boost::intrusive_ptr<CGLSLShaderCode> fragment(new CGLSLShaderCode("f", fragmentTexts, 14, Driver, true));
    Shader = new CGLSLShader(0, "bench", vertex, fragment, Driver, true);
    if (registerShader && !Driver->getShaderManager()->addShader(Shader)) return;
    SRenderPass pass;
    pass.Shader = Shader;
    detail::material_renderer_manager::STechniqueList techniques;
    techniques.push_back(STechnique{strova::core::SSharedString("BaseTechnique", true), 1, &pass});
    Renderer = CMaterialRenderer::allocate(Driver, 0, "bench", techniques, 0, nullptr, 0, 0, nullptr);
    Material = CMaterial::allocate(Renderer, "bench", 0);
  }
  SGLBench(const SGLBench&) = delete;
  SGLBench& operator=(const SGLBench&) = delete;
  ~SGLBench() {
    Material.reset();
    Renderer.reset();
    Shader.reset();
    if (Driver) Driver->drop();
    strova::core::initSharedStringHeap(false);
  }

  // Whether the driver, the linked program and the material are in place.
  bool ready() const { return Driver && Shader && Shader->getProgram() && Material; }

  // A scene manager over the driver whose active camera looks from (0, 0, cameraZ) at the origin.
  strova::scene::CSceneManager* makeManager(float cameraZ, strova::scene::CCameraSceneNode** cameraOut = nullptr) {
    using namespace strova;
    scene::CSceneManager* manager = new scene::CSceneManager(Driver, nullptr, nullptr, nullptr);
    scene::CCameraSceneNode* camera =
        new scene::CCameraSceneNode(-1, core::vector3df(0, 0, cameraZ), core::vector3df(0, 0, 0), false);
    manager->getRootSceneNode()->addChild(camera);
    camera->drop();
    manager->setActiveCamera(camera);
    if (cameraOut) *cameraOut = camera;
    return manager;
  }

  // A frame of drawAll: colour and depth cleared, then finished on the GPU.
  void drawFrame(strova::scene::CSceneManager* manager) {
    Driver->beginScene();
    Driver->clearBuffers(3);
    manager->drawAll(static_cast<strova::scene::ISceneNode*>(nullptr));
    Driver->endScene();
    glFinish();
  }

  // Pixels of the surface that a frame drew (the fragment shader writes white).
  unsigned int litPixels() const {
    std::vector<unsigned char> pixels(static_cast<size_t>(SurfaceSize) * SurfaceSize * 4);
    glReadPixels(0, 0, SurfaceSize, SurfaceSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    unsigned int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] == 255 && pixels[i + 1] == 255 && pixels[i + 2] == 255;
    return lit;
  }
};

// Whether a benchmark can run: without an OpenGL ES 2 context it is skipped with a note.
inline bool haveGL(benchmark::State& state, bool ready) {
  if (!ready) state.SkipWithError("no OpenGL ES 2 context");
  return ready;
}

}  // namespace kestrbench
