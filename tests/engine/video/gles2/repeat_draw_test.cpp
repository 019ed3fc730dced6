// The repeat-draw path against the general one: a frame of draws that repeat program and
// layout, broken by what may change between two draws (a global parameter, another
// material, a changed material value, a reset state cache, a relinked program, another
// layout or program, memory and indexed draws, a new view), makes the same OpenGL calls with the same
// arguments and counts the same statistics with the path on as with it off.
#include <GLES2/gl2.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/video/gles2/GLDriverFixture.h"
#include "video/gles2/CGLSLShader.h"
#include "video/gles2/GLFunctionPointerSet.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/material/CMaterialRenderer.h"
#include "video/shader/SShaderParameterTypeInspection.h"

namespace strova {
namespace video {
namespace test {
namespace {

using detail::CProgrammableGLFunctionPointerSet;

// Every OpenGL call as "name(arguments)"; uniform values are written out (their pointers
// may be the stack's), other pointers as addresses.
std::vector<std::string> Log;
CProgrammableGLFunctionPointerSet Next;

template <class T>
void put(std::ostringstream& out, T value) {
  out << value << ',';
}
void put(std::ostringstream& out, unsigned char value) { out << unsigned(value) << ','; }
void put(std::ostringstream& out, const void* value) { out << value << ','; }
// Names going in are read; buffers coming back are not yet written.
void put(std::ostringstream& out, const char* value) { out << (value ? value : "null") << ','; }
void put(std::ostringstream& out, char* value) { out << static_cast<const void*>(value) << ','; }

template <class... T>
void record(const char* name, const std::tuple<T...>& arguments) {
  std::ostringstream out;
  out << name << '(';
  std::apply([&out](const auto&... a) { (put(out, a), ...); }, arguments);
  out << ')';
  Log.push_back(out.str());
}

#define RECORD_CALL(ret, name, params, args) \
  ret record_##name params {                 \
    record(#name, std::make_tuple args);     \
    return Next.name args;                   \
  }
STROVA_GL_FUNCTIONS(RECORD_CALL)
#undef RECORD_CALL

template <class T>
void recordValues(const char* name, GLint location, GLsizei count, unsigned int components, const T* values) {
  std::ostringstream out;
  out << name << '(' << location << ',' << count;
  for (unsigned int i = 0; i < count * components; ++i) out << ',' << values[i];
  out << ')';
  Log.push_back(out.str());
}

#define RECORD_VALUES(name, type, components)                       \
  void values_##name(GLint location, GLsizei count, const type* v) { \
    recordValues(#name, location, count, components, v);             \
    Next.name(location, count, v);                                   \
  }
RECORD_VALUES(glUniform1fv, GLfloat, 1)
RECORD_VALUES(glUniform2fv, GLfloat, 2)
RECORD_VALUES(glUniform3fv, GLfloat, 3)
RECORD_VALUES(glUniform4fv, GLfloat, 4)
RECORD_VALUES(glUniform1iv, GLint, 1)
RECORD_VALUES(glUniform2iv, GLint, 2)
RECORD_VALUES(glUniform3iv, GLint, 3)
RECORD_VALUES(glUniform4iv, GLint, 4)
#undef RECORD_VALUES
void values_glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* v) {
  recordValues("glUniformMatrix4fv", location, count, 16, v);
  Next.glUniformMatrix4fv(location, count, transpose, v);
}

// A position, a colour, a direct "tint" and a global "fog" (the driver's first fog density).
const char* const FogVertex =
    "attribute vec3 position;\n"
    "attribute vec4 color;\n"
    "uniform mat4 modelviewprojection;\n"
    "uniform vec4 tint;\n"
    "uniform float fog;\n"
    "varying vec4 vColor;\n"
    "void main() { vColor = color * tint * fog; gl_Position = modelviewprojection * vec4(position, 1.0); }\n";

class RepeatDrawTest : public GLDriverFixture {
 protected:
  void SetUp() override {
    GLDriverFixture::SetUp();
    if (IsSkipped() || !driver()) return;
    CProgrammableGLFunctionPointerSet& gl = detail::glFunctions();
    Saved = gl;
    Next = gl;
#define INSTALL(ret, name, params, args) gl.name = &record_##name;
    STROVA_GL_FUNCTIONS(INSTALL)
#undef INSTALL
    gl.glUniform1fv = &values_glUniform1fv;
    gl.glUniform2fv = &values_glUniform2fv;
    gl.glUniform3fv = &values_glUniform3fv;
    gl.glUniform4fv = &values_glUniform4fv;
    gl.glUniform1iv = &values_glUniform1iv;
    gl.glUniform2iv = &values_glUniform2iv;
    gl.glUniform3iv = &values_glUniform3iv;
    gl.glUniform4iv = &values_glUniform4iv;
    gl.glUniformMatrix4fv = &values_glUniformMatrix4fv;
    Installed = true;
  }
  void TearDown() override {
    if (Installed) detail::glFunctions() = Saved;
    Installed = false;
    GLDriverFixture::TearDown();
  }

