// The OpenGL ES 2 driver on Mesa's headless context: start-up, extensions, format table,
// state cache against glGet*, GLSL tables against OpenGL's own, texture uploads read back
// through a framebuffer object.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/EngineLogCapture.h"
#include "support/video/CHeadlessGLContext.h"
#include "core/SSharedString.h"
#include "video/gles2/CGLSLShader.h"
#include "video/gles2/CGLSLShaderCode.h"
#include "video/gles2/COpenGLES2Driver.h"
#include "video/gles2/GLExtensions.h"
#include "video/driver/SDriverRenderState.h"

using namespace strova;
using namespace strova::video;
using kestrtest::CGLCallRecorder;
using kestrtest::CHeadlessGLContext;

namespace {

// Counts the flushes the state cache asks for.
class CCountingDriver : public COpenGLES2Driver {
 public:
  CCountingDriver() : COpenGLES2Driver(nullptr) {}
  // Counts first and then hands over to the base class, whose result is returned unchanged, so
  // counting does not alter what a caller of flush sees.
  bool flush() override {
    ++Flushes;
    return COpenGLES2Driver::flush();
  }
  // Clears capability bits in this driver object, so a test can switch a feature off after
  // start-up has worked out what OpenGL offers. The change lasts as long as the driver.
  void dropCapability(uint32_t bits) { Capabilities &= ~bits; }
  int Flushes = 0;
};

// An extension string that replaces Mesa's for one test.
std::string g_extensions;
// Has the signature of glGetString so that it can stand in the driver's function table. The
// pointer it returns belongs to g_extensions, so the string must not be changed while a caller may
// still read it. Any other name goes to the real function. Tests fill g_extensions and install
// this before makeDriver, because the format table is settled during start-up.
const GLubyte* GL_APIENTRY injectedGetString(GLenum name) {
  if (name == GL_EXTENSIONS) return reinterpret_cast<const GLubyte*>(g_extensions.c_str());
  return ::glGetString(name);
}

// Owns the context and at most one driver per test. Textures, shaders and buffers are locals of
// the test body, so their references go before TearDown drops the driver, and the driver goes
// before the context.
class GLES2DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::initSharedStringHeap(true);
    // A machine without a usable headless context skips the test instead of failing it. GoogleTest
    // still runs TearDown after a skip, which is why TearDown checks the driver for null.
    if (!context.ok()) GTEST_SKIP() << context.error();
  }
  void TearDown() override {
    // The function table outlives a single test, so a replaced glGetString would otherwise leak
    // into the next one. It is put back before the driver is dropped.
    detail::resetGLFunctions();
    if (driver) driver->drop();
    // Cleared so that the fixture's destructor does not drop the same reference a second time.
    driver = nullptr;
    // Shuts down the string heap opened in SetUp. This comes after the driver is dropped, so
    // strings the driver still holds are released while the heap exists.
    core::initSharedStringHeap(false);
  }

  // Builds the counting subclass directly, since createOpenGLES2Driver would return a plain driver
  // without Flushes. Returns null when initialisation fails, so callers assert on the result
  // first. Call it once per test, because the member is overwritten without dropping an earlier
  // driver.
  CCountingDriver* makeDriver() {
    driver = new CCountingDriver();
    if (!driver->genericDriverInit(core::dimension2d<int>(64, 64), false)) {
      driver->drop();
      driver = nullptr;
    }
    return driver;
  }
  // Does nothing after a normal TearDown, which leaves the pointer null. If a driver is still
  // held, it is dropped here while the context is alive, because members are destroyed after the
  // destructor body.
  ~GLES2DriverTest() override {
    if (driver) driver->drop();
  }

  // The size matches the one makeDriver passes to genericDriverInit. The scissor check also relies
  // on the height of 64 when it flips rows.
  CHeadlessGLContext context{64, 64};
  CCountingDriver* driver = nullptr;
};

// Starts from 0 because glGetIntegerv leaves the output untouched when it rejects a name, so a
// refused query reads as 0 and not as stack garbage.
GLint getInteger(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

bool getBoolean(GLenum name) {
  GLboolean value = GL_FALSE;
  glGetBooleanv(name, &value);
  return value != GL_FALSE;
}

}  // namespace

TEST_F(GLES2DriverTest, CreatesOnTheSurfacelessContextWithoutOpenGLErrors) {
  // The recorder and the log capture start before the driver is created, so that the calls and
  // lines of start-up itself are covered.
  CGLCallRecorder recorder;
  kestrtest::EngineLogCapture log;
  IVideoDriver* created = createOpenGLES2Driver(nullptr);
  ASSERT_NE(created, nullptr);
  COpenGLES2Driver* gles = static_cast<COpenGLES2Driver*>(created);
  EXPECT_EQ(created->getDriverType(), 8u);
  EXPECT_GE(gles->getVersion(), 200u);
  EXPECT_GE(gles->getShaderLanguageVersion(), 100);
  EXPECT_EQ(gles->getMaxColorAttachments(), 1);
  EXPECT_LE(gles->getTextureUnitCount(), 8u);
  // Each extension name is logged as a formatted line.
  EXPECT_GT(log.count("\tGL_"), 0);
  // The streamed message is evaluated only when the expectation fails, so front() is never called
  // on an empty list. The same pattern is used in the later tests.
  EXPECT_TRUE(recorder.errors().empty()) << recorder.errors().front();
  // The screen framebuffer is the first render target, and the cache matches OpenGL.
  EXPECT_EQ(created->getRenderTargetCount(), 1u);
  EXPECT_EQ(getBoolean(GL_DEPTH_TEST), created->getDepthTestEnable());
  EXPECT_EQ(getInteger(GL_DEPTH_FUNC), GL_LEQUAL);
  // This driver came from the factory and was never stored in the fixture, so the test has to drop
  // it itself.
  created->drop();
}

