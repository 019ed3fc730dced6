/*
 * Checks how the texture manager turns files and images into textures, using a driver whose
 * creations, uploads and failures the tests can read or force. Tests write input files into a data
 * folder, request a texture by path or hand over an image, then compare the client copy, the
 * uploaded bytes and the log messages with what they expect. Files are mostly compared as RGBA, so
 * a format's own channel order does not matter. Creation flags and driver options are set before a
 * texture is made, since they decide whether it is bound, keeps its client copy or gets repacked.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TextureManagerFixture.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "video/texture/TextureText.h"
#include "support/ZipFixtures.h"
#include "support/video/ImageFileWriters.h"
#include "support/video/ImageTools.h"
#include "video/texture/CTextureManager.h"
#include "video/image/PixelConversion.h"
#include "video/PixelFormat.h"

using namespace strova;
using namespace strova::video;
using strova::video::test::TextureManagerTest;

namespace {

// Every byte different: rows, columns and channels tell apart; alpha varies unless opaque.
std::vector<unsigned char> pattern(int width, int height, bool opaque) {
  return kestrtest::rgbaPattern(width, height, opaque, 37, 11);
}

// A PVR version 2 file of 8-bit RGBA pixels (pixel type 18).
std::vector<unsigned char> pvrFile(int width, int height, const std::vector<unsigned char>& rgba) {
  kestrtest::SPvrSpec spec;
  spec.Width = uint32_t(width);
  spec.Height = uint32_t(height);
  spec.Flags = 18 | 0x8000;
  spec.DataSize = uint32_t(rgba.size());
  spec.BitCount = 32;
  spec.Data = rgba;
  return kestrtest::writePvr(spec);
}

// An uncompressed 32-bit TGA file, rows top first, without the footer.
std::vector<unsigned char> tgaFile(int width, int height, const std::vector<unsigned char>& rgba) {
  kestrtest::STgaSpec spec;
  spec.Width = uint16_t(width);
  spec.Height = uint16_t(height);
  spec.Footer = false;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    // TGA stores colour as blue, green, red, alpha, so red and blue change places: RGBA 10 20 30
    // 40 is written as 30 20 10 40.
    const unsigned char pixel[4] = {rgba[i + 2], rgba[i + 1], rgba[i], rgba[i + 3]};
    spec.Pixels.insert(spec.Pixels.end(), pixel, pixel + 4);
  }
  return kestrtest::writeTga(spec);
}

// Level 0 of a texture's client copy as RGBA bytes.
std::vector<unsigned char> clientRgba(const ITexture* texture) {
  // Sized for 4 bytes per pixel whatever the texture's own format is, so an 8 x 4 texture gives
  // 128 bytes even when its client copy has 3 bytes per pixel.
  std::vector<unsigned char> rgba(size_t(texture->getWidth()) * texture->getHeight() * 4);
  // A texture that dropped its client copy gives an empty vector, so a comparison with real pixels
  // fails cleanly instead of converting from null.
  if (!texture->getClientData()) return std::vector<unsigned char>();
  pixel_format::convert(texture->getPixelFormat(), texture->getClientData(), 0, EPF_R8G8B8A8, rgba.data(), 0,
                        texture->getWidth(), texture->getHeight(), false);
  return rgba;
}

// Adds file writing, reference decoding and entry lookup to the shared manager fixture. GoogleTest
// builds a new fixture object for each test, so helpers here keep no state of their own beyond the
// files they leave in the data folder.
class TextureLoadingTest : public TextureManagerTest {
 protected:
  // Writes name in the data folder through ImageMagick from RGBA pixels; false without it.
  bool magick(const std::string& name, const std::string& format, int width, int height,
              const std::vector<unsigned char>& rgba, const std::string& options = "") {
    if (kestrtest::imageMagickConvert().empty()) return false;
    // The name may contain a folder, as in "inner/wrapped.png", and the converter does not create
    // missing folders for its output.
    std::filesystem::create_directories(std::filesystem::path(data.file(name)).parent_path());
    // Raw pixels carry no header, which is why the command has to state size and depth. The same
    // file is overwritten by each call, so it holds just the latest source.
    data.write("source.rgba", rgba);
    // The format prefix, not the extension, picks the encoder: "PNG32:" with the name
    // "png-named.tga" writes PNG content under a TGA name. The options go in unquoted so that the
    // shell splits "-quality 95" into two arguments, while both paths are quoted.
    const std::string command = kestrtest::imageMagickConvert() + " -size " + std::to_string(width) + "x" +
                                std::to_string(height) + " -depth 8 rgba:" + kestrtest::shellQuote(data.file("source.rgba")) +
                                " " + options + " " + kestrtest::shellQuote(format + data.file(name));
    return kestrtest::runCommand(command) == 0;
  }
  // Decodes the written file instead of reusing the source pixels, because a lossy format such as
  // JPEG does not give the source back exactly.
  std::vector<unsigned char> reference(const std::string& name) {
    return kestrtest::decodeRgbaWithImageMagick(data.file(name));
  }
  // Walks the manager's entries and compares names by content, not by pointer. It returns end()
  // when nothing matches, and the reload test passes the result on unchecked, so the name must be
  // one that is registered.
  CTextureManager::SIterator entryOf(const char* name) {
    for (CTextureManager::SIterator it = manager->begin(); it != manager->end(); ++it)
      if (std::strcmp(it->first.get(), name) == 0) return it;
    return manager->end();
  }
};

// GTEST_SKIP returns from the function it stands in, so this has to be used directly in a test
// body; inside a helper it would end the helper and let the test run on. The caller supplies the
// closing semicolon.
#define REQUIRE_MAGICK()                                                         \
  if (kestrtest::imageMagickConvert().empty()) GTEST_SKIP() << "ImageMagick convert"

TEST_F(TextureLoadingTest, EveryFormatLoadsByPathAsTheReferenceDecodesIt) {
  REQUIRE_MAGICK();
  struct SCase {
    const char* name;
    const char* magickFormat;  // empty: written here, decoded by ImageMagick when it reads the format
    const char* options;
    // Set for the formats whose cases load as 24-bit colour: they have no room for the pattern's
    // varying alpha.
    bool opaque;
    // The format the manager should record for the file itself. EPF_UNKNOWN turns that check off
    // for the case.
    E_PIXEL_FORMAT fileFormat;
  };
  const SCase cases[] = {
      {"a.png", "PNG32:", "", false, EPF_R8G8B8A8},
      {"a.jpg", "JPEG:", "-quality 95", true, EPF_R8G8B8},
      {"a.bmp", "BMP3:", "", true, EPF_R8G8B8},
      {"a.tga", "", "", false, EPF_B8G8R8A8},
      {"a.dds", "DDS:", "-define dds:compression=none -define dds:mipmaps=0", false, EPF_UNKNOWN},
      {"a.pvr", "", "", false, EPF_R8G8B8A8},
  };
  const int width = 8, height = 4;
  for (const SCase& c : cases) {
    const std::vector<unsigned char> source = pattern(width, height, c.opaque);
    const bool pvr = std::string(c.name) == "a.pvr";
    if (*c.magickFormat)
      ASSERT_TRUE(magick(c.name, c.magickFormat, width, height, source, c.options)) << c.name;
    else
      data.write(c.name, pvr ? pvrFile(width, height, source) : tgaFile(width, height, source));
    // ImageMagick reads no PVR files: their pixels are the source's.
    const std::vector<unsigned char> expected = pvr ? source : reference(c.name);
    // Both sides must hold 8 * 4 * 4 = 128 bytes; a reference of another size would make the pixel
    // comparison below meaningless, so the test stops here.
    ASSERT_EQ(expected.size(), source.size()) << c.name;

    // Drops the messages of earlier cases, so that the log printed when a load fails belongs to
    // this file alone.
    logs.clear();
    // With no hash name given, the path becomes the texture's name, which the next checks rely on.
    boost::intrusive_ptr<ITexture> texture = manager->getTexture(c.name, nullptr);
    ASSERT_TRUE(texture) << c.name << "\n" << logs.all();
    EXPECT_EQ(texture->getName(), core::stringc(c.name));
    EXPECT_EQ(clientRgba(texture.get()), expected) << c.name;
    EXPECT_TRUE(texture->isDataReady()) << c.name;
    EXPECT_TRUE(texture->isBound()) << c.name;  // bound at creation, client copy kept
    EXPECT_EQ(logs.count(std::string("Loaded texture: ") + c.name), 1) << c.name;
    const detail::texturemanager::STextureProperties* properties = manager->getTextureProperties(texture->getID());
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->Path, core::stringc(c.name));
    if (c.fileFormat != EPF_UNKNOWN) {
      EXPECT_EQ(properties->FileFormat, c.fileFormat) << c.name;
    }
    // The text form joins two strings with a semicolon. Both equal the path here, so "a.png" gives
    // "a.png;a.png".
    EXPECT_EQ(io::toString(texture, driver), core::stringc((std::string(c.name) + ";" + c.name).c_str()));
  }
  EXPECT_TRUE(manager->getCreationFlags() & CTextureManager::ETCF_KEEP_CLIENT_DATA);
}

// Loads one path several ways and counts what the driver creates, which shows that the lookup key
// is the hash name and not the path.
TEST_F(TextureLoadingTest, APathIsLoadedOnce) {
  REQUIRE_MAGICK();
  ASSERT_TRUE(magick("once.png", "PNG32:", 4, 4, pattern(4, 4, false)));
  manager->setCreationFlags(0);
  boost::intrusive_ptr<ITexture> first = manager->getTexture("once.png", "once.png");
  ASSERT_TRUE(first);
  // The flags were set to 0, yet the keep-client-data flag reads back as set. The bind flag stays
  // off, which is why the texture is unbound on the next line.
  EXPECT_EQ(manager->getCreationFlags(), unsigned(CTextureManager::ETCF_KEEP_CLIENT_DATA));
  EXPECT_FALSE(first->isBound());  // no bind at creation
  EXPECT_EQ(manager->getTexture("once.png", "once.png"), first);
  EXPECT_EQ(manager->getTexture("once.png", nullptr), first);  // the hash name is the path
  EXPECT_EQ(io::fromString(core::stringc("once.png"), driver), first);
  // Four lookups have run by now, three through getTexture and one through fromString, and they
  // share the one texture the driver made.
  EXPECT_EQ(driver->Created, 1);
  EXPECT_EQ(logs.count("Loaded texture"), 1);

  // Another name loads the file again.
  boost::intrusive_ptr<ITexture> second = manager->getTexture("once.png", "again");
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(driver->Created, 2);
}

// Separates the two ways a loader is found: PNG content under a TGA name must load as PNG, while
// TGA content loads under a .tga name and fails under .bin.
TEST_F(TextureLoadingTest, ContentChoosesTheLoaderBeforeTheExtension) {
  REQUIRE_MAGICK();
  const std::vector<unsigned char> rgba = pattern(4, 4, false);
  ASSERT_TRUE(magick("png-named.tga", "PNG32:", 4, 4, rgba));
  data.write("plain.tga", tgaFile(4, 4, rgba));
  // Byte for byte the same file as plain.tga, so the different results below can come only from
  // the name.
  data.write("plain.bin", kestrtest::readWholeFile(data.file("plain.tga")));

  boost::intrusive_ptr<ITexture> png = manager->getTexture("png-named.tga", nullptr);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->getPixelFormat(), EPF_R8G8B8A8);
  EXPECT_EQ(clientRgba(png.get()), rgba);
  // A TGA file has no signature of its own without its footer: only its name tells.
  EXPECT_TRUE(manager->getTexture("plain.tga", nullptr));
  EXPECT_FALSE(manager->getTexture("plain.bin", nullptr));
  EXPECT_EQ(logs.count("Could not load texture: plain.bin"), 1);

  // The question leaves the file where it was.
  io::IReadFile* file = device->getFileSystem()->createAndOpenFile("png-named.tga");
  ASSERT_NE(file, nullptr);
  // An offset other than 0 is needed here: with the position at the start, a lookup that simply
  // rewound the file would pass as well.
  file->seek(3);
  EXPECT_TRUE(manager->getImageLoader(file));
  EXPECT_EQ(file->getPos(), 3);
  // The opened file comes with a reference that belongs to the caller, so the test has to drop it.
  file->drop();
  EXPECT_FALSE(manager->getImageLoader(nullptr));
}

TEST_F(TextureLoadingTest, AZipWrappedFileIsReadFromItsEntry) {
  REQUIRE_MAGICK();
  const std::vector<unsigned char> rgba = pattern(8, 8, false);
  // Written into a subfolder because the archive itself takes the name wrapped.png in the data
  // folder. The entry and the file around it then have the same name, which is how the entry is
  // found.
  ASSERT_TRUE(magick("inner/wrapped.png", "PNG32:", 8, 8, rgba));
  for (const char* options : {"-0", "-9"}) {  // stored and deflated
    const std::vector<unsigned char> archive =
        kestrtest::runZipTool(data.file("inner"), "w.zip", options, {"wrapped.png"});
    ASSERT_FALSE(archive.empty());
    // A ZIP archive begins with the letter P (0x50). This confirms that the file saved under a
    // .png name really is an archive, not a plain PNG that would load without unwrapping.
    ASSERT_EQ(archive[0], 0x50);
    data.write("wrapped.png", archive);

    boost::intrusive_ptr<ITexture> texture = manager->getTexture("wrapped.png", nullptr);
    ASSERT_TRUE(texture) << logs.all();
    EXPECT_EQ(clientRgba(texture.get()), rgba);
    EXPECT_EQ(manager->getTextureProperties(texture->getID())->Path, core::stringc("wrapped.png"));
    // Both passes use the same path. Unless the first texture is released and removed from the
    // manager, the second pass would get it back from the registry and the deflated archive would
    // go unread.
    texture.reset();
    ASSERT_EQ(manager->removeUnused(), 1);
  }
}

TEST_F(TextureLoadingTest, MissingAndDamagedFilesGiveNullAndSaySo) {
  EXPECT_FALSE(manager->getTexture("missing.png", nullptr));
  EXPECT_EQ(logs.count("Could not find texture file: missing.png"), 1);
  // The cast picks the overload that takes an open file; a bare nullptr could also mean a path.
  EXPECT_FALSE(manager->getTexture(static_cast<io::IReadFile*>(nullptr), nullptr, false));

  std::vector<unsigned char> pvr = pvrFile(4, 4, pattern(4, 4, false));
  // The header still announces 4 * 4 * 4 = 64 bytes of pixels, but 63 follow it. The loader
  // reports this as a corrupt header, and the manager adds its own message.
  pvr.resize(pvr.size() - 1);
  data.write("short.pvr", pvr);
  EXPECT_FALSE(manager->getTexture("short.pvr", nullptr));
  EXPECT_EQ(logs.count("loading short.pvr: corrupt header"), 1);
  EXPECT_EQ(logs.count("Could not load texture: short.pvr"), 1);

  // The PNG signature is intact but no valid chunk follows, so the failure comes from decoding and
  // not from an unrecognised type.
  data.write("noise.png", std::vector<unsigned char>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3});
  EXPECT_FALSE(manager->getTexture("noise.png", nullptr));
  EXPECT_EQ(logs.count("Could not load texture: noise.png"), 1);
  // An archive without an entry of the file's name.
  std::filesystem::create_directories(data.file("inner"));
  data.write("inner/other.png", std::vector<unsigned char>{1, 2, 3});
  data.write("empty.png", kestrtest::runZipTool(data.file("inner"), "e.zip", "", {"other.png"}));
  EXPECT_FALSE(manager->getTexture("empty.png", nullptr));
  EXPECT_EQ(logs.count("Could not load texture: empty.png"), 1);
  // None of the failed loads may leave an entry behind, otherwise a later request for the same
  // name could find it.
  EXPECT_EQ(manager->getTextureCount(), 0);
}

// An image that carries some but not all levels of its chain cannot fill a mipmapped texture, so
// the client copy holds level 0 and the rest is marked as absent.
TEST_F(TextureLoadingTest, APartialMipmapChainGivesLevel0Only) {
  // 3 of the 8 levels of a 128 x 128 image, in one block.
  const uint32_t size = pixel_format::computeSizeInBytes(EPF_R8G8B8A8, 128, 128) +
                        pixel_format::computeSizeInBytes(EPF_R8G8B8A8, 64, 64) +
                        pixel_format::computeSizeInBytes(EPF_R8G8B8A8, 32, 32);
  boost::intrusive_ptr<CImage> image(
      new CImage(EPF_R8G8B8A8, core::dimension2d<int>(128, 128), nullptr, size, 2, false, true));
  // An image's level count leaves out level 0, so three stored levels give 2. A texture's mipmap
  // count includes it: 128, 64, 32, 16, 8, 4, 2 and 1 give the 8 expected below.
  ASSERT_EQ(image->getLevelCount(), 2u);
  std::memcpy(image->getData(), pattern(128, 128, false).data(), 128 * 128 * 4);

  boost::intrusive_ptr<ITexture> texture = manager->addTexture("partial", image, false);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->getMipmapCount(), 8);
  EXPECT_TRUE(texture->hasOnlyClientLevel0());
  // Just level 0 counts, 65536 bytes, although the image brought 86016 and the texture reports 8
  // levels.
  EXPECT_EQ(texture->getSizeInBytes(), 128u * 128 * 4);
  EXPECT_EQ(clientRgba(texture.get()), pattern(128, 128, false));
  EXPECT_EQ(manager->getTextureProperties(texture->getID())->FileFormat, EPF_R8G8B8A8);
  EXPECT_FALSE(manager->addTexture("none", boost::intrusive_ptr<CImage>(), false));
}

TEST_F(TextureLoadingTest, AnotherDriverFormatConvertsEveryLevelOnTheSlowPath) {
  // Makes the driver answer a request for BGRA with RGBA, so the image's format and the texture's
  // differ and a conversion is unavoidable.
  driver->Substitutes[EPF_B8G8R8A8] = EPF_R8G8B8A8;
  boost::intrusive_ptr<CImage> image(new CImage(EPF_B8G8R8A8, core::dimension2d<int>(4, 4), true));
  ASSERT_EQ(image->getLevelCount(), 2u);
  // The bound is inclusive because levels run from 0 to the level count: 4 x 4, 2 x 2 and 1 x 1,
  // or 64, 16 and 4 bytes.
  for (uint32_t level = 0; level <= 2; ++level) {
    const core::dimension2d<int> d = image->getDimension(level);
    std::vector<unsigned char> bytes = pattern(d.Width, d.Height, false);
    std::memcpy(image->getLevelData(level), bytes.data(), bytes.size());
  }
  boost::intrusive_ptr<ITexture> texture = manager->addTexture("bgra", image, false);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->getPixelFormat(), EPF_R8G8B8A8);
  ASSERT_EQ(texture->getMipmapCount(), 3);
  EXPECT_FALSE(texture->hasOnlyClientLevel0());
  EXPECT_EQ(logs.count("adding texture bgra: slow path pixel format conversion from B8G8R8A8 to R8G8B8A8"), 1);
  const unsigned char* client = static_cast<const unsigned char*>(texture->getClientData());
  for (uint8_t level = 0; level <= 2; ++level) {
    const core::dimension2d<int> d = image->getDimension(level);
    const unsigned char* source = static_cast<const unsigned char*>(image->getLevelData(level));
    // The client copy keeps its levels in one block, so each level is found by its offset from the
    // start.
    const unsigned char* converted = client + texture->getClientOffset(0, level);
    for (int i = 0; i < d.Width * d.Height; ++i) {
      // Bytes 0 and 2 trade places and alpha stays: a source pixel 10 20 30 40 must arrive as 30
      // 20 10 40.
      EXPECT_EQ(converted[4 * i + 0], source[4 * i + 2]) << int(level) << " " << i;
      EXPECT_EQ(converted[4 * i + 2], source[4 * i + 0]) << int(level) << " " << i;
      EXPECT_EQ(converted[4 * i + 3], source[4 * i + 3]) << int(level) << " " << i;
    }
  }
}

// When the client copy is not kept, the image's own memory can be passed to the upload without a
// copy. The test compares addresses to prove that, then makes the bind fail to see that the
// texture does not go on pointing into the image.
TEST_F(TextureLoadingTest, AnImageLendsItsPixelsToAnUploadThatDropsThem) {
  const std::vector<unsigned char> rgba = pattern(4, 4, false);
  boost::intrusive_ptr<CImage> image(new CImage(EPF_R8G8B8A8, core::dimension2d<int>(4, 4)));
  std::memcpy(image->getData(), rgba.data(), rgba.size());
  // Binding is on and keeping client data is off. With this pair the pixels are needed just for
  // the duration of the upload.
  manager->setCreationFlags(CTextureManager::ETCF_BIND_AT_CREATION);

  boost::intrusive_ptr<ITexture> texture = manager->addTexture("lent", image, false);
  ASSERT_TRUE(texture);
  EXPECT_EQ(upload(texture)->UploadedFrom, image->getData());
  EXPECT_EQ(upload(texture)->Uploaded, rgba);
  EXPECT_EQ(texture->getClientData(), nullptr);
  EXPECT_TRUE(texture->isBound());
  // Messages with this prefix report a repack or a conversion; none may appear when the memory is
  // lent.
  EXPECT_EQ(logs.count("adding texture lent"), 0);

  // An upload that fails keeps the pixels: the texture takes its own copy of them.
  driver->FailBinds = true;
  boost::intrusive_ptr<ITexture> failed = manager->addTexture("failed", image, false);
  ASSERT_TRUE(failed);
  EXPECT_TRUE(failed->hasBindFailed());
  EXPECT_NE(failed->getClientData(), image->getData());
  // The test gives up its reference to the image before reading the pixels, so a texture still
  // relying on the image's memory would be exposed by the comparison.
  image.reset();
  EXPECT_EQ(level0(failed.get()), rgba);
}

// The texture has its own pixel memory in each case; what differs is whether making that copy is
// reported as repacking.
TEST_F(TextureLoadingTest, CopiesThatRepackOrConvertSaySo) {
  struct SCase {
    uint32_t flags;
    bool driverMipmaps;
    int repacking;
  };
  // With driver mipmaps on, a 4 x 4 texture has 3 levels against the image's one, so the layouts
  // differ. With them off, both have one level and a plain copy does. Keeping client data silences
  // the message even though mipmaps are on.
  const SCase cases[] = {
      {0, true, 1},  // the texture's chain is longer than the image's
      {0, false, 0},
      {CTextureManager::ETCF_KEEP_CLIENT_DATA, true, 0},
  };
  int n = 0;
  for (const SCase& c : cases) {
    manager->setCreationFlags(c.flags);
    driver->setOption(IVideoDriver::EVDO_MIPMAPS, c.driverMipmaps);
    boost::intrusive_ptr<CImage> image(new CImage(EPF_R8G8B8A8, core::dimension2d<int>(4, 4)));
    logs.clear();
    // A new name for each case, copy0 to copy2, so that no case meets a texture registered by the
    // one before.
    const std::string name = "copy" + std::to_string(n++);
    boost::intrusive_ptr<ITexture> texture = manager->addTexture(name.c_str(), image, false);
    ASSERT_TRUE(texture);
    EXPECT_NE(texture->getClientData(), image->getData());
    EXPECT_EQ(logs.count("adding texture " + name + ": repacking"), c.repacking) << name;
  }
}

// An override that cannot be met is not an error: the texture is still made, with the linear
// layout, and a message names the override that was ignored. Uniform pitch is accepted for a
// single-level image and refused for one with mipmaps.
TEST_F(TextureLoadingTest, LayoutOverrides) {
  boost::intrusive_ptr<CImage> flat(new CImage(EPF_R8G8B8A8, core::dimension2d<int>(4, 4)));
  boost::intrusive_ptr<CImage> mipmapped(new CImage(EPF_R8G8B8A8, core::dimension2d<int>(4, 4), true));
  EXPECT_EQ(manager->createTextureFromImage("u", flat, ETL_LINEAR_UNIFORM_PITCH)->getLayout(),
            ETL_LINEAR_UNIFORM_PITCH);
  EXPECT_EQ(manager->createTextureFromImage("m", mipmapped, ETL_LINEAR_UNIFORM_PITCH)->getLayout(), ETL_LINEAR);
  EXPECT_EQ(logs.count("adding texture m: ignoring layout override Linear Uniform Pitch (not supported when "
                       "creating textures from images with mipmaps)"),
            1);
  EXPECT_EQ(manager->createTextureFromImage("t", flat, ETL_TILED_32)->getLayout(), ETL_LINEAR);
  EXPECT_EQ(logs.count("adding texture t: ignoring layout override Tiled 32 (not supported when creating textures "
                       "from images)"),
            1);
  EXPECT_EQ(manager->getTextureCount(), 0);  // made, not registered
}

// Once the client copy and the driver's resources are both gone, the file is the one remaining
// source of pixels. The test goes through a file that can be reloaded, one whose loader streams
// into the texture, and one that has been deleted.
TEST_F(TextureLoadingTest, AfterAContextLossPixelsComeBackFromTheFile) {
  REQUIRE_MAGICK();
  const std::vector<unsigned char> rgba = pattern(8, 8, false);
  ASSERT_TRUE(magick("reload.png", "PNG32:", 8, 8, rgba));
  data.write("reload.pvr", pvrFile(8, 8, rgba));
  boost::intrusive_ptr<ITexture> png = manager->getTexture("reload.png", nullptr);
  boost::intrusive_ptr<ITexture> pvr = manager->getTexture("reload.pvr", nullptr);
  ASSERT_TRUE(png && pvr);
  // The client copies go (as an upload that releases them would let them go), then the loss.
  png->setData(nullptr, true, false);
  pvr->setData(nullptr, true, false);
  manager->clearDriverSpecificResources();
  ASSERT_FALSE(png->isBound());
  // Both preconditions matter: if a client copy had survived, the pixel check below could pass
  // without the file being read.
  ASSERT_EQ(png->getClientData(), nullptr);

  logs.clear();
  manager->rmReloadDataTexture(entryOf("reload.png"), "reload.png");
  EXPECT_EQ(clientRgba(png.get()), rgba);
  EXPECT_TRUE(png->isBound());
  // The reload has to restore the driver's side too, not just the client copy.
  EXPECT_EQ(upload(png)->Uploaded, rgba);
  EXPECT_EQ(logs.total(), 0) << logs.all();

  // Files streamed into their texture are not reloaded, and that is said.
  manager->rmReloadDataTexture(entryOf("reload.pvr"), "reload.pvr");
  EXPECT_EQ(pvr->getClientData(), nullptr);
  EXPECT_EQ(logs.count("loading reload.pvr: could not reload texture data"), 1);

  // Nor is a texture whose file is gone.
  std::remove(data.file("reload.png").c_str());
  // The successful reload above brought the pixels back, so they have to be released again before
  // the missing file can be tested.
  png->setData(nullptr, true, false);
  manager->clearDriverSpecificResources();
  manager->rmReloadDataTexture(entryOf("reload.png"), "reload.png");
  EXPECT_EQ(png->getClientData(), nullptr);
  EXPECT_EQ(logs.count("loading reload.png: could not reload texture data"), 1);
}

// Writes an image under several names and reads the lossless ones back. The extension decides the
// writer, and a name that no writer takes makes the call return false.
TEST_F(TextureLoadingTest, ImagesAreWrittenByTheFirstWriterThatTakesTheName) {
  const std::vector<unsigned char> rgba = pattern(4, 4, true);
  boost::intrusive_ptr<CImage> image =
      manager->createImageFromData(EPF_R8G8B8A8, core::dimension2d<int>(4, 4), const_cast<unsigned char*>(rgba.data()),
                                   false, false);
  for (const char* name : {"out.png", "out.tga"}) {
    ASSERT_TRUE(manager->writeImageToFile(image, name, 0)) << name;
    boost::intrusive_ptr<CImage> back = manager->createImageFromFile(name);
    ASSERT_TRUE(back) << name;
    // The image read back may have the file's own format, such as BGRA from a TGA, so it is
    // converted to RGBA before the bytes are compared.
    boost::intrusive_ptr<CImage> rgbaBack = manager->createImage(EPF_R8G8B8A8, back.get());
    EXPECT_EQ(std::memcmp(rgbaBack->getData(), rgba.data(), rgba.size()), 0) << name;
  }
  // JPEG is lossy, so success is checked but the pixels are not.
  EXPECT_TRUE(manager->writeImageToFile(image, "out.jpg", 90));
  EXPECT_FALSE(manager->writeImageToFile(image, "out.xyz", 0));
  EXPECT_FALSE(manager->createImageFromFile("missing.png"));
  EXPECT_EQ(logs.count("Could not open file of image: missing.png"), 1);
  EXPECT_FALSE(manager->createImageFromFile(static_cast<const char*>(nullptr)));
}

// Runs by hand the steps of a streamed load, in the order they depend on: the header gives the
// description, the driver creates the texture from it, the loader task fills the client copy, and
// the bind task uploads it.
TEST_F(TextureLoadingTest, TheLoaderTaskStreamsIntoATextureAndGivesTheFileBack) {
  const std::vector<unsigned char> rgba = pattern(4, 4, false);
  data.write("task.pvr", pvrFile(4, 4, rgba));
  io::IReadFile* file = device->getFileSystem()->createAndOpenFile("task.pvr");
  ASSERT_NE(file, nullptr);
  boost::intrusive_ptr<IImageLoader> loader = manager->getImageLoader(file);
  ASSERT_TRUE(loader && loader->hasTextureLoadInterface());
  STextureDesc desc;
  ASSERT_TRUE(loader->loadTextureHeader(file, desc));
  boost::intrusive_ptr<ITexture> texture = driver->createTexture("task", desc);
  {
    CTextureManager::SImageLoaderTask task(manager, loader, file, texture, desc, false, false);
    // The copy is the one that runs. It clears its File when done, and the enclosing block
    // destroys both tasks before the reference count is read, so a count of 1 means that neither
    // kept hold of the test's file.
    CTextureManager::SImageLoaderTask copy(task);
    copy();
    EXPECT_EQ(copy.File, nullptr);
  }
  EXPECT_EQ(file->getReferenceCount(), 1);  // the clone is gone
  file->drop();
  EXPECT_EQ(clientRgba(texture.get()), rgba);
  // Filling the client copy does not make the texture ready; that changes when the bind task below
  // has run.
  EXPECT_FALSE(texture->isDataReady());

  CTextureManager::SBindTextureTask bind(manager, texture, true);
  bind();
  EXPECT_TRUE(texture->isBound());
  EXPECT_TRUE(texture->isDataReady());
  // After this bind the client copy is released, so the pixels can be checked only through the
  // upload.
  EXPECT_EQ(texture->getClientData(), nullptr);
  EXPECT_EQ(upload(texture)->Uploaded, rgba);
}

}  // namespace

namespace {

// The hash name is the key a texture is registered under, so the flags decide whether two requests
// meet the same entry. They stay unchanged between the two lookups at the end; another setting
// could yield another key for the same file.
TEST_F(TextureLoadingTest, HashNamesFollowTheCreationFlags) {
  data.write("hashed.pvr", pvrFile(4, 4, pattern(4, 4, false)));
  io::IFileSystem* files = device->getFileSystem();
  EXPECT_EQ(manager->getHashName("hashed.pvr"), core::stringc("hashed.pvr"));
  manager->setCreationFlags(CTextureManager::ETCF_ABSOLUTE_PATH_HASH);
  EXPECT_EQ(manager->getHashName("hashed.pvr"), files->getAbsolutePath(core::stringc("hashed.pvr")));
  // The opened file's name wins over the absolute path; a file that does not open keeps the path.
  manager->setCreationFlags(CTextureManager::ETCF_ABSOLUTE_PATH_HASH | CTextureManager::ETCF_FILE_NAME_HASH);
  io::IReadFile* file = files->createAndOpenFile("hashed.pvr");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(manager->getHashName("hashed.pvr"), file->getFileName());
  file->drop();
  // The absolute path flag is still set here, yet the result is the path as given and not its
  // absolute form.
  EXPECT_EQ(manager->getHashName("absent.pvr"), core::stringc("absent.pvr"));

  // The key names the registered texture.
  manager->setCreationFlags(CTextureManager::ETCF_ABSOLUTE_PATH_HASH);
  // Passing no hash name makes the manager derive the key from the flags, here the absolute path.
  boost::intrusive_ptr<ITexture> texture = manager->getTexture("hashed.pvr", nullptr);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->getName(), files->getAbsolutePath(core::stringc("hashed.pvr")));
  EXPECT_EQ(manager->getTexture("hashed.pvr", nullptr), texture);
}

}  // namespace
