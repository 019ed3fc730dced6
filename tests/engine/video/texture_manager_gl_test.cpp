// The texture manager over the OpenGL ES 2 driver on Mesa's headless context: files of
// every format loaded by path become GL textures whose pixels read back as the reference
// decoder gives them, also after a loss of the context.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "IDevice.h"
#include "createDevice.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"
#include "support/ZipFixtures.h"
#include "support/video/CHeadlessGLContext.h"
#include "support/video/ImageFileWriters.h"
#include "support/video/ImageTools.h"
#include "video/COpenGLES2Driver.h"
#include "video/CTextureManager.h"

using namespace strova;
using namespace strova::video;
using kestr::test::CGLCallRecorder;
using kestr::test::CHeadlessGLContext;

namespace {

// Bytes follow i * 29 + 5 modulo 256, so the first pixel is 5, 34, 63, 92. As 29 is odd, the 256
// bytes of an 8x8 image take every value exactly once, and a swapped channel, row or pixel cannot
// go unnoticed.
std::vector<unsigned char> pattern(int width, int height, bool opaque) {
  std::vector<unsigned char> rgba(size_t(width) * height * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>(i * 29 + 5);
  if (opaque)
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return rgba;
}

// Level 0 of a GL texture through a framebuffer object, as RGBA rows in upload order.
std::vector<unsigned char> readBack(GLuint texture, int width, int height) {
  // The driver under test may rely on its own framebuffer binding, so the read puts the current
  // one back when it is done.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  std::vector<unsigned char> pixels(size_t(width) * height * 4);
  // An incomplete framebuffer yields an empty vector, which no expected image equals, instead of
  // zeros that might pass for black pixels.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  } else {
    pixels.clear();
  }
  // Rebinding comes before the delete, since GL falls back to framebuffer 0 when a bound one is
  // deleted.
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  glDeleteFramebuffers(1, &framebuffer);
  return pixels;
}

GLuint glName(ITexture* texture) {
  return static_cast<CCommonGLDriverBase::CTextureBase*>(texture)->getTextureName();
}

// Runs each test on a GLES2 driver of its own over a headless context. SetUp skips when the
// context or ImageMagick is missing, and TearDown drops the driver and the device while the
// context member is still alive.
class TextureManagerGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!context.ok()) GTEST_SKIP() << context.error();
    if (kestrtest::imageMagickConvert().empty()) GTEST_SKIP() << "ImageMagick convert";
    device = createDevice(EDT_NULL, core::dimension2d<int>(64, 64), 16, false, true, false, nullptr);
    ASSERT_NE(device, nullptr);
    driver = new COpenGLES2Driver(device);
    ASSERT_TRUE(driver->genericDriverInit(core::dimension2d<int>(64, 64), false));
    manager = driver->getTextureManager();
    ASSERT_NE(manager, nullptr);
  }
  // GoogleTest calls this after a skip or a failed assertion in SetUp too, hence the null checks.
  // The test's own texture pointers are gone by then, being locals of the test body.
  void TearDown() override {
    // GL textures tell their driver when they go: none may outlive the driver's own part.
    if (manager) manager->removeUnused();
    if (driver) driver->drop();
    if (device) device->drop();
  }

  // Raw RGBA has no header, so size and depth go on the command line, for example -size 8x8 -depth
  // 8. The format prefix, such as PNG32:, picks the encoder. Returns false when convert exits with
  // anything but 0.
  bool magick(const std::string& name, const std::string& format, int width, int height,
              const std::vector<unsigned char>& rgba, const std::string& options = "") {
    std::filesystem::create_directories(std::filesystem::path(data.file(name)).parent_path());
    data.write("source.rgba", rgba);
    const std::string command = kestrtest::imageMagickConvert() + " -size " + std::to_string(width) + "x" +
                                std::to_string(height) + " -depth 8 rgba:" +
                                kestrtest::shellQuote(data.file("source.rgba")) + " " + options + " " +
                                kestrtest::shellQuote(format + data.file(name));
    return kestrtest::runCommand(command) == 0;
  }

  // The driver's visit of the registry after a loss of the context: textures that lost
  // their client copy are reloaded from their files.
  void reloadLostTextures() {
    for (CTextureManager::SIterator it = manager->begin(); it != manager->end(); ++it) {
      ITexture* texture = manager->getTexture(it->second.Id).get();
      if (texture && !texture->getClientData() && !it->second.Properties.Path.empty())
        manager->rmReloadDataTexture(it, it->first.get());
    }
  }

  CHeadlessGLContext context{64, 64};
  kestrtest::TempDataFolder data;
  kestrtest::EngineLogCapture logs;
  IDevice* device = nullptr;
  COpenGLES2Driver* driver = nullptr;
  CTextureManager* manager = nullptr;
};