  // A material over the fog program: tint a parameter of its own, fog the global; its
  // technique draws passes times.
  boost::intrusive_ptr<CMaterial> fogMaterial(const boost::intrusive_ptr<IShader>& shader, uint16_t fog,
                                              uint8_t passes = 1) {
    SRenderPass pass[2];
    pass[0].Shader = shader;
    pass[1].Shader = shader;
    STechnique technique{core::SSharedString("BaseTechnique", true), passes, pass};
    detail::material_renderer_manager::STechniqueList techniques;
    techniques.push_back(technique);
    std::vector<SShaderParameterDef> defs;
    std::vector<uint16_t> bindings;
    uint32_t offset = 0;
    const SShaderParameterDef* p = shader->getParameters(ESS_VERTEX);
    for (unsigned i = shader->getAutomaticParameterCount(ESS_VERTEX); i < shader->getParameterCount(ESS_VERTEX); ++i) {
      if (p[i].Name.get() && std::string(p[i].Name.get()) == "fog") {
        bindings.push_back(static_cast<uint16_t>(0x8000 | fog));
        continue;
      }
      defs.emplace_back(p[i].Name, p[i].Type, p[i].ValueType, p[i].SubID, p[i].ArraySize, offset);
      bindings.push_back(static_cast<uint16_t>(defs.size() - 1));
      offset += defs.back().ArraySize * detail::SShaderParameterTypeInspection::ValueTypeSize[defs.back().ValueType];
    }
    // Each pass takes its bindings in turn.
    const std::vector<uint16_t> onePass = bindings;
    for (uint8_t p = 1; p < passes; ++p) bindings.insert(bindings.end(), onePass.begin(), onePass.end());
    std::vector<const SShaderParameterDef*> pointers;
    for (const SShaderParameterDef& d : defs) pointers.push_back(&d);
    boost::intrusive_ptr<CMaterialRenderer> renderer = CMaterialRenderer::allocate(
        driver(), 1, "fog renderer", techniques, static_cast<uint16_t>(defs.size()), pointers.data(), offset,
        static_cast<uint16_t>(bindings.size()), bindings.data());
    return renderer ? CMaterial::allocate(renderer, "fog material", 0) : nullptr;
  }

  static core::CMatrix4<float> at(float x, float y) {
    core::CMatrix4<float> m;
    m.setTranslation(core::vector3d<float>(x, y, 0));
    return m;
  }