TEST_F(GLES2DriverTest, VersionTextsBelowTwoFailCreation) {
  // Static because the lambda below must convert to a plain function pointer and therefore cannot
  // capture. It can still name a variable with static storage.
  static std::string version;
  for (const char* text : {"OpenGL ES-CM 1.1", "OpenGL ES 2.0 Mesa"}) {
    version = text;
    detail::glFunctions().glGetString = [](GLenum name) -> const GLubyte* {
      if (name == GL_VERSION) return reinterpret_cast<const GLubyte*>(version.c_str());
      return ::glGetString(name);
    };
    IVideoDriver* created = createOpenGLES2Driver(nullptr);
    // One expectation covers both texts: "OpenGL ES-CM 1.1" does not contain "2.0", so creation
    // must return null, while "OpenGL ES 2.0 Mesa" does, so a driver must come back.
    EXPECT_EQ(created != nullptr, version.find("2.0") != std::string::npos) << text;
    if (created) {
      EXPECT_EQ(static_cast<COpenGLES2Driver*>(created)->getVersion(), 200u);
      created->drop();
    }
  }
}

TEST_F(GLES2DriverTest, ShadingLanguageVersionTextIsCutAndParsed) {
  char number[32];
  EXPECT_EQ(CGLSLShaderHandler::parseVersion("1.00", number, sizeof(number)), 100);
  EXPECT_STREQ(number, "1.00");
  // Words before the number are skipped and the text after it is cut off: the later "1.2" must
  // affect neither the returned value nor the copied number.
  EXPECT_EQ(CGLSLShaderHandler::parseVersion("OpenGL ES GLSL ES 1.00 build 1.2", number, sizeof(number)), 100);
  EXPECT_STREQ(number, "1.00");
  // The fraction times ten is rounded up in single precision: 3.20 reads as 303.
  EXPECT_EQ(CGLSLShaderHandler::parseVersion("OpenGL ES GLSL ES 3.20", number, sizeof(number)), 303);
}

