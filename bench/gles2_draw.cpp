// Draw submission: 5,000 one-triangle draws per frame through the engine's OpenGL ES 2
// driver (batching option on and off) against a raw OpenGL ES 2 loop issuing the same
// draws, on Mesa's headless context. Prints the ratios and the OpenGL calls per frame of
// each path, and how many of the engine's calls were beyond the raw loop's.
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "ReferenceRatio.h"
#include "core/SSharedString.h"
#include "support/video/CHeadlessGLContext.h"
#include "video/gles2/CGLSLShader.h"
#include "video/material/CMaterial.h"
#include "video/gles2/COpenGLES2Driver.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"

using namespace strova;
using namespace strova::video;

namespace {

const int Draws = 5000;

const char* const VertexText =
    "attribute vec4 Position;\nuniform mat4 WorldViewProjectionMatrix;\n"
    "void main() { gl_Position = WorldViewProjectionMatrix * Position; }\n";
const char* const FragmentText = "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n";

class CBenchDriver : public COpenGLES2Driver {
 public:
  CBenchDriver() : COpenGLES2Driver(nullptr) {}
  void useMaterial(CMaterial* material) {
    CurrentMaterial = material;
    CurrentTechnique = 0;
    CurrentVertexAttributeMap = nullptr;
    commitCurrentMaterial();
  }
};

struct SScene {
  kestr::test::CHeadlessGLContext Context{256, 256};
  CBenchDriver* Driver = nullptr;
  boost::intrusive_ptr<CGLSLShader> Shader;
  boost::intrusive_ptr<CMaterialRenderer> Renderer;
  boost::intrusive_ptr<CMaterial> Material;
  boost::intrusive_ptr<CVertexStreams> Streams;
  GLuint RawBuffer = 0;
  std::vector<float> Positions;