  CProgrammableGLFunctionPointerSet Saved;
  bool Installed = false;
};

struct SFrame {
  std::vector<std::string> Calls;
  SFrameStatistics Statistics;
  unsigned int Repeats = 0;
};

TEST_F(RepeatDrawTest, TheRepeatPathMakesTheCallsOfTheGeneralPath) {
  ASSERT_TRUE(Installed);
  boost::intrusive_ptr<IShader> shader = program("fog", FogVertex, ColourFragment);
  ASSERT_TRUE(shader);
  CGlobalMaterialParameterManager& globals = *driver()->getGlobalMaterialParameterManager();
  const uint16_t fog = globals.getId("FogDensity0");
  ASSERT_NE(0xffff, fog);
  boost::intrusive_ptr<CMaterial> a = fogMaterial(shader, fog), b = fogMaterial(shader, fog);
  boost::intrusive_ptr<CMaterial> other = material(program("colour", ColourVertex, ColourFragment));
  ASSERT_TRUE(a && b && other);
  const uint16_t tint = a->Renderer->getParameterID("tint");
  ASSERT_NE(0xffff, tint);
  ASSERT_TRUE(a->setParameter(tint, 0, core::vector4d<float>(1, 1, 1, 1)));
  ASSERT_TRUE(b->setParameter(tint, 0, core::vector4d<float>(0.5f, 1, 1, 1)));

  const uint32_t colours[4] = {rgba(255, 0, 0, 255), rgba(0, 255, 0, 255), rgba(0, 0, 255, 255),
                               rgba(255, 255, 255, 255)};
  std::vector<boost::intrusive_ptr<CVertexStreams>> quads;
  for (int i = 0; i < 4; ++i) quads.push_back(streams(quad(-1, 1, -0.5f, 0.5f, colours)));
  boost::intrusive_ptr<CVertexStreams> plain = streams(quad(-1, 1, -0.5f, 0.5f, colours), 1u << EVA_POSITION);
  boost::intrusive_ptr<CVertexStreams> memory =
      streams(quad(-1, 1, -0.5f, 0.5f, colours), AllStreams, nullptr, EBU_PROCESS);
  // The strip's indices after two others: the draw starts at a byte offset.
  static uint16_t order[6] = {3, 3, 0, 1, 2, 3};
  CPrimitiveStream indexed = strip(4);
  indexed.IndexBuffer = driver()->createBuffer(EBT_INDEX, EBU_STATIC, sizeof(order), order, false);
  indexed.IndexType = EIT_16BIT;
  indexed.Offset = 2 * sizeof(uint16_t);

  const auto frame = [&](bool repeat) {
    driver()->setRepeatDrawsEnabled(repeat);
    driver()->resetStateCache();
    EXPECT_TRUE(globals.setParameter(fog, 0u, 1.0f));
    const unsigned int before = driver()->getRepeatDrawCount();
    Log.clear();
    driver()->beginScene();
    driver()->clearBuffers(3);
    driver()->setTransform(ETS_VIEW, core::CMatrix4<float>());
    int step = 0;
    const auto draw = [&](const boost::intrusive_ptr<CMaterial>& m, const boost::intrusive_ptr<CVertexStreams>& s,
                          const CPrimitiveStream& primitives) {
      driver()->setTransform(ETS_WORLD, at(0.1f * static_cast<float>(step % 8), -0.1f * static_cast<float>(step / 8)));
      ++step;
      driver()->setMaterial(m, 0, nullptr);
      driver()->draw(s, primitives, nullptr, nullptr);
    };
    for (int i = 0; i < 4; ++i) draw(a, quads[i], strip(4));
    // The same transform again: nothing to upload.
    driver()->setMaterial(a, 0, nullptr);
    driver()->draw(quads[0], strip(4), nullptr, nullptr);
    // A global changed between two draws reaches the program.
    EXPECT_TRUE(globals.setParameter(fog, 0u, 0.5f));
    draw(a, quads[1], strip(4));
    draw(a, quads[2], strip(4));
    // Another material of the program, then the first again with a changed value.
    draw(b, quads[3], strip(4));
    draw(b, quads[0], strip(4));
    EXPECT_TRUE(a->setParameter(tint, 0, core::vector4d<float>(1, 0.5f, 1, 1)));
    draw(a, quads[1], strip(4));
    draw(a, quads[2], strip(4));
    // What OpenGL holds forgotten, by a reset and by a call made outside the cache.
    driver()->resetStateCache();
    draw(a, quads[3], strip(4));
    draw(a, quads[0], strip(4));
    driver()->forgetIssuedState();
    draw(a, quads[1], strip(4));
    // Other layouts and buffers between repeats: a constant colour, client memory, indices.
    draw(a, plain, strip(4));
    draw(a, quads[2], strip(4));
    draw(a, memory, strip(4));
    draw(a, quads[3], strip(4));
    draw(a, quads[0], indexed);
    draw(a, quads[1], indexed);
    draw(a, quads[2], strip(4));
    draw(a, plain, strip(4));
    // Another program between repeats of the first, its constant colour set again.
    draw(a, quads[3], strip(4));
    draw(a, quads[0], strip(4));
    draw(other, plain, strip(4));
    draw(a, quads[1], strip(4));
    draw(other, plain, strip(4));
    draw(a, quads[2], strip(4));
    // A new view, then the program linked again.
    driver()->setTransform(ETS_VIEW, at(0, 0.25f));
    draw(a, quads[3], strip(4));
    draw(a, quads[0], strip(4));
    EXPECT_TRUE(static_cast<CGLSLShader*>(shader.get())->linkProgram());
    draw(a, quads[1], strip(4));
    draw(a, quads[2], strip(4));
    draw(a, quads[3], strip(4));
    driver()->endScene();
    SFrame result;
    result.Calls = Log;
    result.Statistics = driver()->getFrameStatistics();
    result.Repeats = driver()->getRepeatDrawCount() - before;
    return result;
  };

  // The frame before each measured one leaves the driver as the measured one will.
  frame(false);
  const SFrame general = frame(false);
  const SFrame repeated = frame(true);
  const SFrame generalAgain = frame(false);
  EXPECT_EQ(0u, general.Repeats);
  EXPECT_GT(repeated.Repeats, 8u);
  for (const SFrame* other : {&repeated, &generalAgain}) {
    EXPECT_EQ(general.Statistics.DrawCalls, other->Statistics.DrawCalls);
    EXPECT_EQ(general.Statistics.StateChanges, other->Statistics.StateChanges);
    EXPECT_EQ(general.Statistics.RedundantStateCalls, other->Statistics.RedundantStateCalls);
    EXPECT_EQ(general.Statistics.BytesUploaded, other->Statistics.BytesUploaded);
    ASSERT_EQ(general.Calls.size(), other->Calls.size());
    for (size_t i = 0; i < general.Calls.size(); ++i) ASSERT_EQ(general.Calls[i], other->Calls[i]) << "call " << i;
  }
  EXPECT_EQ(general.Statistics.DrawCalls, 33u);
}

// The calls and statistics of a frame with the repeat path on are those of the general path.
void expectSameFrame(const SFrame& general, const SFrame& repeated) {
  EXPECT_EQ(general.Statistics.DrawCalls, repeated.Statistics.DrawCalls);
  EXPECT_EQ(general.Statistics.StateChanges, repeated.Statistics.StateChanges);
  EXPECT_EQ(general.Statistics.RedundantStateCalls, repeated.Statistics.RedundantStateCalls);
  ASSERT_EQ(general.Calls.size(), repeated.Calls.size());
  for (size_t i = 0; i < general.Calls.size(); ++i) ASSERT_EQ(general.Calls[i], repeated.Calls[i]) << "call " << i;
}

// One buffer drawn again and again, the attribute cache changed between its draws by what
// leaves the kept layout alone: draws of two passes over the same program (pointers over
// another buffer; a constant colour beside a pointer the cache holds), a reset and a
// forgotten state. The repeats set the pointers and forget the constant as the general path does.
TEST_F(RepeatDrawTest, RepeatsOfOneBufferFollowTheAttributeCache) {
  ASSERT_TRUE(Installed);
  boost::intrusive_ptr<IShader> shader = program("fog", FogVertex, ColourFragment);
  ASSERT_TRUE(shader);
  CGlobalMaterialParameterManager& globals = *driver()->getGlobalMaterialParameterManager();
  const uint16_t fog = globals.getId("FogDensity0");
  ASSERT_NE(0xffff, fog);
  boost::intrusive_ptr<CMaterial> one = fogMaterial(shader, fog), two = fogMaterial(shader, fog, 2);
  ASSERT_TRUE(one && two);
  const uint16_t tint = one->Renderer->getParameterID("tint");
  ASSERT_TRUE(one->setParameter(tint, 0, core::vector4d<float>(1, 1, 1, 1)));
  ASSERT_TRUE(two->setParameter(tint, 0, core::vector4d<float>(1, 1, 1, 1)));
  const uint32_t colours[4] = {rgba(255, 0, 0, 255), rgba(0, 255, 0, 255), rgba(0, 0, 255, 255),
                               rgba(255, 255, 255, 255)};
  boost::intrusive_ptr<CVertexStreams> kept = streams(quad(-1, 1, -0.5f, 0.5f, colours));
  boost::intrusive_ptr<CVertexStreams> elsewhere = streams(quad(-0.5f, 1, 0, 0.5f, colours));
  // The kept buffer's positions alone: the colour comes from a constant.
  const SVertexStream position = *kept->getStream(EVA_POSITION);
  boost::intrusive_ptr<CVertexStreams> positions =
      CVertexStreams::allocate(kept->getVertexCount(), 1u << EVA_POSITION, 0, 1, &position, nullptr);
  ASSERT_TRUE(elsewhere && positions);

  const auto frame = [&](bool repeat) {
    driver()->setRepeatDrawsEnabled(repeat);
    driver()->resetStateCache();
    EXPECT_TRUE(globals.setParameter(fog, 0u, 1.0f));
    const unsigned int before = driver()->getRepeatDrawCount();
    Log.clear();
    driver()->beginScene();
    driver()->setTransform(ETS_VIEW, core::CMatrix4<float>());
    int step = 0;
    const auto draw = [&](const boost::intrusive_ptr<CMaterial>& m, const boost::intrusive_ptr<CVertexStreams>& s) {
      driver()->setTransform(ETS_WORLD, at(0.1f * static_cast<float>(step % 8), 0));
      ++step;
      driver()->setMaterial(m, 0, nullptr);
      driver()->draw(s, strip(4), nullptr, nullptr);
    };
    const auto keptTwice = [&] {
      draw(one, kept);
      draw(one, kept);
    };
    keptTwice();
    draw(two, elsewhere);
    keptTwice();
    draw(two, positions);
    keptTwice();
    draw(two, positions);
    keptTwice();
    driver()->resetStateCache();
    keptTwice();
    driver()->forgetIssuedState();
    keptTwice();
    driver()->endScene();
    SFrame result;
    result.Calls = Log;
    result.Statistics = driver()->getFrameStatistics();
    result.Repeats = driver()->getRepeatDrawCount() - before;
    return result;
  };

  frame(false);
  const SFrame general = frame(false);
  const SFrame repeated = frame(true);
  EXPECT_EQ(0u, general.Repeats);
  EXPECT_GE(repeated.Repeats, 6u);
  expectSameFrame(general, repeated);
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