TEST_F(GLES2DriverTest, ExtensionFlagsEqualAnIndependentParse) {
  ASSERT_NE(makeDriver(), nullptr);
  // Asks OpenGL directly, outside the driver's function table, and splits on whitespace. This
  // gives a list that owes nothing to the driver's own parser.
  std::istringstream words(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
  std::set<std::string> present;
  for (std::string word; words >> word;) present.insert(word);
  // The null pointer carries no data; its type picks the overload that returns the extension
  // names.
  const char* const* names = getStringsInternal(static_cast<E_GL_EXTENSION*>(nullptr));
  unsigned int known = 0;
  for (unsigned int id = 0; id < EGLE_COUNT; ++id) {
    // Looks up whole words, not substrings, so a name that is the beginning of a longer one is not
    // taken as present.
    const bool expected = present.count(names[id]) != 0;
    known += expected;
    EXPECT_EQ(driver->queryExtension(static_cast<E_GL_EXTENSION>(id)), expected) << names[id];
  }
  // Without this the loop would also pass if no name matched at all, for instance with a broken
  // name table where both sides say false.
  EXPECT_GT(known, 0u);
  // The name table has one more entry than there are extensions, a null that ends it.
  EXPECT_EQ(names[EGLE_COUNT], nullptr);
}

TEST_F(GLES2DriverTest, ExtensionStringWithoutTrailingSpaceSetsBothAndLogsUnknownNames) {
  kestrtest::EngineLogCapture log;
  // A bare driver that is never initialised is enough, since initExtensions is given its string
  // directly and no OpenGL start-up is needed.
  COpenGLES2Driver local(nullptr);
  local.initExtensions("GL_OES_depth24 GL_OES_rgb8_rgba8 GL_NOT_A_KNOWN_ONE");
  EXPECT_TRUE(local.queryExtension(EGLE_OES_depth24));
  EXPECT_TRUE(local.queryExtension(EGLE_OES_rgb8_rgba8));
  EXPECT_EQ(log.count("GL_NOT_A_KNOWN_ONE"), 1);
  EXPECT_EQ(log.count("GL_OES_depth24"), 1);
  unsigned int bits = 0;
  for (unsigned int w = 0; w < CCommonGLDriverBase::ExtensionWordCount; ++w)
    bits += __builtin_popcount(local.getExtensionFlags()[w]);
  // Adding up the set bits over all flag words shows that the unknown name set none: two known
  // names give exactly two bits.
  EXPECT_EQ(bits, 2u);
}

TEST_F(GLES2DriverTest, WithoutBGRAExtensionABGRATextureFallsBackWithAWarning) {
  g_extensions = "GL_OES_rgb8_rgba8 GL_OES_depth24";
  // Must be in place before makeDriver, because start-up chooses the format rows from the
  // extensions it finds. Installed later, it would leave the table built from Mesa's own list.
  detail::glFunctions().glGetString = &injectedGetString;
  ASSERT_NE(makeDriver(), nullptr);
  EXPECT_EQ(driver->getDriverFormat(EPF_B8G8R8A8).UploadFormat, EPF_R8G8B8A8);
  EXPECT_EQ(driver->getDriverFormat(EPF_COMPRESSED_RGB_PVRTC_4BPP).UploadFormat, EPF_R8G8B8A8);
  // Started after the driver exists, so the count below covers the texture's creation and not
  // messages from start-up.
  kestrtest::EngineLogCapture log;
  STextureDesc desc;
  desc.PixelFormat = EPF_B8G8R8A8;
  desc.Width = desc.Height = 16;
  boost::intrusive_ptr<ITexture> texture = driver->createTexture("bgra", desc);
  ASSERT_TRUE(texture);
  // The texture itself reports the replacement format, so code that fills it must ask the texture
  // for its format and not rely on the one in the description.
  EXPECT_EQ(texture->getPixelFormat(), EPF_R8G8B8A8);
  EXPECT_EQ(log.count("creating bgra: B8G8R8A8 is not a supported texture pixel format; using R8G8B8A8 instead"), 1);
}

TEST_F(GLES2DriverTest, PVRTCExtensionSelectsTheCompressedRows) {
  g_extensions = "GL_IMG_texture_compression_pvrtc GL_EXT_texture_format_BGRA8888";
  detail::glFunctions().glGetString = &injectedGetString;
  ASSERT_NE(makeDriver(), nullptr);
  for (E_PIXEL_FORMAT f : {EPF_COMPRESSED_RGB_PVRTC_2BPP, EPF_COMPRESSED_RGBA_PVRTC_2BPP,
                           EPF_COMPRESSED_RGB_PVRTC_4BPP, EPF_COMPRESSED_RGBA_PVRTC_4BPP})
    EXPECT_EQ(driver->getDriverFormat(f).UploadFormat, f);
  EXPECT_EQ(driver->getDriverFormat(EPF_COMPRESSED_RGB_PVRTC_4BPP).InternalFormat, 0x8C00u);
  EXPECT_EQ(driver->getDriverFormat(EPF_B8G8R8A8).UploadFormat, EPF_B8G8R8A8);
  // Neither RGBA8 render extension: colour targets render into 4444.
  EXPECT_EQ(driver->getDriverFormat(EPF_R8G8B8A8).RenderFormat, EPF_R4G4B4A4);
  // The injected list has no S3TC extension, so this format falls back to an uncompressed one.
  // 5551 keeps the single alpha bit that DXT1 can store.
  EXPECT_EQ(driver->getDriverFormat(EPF_COMPRESSED_RGBA_S3TC_DXT1).UploadFormat, EPF_R5G5B5A1);
}

TEST_F(GLES2DriverTest, EverySetterMatchesOpenGLAndARepeatCostsNothing) {
  ASSERT_NE(makeDriver(), nullptr);
  CGLCallRecorder recorder;
  // Plain function pointers, so the lambdas in the table cannot capture anything. Each Check
  // therefore repeats its expected values as literals, which must be kept in step with the
  // matching Set.
  struct SCase {
    const char* Name;
    void (*Set)(IVideoDriver*);
    bool (*Check)(IVideoDriver*);
  };
  // The cases run in order on one driver and nothing is reset between them, so each state stays
  // set for the cases that follow.
  const SCase cases[] = {
      {"blend enable", [](IVideoDriver* d) { d->setBlendEnable(true); },
       [](IVideoDriver* d) { return getBoolean(GL_BLEND) == d->getBlendEnable(); }},
      {"blend func", [](IVideoDriver* d) { d->setBlendFunc(EBF_SRC_ALPHA, EBF_ONE_MINUS_SRC_ALPHA); },
       [](IVideoDriver*) { return getInteger(GL_BLEND_SRC_RGB) == GL_SRC_ALPHA &&
                                  getInteger(GL_BLEND_DST_RGB) == GL_ONE_MINUS_SRC_ALPHA; }},
      {"blend equation", [](IVideoDriver* d) { d->setBlendEquation(EBE_REVERSE_SUBTRACT); },
       [](IVideoDriver*) { return getInteger(GL_BLEND_EQUATION_RGB) == GL_FUNC_REVERSE_SUBTRACT; }},
      {"blend colour", [](IVideoDriver* d) { d->setBlendColor(SColor(255, 0, 51, 255)); },
       [](IVideoDriver*) {
         GLfloat c[4];
         glGetFloatv(GL_BLEND_COLOR, c);
         // Channels become floats by dividing by 255: 255 gives 1, 0 gives 0 and 51 gives 0.2.
         return c[0] == 1.0f && c[1] == 0.0f && c[2] == 0.2f && c[3] == 1.0f;
       }},
      {"colour mask", [](IVideoDriver* d) { d->setColorMask(true, false, true, false); },
       [](IVideoDriver*) {
         GLboolean m[4];
         glGetBooleanv(GL_COLOR_WRITEMASK, m);
         return m[0] && !m[1] && m[2] && !m[3];
       }},
      {"clear colour", [](IVideoDriver* d) { d->setClearColor(SColor(0, 255, 0, 0)); },
       [](IVideoDriver*) {
         GLfloat c[4];
         glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
         return c[0] == 0.0f && c[1] == 1.0f && c[2] == 0.0f && c[3] == 0.0f;
       }},
      {"cull enable", [](IVideoDriver* d) { d->setCullFaceEnable(true); },
       [](IVideoDriver*) { return getBoolean(GL_CULL_FACE); }},
      {"cull face", [](IVideoDriver* d) { d->setCullFace(EFS_FRONT); },
       [](IVideoDriver*) { return getInteger(GL_CULL_FACE_MODE) == GL_FRONT; }},
      {"front face", [](IVideoDriver* d) { d->setFrontFace(EFW_CW); },
       [](IVideoDriver*) { return getInteger(GL_FRONT_FACE) == GL_CW; }},
      {"depth test", [](IVideoDriver* d) { d->setDepthTestEnable(false); },
       [](IVideoDriver*) { return !getBoolean(GL_DEPTH_TEST); }},
      {"depth func", [](IVideoDriver* d) { d->setDepthFunc(ECF_GREATER); },
       [](IVideoDriver*) { return getInteger(GL_DEPTH_FUNC) == GL_GREATER; }},
      {"depth mask", [](IVideoDriver* d) { d->setDepthMask(false); },
       [](IVideoDriver*) { return !getBoolean(GL_DEPTH_WRITEMASK); }},
      {"clear depth", [](IVideoDriver* d) { d->setClearDepth(0.5f); },
       [](IVideoDriver*) {
         GLfloat v = 0;
         glGetFloatv(GL_DEPTH_CLEAR_VALUE, &v);
         // Exact comparison works because 0.5 has an exact binary form, as have the 0.25 and 0.75
         // used for the depth range.
         return v == 0.5f;
       }},
      {"depth range", [](IVideoDriver* d) { d->setDepthRange(0.25f, 0.75f); },
       [](IVideoDriver*) {
         GLfloat v[2];
         glGetFloatv(GL_DEPTH_RANGE, v);
         return v[0] == 0.25f && v[1] == 0.75f;
       }},
      {"dither", [](IVideoDriver* d) { d->setDitherEnable(true); },
       [](IVideoDriver*) { return getBoolean(GL_DITHER); }},
      {"line width", [](IVideoDriver* d) { d->setLineWidth(1.0f); },
       [](IVideoDriver*) {
         GLfloat v = 0;
         glGetFloatv(GL_LINE_WIDTH, &v);
         return v == 1.0f;
       }},
      {"polygon offset", [](IVideoDriver* d) { d->setPolygonOffset(2.0f, 3.0f); },
       [](IVideoDriver*) {
         GLfloat f = 0, u = 0;
         glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &f);
         glGetFloatv(GL_POLYGON_OFFSET_UNITS, &u);
         return f == 2.0f && u == 3.0f;
       }},
      {"polygon offset fill", [](IVideoDriver* d) { d->setPolygonOffsetFillEnable(true); },
       [](IVideoDriver*) { return getBoolean(GL_POLYGON_OFFSET_FILL); }},
      {"alpha to coverage", [](IVideoDriver* d) { d->setSampleAlphaToCoverageEnable(true); },
       [](IVideoDriver*) { return getBoolean(GL_SAMPLE_ALPHA_TO_COVERAGE); }},
      {"sample coverage", [](IVideoDriver* d) { d->setSampleCoverageEnable(true); },
       [](IVideoDriver*) { return getBoolean(GL_SAMPLE_COVERAGE); }},
      {"coverage value", [](IVideoDriver* d) { d->setSampleCoverageValue(0.5f); },
       [](IVideoDriver*) {
         GLfloat v = 0;
         glGetFloatv(GL_SAMPLE_COVERAGE_VALUE, &v);
         return v == 0.5f;
       }},
      {"coverage invert", [](IVideoDriver* d) { d->setSampleCoverageInvert(true); },
       [](IVideoDriver*) { return getBoolean(GL_SAMPLE_COVERAGE_INVERT); }},
      {"scissor enable", [](IVideoDriver* d) { d->setScissorEnable(true); },
       [](IVideoDriver*) { return getBoolean(GL_SCISSOR_TEST); }},
      {"scissor", [](IVideoDriver* d) { d->setScissor(core::rect<int>(4, 8, 20, 24)); },
       [](IVideoDriver*) {
         // The rectangle is given by its corners, (4, 8) to (20, 24), counted from the top, while
         // OpenGL wants a lower-left corner and a size. Width and height are both 16, and the
         // lower edge is 64 - 24 = 40, the same as 64 - 8 - 16.
         GLint box[4];
         glGetIntegerv(GL_SCISSOR_BOX, box);
         // Rows count from the bottom of the 64-pixel screen.
         return box[0] == 4 && box[1] == 64 - 8 - 16 && box[2] == 16 && box[3] == 16;
       }},
      {"stencil test", [](IVideoDriver* d) { d->setStencilTestEnable(true); },
       [](IVideoDriver*) { return getBoolean(GL_STENCIL_TEST); }},
      {"stencil func", [](IVideoDriver* d) { d->setStencilFunc(ECF_EQUAL); },
       [](IVideoDriver*) { return getInteger(GL_STENCIL_FUNC) == GL_EQUAL; }},
      {"stencil ref", [](IVideoDriver* d) { d->setStencilFuncRef(7); },
       [](IVideoDriver*) { return getInteger(GL_STENCIL_REF) == 7; }},
      {"stencil read mask", [](IVideoDriver* d) { d->setStencilFuncMask(0x0f); },
       [](IVideoDriver*) { return getInteger(GL_STENCIL_VALUE_MASK) == 0x0f; }},
      {"stencil fail", [](IVideoDriver* d) { d->setStencilOpFail(ESO_REPLACE); },
       [](IVideoDriver*) { return getInteger(GL_STENCIL_FAIL) == GL_REPLACE; }},
      {"stencil depth fail", [](IVideoDriver* d) { d->setStencilOpZFail(ESO_INCR_WRAP); },
       [](IVideoDriver*) { return getInteger(GL_STENCIL_PASS_DEPTH_FAIL) == GL_INCR_WRAP; }},
      {"stencil depth pass", [](IVideoDriver* d) { d->setStencilOpZPass(ESO_INVERT); },
       [](IVideoDriver*) { return getInteger(GL_STENCIL_PASS_DEPTH_PASS) == GL_INVERT; }},
      {"stencil write mask", [](IVideoDriver* d) { d->setStencilMask(0x3c); },
       [](IVideoDriver*) { return getInteger(GL_STENCIL_WRITEMASK) == 0x3c; }},
      {"clear stencil", [](IVideoDriver* d) { d->setClearStencil(9); },
       [](IVideoDriver*) { return getInteger(GL_STENCIL_CLEAR_VALUE) == 9; }},
  };
  for (const SCase& c : cases) {
    c.Set(driver);
    EXPECT_TRUE(c.Check(driver)) << c.Name;
    EXPECT_TRUE(recorder.errors().empty()) << c.Name << ": " << recorder.errors().front();
    // Both counters are read after Check has run, so the queries made by Check cannot be mistaken
    // for calls made by the repeated setter.
    const unsigned int calls = recorder.total();
    const int flushes = driver->Flushes;
    // The same value again: the cache must notice that nothing changes and return before it either
    // flushes or calls OpenGL.
    c.Set(driver);
    EXPECT_EQ(recorder.total(), calls) << c.Name << " repeated reached OpenGL";
    EXPECT_EQ(driver->Flushes, flushes) << c.Name << " repeated flushed";
  }
}

