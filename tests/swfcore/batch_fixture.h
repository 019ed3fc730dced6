// The engine GL fixture with the player's vertex batch over a material of what the player's
// effect computes, (texture + diffuse colour) x vertex colour, and movie coordinates (twips)
// mapped onto the screen: x right, y down, 20 twips a pixel. Tests queue scratch runs made
// by run() and read the screen back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/bx_log.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "swfcore/render/buffered_renderer.h"
#include "video/EShaderParameterTypes.h"
#include "video/IBuffer.h"

namespace swfcore {
namespace test {

using boost::intrusive_ptr;
using namespace strova;
using namespace strova::video;
typedef BufferedRenderer::Vertex Vertex;
using strova::video::test::rgba;

// What the player's effect computes: (texture + diffuse colour) x vertex colour.
inline const char* const BatchVertex =
    "attribute vec3 position;\n"
    "attribute vec2 texcoord;\n"
    "attribute vec4 color;\n"
    "uniform mat4 modelviewprojection;\n"
    "varying vec2 vUV;\n"
    "varying vec4 vColor;\n"
    "void main() { vUV = texcoord; vColor = color; gl_Position = modelviewprojection * vec4(position, 1.0); }\n";
inline const char* const BatchFragment =
    "precision mediump float;\n"
    "uniform sampler2D texture;\n"
    "uniform vec4 diffuse;\n"
    "varying vec2 vUV;\n"
    "varying vec4 vColor;\n"
    "void main() { gl_FragColor = (texture2D(texture, vUV) + diffuse) * vColor; }\n";

// The player's log lines since the last clear, while capture is registered.
inline std::vector<std::string>& logLines() {
  static std::vector<std::string> lines;
  return lines;
}
inline void captureLog(bool, const char* text) { logLines().push_back(text); }

inline void markDiffuse(SShaderParameterDef& parameter) {
  if (parameter.Name == core::SSharedString("diffuse", false)) parameter.Type = EPST_DIFFUSE_COLOR;
}

class BatchGLFixture : public strova::video::test::GLDriverFixture {
 protected:
  void SetUp() override {
    GLDriverFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_material = material(program("batch", BatchVertex, BatchFragment), detail::renderpass::SRenderState(),
                          &markDiffuse);
    ASSERT_TRUE(m_material);
    m_batch.reset(new BufferedRenderer(driver()));
    m_batch->createBlendModeMaterial(m_material->Renderer, 0, "BaseTechnique");
    // Movie coordinates (twips) onto the screen: x right, y down, 20 twips a pixel.
    core::CMatrix4<float> projection;
    float* m = projection.pointer();
    m[0] = 2.0f / (Width * 20);
    m[5] = -2.0f / (Height * 20);
    m[12] = -1.0f;
    m[13] = 1.0f;
    driver()->setTransform(ETS_PROJECTION, projection);
    driver()->setTransform(ETS_VIEW, core::CMatrix4<float>());
    driver()->setTransform(ETS_WORLD, core::CMatrix4<float>());
    driver()->setClearColor(SColor(0, 0, 0, 255));
  }
  void TearDown() override {
    m_batch.reset();
    m_material = nullptr;
    m_scratch.clear();
    register_log_callback(nullptr);
    GLDriverFixture::TearDown();
  }

  // A scratch run of the handler's kind over a copy of the vertices.
  intrusive_ptr<CVertexStreams> run(const std::vector<Vertex>& vertices) {
    intrusive_ptr<CVertexStreams> streams = BufferedRenderer::createStreams(driver());
    const unsigned int bytes = static_cast<unsigned int>(vertices.size() * sizeof(Vertex));
    unsigned char* copy = new unsigned char[bytes ? bytes : 1];
    if (bytes) std::memcpy(copy, vertices.data(), bytes);
    streams->getStreams()->Buffer->reset(bytes ? bytes : 1, copy, true);
    streams->setVertexCount(static_cast<unsigned int>(vertices.size()));
    m_scratch.push_back(streams);
    return streams;
  }
  // A pixel rectangle as a four-vertex strip (left-top, left-bottom, right-top, right-bottom).
  static std::vector<Vertex> rect(float x0, float y0, float x1, float y1, uint32_t colour) {
    const uint8_t r = colour & 255, g = (colour >> 8) & 255, b = (colour >> 16) & 255, a = colour >> 24;
    return {{0, 0, r, g, b, a, x0 * 20, y0 * 20, 0},
            {0, 1, r, g, b, a, x0 * 20, y1 * 20, 0},
            {1, 0, r, g, b, a, x1 * 20, y0 * 20, 0},
            {1, 1, r, g, b, a, x1 * 20, y1 * 20, 0}};
  }
  // Vertices whose x is their name, for following them through the store.
  static std::vector<Vertex> named(float first, int count) {
    std::vector<Vertex> out(count, Vertex());
    for (int i = 0; i < count; ++i) out[i].m_x = first + i;
    return out;
  }
  std::vector<float> storeNames(int from, int count) const {
    std::vector<float> out;
    for (int i = from; i < from + count; ++i) out.push_back(m_batch->m_vertex_store[i].m_x);
    return out;
  }
  std::vector<uint16_t> indices() const {
    return std::vector<uint16_t>(m_batch->m_index_store, m_batch->m_index_store + m_batch->m_primitives.IndexCount);
  }
  intrusive_ptr<ITexture> texture(E_PIXEL_FORMAT format, const std::vector<uint8_t>& texel) {
    STextureDesc desc;
    desc.PixelFormat = format;
    desc.Width = 1;
    desc.Height = 1;
    intrusive_ptr<ITexture> t = driver()->createTexture(format == EPF_A8 ? "alpha" : "colour", desc);
    if (!t) return t;
    t->setMinFilter(ETFT_NEAREST);
    t->setMagFilter(ETFT_NEAREST);
    void* data = t->lock(false);
    if (data) std::memcpy(data, texel.data(), texel.size());
    t->unlock();
    return t;
  }
  SColorf diffuse() const {
    SColorf c(-1, -1, -1, -1);
    m_batch->m_blend_materials[0].m_material->getParameterCvt(m_batch->m_blend_materials[0].m_color_param, 0u, c);
    return c;
  }
  unsigned int draws() { return calls().count("glDrawElements"); }
  void begin() {
    driver()->beginScene();
    driver()->clearBuffers(3);
  }
  std::vector<uint8_t> end() {
    driver()->endScene();
    return readScreen();
  }

  intrusive_ptr<CMaterial> m_material;
  std::unique_ptr<BufferedRenderer> m_batch;
  std::vector<intrusive_ptr<CVertexStreams>> m_scratch;
};

}  // namespace test
}  // namespace swfcore