// Writes one file per format and keeps a reference decoding of each, loads them all through the
// manager and compares, then drops the GL objects, restores them and compares again. The lists
// files, expected and textures share their index.
TEST_F(TextureManagerGLTest, EveryFormatReadsBackAsTheReferenceDecodesItAlsoAfterAContextLoss) {
  const int width = 8, height = 8;
  struct SFile {
    std::string name;
    bool opaque;
  };
  const std::vector<SFile> files = {{"a.png", false}, {"a.jpg", true}, {"a.bmp", true}, {"a.tga", false},
                                    {"a.dds", false}, {"a.pvr", false}, {"wrapped.png", false}};
  std::vector<std::vector<unsigned char>> expected;
  for (const SFile& f : files) {
    const std::vector<unsigned char> source = pattern(width, height, f.opaque);
    const std::string ext = f.name.substr(f.name.size() - 3);
    if (ext == "pvr") {
      kestrtest::SPvrSpec spec;
      spec.Width = width;
      spec.Height = height;
      spec.Flags = 18 | 0x8000;
      spec.DataSize = uint32_t(source.size());
      spec.BitCount = 32;
      spec.Data = source;
      data.write(f.name, kestrtest::writePvr(spec));
      expected.push_back(source);  // ImageMagick reads no PVR files
      continue;
    }
    // A zip archive under a .png name: the loader has to unpack it to reach the picture. The
    // reference is decoded from the inner PNG instead.
    if (f.name == "wrapped.png") {
      ASSERT_TRUE(magick("inner/wrapped.png", "PNG32:", width, height, source));
      data.write(f.name, kestrtest::runZipTool(data.file("inner"), "w.zip", "-9", {"wrapped.png"}));
      expected.push_back(kestrtest::decodeRgbaWithImageMagick(data.file("inner/wrapped.png")));
      continue;
    }
    const std::string format = ext == "png" ? "PNG32:" : ext == "jpg" ? "JPEG:" : ext == "bmp" ? "BMP3:" : ext == "tga" ? "TGA:" : "DDS:";
    // The DDS gets no compression and no further mipmaps, so the file holds just the one level
    // that is read back.
    const std::string options = ext == "dds" ? "-define dds:compression=none -define dds:mipmaps=0" : "";
    if (ext == "tga") {
      // Rows top first, as the format's descriptor says.
      kestrtest::STgaSpec spec;
      spec.Width = width;
      spec.Height = height;
      // The pixels go in as blue, green, red, alpha: 5, 34, 63, 92 becomes 63, 34, 5, 92.
      for (size_t i = 0; i < source.size(); i += 4) {
        const unsigned char pixel[4] = {source[i + 2], source[i + 1], source[i], source[i + 3]};
        spec.Pixels.insert(spec.Pixels.end(), pixel, pixel + 4);
      }
      data.write(f.name, kestrtest::writeTga(spec));
    } else {
      ASSERT_TRUE(magick(f.name, format, width, height, source, options)) << f.name;
    }
    // The file is decoded rather than the source reused because JPEG changes the values; the size
    // check stops the test when the decoder delivered nothing.
    expected.push_back(kestrtest::decodeRgbaWithImageMagick(data.file(f.name)));
    ASSERT_EQ(expected.back().size(), source.size()) << f.name;
  }

  std::vector<boost::intrusive_ptr<ITexture>> textures;
  {
    CGLCallRecorder recorder;
    for (const SFile& f : files) {
      textures.push_back(manager->getTexture(f.name.c_str(), nullptr));
      ASSERT_TRUE(textures.back()) << f.name << "\n" << logs.all();
      EXPECT_TRUE(textures.back()->isBound()) << f.name;
    }
    // GoogleTest evaluates the message only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(recorder.errors().empty()) << recorder.errors().front();
  }
  for (size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(readBack(glName(textures[i].get()), width, height), expected[i]) << files[i].name;

  // The loss: the GL objects go; the PNG's client copy went too, so it comes from its file.
  textures[0]->setData(nullptr, true, false);
  // The ITexture objects survive this; only what they hold in the driver goes, so isBound turns
  // false for each.
  manager->clearDriverSpecificResources();
  for (const boost::intrusive_ptr<ITexture>& t : textures) EXPECT_FALSE(t->isBound());
  {
    CGLCallRecorder recorder;
    reloadLostTextures();
    // Setting a texture binds it again. The reload has to come first, or a.png would have neither
    // client memory nor a GL texture to show.
    for (const boost::intrusive_ptr<ITexture>& t : textures) EXPECT_TRUE(driver->setTexture(0, t.get(), ETT_2D));
    EXPECT_TRUE(recorder.errors().empty()) << recorder.errors().front();
  }
  for (size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(readBack(glName(textures[i].get()), width, height), expected[i]) << files[i].name << " after the loss";
}

TEST_F(TextureManagerGLTest, PlaceHoldersUploadTheirColours) {
  struct SCase {
    CTextureManager::E_PLACE_HOLDER kind;
    std::vector<unsigned char> texel;
  };
  const SCase cases[] = {{CTextureManager::EPH_NOT_FOUND, {255, 0, 128, 255}},
                         {CTextureManager::EPH_BIND_FAILED, {55, 215, 55, 255}}};
  for (const SCase& c : cases) {
    ITexture* placeHolder = manager->getPlaceHolder(c.kind, ETT_2D);
    ASSERT_NE(placeHolder, nullptr);
    // No file load has uploaded the place holder, so setting it makes sure that a GL texture
    // exists before its name is read.
    ASSERT_TRUE(driver->setTexture(0, placeHolder, ETT_2D));
    EXPECT_EQ(readBack(glName(placeHolder), 1, 1), c.texel);
  }
}

}  // namespace