TEST_F(GLES2DriverTest, SameBlendFunctionTwiceIssuesOneCallAndOneFlush) {
  ASSERT_NE(makeDriver(), nullptr);
  CGLCallRecorder recorder;
  // Start-up sets states as well, so the statistics are cleared and the flush count is noted
  // first. What follows then measures these two calls alone.
  driver->resetFrameStatistics();
  const int flushes = driver->Flushes;
  driver->setBlendFunc(EBF_ONE, EBF_ONE);
  driver->setBlendFunc(EBF_ONE, EBF_ONE);
  // The first call changes the state and costs one flush, one OpenGL call and one counted state
  // change; the second finds equal factors and adds to none of them.
  EXPECT_EQ(recorder.count("glBlendFunc"), 1u);
  EXPECT_EQ(driver->Flushes, flushes + 1);
  EXPECT_EQ(driver->getFrameStatistics().StateChanges, 1u);
}

TEST_F(GLES2DriverTest, CacheOnlyStatesNeverReachOpenGL) {
  ASSERT_NE(makeDriver(), nullptr);
  CGLCallRecorder recorder;
  driver->setPointSize(4.0f);
  driver->setPolygonModeFront(EPM_LINE);
  driver->setPolygonOffsetLineEnable(true);
  EXPECT_EQ(recorder.total(), 0u);
  EXPECT_EQ(driver->getPointSize(), 4.0f);
  EXPECT_EQ(driver->getPolygonModeFront(), EPM_LINE);
  // Unlike the point size and the polygon mode, which read back as set, this switch stays false
  // after being set to true.
  EXPECT_FALSE(driver->getPolygonOffsetLineEnable());
}

