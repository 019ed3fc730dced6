// Textures of the 16-bit packed and the one- and two-channel formats on Mesa: the OpenGL ES
// 2 driver uploads them, OpenGL samples them into an RGBA8 target, and every texel read
// back lies within one of our own conversion of the same bytes to R8G8B8A8. The luminance
// and alpha formats cannot be attached to a framebuffer, so each texture is drawn.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "core/SSharedString.h"
#include "support/video/CHeadlessGLContext.h"
#include "video/gles2/CCommonGLDriverBase.h"
#include "video/gles2/COpenGLES2Driver.h"
#include "video/image/PixelConversion.h"
#include "video/PixelFormat.h"

using namespace strova;
using namespace strova::video;
using kestr::test::CHeadlessGLContext;

namespace {

const char kVertexShader[] =
    "attribute vec2 position;\n"
    "varying vec2 uv;\n"
    "void main() { uv = position * 0.5 + 0.5; gl_Position = vec4(position, 0.0, 1.0); }\n";
const char kFragmentShader[] =
    "precision highp float;\n"
    "varying vec2 uv;\n"
    "uniform sampler2D sampler;\n"
    "void main() { gl_FragColor = texture2D(sampler, uv); }\n";

GLuint compile(GLenum stage, const char* text) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  return ok ? shader : 0;
}

// Draws the texture once over a target of its size, one fragment per texel, and reads the
// target back (row 0 first, as the texture's rows).
std::vector<unsigned char> drawAndRead(GLuint texture, int width, int height) {
  std::vector<unsigned char> pixels;
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vs || !fs) return pixels;
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glBindAttribLocation(program, 0, "position");
  glLinkProgram(program);

  GLuint target = 0, framebuffer = 0;
  glGenTextures(1, &target);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, target);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);

  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "sampler"), 0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, width, height);
    const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    {
#if defined(__SANITIZE_ADDRESS__)
      // llvmpipe keeps blocks of the shader code it compiles for the draw past the
      // display's end, reachable only from that generated code.
      __lsan::ScopedDisabler mesaCompiledCode;
#endif
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
      glFinish();
    }
    glDisableVertexAttribArray(0);
    pixels.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &target);
  glDeleteProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  return pixels;
}

class TextureFormatsGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::initSharedStringHeap(true);
    if (!context.ok()) GTEST_SKIP() << context.error();
    driver = new COpenGLES2Driver(nullptr);
    if (!driver->genericDriverInit(core::dimension2d<int>(64, 64), false)) {
      driver->drop();
      driver = nullptr;
    }
  }
  void TearDown() override {
    if (driver) driver->drop();
    driver = nullptr;
    core::initSharedStringHeap(false);
  }

  CHeadlessGLContext context{64, 64};
  COpenGLES2Driver* driver = nullptr;
};

}  // namespace

TEST_F(TextureFormatsGLTest, DrawnTexelsMatchOurConversionToRGBA8WithinOne) {
  ASSERT_NE(driver, nullptr);
  const E_PIXEL_FORMAT formats[] = {EPF_R5G6B5, EPF_R4G4B4A4, EPF_R5G5B5A1, EPF_L8, EPF_A8, EPF_L8A8};
  const int w = 16, h = 8;
  for (E_PIXEL_FORMAT format : formats) {
    SCOPED_TRACE(getPixelFormatName(format));
    STextureDesc desc;
    desc.PixelFormat = format;
    desc.Width = w;
    desc.Height = h;
    boost::intrusive_ptr<ITexture> texture = driver->createTexture("formats", desc);
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->getPixelFormat(), format);
    const uint32_t bytes = pixel_format::computeSizeInBytes(format, w, h);
    unsigned char* data = static_cast<unsigned char*>(texture->map(EBMA_WRITE, ETCMF_POSITIVE_X, 0));
    ASSERT_NE(data, nullptr);
    for (uint32_t i = 0; i < bytes; ++i) data[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    const std::vector<unsigned char> source(data, data + bytes);
    texture->unmap();
    ASSERT_TRUE(driver->setTexture(0, texture.get(), ETT_2D));
    const GLuint name = static_cast<CCommonGLDriverBase::CTextureBase*>(texture.get())->getTextureName();
    ASSERT_NE(name, 0u);

    std::vector<unsigned char> expected(static_cast<size_t>(w) * h * 4);
    ASSERT_TRUE(pixel_format::convert(format, source.data(), 0, EPF_R8G8B8A8, expected.data(), 0, w, h, false));
    const std::vector<unsigned char> drawn = drawAndRead(name, w, h);
    ASSERT_EQ(drawn.size(), expected.size());
    // An alpha texture samples black; our conversion puts the alpha bits into the colour
    // channels too (the packed kernels' rule for channels the source lacks), so only alpha
    // is compared for it.
    const size_t first = format == EPF_A8 ? 3 : 0;
    const size_t step = format == EPF_A8 ? 4 : 1;
    int worst = 0;
    for (size_t i = first; i < drawn.size(); i += step)
      worst = std::max(worst, std::abs(int(drawn[i]) - int(expected[i])));
    EXPECT_LE(worst, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}
