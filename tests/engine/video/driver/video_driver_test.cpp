/*
 * Takes a null driver, and a recording double that notes what reaches the device, through
 * creation, lights, buffers, state, drawing, textures and framebuffer capture. The fixture starts
 * the engine and routes log output into a list, so a refused texture can be checked by its message
 * as well as by the null result. Drivers live inside the test bodies, so they are gone before the
 * fixture shuts the engine down.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CLogger.h"
#include "EngineInit.h"
#include "IEventReceiver.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/CVertexStreams.h"
#include "os/Printer.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/CLight.h"
#include "video/null/CNullDriver.h"
#include "video/EVertexAttributes.h"
#include "video/IBuffer.h"
#include "video/PixelFormat.h"

using namespace strova;
using namespace strova::video;
using kestrtest::CRecordingVideoDriver;

namespace {

// Keeps the text of log events as its own strings, so lines stay readable after the event is gone.
// Other events are accepted and ignored.
class LogReceiver : public IEventReceiver {
 public:
  bool onEvent(const SEvent& event) override {
    if (event.Kind == EEK_LOG) lines.push_back(event.LogEvent.Text);
    return true;
  }
  bool saw(const std::string& part) const {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

// The logger is given the address of logs. TearDown runs before the members are destroyed, so the
// receiver outlives the fixture's use of the logger.
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strova::init();  // the shared-string table the parameter names live in
    logger = new CLogger(&logs);
    os::Printer::setLogger(logger);
  }
  void TearDown() override {
    // Detaches the printer first, so nothing printed later goes to a logger the fixture has let
    // go.
    os::Printer::setLogger(nullptr);
    logger->drop();
    strova::exit();
  }
  LogReceiver logs;
  CLogger* logger = nullptr;
};

TEST_F(DriverTest, NullDriverStartsWithItsFramebufferAndOneLightSlot) {
  IVideoDriver* driver = createNullDriver(nullptr);
  EXPECT_EQ(driver->getReferenceCount(), 1);
  EXPECT_EQ(driver->getDriverType(), 0u);
  EXPECT_EQ(driver->getDynamicLightSlotCount(), 1);
  EXPECT_EQ(driver->getDeviceLightCount(), 1);
  EXPECT_EQ(driver->getRenderTargetCount(), 1u);
  EXPECT_EQ(driver->getCurrentRenderTarget(), driver->getFramebufferScreen());
  EXPECT_EQ(driver->getBatchVertexLimit(), 175);
  EXPECT_EQ(driver->getCapabilities(), 0x40u);
  EXPECT_EQ(driver->getOptions(), 0u);
  EXPECT_EQ(driver->getInternalFlags(), 0x30u);  // it created its managers
  EXPECT_STREQ(driver->getVendorText().c_str(), "Not available on this driver.");
  static_cast<CNullDriver*>(driver)->printVersion();
  EXPECT_TRUE(logs.saw("Using renderer: NullDriver"));
  // createNullDriver handed over the one reference counted above, so the test must give it back.
  driver->drop();
}

TEST_F(DriverTest, InitAddsLightAmbientAndFogParameters) {
  CRecordingVideoDriver driver(CRecordingVideoDriver::ERF_DRAWING);
  CGlobalMaterialParameterManager& parameters = *driver.getGlobalMaterialParameterManager();
  const uint16_t light = parameters.getId("DynamicLight0");
  // 0xffff is the id for a name that isn't registered. With a single light slot, DynamicLight0
  // exists and DynamicLight1 doesn't.
  ASSERT_NE(light, 0xffff);
  EXPECT_EQ(parameters.get(light).Type, EPST_LIGHT);
  EXPECT_EQ(parameters.getId("DynamicLight1"), 0xffff);
  EXPECT_EQ(driver.getSceneAmbientLightParameterId(), parameters.getId("SceneAmbientLight"));
  // The parameters of one fog index take consecutive ids in the order colour, density, start/end.
  // If FogColor2 had id 10, FogDensity2 would be 11 and FogStartEnd2 12, so a change in
  // registration order breaks these checks.
  for (unsigned int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    const uint16_t colour = parameters.getId(("FogColor" + n).c_str());
    EXPECT_EQ(driver.getFogColorParameterId(i), colour);
    EXPECT_EQ(parameters.getId(("FogDensity" + n).c_str()), colour + 1);
    EXPECT_EQ(parameters.getId(("FogStartEnd" + n).c_str()), colour + 2);
    SColor value;
    ASSERT_TRUE(parameters.getParameter(colour, 0u, value));
    EXPECT_EQ(value, SColor(255, 0, 128, 255));
    float density = 0;
    ASSERT_TRUE(parameters.getParameter(static_cast<uint16_t>(colour + 1), 0u, density));
    EXPECT_FLOAT_EQ(density, 1.0f);
  }
  // The default light: black and transparent, ambient type, first attenuation factor 1.
  const CLight& def = *driver.getDefaultLight();
  EXPECT_EQ(def.Type, ELT_AMBIENT);
  EXPECT_FLOAT_EQ(def.DiffuseColor.a, 0.0f);
  EXPECT_FLOAT_EQ(def.Attenuation.X, 1.0f);
  EXPECT_FLOAT_EQ(def.Attenuation.Y, 0.0f);
}

class EightLightDriver : public CNullDriver {
 public:
  // What an OpenGL driver does with a device offering 12 lights: the smaller of 12 and 8.
  EightLightDriver() : CNullDriver(nullptr, 12, 8) {}
};

// Fills, clears and partly refills the slots. The count tracks lights added, not slots available,
// and a lookup at or past the count gives null.
TEST_F(DriverTest, DynamicLightsStopAtTheSlotCount) {
  EightLightDriver driver;
  EXPECT_EQ(driver.getDynamicLightSlotCount(), 8);
  std::vector<boost::intrusive_ptr<CLight>> offered;
  for (int i = 0; i < 12; ++i) {
    offered.push_back(CLight::allocate());
    driver.addDynamicLight(offered.back());
  }
  EXPECT_EQ(driver.getDynamicLightCount(), 8);
  EXPECT_EQ(driver.getDynamicLight(7), offered[7]);
  EXPECT_EQ(driver.getDynamicLight(8), nullptr);
  driver.deleteAllDynamicLights();
  EXPECT_EQ(driver.getDynamicLightCount(), 0);
  EXPECT_EQ(driver.getDynamicLight(0), nullptr);
  // Adding after a clear starts again at slot 0, so offered[2] is back at index 2. Index 5 is a
  // real slot but unfilled, and reads as null, not as the default light.
  for (int i = 0; i < 3; ++i) driver.addDynamicLight(offered[i]);
  EXPECT_EQ(driver.getDynamicLight(2), offered[2]);
  EXPECT_EQ(driver.getDynamicLight(5), nullptr);
  driver.deleteAllDynamicLights();
  // Free slots hold the default light again.
  boost::intrusive_ptr<CLight> slot;
  CGlobalMaterialParameterManager& parameters = *driver.getGlobalMaterialParameterManager();
  // Reads the parameter behind slot 1 directly, because getDynamicLight hides the default light of
  // a free slot.
  ASSERT_TRUE(parameters.getParameter(parameters.getId("DynamicLight1"), 0u, slot));
  EXPECT_EQ(slot, driver.getDefaultLight());
  // The vector holds the single remaining reference, which shows that both clears released the
  // light; a slot still pointing at it would make this 2.
  EXPECT_EQ(offered[1]->getReferenceCount(), 1);
}

TEST_F(DriverTest, SharingDriverUsesTheOtherDriversManagers) {
  CRecordingVideoDriver owner(CRecordingVideoDriver::ERF_DRAWING);
  {
    // The inner scope destroys the sharing driver while the owner lives. The lookup after it would
    // fail if that destructor tore down managers it merely borrowed.
    CNullDriver shared(static_cast<IVideoDriver*>(&owner));
    EXPECT_EQ(shared.getGlobalMaterialParameterManager(), owner.getGlobalMaterialParameterManager());
    EXPECT_EQ(shared.getDefaultLight(), owner.getDefaultLight());
    EXPECT_NE(shared.getShaderManager(), owner.getShaderManager());
    EXPECT_EQ(shared.getInternalFlags() & 0x30u, 0u);  // it created none
    EXPECT_EQ(shared.getDynamicLightSlotCount(), 0);  // init is not run
    EXPECT_EQ(shared.getRendererText().size(), 0u);
  }
  // Still usable after the sharing driver went.
  EXPECT_NE(owner.getGlobalMaterialParameterManager()->getId("DynamicLight0"), 0xffff);
}

TEST_F(DriverTest, NullBufferCloneOfAnOwningBufferHasItsOwnBytes) {
  CRecordingVideoDriver driver(CRecordingVideoDriver::ERF_DRAWING);
  // The final true of createBuffer passes ownership of this array to the buffer, so the test
  // doesn't delete it and compares against it before the reset below.
  unsigned char* bytes = new unsigned char[4]{1, 2, 3, 4};
  boost::intrusive_ptr<IBuffer> buffer = driver.createBuffer(EBT_VERTEX, EBU_STATIC, 4, bytes, true);
  boost::intrusive_ptr<IBuffer> copy = buffer->clone();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->getData(), buffer->getData());
  EXPECT_EQ(std::memcmp(copy->getData(), bytes, 4), 0);
  buffer.reset();  // the copy survives its source
  EXPECT_EQ(static_cast<unsigned char*>(copy->getData())[3], 4);
}

TEST_F(DriverTest, NullDriverStateDefaults) {
  CRecordingVideoDriver d(CRecordingVideoDriver::ERF_DRAWING);
  E_BLEND_FACTOR src, dst;
  d.getBlendFunc(src, dst);
  EXPECT_EQ(src, EBF_ONE);
  EXPECT_EQ(dst, EBF_ZERO);
  // Starts from the opposite of the expected values, as the -1 below does, so a getter that writes
  // nothing can't pass.
  bool r = false, g = false, b = false, a = false;
  d.getColorMask(r, g, b, a);
  EXPECT_TRUE(r && g && b && a);
  float n = -1, f = -1;
  d.getDepthRange(n, f);
  EXPECT_FLOAT_EQ(n, 0.0f);
  EXPECT_FLOAT_EQ(f, 1.0f);
  float factor = -1, units = -1;
  d.getPolygonOffset(factor, units);
  EXPECT_FLOAT_EQ(factor, 0.0f);
  EXPECT_FLOAT_EQ(units, 1.0f);
  EXPECT_TRUE(d.getDepthMask());
  EXPECT_EQ(d.getDepthFunc(), ECF_LESS);
  EXPECT_EQ(d.getStencilFunc(), ECF_ALWAYS);
  EXPECT_EQ(d.getStencilFuncMask(nullptr), 0xff);
  EXPECT_EQ(d.getStencilMask(nullptr), 0xff);
  EXPECT_EQ(d.getCullFace(), EFS_BACK);
  EXPECT_EQ(d.getFrontFace(), EFW_CCW);
  EXPECT_FLOAT_EQ(d.getLineWidth(), 1.0f);
  EXPECT_EQ(d.getScissor(), d.getFramebufferScreen()->getViewport());
  EXPECT_EQ(d.getColorFormat(), EPF_R5G6B5);
  EXPECT_EQ(d.getMaxUserClipPlanes(), 0u);
  core::CMatrix4<float> m;
  m.makeIdentity();
  m[12] = 5.0f;
  d.setTransform(ETS_WORLD, m);
  EXPECT_FLOAT_EQ(d.getTransform(ETS_WORLD)[12], 5.0f);
  EXPECT_TRUE(d.getTransform(ETS_VIEW).getDefinitelyIdentityMatrix());
}

TEST_F(DriverTest, DrawWithoutIndicesDrawsNothing) {
  CRecordingVideoDriver driver(CRecordingVideoDriver::ERF_DRAWING);
  boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::allocate(1u);
  // A fresh stream has no indices, so draw stops before anything is recorded. The same call with
  // three indices is recorded once, which shows that the null arguments aren't what stopped the
  // first.
  CPrimitiveStream empty;
  driver.draw(streams, empty, nullptr, nullptr);
  EXPECT_TRUE(driver.draws.empty());
  CPrimitiveStream three;
  three.IndexCount = 3;
  three.VertexEnd = 3;
  driver.draw(streams, three, nullptr, nullptr);
  EXPECT_EQ(driver.draws.size(), 1u);
}

TEST_F(DriverTest, SceneCountersAndPrimitiveModes) {
  CRecordingVideoDriver driver(CRecordingVideoDriver::ERF_DRAWING);
  const uint32_t frame = driver.getFrameNumber();
  // The qualified name bypasses virtual dispatch, so the frame number is advanced by the
  // IVideoDriver code and not by an override in the double.
  driver.IVideoDriver::beginScene();
  EXPECT_EQ(driver.getFrameNumber(), frame + 1);
  driver.PrimitivesDrawn = 7;
  driver.IVideoDriver::endScene();
  EXPECT_EQ(driver.getPrimitiveCountDrawn(7), driver.getPrimitiveCountDrawn(2));
  EXPECT_TRUE(driver.checkPrimitiveCount(100));
}

TEST_F(DriverTest, OptionsSetAndClear) {
  CRecordingVideoDriver driver(CRecordingVideoDriver::ERF_DRAWING);
  // The argument is a mask, so one call can set several bits. Clearing 0x100 from 0x300 leaves
  // 0x200 alone.
  driver.setOption(0x100 | 0x200, true);
  EXPECT_EQ(driver.getOptions(), 0x300u);
  driver.setOption(0x100, false);
  EXPECT_EQ(driver.getOptions(), 0x200u);
}

struct STextureCase {
  const char* name;
  E_TEXTURE_TYPE type;
  E_PIXEL_FORMAT format;
  uint32_t width, height, depth;
  uint32_t capabilities;
  const char* message;  // null: created
};

TEST_F(DriverTest, TextureCreationChecks) {
  // The paired wide and odd rows differ by one capability bit: 0x10 admits 256x128 and 0x20 admits
  // 100x100. With 0x200 the 100x30 rectangle passes without either. The 0x16 size is non-square
  // too, but must be reported as a null dimension. DXT1 stores 4x4 blocks, so 2x2 fails although
  // it is square and a power of two.
  const STextureCase cases[] = {
      {"wide", ETT_2D, EPF_R8G8B8A8, 256, 128, 1, 0x40, "adding texture wide: non square dimension not supported "
                                                       "(provided: 256x128x1)"},
      {"wide", ETT_2D, EPF_R8G8B8A8, 256, 128, 1, 0x40 | 0x10, nullptr},
      {"odd", ETT_2D, EPF_R8G8B8A8, 100, 100, 1, 0x40, "adding texture odd: non power-of-two dimension not "
                                                       "supported (provided: 100x100x1)"},
      {"odd", ETT_2D, EPF_R8G8B8A8, 100, 100, 1, 0x40 | 0x20, nullptr},
      {"rect", ETT_RECTANGLE, EPF_R8G8B8A8, 100, 30, 1, 0x40 | 0x200, nullptr},
      {"cube", ETT_CUBE_MAP, EPF_R8G8B8A8, 64, 64, 1, 0x40, "adding texture cube: Cube Map type not supported"},
      {"none", ETT_2D, EPF_R8G8B8A8, 0, 16, 1, 0x40, "adding texture none: null dimension not supported "
                                                     "(provided: 0x16x1)"},
      {"dxt", ETT_2D, EPF_COMPRESSED_RGB_S3TC_DXT1, 2, 2, 1, 0x40, "adding texture dxt: texture size is not a "
                                                                   "multiple of its pixel format's"},
      {"dxt", ETT_2D, EPF_COMPRESSED_RGB_S3TC_DXT1, 4, 4, 1, 0x40, nullptr},
      {"unknown", ETT_2D, EPF_UNKNOWN, 4, 4, 1, 0x40, "adding texture unknown: pixel format"},
  };
  for (const STextureCase& c : cases) {
    CRecordingVideoDriver driver(CRecordingVideoDriver::ERF_DRAWING);
    driver.setCapabilities(c.capabilities);
    STextureDesc desc;
    desc.Type = c.type;
    desc.PixelFormat = c.format;
    desc.Width = c.width;
    desc.Height = c.height;
    desc.Depth = c.depth;
    // Cleared after the driver is built, because a successful row requires an empty log and
    // earlier rows or start-up may have written to it.
    logs.lines.clear();
    boost::intrusive_ptr<ITexture> texture = driver.createTexture(c.name, desc);
    if (c.message) {
      EXPECT_FALSE(texture) << c.name;
      EXPECT_TRUE(logs.saw(c.message)) << c.name << ": " << (logs.lines.empty() ? "" : logs.lines.back());
    } else {
      ASSERT_TRUE(texture) << c.name;
      EXPECT_EQ(texture->getWidth(), c.width);
      EXPECT_TRUE(logs.lines.empty()) << c.name;
    }
  }
}

TEST_F(DriverTest, CaptureMovesANegativePositionIntoTheSource) {
  CRecordingVideoDriver driver(CRecordingVideoDriver::ERF_DRAWING);
  STextureDesc desc;
  desc.PixelFormat = EPF_R8G8B8A8;
  desc.Width = desc.Height = 64;
  boost::intrusive_ptr<ITexture> texture = driver.createTexture("t", desc);
  driver.getFramebufferScreen()->setStoredViewport(core::rect<int>(0, 0, 480, 320));
  // The negative x moves into the source: position -5 becomes 0 and the left edge goes from 10 to
  // 10 + 5 = 15, so the pixels that would land left of the texture are skipped. The other edges
  // stay.
  EXPECT_TRUE(driver.captureFramebuffer(texture, core::position2d<int>(-5, 0), core::rect<int>(10, 10, 50, 50), 0,
                                        ETCMF_POSITIVE_X, false));
  EXPECT_EQ(driver.capturedAt, core::position2d<int>(0, 0));
  EXPECT_EQ(driver.capturedSource, core::rect<int>(15, 10, 50, 50));
  // Outside the viewport the source becomes empty; refused captures never reach the device.
  driver.captureFramebuffer(texture, core::position2d<int>(0, 0), core::rect<int>(500, 10, 600, 50), 0,
                            ETCMF_POSITIVE_X, false);
  // Both 500 and 600 clamp to 480, leaving zero width, while 10 to 50 fits the height. The empty
  // rectangle still reaches the device, unlike the refusals below.
  EXPECT_EQ(driver.capturedSource, core::rect<int>(480, 10, 480, 50));
  // Taken after the captures that got through; an unchanged count shows that the refusals stop
  // before the device call, not merely that they return false.
  const int before = driver.captures;
  EXPECT_FALSE(driver.captureFramebuffer(nullptr, core::position2d<int>(0, 0), core::rect<int>(0, 0, 1, 1), 0,
                                         ETCMF_POSITIVE_X, false));
  EXPECT_FALSE(driver.captureFramebuffer(texture, core::position2d<int>(64, 0), core::rect<int>(0, 0, 1, 1), 0,
                                         ETCMF_POSITIVE_X, false));
  EXPECT_FALSE(driver.captureFramebuffer(texture, core::position2d<int>(0, 0), core::rect<int>(0, 0, 1, 1), 1,
                                         ETCMF_POSITIVE_X, false));
  EXPECT_FALSE(driver.captureFramebuffer(texture, core::position2d<int>(0, 0), core::rect<int>(0, 0, 1, 1), 0,
                                         static_cast<E_TEXTURE_CUBE_MAP_FACE>(1), false));
  EXPECT_EQ(driver.captures, before);
}

}  // namespace