TEST_F(GLES2DriverTest, ClearWithDepthMaskOffClearsDepthAndLeavesTheMaskOff) {
  ASSERT_NE(makeDriver(), nullptr);
  // Set before the recorder starts, so its own glDepthMask call is not among the two counted
  // below.
  driver->setDepthMask(false);
  driver->setClearDepth(0.25f);
  CGLCallRecorder recorder;
  // Flag 2 selects the depth buffer. glClear obeys the depth write mask, so the driver has to turn
  // the mask on for the clear and then restore it.
  driver->clearBuffers(2);
  EXPECT_FALSE(getBoolean(GL_DEPTH_WRITEMASK));
  EXPECT_FALSE(driver->getDepthMask());
  EXPECT_EQ(recorder.count("glClear"), 1u);
  // One call turns writing on before the clear and one turns it off after. A single call would
  // mean the mask was left on or the clear had no effect on depth.
  EXPECT_EQ(recorder.count("glDepthMask"), 2u);
  EXPECT_TRUE(recorder.errors().empty());
}

TEST_F(GLES2DriverTest, DriverBlockWithStencilOffLeavesStencilFunctionAlone) {
  ASSERT_NE(makeDriver(), nullptr);
  // Filled from the driver's current state first, so the fields left alone ask for no change and
  // the edits below are the differences that count.
  detail::driver::SRenderState block;
  driver->getRenderState(block);
  block.StencilTestEnable = 0;
  block.StencilFunc = ECF_NEVER;
  block.StencilOpFail = ESO_ZERO;
  block.ClearStencil = 5;
  CGLCallRecorder recorder;
  driver->setRenderState(block);
  EXPECT_EQ(recorder.count("glStencilFunc"), 0u);
  EXPECT_EQ(recorder.count("glStencilOp"), 0u);
  // With the stencil test off, the block's function does not even enter the cache, which still
  // says ALWAYS rather than NEVER.
  EXPECT_EQ(driver->getStencilFunc(), ECF_ALWAYS);
  // The clear value is applied all the same, because clearing the stencil buffer does not depend
  // on the stencil test being enabled.
  EXPECT_EQ(getInteger(GL_STENCIL_CLEAR_VALUE), 5);
}

TEST_F(GLES2DriverTest, ResetStateCacheBringsOpenGLBackToTheDefaults) {
  ASSERT_NE(makeDriver(), nullptr);
  driver->setBlendEnable(true);
  glDisable(GL_DEPTH_TEST);  // behind the cache's back
  // The cache still believes the depth test is on, so the reset must send its defaults without
  // comparing them first. A setter that skips equal values would leave the test disabled in
  // OpenGL.
  driver->resetStateCache();
  EXPECT_FALSE(getBoolean(GL_BLEND));
  EXPECT_TRUE(getBoolean(GL_DEPTH_TEST));
  EXPECT_FALSE(driver->getBlendEnable());
}

namespace {
// Each input feeds the output, because the linker may drop unused ones from the active lists. The
// text mixes two names the engine knows with one it does not, and adds a matrix, an array of two
// and a sampler so that each kind of parameter occurs.
const char* const VertexText =
    "attribute vec4 Position;\nattribute vec2 TexCoord0;\nattribute vec3 notAnEngineName;\n"
    "uniform mat4 WorldViewProjectionMatrix;\nuniform vec4 tint[2];\nuniform sampler2D texture0;\n"
    "varying vec2 uv;\nvarying vec3 extra;\n"
    "void main() { uv = TexCoord0; extra = notAnEngineName;\n"
    "  gl_Position = WorldViewProjectionMatrix * Position + tint[1] + texture2D(texture0, uv); }\n";
// The precision line is required, as GLSL ES gives floats no default precision in fragment
// shaders. The uniform strength is declared in this stage alone, to show which stage's table it
// lands in.
const char* const FragmentText =
    "precision mediump float;\nvarying vec2 uv;\nvarying vec3 extra;\nuniform float strength;\n"
    "void main() { gl_FragColor = vec4(uv, extra.x, strength); }\n";
}  // namespace