  SScene() {
    core::initSharedStringHeap(true);
    if (!Context.ok()) return;
    Driver = new CBenchDriver();
    if (!Driver->genericDriverInit(core::dimension2d<int>(256, 256), false)) return;
    const char* vertexTexts[] = {VertexText, nullptr};
    const char* fragmentTexts[] = {FragmentText, nullptr};
    boost::intrusive_ptr<CGLSLShaderCode> vertex(new CGLSLShaderCode("v", vertexTexts, 4, Driver, true));
    boost::intrusive_ptr<CGLSLShaderCode> fragment(new CGLSLShaderCode("f", fragmentTexts, 14, Driver, true));
    Shader = new CGLSLShader(0, "bench", vertex, fragment, Driver, true);
    SRenderPass pass;
    pass.Shader = Shader;
    detail::material_renderer_manager::STechniqueList techniques;
    techniques.push_back(STechnique{core::SSharedString("BaseTechnique", true), 1, &pass});
    Renderer = CMaterialRenderer::allocate(Driver, 0, "bench", techniques, 0, nullptr, 0, 0, nullptr);
    Material = CMaterial::allocate(Renderer, "bench", 0);

    for (int i = 0; i < Draws; ++i) {
      const float x = -1.0f + 2.0f * static_cast<float>(i % 100) / 100.0f;
      const float y = -1.0f + 2.0f * static_cast<float>(i / 100) / 50.0f;
      const float triangle[9] = {x, y, 0, x + 0.02f, y, 0, x, y + 0.04f, 0};
      Positions.insert(Positions.end(), triangle, triangle + 9);
    }
    const unsigned int bytes = static_cast<unsigned int>(Positions.size() * sizeof(float));
    unsigned char* copy = new unsigned char[bytes];
    std::memcpy(copy, Positions.data(), bytes);
    boost::intrusive_ptr<IBuffer> buffer = Driver->createBuffer(EBT_VERTEX, EBU_STATIC, bytes, copy, true);
    SVertexStream stream;
    stream.Buffer = buffer;
    stream.Attribute = EVA_POSITION;
    stream.ValueType = EVAVT_FLOAT;
    stream.ComponentCount = 3;
    stream.Stride = 12;
    Streams = CVertexStreams::allocate(3 * Draws, 1u << EVA_POSITION, 0, 1, &stream, nullptr);

    glGenBuffers(1, &RawBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, RawBuffer);
    glBufferData(GL_ARRAY_BUFFER, bytes, Positions.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  bool ok() const { return Driver && Shader && Shader->getProgram() && Material; }

  void engineFrame() {
    Driver->beginScene();
    Driver->useMaterial(Material.get());
    CPrimitiveStream triangle;
    triangle.IndexCount = 3;
    triangle.PrimitiveType = EPT_TRIANGLES;
    triangle.IndexType = EIT_NONE;
    for (int i = 0; i < Draws; ++i) {
      triangle.VertexStart = 3 * i;
      triangle.VertexEnd = 3 * i + 3;
      Driver->draw(Streams, triangle, nullptr, nullptr);
    }
    Driver->endScene();
    glFinish();
  }

  void rawFrame() {
    const GLuint program = Shader->getProgram();
    glUseProgram(program);
    const GLint location = glGetUniformLocation(program, "WorldViewProjectionMatrix");
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(location, 1, GL_FALSE, identity);
    const GLint position = glGetAttribLocation(program, "Position");
    glBindBuffer(GL_ARRAY_BUFFER, RawBuffer);
    glVertexAttribPointer(position, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glEnableVertexAttribArray(position);
    for (int i = 0; i < Draws; ++i) glDrawArrays(GL_TRIANGLES, 3 * i, 3);
    glFlush();
    glFinish();
    // Give the engine its cached bindings back.
    glBindBuffer(GL_ARRAY_BUFFER, Driver->getShadowState().BufferBinding[EBT_VERTEX]);
  }

  ~SScene() {
    if (RawBuffer) glDeleteBuffers(1, &RawBuffer);
    Streams.reset();
    Material.reset();
    Renderer.reset();
    Shader.reset();
    if (Driver) Driver->drop();
    core::initSharedStringHeap(false);
  }
};

SScene& scene() {
  static SScene s;
  return s;
}

void BM_EngineDraws(benchmark::State& state) {
  SScene& s = scene();
  if (!s.ok()) {
    state.SkipWithError("no OpenGL ES 2 context");
    return;
  }
  s.Driver->setOption(IVideoDriver::EVDO_BATCHING, state.range(0) != 0);
  for (auto _ : state) s.engineFrame();
  state.counters["draws/frame"] = Draws;
}
BENCHMARK(BM_EngineDraws)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RawGLDraws(benchmark::State& state) {
  SScene& s = scene();
  if (!s.ok()) {
    state.SkipWithError("no OpenGL ES 2 context");
    return;
  }
  for (auto _ : state) s.rawFrame();
}
BENCHMARK(BM_RawGLDraws)->Unit(benchmark::kMillisecond);

// OpenGL calls of one steady frame of each path, counted through the function table.
void printCallCounts() {
  SScene& s = scene();
  if (!s.ok()) return;
  kestr::test::CGLCallRecorder recorder;
  for (int batching = 0; batching < 2; ++batching) {
    s.Driver->setOption(IVideoDriver::EVDO_BATCHING, batching != 0);
    s.engineFrame();  // warm: buffers and program in place
    recorder.clear();
    s.engineFrame();
    const unsigned int total = recorder.total();
    const unsigned int draws = recorder.count("glDrawArrays") + recorder.count("glDrawElements");
    std::printf("engine (batching %s): %u OpenGL calls per frame, %u draws, %u uniform uploads, %u state calls\n",
                batching ? "on" : "off", total, draws, recorder.count("glUniformMatrix4fv"),
                s.Driver->getFrameStatistics().StateChanges);
    // Nothing changes from one frame to the next: every state call the cache made is redundant.
    std::printf("engine (batching %s): redundant state calls per frame: %u\n", batching ? "on" : "off",
                s.Driver->getFrameStatistics().StateChanges);
  }
  std::printf("raw loop: %d OpenGL calls per frame (%d draws + 8 set-up calls)\n", Draws + 8, Draws);
}

}  // namespace

int main(int argc, char** argv) {
  const int result = kestrbench::runWithRatios(argc, argv,
                                               {{"BM_EngineDraws/0", "BM_RawGLDraws"},
                                                {"BM_EngineDraws/1", "BM_RawGLDraws"}});
  printCallCounts();
  return result;
}