TEST_F(GLES2DriverTest, ProgramTablesMatchOpenGLsActiveAttributesAndUniforms) {
  ASSERT_NE(makeDriver(), nullptr);
  CGLCallRecorder recorder;
  // The source is passed as a list of pieces ended by a null pointer, so the define comes ahead of
  // the shader text.
  const char* vertexTexts[] = {"#define STROVA_OPENGLES_2\n", VertexText, nullptr};
  const char* fragmentTexts[] = {FragmentText, nullptr};
  boost::intrusive_ptr<CGLSLShaderCode> vertex(new CGLSLShaderCode("v", vertexTexts, 4, driver, true));
  boost::intrusive_ptr<CGLSLShaderCode> fragment(new CGLSLShaderCode("f", fragmentTexts, 14, driver, true));
  ASSERT_TRUE(vertex->isCompiled());
  ASSERT_TRUE(fragment->isCompiled());
  // False here means that there was nothing to do, not that compiling failed; isCompiled is what
  // tells the two apart.
  EXPECT_FALSE(vertex->compileShader());  // compiled already
  boost::intrusive_ptr<CGLSLShader> shader(new CGLSLShader(1, "test", vertex, fragment, driver, true));
  ASSERT_NE(shader->getProgram(), 0u);
  EXPECT_TRUE(recorder.errors().empty()) << recorder.errors().front();
  const GLuint program = shader->getProgram();

  GLint attributes = 0;
  glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &attributes);
  // The table has one record for each active attribute, unknown names included, so record i can be
  // compared with OpenGL's attribute i.
  ASSERT_EQ(shader->getVertexAttributeCount(), attributes);
  unsigned int mask = 0;
  for (GLint i = 0; i < attributes; ++i) {
    char name[64];
    GLint size;
    GLenum type;
    glGetActiveAttrib(program, i, sizeof(name), nullptr, &size, &type, name);
    const SVertexAttributeDef& record = shader->getVertexAttributeDefs()[i];
    const E_VERTEX_ATTRIBUTE expected = guessShaderVertexAttribute(name);
    // An attribute without an engine meaning keeps its place as a blank record. Its Attribute is
    // 0, so code walking the table must test Name to tell a blank record from a used one.
    if (expected == EVA_UNKNOWN) {
      EXPECT_TRUE(record.Name.isNull()) << name;
      EXPECT_EQ(record.Attribute, 0);
      continue;
    }
    mask |= 1u << expected;
    EXPECT_STREQ(record.Name.get(), name);
    EXPECT_EQ(record.Attribute, expected);
    EXPECT_EQ(record.Location, glGetAttribLocation(program, name));
  }
  EXPECT_EQ(shader->getVertexAttributeMask(), mask);
  // The mask above came from guessShaderVertexAttribute, the function used to name attributes.
  // Comparing with fixed values makes sure that a wrong guess cannot confirm itself.
  EXPECT_EQ(mask, (1u << EVA_POSITION) | (1u << EVA_TEXCOORD0));

  GLint uniforms = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniforms);
  // Uniforms of the linked program are all listed under the vertex stage, even strength, which
  // appears only in the fragment text. The fragment list stays empty.
  ASSERT_EQ(shader->getParameterCount(ESS_VERTEX), uniforms);
  EXPECT_EQ(shader->getParameterCount(ESS_FRAGMENT), 0);
  for (GLint j = 0; j < uniforms; ++j) {
    char name[64];
    GLint size;
    GLenum type;
    glGetActiveUniform(program, j, sizeof(name), nullptr, &size, &type, name);
    // Found by name because the driver sorts its parameters, so OpenGL's index j is not the
    // driver's id. OpenGL may report an array as tint[0], and that form has to be found too.
    const unsigned short id = shader->getParameterID(name, ESS_VERTEX);
    // 0xffff is the answer for a name that was not found. Stopping here keeps it from being used
    // as an index in the next statement.
    ASSERT_NE(id, 0xffff) << name;
    const SShaderParameterDef& def = shader->getParameters(ESS_VERTEX)[id];
    EXPECT_EQ(def.ArraySize, static_cast<unsigned>(size)) << name;
    EXPECT_EQ(def.ValueType, CGLSLShader::getValueType(type)) << name;
    EXPECT_EQ(def.Index, static_cast<unsigned>(glGetUniformLocation(program, name))) << name;
  }
  // The engine-supplied matrix sorts first; unknown names are constants, samplers textures.
  EXPECT_EQ(shader->getAutomaticParameterCount(ESS_VERTEX), 1);
  EXPECT_EQ(shader->getParameters(ESS_VERTEX)[0].Type, EPST_MODEL_VIEW_PROJECTION_MATRIX);
  EXPECT_EQ(shader->getParameters(ESS_VERTEX)[shader->getParameterID("strength", ESS_VERTEX)].Type, EPST_CONSTANT);
  EXPECT_EQ(shader->getParameters(ESS_VERTEX)[shader->getParameterID("texture0", ESS_VERTEX)].Type, EPST_TEXTURE);
}

TEST_F(GLES2DriverTest, CompileErrorIsLoggedWithTheStageName) {
  ASSERT_NE(makeDriver(), nullptr);
  kestrtest::EngineLogCapture log;
  const char* texts[] = {"void main() { this is not glsl }\n", nullptr};
  boost::intrusive_ptr<CGLSLShaderCode> code(new CGLSLShaderCode("bad", texts, 14, driver, true));
  EXPECT_FALSE(code->isCompiled());
  EXPECT_EQ(log.count("GLSL fargment shader failed to compile"), 1);
}

namespace {

// Scales a channel of the given width to 0..255, rounding to nearest by adding half the divisor.
// For 16 in 5 bits: (16 * 255 + 15) / 31 = 132. The width must not be 0, as the divisor would then
// be 0.
uint8_t expand(unsigned int value, unsigned int bits) {
  return static_cast<uint8_t>((value * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
}

}  // namespace

TEST_F(GLES2DriverTest, RGBA8TextureReadsBackIdentical) {
  ASSERT_NE(makeDriver(), nullptr);
  const int w = 8, h = 4;
  STextureDesc desc;
  desc.PixelFormat = EPF_R8G8B8A8;
  desc.Width = w;
  desc.Height = h;
  boost::intrusive_ptr<ITexture> texture = driver->createTexture("rgba", desc);
  ASSERT_TRUE(texture);
  unsigned char* data = static_cast<unsigned char*>(texture->map(EBMA_WRITE, ETCMF_POSITIVE_X, 0));
  ASSERT_NE(data, nullptr);
  // Multiplying by 7 and wrapping at 256 gives 128 different bytes for the 8 by 4 texture, so
  // swapped channels, rows or pixels show up in the comparison.
  for (int i = 0; i < w * h * 4; ++i) data[i] = static_cast<unsigned char>(i * 7 + 3);
  // Copied while the texture is still mapped, because the pointer should not be used after unmap.
  std::vector<unsigned char> source(data, data + w * h * 4);
  texture->unmap();
  CGLCallRecorder recorder;
  ASSERT_TRUE(driver->setTexture(0, texture.get(), ETT_2D));
  EXPECT_TRUE(recorder.errors().empty()) << recorder.errors().front();
  EXPECT_EQ(recorder.count("glTexImage2D"), 1u);
  // 8 * 4 pixels of 4 bytes make 128 bytes, all counted during the setTexture call since no other
  // texture is uploaded in this test.
  EXPECT_EQ(driver->getFrameStatistics().BytesUploaded, static_cast<unsigned>(w * h * 4));
  const GLuint name = static_cast<CCommonGLDriverBase::CTextureBase*>(texture.get())->getTextureName();
  ASSERT_NE(name, 0u);
  EXPECT_EQ(kestrtest::readTextureRGBA(name, w, h), source);
  // Setting it again with nothing changed costs no OpenGL call.
  recorder.clear();
  driver->setTexture(0, texture.get(), ETT_2D);
  EXPECT_EQ(recorder.total(), 0u);
}

namespace {

// A square RGBA texture of the driver's, its level 0 filled with one byte value; null when
// it cannot be made or mapped.
template <class TDriver>
boost::intrusive_ptr<ITexture> filledTexture(TDriver* driver, const char* name, unsigned size, unsigned char value,
                                             bool mipmaps = false) {
  STextureDesc desc;
  desc.PixelFormat = EPF_R8G8B8A8;
  desc.Width = size;
  desc.Height = size;
  desc.HasMipmaps = mipmaps;
  boost::intrusive_ptr<ITexture> texture = driver->createTexture(name, desc);
  unsigned char* data = texture ? static_cast<unsigned char*>(texture->map(EBMA_WRITE, ETCMF_POSITIVE_X, 0)) : nullptr;
  // Covers both failures, a texture that was not created and one that could not be mapped, so
  // callers need a single check.
  if (!data) return nullptr;
  std::fill(data, data + size * size * 4, value);
  texture->unmap();
  return texture;
}

}  // namespace

TEST_F(GLES2DriverTest, FirstBindLeavesTheNewTextureOnTheUnitAskedFor) {
  ASSERT_NE(makeDriver(), nullptr);
  boost::intrusive_ptr<ITexture> texture = filledTexture(driver, "unit0", 4, 0x80);
  ASSERT_TRUE(texture);
  ASSERT_TRUE(driver->setTexture(0, texture.get(), ETT_2D));
  const GLuint name = static_cast<CCommonGLDriverBase::CTextureBase*>(texture.get())->getTextureName();
  ASSERT_NE(name, 0u);
  // Ask OpenGL itself what unit 0 holds: the upload happens on the last unit.
  glActiveTexture(GL_TEXTURE0);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), name);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

namespace {

// The minifying filter and the anisotropy OpenGL holds for the texture bound to unit 0.
std::pair<GLint, float> unitZeroFiltering() {
  // The active unit is saved here and put back at the end. The driver keeps track of it too, and a
  // change it did not make could send its next texture call to the wrong unit.
  GLint unit = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  glActiveTexture(GL_TEXTURE0);
  GLint filter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  // OpenGL's anisotropy is never below 1, so a 0 coming back means the query was refused.
  GLfloat anisotropy = 0.0f;
  glGetTexParameterfv(GL_TEXTURE_2D, 0x84FE /* GL_TEXTURE_MAX_ANISOTROPY_EXT */, &anisotropy);
  glActiveTexture(static_cast<GLenum>(unit));
  return {filter, anisotropy};
}

}  // namespace

// A texture's anisotropy reaches OpenGL with a mipmap filter only. Without mipmaps the
// footprint of a minified sample has no level to shrink into: llvmpipe walks it on the base
// level and a few far textured quads (wheels in a crash view) took seconds a draw.
TEST_F(GLES2DriverTest, AnisotropyReachesOpenGLOnlyWithAMipmapFilter) {
  ASSERT_NE(makeDriver(), nullptr);
  // Stays 0 when OpenGL does not know this name, which makes the test skip just as it does for a
  // limit below 4.
  GLfloat most = 0.0f;
  glGetFloatv(0x84FF /* GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT */, &most);
  if (most < 4.0f) GTEST_SKIP() << "this OpenGL filters with at most " << most;
  boost::intrusive_ptr<ITexture> texture = filledTexture(driver, "aniso", 8, 0x40, true);
  ASSERT_TRUE(texture);
  texture->setAnisotropy(4.0f);
  ASSERT_TRUE(driver->setTexture(0, texture.get(), ETT_2D));
  // The filters alternate between plain and mipmapped, so the anisotropy has to fall from 4 to 1
  // and rise again on the same texture, not merely be right the first time.
  const struct {
    E_TEXTURE_FILTER_TYPE filter;
    GLint glFilter;
    float anisotropy;
  } steps[] = {{ETFT_LINEAR, GL_LINEAR, 1.0f},
               {ETFT_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR, 4.0f},
               {ETFT_NEAREST, GL_NEAREST, 1.0f},
               {ETFT_NEAREST_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_NEAREST, 4.0f},
               {ETFT_LINEAR, GL_LINEAR, 1.0f}};
  for (const auto& step : steps) {
    texture->setMinFilter(step.filter);
    ASSERT_TRUE(driver->setTexture(0, texture.get(), ETT_2D));
    EXPECT_EQ(unitZeroFiltering(), std::make_pair(step.glFilter, step.anisotropy)) << "min filter " << step.filter;
  }
  // The setting itself is kept for the next mipmap filter.
  EXPECT_EQ(texture->getAnisotropy(), 4.0f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLES2DriverTest, PackedTexturesReadBackWithinOneOfTheConvertedSource) {
  ASSERT_NE(makeDriver(), nullptr);
  // Describes where each channel sits in a 16-bit pixel. In R5G6B5, red is the 5 bits from bit 11
  // up, green the 6 bits from bit 5 and blue the lowest 5.
  struct SCase {
    E_PIXEL_FORMAT Format;
    unsigned int Bits[4];   // red, green, blue, alpha (0: opaque)
    unsigned int Shift[4];
  };
  const SCase cases[] = {{EPF_R5G6B5, {5, 6, 5, 0}, {11, 5, 0, 0}}, {EPF_R4G4B4A4, {4, 4, 4, 4}, {12, 8, 4, 0}}};
  for (const SCase& c : cases) {
    const int w = 16, h = 4;
    STextureDesc desc;
    desc.PixelFormat = c.Format;
    desc.Width = w;
    desc.Height = h;
    boost::intrusive_ptr<ITexture> texture = driver->createTexture("packed", desc);
    ASSERT_TRUE(texture);
    uint16_t* data = static_cast<uint16_t*>(texture->map(EBMA_WRITE, ETCMF_POSITIVE_X, 0));
    ASSERT_NE(data, nullptr);
    // The multiplication runs in unsigned arithmetic, where overflow wraps, and happens before the
    // shift. Keeping 16 bits of the result scatters the values over all channels.
    for (int i = 0; i < w * h; ++i) data[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
    std::vector<uint16_t> source(data, data + w * h);
    texture->unmap();
    ASSERT_TRUE(driver->setTexture(0, texture.get(), ETT_2D));
    const GLuint name = static_cast<CCommonGLDriverBase::CTextureBase*>(texture.get())->getTextureName();
    const std::vector<unsigned char> pixels = kestrtest::readTextureRGBA(name, w, h);
    // Stops the test before the loop indexes a result that is too short, for example after a
    // failed read-back.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w * h * 4)) << getPixelFormatName(c.Format);
    for (int i = 0; i < w * h; ++i) {
      for (int k = 0; k < 4; ++k) {
        const unsigned int bits = c.Bits[k];
        // A channel with no bits reads back as 255, and testing for it also keeps expand from
        // dividing by zero. For 0x8410 in R5G6B5, red is 16, which becomes 132, and green is 32,
        // which becomes 130.
        const int expected = bits ? expand((source[i] >> c.Shift[k]) & ((1u << bits) - 1), bits) : 255;
        // OpenGL may widen a channel by repeating its top bits instead of rounding. A 5-bit 3
        // gives 24 that way and 25 from expand, hence the tolerance of one.
        EXPECT_NEAR(pixels[i * 4 + k], expected, 1) << getPixelFormatName(c.Format) << " pixel " << i << " channel " << k;
      }
    }
  }
}

TEST_F(GLES2DriverTest, CubeMapWithLevelZeroOnlyUploadsFromTheTexturesOwnLayout) {
  ASSERT_NE(makeDriver(), nullptr);
  STextureDesc desc;
  desc.Type = ETT_CUBE_MAP;
  desc.PixelFormat = EPF_R8G8B8A8;
  desc.Width = desc.Height = 16;
  desc.HasMipmaps = true;
  boost::intrusive_ptr<ITexture> texture = driver->createTexture("cube", desc);
  ASSERT_TRUE(texture);
  // Exactly six level-0 faces: a face stride of the whole chain would read past the block.
  const size_t face = 16 * 16 * 4;
  unsigned char* data = new unsigned char[6 * face];
  // The division comes first, so each face is filled with one value of its own: 0, 40, 80 and so
  // on up to 200.
  for (size_t i = 0; i < 6 * face; ++i) data[i] = static_cast<unsigned char>(i / face * 40);
  texture->setData(data, true, true);
  // Mesa's cube mipmap generation keeps blocks of its own until exit; the upload is the point here.
  driver->dropCapability(IVideoDriver::EVDC_AUTOMATIC_MIPMAPS);
  CGLCallRecorder recorder;
  ASSERT_TRUE(driver->setTexture(0, texture.get(), ETT_CUBE_MAP));
  // One upload for each face at level 0. More calls would mean that levels absent from the block
  // were uploaded as well.
  EXPECT_EQ(recorder.count("glTexImage2D"), 6u);
  EXPECT_TRUE(recorder.errors().empty()) << recorder.errors().front();
  EXPECT_FALSE(texture->hasBindFailed());
}

TEST_F(GLES2DriverTest, SwizzledAndTiledLayouts) {
  ASSERT_NE(makeDriver(), nullptr);
  kestrtest::EngineLogCapture log;
  STextureDesc desc;
  desc.PixelFormat = EPF_R8G8B8A8;
  desc.Layout = ETL_SWIZZLED;
  desc.Width = 300;
  desc.Height = 200;
  // Swizzled layouts need power-of-two sizes, so 300 by 200 gives no texture at all. The missing
  // depth is logged as 1.
  EXPECT_FALSE(driver->createTexture("odd", desc));
  EXPECT_EQ(log.count("creating odd: swizzled textures must have power-of-two size (provided: 300x200x1)"), 1);
  desc.Width = desc.Height = 256;
  boost::intrusive_ptr<ITexture> square = driver->createTexture("square", desc);
  ASSERT_TRUE(square);
  // A valid size is accepted, but the texture is given a linear layout. Code that fills it must
  // write rows in order, whatever layout it asked for.
  EXPECT_EQ(square->getLayout(), ETL_LINEAR);
  EXPECT_EQ(log.count("layout not supported (will convert to linear)"), 1);
}

TEST_F(GLES2DriverTest, BuffersAreCreatedAtFirstBindAndPixelPackBuffersNever) {
  ASSERT_NE(makeDriver(), nullptr);
  CGLCallRecorder recorder;
  unsigned char* bytes = new unsigned char[64]();
  boost::intrusive_ptr<IBuffer> vertices = driver->createBuffer(EBT_VERTEX, EBU_STATIC, 64, bytes, true);
  EXPECT_EQ(recorder.count("glGenBuffers"), 0u);
  // The OpenGL side of a buffer, such as bind, update and its name, is reached through the
  // driver's own class, so the interface pointer is cast down.
  auto* glBuffer = static_cast<COpenGLES2Driver::CBuffer*>(vertices.get());
  EXPECT_TRUE(glBuffer->bind(false));
  EXPECT_EQ(recorder.count("glBufferData"), 1u);
  EXPECT_NE(glBuffer->getBufferName(), 0u);
  EXPECT_EQ(driver->getBufferMapSize(), 1u);
  // Mapping read-write marks the data for upload; the upload re-specifies the whole store.
  ASSERT_NE(vertices->map(EBMA_DEVICE_READ_WRITE), nullptr);
  vertices->unmap();
  EXPECT_TRUE(vertices->isDirty());
  glBuffer->update();
  // The count runs on from the first bind, so 2 means one upload then and one now.
  EXPECT_EQ(recorder.count("glBufferData"), 2u);
  EXPECT_FALSE(vertices->isDirty());

  boost::intrusive_ptr<IBuffer> pack = driver->createBuffer(EBT_PIXEL_PACK, EBU_STATIC, 16, new unsigned char[16], true);
  recorder.clear();
  // OpenGL ES 2.0 has no pixel pack target, so binding such a buffer must reach OpenGL with no
  // call whatsoever.
  static_cast<COpenGLES2Driver::CBuffer*>(pack.get())->bind(false);
  EXPECT_EQ(recorder.total(), 0u);
  vertices.reset();
  // Releasing the last reference to the vertex buffer takes it out of the map. The pack buffer is
  // still alive at this point, so 0 also shows that it was never entered.
  EXPECT_EQ(driver->getBufferMapSize(), 0u);
  EXPECT_TRUE(recorder.errors().empty());
}
