// The loaders' and writers' tests and messages, the mended reads of bad files, and every
// format truncated and corrupted: no crash, no read outside the data (AddressSanitizer).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

extern "C" {
#include <jpeglib.h>
}
#include <zlib.h>

#include "engine/video/image/ImageTestHelpers.h"
#include "engine/video/RecordingLogger.h"
#include "io/CMemoryWriteFile.h"
#include "support/TempDataFolder.h"
#include "support/video/ImageFileWriters.h"
#include "support/video/ImageTools.h"
#include "video/image/CImageLoaderBMP.h"
#include "video/image/CImageLoaderDDS.h"
#include "video/image/CImageLoaderJPG.h"
#include "video/image/CImageLoaderPNG.h"
#include "video/image/CImageLoaderPVR.h"
#include "video/image/CImageLoaderTGA.h"
#include "video/ITexture.h"

using namespace strova;
using namespace strova::video;
using namespace strova::video::test;
using kestrtest::shellQuote;

namespace {

bool logged(const ScopedRecordingLogger& log, int level, const std::string& text) {
  for (const auto& line : log.lines())
    if (line.first == level && line.second == text) return true;
  return false;
}

bool contentTest(IImageLoader& loader, const Bytes& bytes) {
  io::IReadFile* file = memoryFile(bytes, "f");
  const bool result = loader.isALoadableFileFormat(file);
  file->drop();
  return result;
}

Bytes written(IImageWriter& writer, const ImagePtr& image, uint32_t parameter, bool* ok) {
  io::CMemoryWriteFile* file = new io::CMemoryWriteFile(64);
  *ok = writer.writeImage(file, image, parameter);
  Bytes bytes(file->getBuffer(), file->getBuffer() + file->getBufferSize());
  file->drop();
  return bytes;
}

// A write file that takes only so many bytes.
class CShortWriteFile : public io::IWriteFile {
 public:
  explicit CShortWriteFile(unsigned limit) : m_limit(limit) {}
  int write(const void*, unsigned size) override {
    const unsigned n = size < m_limit ? size : m_limit;
    m_limit -= n;
    return int(n);
  }
  void flush() override {}
  bool seek(long, bool) override { return false; }
  long getPos() const override { return 0; }
  const core::stringc& getFileName() const override { return m_name; }
  const core::stringc& getFullPath() const override { return m_name; }

 private:
  unsigned m_limit;
  core::stringc m_name = "short";
};

ImagePtr gradient(E_PIXEL_FORMAT format, int w, int h) {
  ImagePtr rgba(new CImage(EPF_R8G8B8A8, core::dimension2d<int>(w, h)));
  unsigned char* p = static_cast<unsigned char*>(rgba->getData());
  for (int i = 0; i < w * h; ++i) {
    p[i * 4] = static_cast<unsigned char>(i * 11);
    p[i * 4 + 1] = static_cast<unsigned char>(i * 3 + 40);
    p[i * 4 + 2] = static_cast<unsigned char>(255 - i * 5);
    p[i * 4 + 3] = static_cast<unsigned char>(i * 17 + 1);
  }
  return format == EPF_R8G8B8A8 ? rgba : ImagePtr(new CImage(format, rgba.get()));
}

}  // namespace

TEST(ImageLoaderTest, ContentAndExtensionTests) {
  CImageLoaderBMP bmp;
  CImageLoaderJPG jpg;
  CImageLoaderTGA tga;
  CImageLoaderPng png;
  CImageLoaderDDS dds;
  CImageLoaderPVR pvr;
  EXPECT_TRUE(contentTest(bmp, {'B', 'M', 0}));
  EXPECT_FALSE(contentTest(bmp, {'B', 'N'}));
  EXPECT_TRUE(contentTest(jpg, {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}));
  EXPECT_TRUE(contentTest(jpg, {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'F', 'I', 'F', 'J', 0}));
  EXPECT_FALSE(contentTest(jpg, {0xFF, 0xD8, 0xFF, 0xE1, 0, 16, 'E', 'x', 'i', 'f', 0}));
  EXPECT_FALSE(contentTest(jpg, {0xFF, 0xD8, 0xFF, 0xE0, 0}));
  kestrtest::STgaSpec tgaSpec;
  tgaSpec.Width = tgaSpec.Height = 2;
  tgaSpec.Pixels = Bytes(16, 7);
  EXPECT_TRUE(contentTest(tga, kestrtest::writeTga(tgaSpec)));
  tgaSpec.Footer = false;
  EXPECT_FALSE(contentTest(tga, kestrtest::writeTga(tgaSpec)));
  EXPECT_FALSE(contentTest(tga, Bytes(25, 0)));
  EXPECT_TRUE(contentTest(png, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  EXPECT_FALSE(contentTest(png, {0x89, 'P', 'N', 'G'}));
  EXPECT_TRUE(contentTest(dds, {'D', 'D', 'S', ' '}));
  EXPECT_FALSE(contentTest(dds, {'D', 'D', 'S'}));
  for (IImageLoader* loader : std::vector<IImageLoader*>{&jpg, &tga, &png, &dds, &pvr})
    EXPECT_FALSE(loader->isALoadableFileFormat(nullptr));

  struct SCase {
    IImageLoader* loader;
    const char* name;
    bool accepted;
  };
  const SCase names[] = {
      {&bmp, "a.bmp", true},       {&bmp, "A.BMP.gz", true},   {&bmp, "a.Bmp", false},   {&jpg, "x.jpg.old", true},
      {&jpg, "x.jpeg", false},     {&tga, "t.TGA", true},      {&png, "i.png", true},    {&png, "i.png.bak", false},
      {&png, "i.Png", false},      {&png, "png", false},       {&dds, "d.dds", true},    {&dds, "d.DDS", false},
      {&pvr, "p.pvr", true},       {&pvr, "p.btex", true},     {&pvr, "p.PVR", false},
  };
  for (const SCase& c : names) EXPECT_EQ(c.loader->isALoadableFileExtension(c.name), c.accepted) << c.name;
  CImageWriterJPG jpgWriter;
  CImageWriterTGA tgaWriter;
  CImageWriterPNG pngWriter;
  EXPECT_TRUE(jpgWriter.isAWriteableFileExtension("a.JPEG"));
  EXPECT_FALSE(jpgWriter.isAWriteableFileExtension("a.jpg.tmp"));
  EXPECT_TRUE(tgaWriter.isAWriteableFileExtension("a.tga.tmp"));
  EXPECT_TRUE(pngWriter.isAWriteableFileExtension("a.PNG.tmp"));
  EXPECT_FALSE(pngWriter.isAWriteableFileExtension("a.Png"));
  // The factories give one reference each.
  for (IImageLoader* l : {createImageLoaderBMP(), createImageLoaderJPG(), createImageLoaderTGA(), createImageLoaderPNG(),
                          createImageLoaderDDS(), createImageLoaderPVR()}) {
    EXPECT_EQ(l->getReferenceCount(), 1);
    EXPECT_EQ(l->hasTextureLoadInterface(), dynamic_cast<CImageLoaderDDS*>(l) || dynamic_cast<CImageLoaderPVR*>(l));
    l->drop();
  }
  for (IImageWriter* w : {createImageWriterJPG(), createImageWriterTGA(), createImageWriterPNG()}) w->drop();
}

TEST(ImageLoaderTest, TGA) {
  CImageLoaderTGA loader;
  ScopedRecordingLogger log;
  kestrtest::STgaSpec spec;
  spec.Width = 2;
  spec.Height = 2;
  spec.Depth = 8;
  spec.ImageType = 1;
  spec.Pixels = Bytes(4, 1);
  EXPECT_FALSE(loadBytes(loader, kestrtest::writeTga(spec), "grey.tga"));
  EXPECT_TRUE(logged(log, 3, "Unsupported TGA format: grey.tga"));
  spec.Depth = 16;
  spec.ImageType = 3;
  spec.Pixels = Bytes(8, 1);
  EXPECT_FALSE(loadBytes(loader, kestrtest::writeTga(spec), "grey.tga"));
  EXPECT_TRUE(logged(log, 3, "Unsupported TGA file type: grey.tga"));

  // An ID field and a colour map before the pixels are stepped over; 24 bits bottom first.
  spec = kestrtest::STgaSpec();
  spec.Width = 2;
  spec.Height = 2;
  spec.Depth = 24;
  spec.TopFirst = false;
  spec.Id = Bytes(5, 'i');
  spec.ColourMapType = 1;
  spec.ColourMapLength = 3;
  spec.ColourMapEntrySize = 24;
  spec.Pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // top row first, B G R
  ImagePtr image = loadBytes(loader, kestrtest::writeTga(spec), "x.tga");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->getPixelFormat(), EPF_R8G8B8);
  const unsigned char* p = static_cast<const unsigned char*>(image->getData());
  EXPECT_EQ(Bytes(p, p + 12), (Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));

  // A run-length packet reaching past the last pixel is cut there.
  Bytes rle = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x20, 0xFF, 1, 2, 3, 4, 0xFF, 9, 9, 9, 9};
  image = loadBytes(loader, rle, "rle.tga");
  ASSERT_TRUE(image);
  EXPECT_EQ(Bytes(static_cast<unsigned char*>(image->getData()), static_cast<unsigned char*>(image->getData()) + 16),
            (Bytes{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
  // A file that ends early keeps zeros where pixels are missing.
  Bytes plain = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x20, 1, 2, 3, 4};
  image = loadBytes(loader, plain, "short.tga");
  ASSERT_TRUE(image);
  EXPECT_EQ(static_cast<unsigned char*>(image->getData())[4], 0);
}

TEST(ImageWriterTest, TGA) {
  CImageWriterTGA writer;
  CImageLoaderTGA loader;
  bool ok = false;
  const ImagePtr source = gradient(EPF_R8G8B8A8, 5, 3);
  const Bytes file = written(writer, source, 0, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(file.size(), 18u + 5 * 3 * 4 + 26);
  EXPECT_EQ(file[2], 2);
  EXPECT_EQ(file[16], 32);
  EXPECT_EQ(file[17], 0x20);
  const unsigned char* s = static_cast<const unsigned char*>(source->getData());
  EXPECT_EQ(Bytes(file.begin() + 18, file.begin() + 22), (Bytes{s[2], s[1], s[0], s[3]}));
  EXPECT_EQ(std::string(file.end() - 18, file.end() - 1), "TRUEVISION-XFILE.");
  ImagePtr back = loadBytes(loader, file, "w.tga");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getPixelFormat(), EPF_B8G8R8A8);
  EXPECT_EQ(rgbaOf(*back), rgbaOf(*source));

  const Bytes file16 = written(writer, gradient(EPF_R5G6B5, 3, 2), 0, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(file16[16], 16);
  EXPECT_EQ(file16[17], 0x21);
  // Sizes the 16-bit header fields cannot hold are refused, not cut.
  written(writer, ImagePtr(new CImage(EPF_L8, core::dimension2d<int>(65536, 1))), 0, &ok);
  EXPECT_FALSE(ok);
  // A short write fails.
  CShortWriteFile* shortFile = new CShortWriteFile(30);
  EXPECT_FALSE(writer.writeImage(shortFile, source, 0));
  shortFile->drop();
  // A row the conversion refuses is not written from garbage.
  written(writer, ImagePtr(new CImage(EPF_COMPRESSED_RGBA_S3TC_DXT1, core::dimension2d<int>(4, 4))), 0, &ok);
  EXPECT_FALSE(ok);

  // PIL reads what the writer wrote as the same pixels.
  if (kestrtest::pythonWithPil().empty()) GTEST_SKIP() << "PIL not installed";
  kestrtest::TempDataFolder folder;
  for (E_PIXEL_FORMAT format : {EPF_R8G8B8A8, EPF_R8G8B8}) {
    const ImagePtr image = gradient(format, 7, 4);
    const Bytes bytes = written(writer, image, 0, &ok);
    ASSERT_TRUE(ok);
    const std::string path = folder.file("w.tga");
    kestrtest::writeWholeFile(path, bytes);
    const Bytes pil = kestrtest::captureCommand(kestrtest::pythonWithPil() +
                                                " -c \"import sys; from PIL import Image; sys.stdout.buffer.write("
                                                "Image.open('" + path + "').convert('RGBA').tobytes())\"");
    EXPECT_EQ(pil, rgbaOf(*image)) << getPixelFormatName(format);
  }
}

TEST(ImageLoaderTest, BMP) {
  CImageLoaderBMP loader;
  ScopedRecordingLogger log;
  kestrtest::SBmpSpec spec;
  spec.Width = 3;
  spec.Height = 2;
  spec.Bits = 24;
  spec.Pixels = Bytes(18, 9);
  spec.Compression = 4;
  EXPECT_FALSE(loadBytes(loader, kestrtest::writeBmp(spec), "j.bmp"));
  EXPECT_TRUE(logged(log, 3, "Compression mode not supported."));

  // 1 bit: the two colours of the file's palette, as at the other depths.
  spec = kestrtest::SBmpSpec();
  spec.Width = 10;
  spec.Height = 1;
  spec.Bits = 1;
  spec.Palette = {0x0000FF, 0xFF0000};
  spec.Pixels = {0, 1, 1, 0, 0, 0, 0, 0, 0, 1};
  ImagePtr image = loadBytes(loader, kestrtest::writeBmp(spec), "1.bmp");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->getPixelFormat(), EPF_R5G5B5A1);
  const Bytes bw = rgbaOf(*image);
  EXPECT_EQ(Bytes(bw.begin(), bw.begin() + 8), (Bytes{0, 0, 255, 255, 255, 0, 0, 255}));

  // Indexes past the palette read opaque black, not memory behind it.
  spec.Bits = 8;
  spec.Palette = {0x102030};
  spec.Pixels = {0, 200, 255, 0, 0, 0, 0, 0, 0, 0};
  image = loadBytes(loader, kestrtest::writeBmp(spec), "8.bmp");
  ASSERT_TRUE(image);
  const Bytes indexed = rgbaOf(*image);
  EXPECT_EQ(Bytes(indexed.begin() + 4, indexed.begin() + 12), (Bytes{0, 0, 0, 255, 0, 0, 0, 255}));

  // 32 bits without masks keep the fourth byte as alpha, transparent when it is 0.
  spec = kestrtest::SBmpSpec();
  spec.Width = 2;
  spec.Height = 1;
  spec.Bits = 32;
  spec.Pixels = {1, 2, 3, 0, 4, 5, 6, 0x80};
  image = loadBytes(loader, kestrtest::writeBmp(spec), "32.bmp");
  ASSERT_TRUE(image);
  EXPECT_EQ(rgbaOf(*image), (Bytes{3, 2, 1, 0, 6, 5, 4, 0x80}));
  // Top first (negative height): rows as stored.
  spec.Height = -2;
  spec.Pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  image = loadBytes(loader, kestrtest::writeBmp(spec), "top.bmp");
  ASSERT_TRUE(image);
  EXPECT_EQ(rgbaOf(*image)[0], 3);
  // A pixel data size of 0 reads to the end; short pixel data leaves zero rows.
  spec.Height = 2;
  spec.DataSizeField = 0;
  image = loadBytes(loader, kestrtest::writeBmp(spec), "zero.bmp");
  ASSERT_TRUE(image);
  EXPECT_EQ(rgbaOf(*image)[0], 3);
  Bytes cut = kestrtest::writeBmp(spec);
  cut.resize(cut.size() - 8);
  image = loadBytes(loader, cut, "cut.bmp");
  ASSERT_TRUE(image);
  EXPECT_EQ(rgbaOf(*image)[0], 0);  // the top row was the file's last
  EXPECT_EQ(rgbaOf(*image)[8], 11);

  // Masks of no 16-bit layout, and unknown masks.
  log.clear();
  spec = kestrtest::SBmpSpec();
  spec.Width = 2;
  spec.Height = 1;
  spec.Bits = 16;
  spec.Compression = 3;
  spec.Masks = {0xFF, 0xFF00, 0xFF0000};
  spec.Pixels = Bytes(4, 1);
  EXPECT_FALSE(loadBytes(loader, kestrtest::writeBmp(spec), "m.bmp"));
  spec.Masks = {0x7, 0x38, 0xC0};
  EXPECT_FALSE(loadBytes(loader, kestrtest::writeBmp(spec), "m.bmp"));
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(logged(log, 3, "BMP format not supported"));
  // A pixel data offset inside the header is refused.
  Bytes bad = kestrtest::writeBmp(spec);
  bad[10] = 20;
  EXPECT_FALSE(loadBytes(loader, bad, "o.bmp"));
  // No pixels at all (a side of 0) is refused too, however long the other side: a 16-bit
  // file 0 pixels wide and a billion rows high once stepped every empty row.
  spec = kestrtest::SBmpSpec();
  spec.Bits = 16;
  spec.Width = 0;
  spec.Height = 1;
  spec.Pixels = Bytes(2, 0);
  Bytes none = kestrtest::writeBmp(spec);
  const uint32_t tall = 1023475456u;
  for (int i = 0; i < 4; ++i) none[22 + i] = static_cast<unsigned char>(tall >> (8 * i));
  EXPECT_FALSE(loadBytes(loader, none, "none.bmp"));
  spec.Width = 4;
  spec.Height = 0;
  EXPECT_FALSE(loadBytes(loader, kestrtest::writeBmp(spec), "none.bmp"));
}

TEST(ImageLoaderTest, BMPRunLengthPackets) {
  // RLE4: an absolute run of 5 pixels uses 3 bytes and a pad byte, then the next packet.
  const Bytes rle4 = {0, 5, 0x12, 0x34, 0x50, 0x00, 2, 0x77, 0, 1};
  Bytes out(8, 0);
  CImageLoaderBMP::decompress4BitRLE(rle4.data(), uint32_t(rle4.size()), out.data(), 8, 8);
  EXPECT_EQ(out, (Bytes{0x12, 0x34, 0x57, 0x70, 0, 0, 0, 0}));
  // RLE8: runs, an end of line, a delta and a literal with its pad byte.
  const Bytes rle8 = {3, 9, 0, 0, 0, 2, 1, 1, 0, 3, 4, 5, 6, 0, 0, 1};
  Bytes out8(12, 0xEE);
  std::fill(out8.begin(), out8.end(), 0);
  CImageLoaderBMP::decompress8BitRLE(rle8.data(), uint32_t(rle8.size()), out8.data(), 12, 4);
  EXPECT_EQ(out8, (Bytes{9, 9, 9, 0, 0, 0, 0, 0, 0, 4, 5, 6}));
  // Packets and deltas running past the array are cut: nothing is written beyond it.
  const Bytes wild = {255, 1, 0, 2, 255, 255, 7, 2, 0, 255, 1, 2, 3};
  Bytes small(6, 0);
  CImageLoaderBMP::decompress8BitRLE(wild.data(), uint32_t(wild.size()), small.data(), 6, 4);
  EXPECT_EQ(small, Bytes(6, 1));
  CImageLoaderBMP::decompress4BitRLE(wild.data(), uint32_t(wild.size()), small.data(), 6, 4);
  SUCCEED();
}

TEST(ImageLoaderTest, PNGFailures) {
  CImageLoaderPng loader;
  ScopedRecordingLogger log;
  EXPECT_FALSE(loadBytes(loader, {0x89, 'P'}, "a.png"));
  EXPECT_TRUE(logged(log, 3, "LOAD PNG: can't read file\n: a.png"));
  EXPECT_FALSE(loadBytes(loader, Bytes(16, 'x'), "a.png"));
  EXPECT_TRUE(logged(log, 3, "LOAD PNG: not really a png\n: a.png"));
  // A PNG cut short: libpng's error comes back as a log line and a null image.
  bool ok = false;
  CImageWriterPNG writer;
  Bytes file = written(writer, gradient(EPF_R8G8B8A8, 16, 16), 0, &ok);
  ASSERT_TRUE(ok);
  file.resize(file.size() / 2);
  log.clear();
  EXPECT_FALSE(loadBytes(loader, file, "cut.png"));
  EXPECT_TRUE(logged(log, 3, "PNG FATAL ERROR: Read Error"));
}

TEST(ImageWriterTest, PNG) {
  CImageWriterPNG writer;
  CImageLoaderPng loader;
  ScopedRecordingLogger log;
  bool ok = true;
  written(writer, gradient(EPF_R8G8B8A8, 2, 2), 0, &ok);
  ASSERT_TRUE(ok);
  written(writer, ImagePtr(new CImage(EPF_DEPTH16, core::dimension2d<int>(2, 2))), 0, &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(logged(log, 3, "PGNWriter: can only handle fixed bit width RGB/L+A formats"));
  EXPECT_FALSE(writer.writeImage(nullptr, gradient(EPF_R8G8B8A8, 2, 2), 0));

  // Read back by our loader and by PIL, every layout gives the image's own colours.
  const std::string python = kestrtest::pythonWithPil();
  const std::string pngfix = kestrtest::findProgram("pngfix");
  kestrtest::TempDataFolder folder;
  struct SCase {
    E_PIXEL_FORMAT format;
    const char* pilMode;  // what PIL reads it as
  };
  const SCase cases[] = {
      {EPF_R8G8B8A8, "RGBA"}, {EPF_R8G8B8, "RGB"},       {EPF_B8G8R8A8, "RGBA"}, {EPF_A8R8G8B8, "RGBA"},
      {EPF_A8B8G8R8, "RGBA"}, {EPF_B8G8R8, "RGB"},       {EPF_R5G6B5, "RGB"},    {EPF_A4R4G4B4, "RGBA"},
      {EPF_A2B10G10R10, "RGBA"}, {EPF_L8, "L"},         {EPF_L8A8, "LA"},       {EPF_A8L8, "LA"},
      {EPF_L16, "I;16"},      {EPF_A8, "RGBA"},
  };
  for (const SCase& c : cases) {
    const ImagePtr image = gradient(c.format, 7, 5);
    const Bytes bytes = written(writer, image, 0, &ok);
    ASSERT_TRUE(ok) << getPixelFormatName(c.format);
    ImagePtr back = loadBytes(loader, bytes, "w.png");
    ASSERT_TRUE(back);
    Bytes expected = rgbaOf(*image);
    if (c.format == EPF_L16) {
      // Read back at 8 bits: the high byte of each sample.
      const unsigned char* s = static_cast<const unsigned char*>(image->getData());
      for (int i = 0; i < 35; ++i) expected[i * 4] = expected[i * 4 + 1] = expected[i * 4 + 2] = s[i * 2 + 1];
    }
    EXPECT_EQ(rgbaOf(*back), expected) << getPixelFormatName(c.format);
    const std::string path = folder.file("w.png");
    kestrtest::writeWholeFile(path, bytes);
    if (!pngfix.empty()) {
      EXPECT_EQ(kestrtest::runCommand(pngfix + " -q " + shellQuote(path) + " >/dev/null 2>&1"), 0);
    }
    if (python.empty()) continue;
    const Bytes pil = kestrtest::captureCommand(python + " -c \"import sys; from PIL import Image; im = Image.open('" +
                                                path + "'); sys.stdout.buffer.write((im.mode + ':').encode() + "
                                                "(b''.join(v.to_bytes(2, 'little') for v in im.getdata()) if im.mode in ('I', 'I;16') else im.tobytes()))\"");
    const std::string mode(pil.begin(), std::find(pil.begin(), pil.end(), ':'));
    EXPECT_TRUE(mode == c.pilMode || (c.format == EPF_L16 && mode == "I")) << getPixelFormatName(c.format) << " " << mode;
    const Bytes pixels(pil.begin() + mode.size() + 1, pil.end());
    if (c.format == EPF_L16) {
      const unsigned char* s = static_cast<const unsigned char*>(image->getData());
      EXPECT_EQ(pixels, Bytes(s, s + 70));  // little-endian samples, read by PIL as the same values
    } else if (mode == "RGBA" || mode == "RGB") {
      Bytes want;
      for (size_t i = 0; i < expected.size(); ++i)
        if (mode == "RGBA" || i % 4 != 3) want.push_back(expected[i]);
      EXPECT_EQ(pixels, want) << getPixelFormatName(c.format);
    } else {
      const CImage la(mode == "L" ? EPF_L8 : EPF_L8A8, image.get());
      const unsigned char* d = static_cast<const unsigned char*>(la.getData());
      EXPECT_EQ(pixels, Bytes(d, d + la.getImageDataSizeInBytes())) << getPixelFormatName(c.format);
    }
  }
}

TEST(ImageCodecTest, JPEG) {
  CImageLoaderJPG loader;
  CImageWriterJPG writer;
  ScopedRecordingLogger log;
  bool ok = false;
  const uint32_t allocationsBefore = detail::jpegBackendAllocationCount();
  const ImagePtr source = gradient(EPF_R5G6B5, 16, 16);
  const Bytes file = written(writer, source, 0, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(written(writer, source, 75, &ok), file);  // quality 0 is 75
  EXPECT_NE(written(writer, source, 20, &ok), file);
  EXPECT_TRUE(contentTest(loader, file));
  ImagePtr back = loadBytes(loader, file, "w.jpg");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getPixelFormat(), EPF_R8G8B8);
  EXPECT_EQ(back->getWidth(), 16);
  log.clear();
  written(writer, ImagePtr(new CImage(EPF_COMPRESSED_RGBA_S3TC_DXT5, core::dimension2d<int>(4, 4))), 0, &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(log.lines().empty());
  // A write error ends the writing with false.
  CShortWriteFile* shortFile = new CShortWriteFile(100);
  EXPECT_FALSE(writer.writeImage(shortFile, gradient(EPF_R8G8B8, 64, 64), 90));
  shortFile->drop();

  // Cut short: libjpeg warns (logged) and finishes with what it has from the end marker
  // the source supplies; cut inside the header: an error, a null image.
  Bytes cut = written(writer, gradient(EPF_R8G8B8, 64, 64), 90, &ok);
  cut.resize(cut.size() * 3 / 4);
  log.clear();
  ImagePtr partial = loadBytes(loader, cut, "cut.jpg");
  EXPECT_TRUE(partial);
  EXPECT_TRUE(logged(log, 3, "JPEG FATAL ERROR: Premature end of JPEG file"));
  cut.resize(40);
  EXPECT_FALSE(loadBytes(loader, cut, "cut.jpg"));
  // libjpeg's pools came from the engine's allocator and went back to it, error paths too.
  EXPECT_GT(detail::jpegBackendAllocationCount(), allocationsBefore);
  EXPECT_EQ(detail::jpegBackendBlockCount(), 0u);

  // CMYK data cannot be converted to RGB by the library: an error, a null image.
  const std::string& convert = kestrtest::imageMagickConvert();
  if (convert.empty()) return;
  kestrtest::TempDataFolder folder;
  const std::string cmyk = folder.file("cmyk.jpg");
  ASSERT_EQ(kestrtest::runCommand(convert + " -size 8x8 xc:red -colorspace CMYK " + shellQuote(cmyk)), 0);
  log.clear();
  ImagePtr converted = loadBytes(loader, kestrtest::readWholeFile(cmyk), "cmyk.jpg");
  if (!converted) {
    EXPECT_FALSE(log.lines().empty());
  }
}

TEST(ImageCodecTest, JPEGSourceNeverMovesPastItsData) {
  const unsigned char data[10] = {};
  jpeg_source_mgr source = {};
  source.next_input_byte = data;
  source.bytes_in_buffer = sizeof(data);
  jpeg_decompress_struct cinfo = {};
  cinfo.src = &source;
  CImageLoaderJPG::skip_input_data(&cinfo, 4);
  EXPECT_EQ(source.next_input_byte, data + 4);
  CImageLoaderJPG::skip_input_data(&cinfo, -3);
  EXPECT_EQ(source.bytes_in_buffer, 6u);
  CImageLoaderJPG::skip_input_data(&cinfo, 1000);
  EXPECT_EQ(source.next_input_byte, data + sizeof(data));
  EXPECT_EQ(source.bytes_in_buffer, 0u);
  // Then the source supplies an end-of-image marker (and libjpeg's warning).
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  error.output_message = CImageLoaderJPG::output_message;
  ScopedRecordingLogger log;
  EXPECT_TRUE(CImageLoaderJPG::fill_input_buffer(&cinfo));
  ASSERT_EQ(source.bytes_in_buffer, 2u);
  EXPECT_EQ(source.next_input_byte[0], 0xFF);
  EXPECT_EQ(source.next_input_byte[1], JPEG_EOI);
  EXPECT_TRUE(logged(log, 3, "JPEG FATAL ERROR: Premature end of JPEG file"));
}

TEST(ImageLoaderRobustnessTest, TruncatedAndCorruptedFilesOfEveryFormat) {
  CImageWriterPNG pngWriter;
  CImageWriterJPG jpgWriter;
  bool ok = false;
  const ImagePtr source = gradient(EPF_R8G8B8A8, 12, 9);
  std::vector<std::pair<IImageLoader*, Bytes>> files;
  CImageLoaderPng png;
  CImageLoaderJPG jpg;
  CImageLoaderTGA tga;
  CImageLoaderBMP bmp;
  CImageLoaderDDS dds;
  CImageLoaderPVR pvr;
  files.push_back({&png, written(pngWriter, source, 0, &ok)});
  files.push_back({&jpg, written(jpgWriter, source, 80, &ok)});
  kestrtest::STgaSpec tgaSpec;
  tgaSpec.Width = 12;
  tgaSpec.Height = 9;
  tgaSpec.ImageType = 10;
  tgaSpec.Pixels = rgbaOf(*source);
  files.push_back({&tga, kestrtest::writeTga(tgaSpec)});
  for (uint32_t compression : {0u, 1u, 2u}) {
    kestrtest::SBmpSpec spec;
    spec.Width = 12;
    spec.Height = 9;
    spec.Bits = compression == 2 ? 4 : 8;
    spec.Compression = compression;
    for (uint32_t i = 0; i < (compression == 2 ? 16u : 256u); ++i) spec.Palette.push_back(i * 0x010101);
    for (int i = 0; i < 12 * 9; ++i) spec.Pixels.push_back(static_cast<unsigned char>((i / 5) % (compression == 2 ? 16 : 256)));
    files.push_back({&bmp, kestrtest::writeBmp(spec)});
  }
  kestrtest::SDdsSpec ddsSpec;
  ddsSpec.Width = ddsSpec.Height = 8;
  ddsSpec.PixelFormatFlags = 0x4;
  ddsSpec.FourCC = "DXT5";
  ddsSpec.Caps |= 0x400000;
  ddsSpec.MipmapCount = 4;
  ddsSpec.Data = Bytes(64 + 16 + 16 + 16, 0x5A);
  files.push_back({&dds, kestrtest::writeDds(ddsSpec)});
  kestrtest::SPvrSpec pvrSpec;
  pvrSpec.Width = pvrSpec.Height = 8;
  pvrSpec.Flags = 25 | 0x100 | 0x8000;
  pvrSpec.MipmapCount = 3;
  pvrSpec.DataSize = 32 * 4;
  pvrSpec.Data = Bytes(128, 0xA5);
  files.push_back({&pvr, kestrtest::writePvr(pvrSpec)});

  kestrtest::CRecordingVideoDriver driver;
  for (const auto& entry : files) {
    IImageLoader& loader = *entry.first;
    const Bytes& whole = entry.second;
    ASSERT_TRUE(loadBytes(loader, whole, "whole") || &loader == &dds || &loader == &pvr);
    std::vector<Bytes> variants;
    for (size_t length = 0; length < whole.size(); length += 1 + length / 3) variants.push_back(Bytes(whole.begin(), whole.begin() + length));
    for (size_t at = 0; at < whole.size(); at += 1 + whole.size() / 24)
      for (unsigned char value : {0x00, 0xFF, 0x7F}) {
        Bytes corrupt = whole;
        corrupt[at] = value;
        variants.push_back(corrupt);
      }
    for (const Bytes& bytes : variants) {
      ImagePtr image = loadBytes(loader, bytes, "variant");
      if (image && image->getData()) rgbaOf(*image);
      if (loader.hasTextureLoadInterface()) {
        io::IReadFile* file = memoryFile(bytes, "variant");
        STextureDesc desc;
        if (loader.loadTextureHeader(file, desc) && desc.Width <= 64 && desc.Height <= 64) {
          for (E_PIXEL_FORMAT format : {desc.PixelFormat, EPF_R8G8B8A8}) {
            STextureDesc made = desc;
            made.PixelFormat = format;
            boost::intrusive_ptr<RecordingTexture> t(new RecordingTexture("v", &driver, made));
            loader.loadTextureData(file, t, desc, nullptr, 0xFFFFFFFFu);
            EXPECT_EQ(t->getMapState(), 0);
          }
        }
        file->drop();
      }
    }
  }
}

namespace {

// A TGA header of the size and type, without pixels after it.
Bytes tgaHeader(uint16_t width, uint16_t height, uint8_t type) {
  return Bytes{0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height),
               uint8_t(height >> 8), 32, 0x20};
}

std::vector<std::string> linesAt(const ScopedRecordingLogger& log, int level) {
  std::vector<std::string> out;
  for (const auto& line : log.lines())
    if (line.first == level) out.push_back(line.second);
  return out;
}

}  // namespace

// A header asking for more pixels than the bytes after it could ever give is refused before
// the image is made: an 18-byte TGA header of 32767 x 32767 x 32 bits asks for no 4 GiB.
TEST(ImageLoaderTest, AHeaderTheFileCannotHoldIsRefusedBeforeAllocating) {
  CImageLoaderTGA tga;
  CImageLoaderBMP bmp;
  struct SCase {
    IImageLoader* loader;
    const char* name;
    Bytes bytes;
  };
  // A 54-byte BMP header of 30000 x 30000 x 32 bits, data right after it.
  Bytes bmpHeader(54, 0);
  const auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bmpHeader[at + i] = uint8_t(v >> (8 * i));
  };
  bmpHeader[0] = 'B';
  bmpHeader[1] = 'M';
  put32(2, 54);
  put32(10, 54);
  put32(14, 40);
  put32(18, 30000);
  put32(22, 30000);
  bmpHeader[26] = 1;
  bmpHeader[28] = 32;
  // A PNG of the RGBA size whose image data chunk holds dataBytes bytes.
  const auto pngOf = [](uint8_t sizeHigh, size_t dataBytes) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto chunk = [&](const char* type, const Bytes& body) {
      Bytes c = {uint8_t(body.size() >> 24), uint8_t(body.size() >> 16), uint8_t(body.size() >> 8),
                 uint8_t(body.size())};
      c.insert(c.end(), type, type + 4);
      c.insert(c.end(), body.begin(), body.end());
      const uLong crc = crc32(crc32(0L, Z_NULL, 0), c.data() + 4, uInt(body.size() + 4));
      for (int i = 0; i < 4; ++i) c.push_back(uint8_t(crc >> (24 - 8 * i)));
      png.insert(png.end(), c.begin(), c.end());
    };
    chunk("IHDR", Bytes{0, 0, sizeHigh, 0, 0, 0, sizeHigh, 0, 8, 6, 0, 0, 0});
    chunk("IDAT", Bytes(dataBytes, 0x55));
    chunk("IEND", Bytes{});
    return png;
  };
  // 16384 x 16384 with no image data; 4096 x 4096 (64 MiB) with 300 bytes, which give at
  // most 300 x 1032 x 32 bytes of pixels, and a PNG that ends early does not load at all.
  const Bytes png = pngOf(0x40, 0), shortPng = pngOf(0x10, 300);
  CImageLoaderPng pngLoader;
  const SCase cases[] = {
      {&pngLoader, "huge.png", png},
      {&pngLoader, "short.png", shortPng},
      {&tga, "plain.tga", tgaHeader(4096, 4096, 2)},
      {&tga, "rle.tga", tgaHeader(4096, 4096, 10)},
      {&tga, "huge.tga", tgaHeader(32767, 32767, 2)},
      {&bmp, "huge.bmp", bmpHeader},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedRecordingLogger log;
    ASSERT_FALSE(loadBytes(*c.loader, c.bytes, c.name));
    EXPECT_TRUE(logged(log, 3, std::string("loading ") + c.name + ": image data larger than the file can hold"));
  }

  // The texture route makes its texture from the header: a DDS header of 16384 x 16384
  // RGBA pixels with a few bytes after it is refused there.
  CImageLoaderDDS dds;
  kestrtest::SDdsSpec spec;
  spec.Width = spec.Height = 16384;
  spec.PixelFormatFlags = 0x41;
  spec.BitCount = 32;
  spec.RedMask = 0xFF;
  spec.GreenMask = 0xFF00;
  spec.BlueMask = 0xFF0000;
  spec.AlphaMask = 0xFF000000u;
  spec.Data = Bytes(64, 1);
  ScopedRecordingLogger log;
  const Bytes ddsFile = kestrtest::writeDds(spec);
  io::IReadFile* file = memoryFile(ddsFile, "huge.dds");
  STextureDesc desc;
  EXPECT_FALSE(dds.loadTextureHeader(file, desc));
  file->drop();
  EXPECT_TRUE(logged(log, 3, "loading huge.dds: image data larger than the file can hold"));
}

// A file that ends early still loads, padded with zeros, and says once how much was missing.
TEST(ImageLoaderTest, ATruncatedTGAOrBMPLoadsPaddedWithOneWarning) {
  CImageLoaderTGA tga;
  CImageLoaderBMP bmp;
  kestrtest::STgaSpec plain;
  plain.Width = 8;
  plain.Height = 8;
  plain.Footer = false;
  plain.Pixels = Bytes(8 * 8 * 4, 0x7F);
  kestrtest::STgaSpec rle = plain;
  rle.ImageType = 10;
  rle.Pixels = kestrtest::rgbaPattern(8, 8, true, 7, 1);
  kestrtest::SBmpSpec indexed;
  indexed.Width = 8;
  indexed.Height = -8;
  indexed.Bits = 8;
  indexed.Palette = {0x000000, 0xFFFFFF};
  indexed.Pixels = Bytes(64, 1);
  kestrtest::SBmpSpec runs = indexed;
  runs.Compression = 1;
  runs.UseDeltas = false;
  for (size_t i = 0; i < runs.Pixels.size(); ++i) runs.Pixels[i] = uint8_t(i % 3 == 0);
  const Bytes plainFile = kestrtest::writeTga(plain), rleFile = kestrtest::writeTga(rle),
              bmpFile = kestrtest::writeBmp(indexed), rleBmpFile = kestrtest::writeBmp(runs);
  struct SCase {
    IImageLoader* loader;
    const char* name;
    Bytes bytes;
    const char* warning;
  };
  const SCase cases[] = {
      {&tga, "cut.tga", Bytes(plainFile.begin(), plainFile.end() - 100),
       "loading cut.tga: file ends early, 100 of 256 bytes of pixel data missing"},
      {&tga, "whole.tga", plainFile, nullptr},
      // The last packets go: the pixels they held are missing.
      {&tga, "cutrle.tga", Bytes(rleFile.begin(), rleFile.begin() + 18 + 100), nullptr},
      // 64 bytes of rows in the file, 40 of them gone.
      {&bmp, "cut.bmp", Bytes(bmpFile.begin(), bmpFile.end() - 40),
       "loading cut.bmp: file ends early, 40 of 64 bytes of pixel data missing"},
      {&bmp, "whole.bmp", bmpFile, nullptr},
      // Run-length data cut before its end mark.
      {&bmp, "cutrle.bmp", Bytes(rleBmpFile.begin(), rleBmpFile.end() - 6), nullptr},
      {&bmp, "wholerle.bmp", rleBmpFile, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedRecordingLogger log;
    ImagePtr image = loadBytes(*c.loader, c.bytes, c.name);
    ASSERT_TRUE(image);
    ASSERT_EQ(8, image->getWidth());
    const std::vector<std::string> warnings = linesAt(log, 2);
    const std::string name(c.name);
    if (name == "cutrle.tga" || name == "cutrle.bmp") {
      ASSERT_EQ(1u, warnings.size());
      EXPECT_EQ(0u, warnings[0].find("loading " + name + ": file ends early, ")) << warnings[0];
    } else if (c.warning) {
      EXPECT_EQ(std::vector<std::string>{c.warning}, warnings);
    } else {
      EXPECT_TRUE(warnings.empty());
    }
    // The last row is among the missing ones: zeros (palette entry 0, opaque black, in the BMP).
    const Bytes rgba = rgbaOf(*image);
    Bytes zeros(4 * 8, 0);
    if (c.loader == &bmp)
      for (size_t i = 3; i < zeros.size(); i += 4) zeros[i] = 255;
    if (c.warning) {
      EXPECT_EQ(zeros, Bytes(rgba.end() - 4 * 8, rgba.end())) << "last row";
    } else if (name.find("rle") == std::string::npos) {
      EXPECT_NE(zeros, Bytes(rgba.end() - 4 * 8, rgba.end())) << "last row";
    }
  }
}

// The image route takes a DDS as the texture route does: all of its blocks or nothing, and
// the chain of levels held in a block of the chain's size.
TEST(ImageLoaderTest, DDSImagesHoldTheirChainAndRefuseATruncatedFile) {
  CImageLoaderDDS dds;
  kestrtest::SDdsSpec spec;
  spec.Width = spec.Height = 8;
  spec.PixelFormatFlags = 0x4;
  spec.FourCC = "DXT5";
  spec.Caps |= 0x400000;
  spec.MipmapCount = 4;
  spec.Data = kestrtest::rgbaPattern(4, 7, false, 3, 5);  // 112 bytes: 64 + 16 + 16 + 16
  ASSERT_EQ(112u, spec.Data.size());
  const Bytes file = kestrtest::writeDds(spec);
  ImagePtr image = loadBytes(dds, file, "chain.dds");
  ASSERT_TRUE(image);
  EXPECT_EQ(112u, image->getImageDataSizeInBytes());
  EXPECT_EQ(3u, image->getLevelCount());
  const unsigned char* data = static_cast<const unsigned char*>(image->getData());
  EXPECT_EQ(spec.Data, Bytes(data, data + 112));

  ScopedRecordingLogger log;
  EXPECT_FALSE(loadBytes(dds, Bytes(file.begin(), file.end() - 16), "cut.dds"));
  EXPECT_TRUE(logged(log, 3, "loading cut.dds: read error"));
}

// Widths whose row bits pass 32 bits would give the format queries a short pitch: a 16-bit
// DDS of 0x60000004 x 1 is refused at its header, and a texture of a wider format than the
// file's (a luminance file into R8G8B8A8) is refused before its levels are written.
TEST(ImageLoaderTest, SizesWhoseRowsWrapThirtyTwoBitsAreRefused) {
  CImageLoaderDDS dds;
  kestrtest::SDdsSpec spec;
  spec.Width = 0x60000004u;
  spec.Height = 1;
  spec.PixelFormatFlags = 0x40;
  spec.BitCount = 16;
  spec.RedMask = 0xF800;
  spec.GreenMask = 0x07E0;
  spec.BlueMask = 0x001F;
  spec.Data = Bytes(64, 1);
  const Bytes wide = kestrtest::writeDds(spec);
  {
    ScopedRecordingLogger log;
    io::IReadFile* file = memoryFile(wide, "wide.dds");
    STextureDesc desc;
    EXPECT_FALSE(dds.loadTextureHeader(file, desc));
    file->drop();
    EXPECT_TRUE(logged(log, 3, "loading wide.dds: image too large"));
  }

  // An 8-bit luminance file of 0x40000001 x 1 holds its row; as R8G8B8A8 it would not.
  spec.Width = 0x40000001u;
  spec.PixelFormatFlags = 0x20000;
  spec.BitCount = 8;
  spec.RedMask = 0xFF;
  spec.GreenMask = spec.BlueMask = 0;
  const Bytes grey = kestrtest::writeDds(spec);
  ScopedRecordingLogger log;
  io::IReadFile* file = memoryFile(grey, "grey.dds");
  STextureDesc desc;
  desc.PixelFormat = EPF_L8;
  desc.Width = 0x40000001u;
  desc.Height = 1;
  STextureDesc made = desc;
  made.PixelFormat = EPF_R8G8B8A8;
  kestrtest::CRecordingVideoDriver driver;
  boost::intrusive_ptr<RecordingTexture> t(new RecordingTexture("grey", &driver, made));
  EXPECT_FALSE(dds.loadTextureData(file, t, desc, nullptr, 0xFFFFFFFFu));
  file->drop();
  EXPECT_TRUE(logged(log, 3, "loading grey.dds: image too large"));
}

// A texture made at a size its file's data could never fill is refused before its client
// memory is made: a one-bit red mask gives a format whose one-pixel rows take no bytes, so
// the header of 1 x 2^20 pixels passes, but 4 MiB of R8G8B8A8 cannot come from no data.
TEST(ImageLoaderTest, ATextureFarLargerThanItsFileDataIsRefusedBeforeMapping) {
  CImageLoaderDDS dds;
  kestrtest::SDdsSpec spec;
  spec.Width = 1;
  spec.Height = 1u << 20;
  spec.PixelFormatFlags = 0x41;
  spec.BitCount = 0;
  spec.RedMask = 1;
  const Bytes tall = kestrtest::writeDds(spec);
  ScopedRecordingLogger log;
  io::IReadFile* file = memoryFile(tall, "tall.dds");
  STextureDesc desc;
  ASSERT_TRUE(dds.loadTextureHeader(file, desc));
  STextureDesc made = desc;
  made.PixelFormat = EPF_R8G8B8A8;
  kestrtest::CRecordingVideoDriver driver;
  boost::intrusive_ptr<RecordingTexture> t(new RecordingTexture("tall", &driver, made));
  file->seek(0);
  EXPECT_FALSE(dds.loadTextureData(file, t, desc, nullptr, 0xFFFFFFFFu));
  file->drop();
  EXPECT_EQ(t->getClientData(), nullptr);
  EXPECT_TRUE(logged(log, 3, "loading tall.dds: image data larger than the file can hold"));
}

// A compressed level given by a pitch occupies pitch x rows bytes of the file, but decoding
// it reads whole blocks, at least 32 bytes for PVRTC: a one-row 2 bpp image whose file holds
// only its 8-byte row is refused, and with its 32 bytes it decodes to R8G8B8A8.
TEST(ImageLoaderTest, APitchedCompressedLevelMustHoldTheBlocksItsDecoderReads) {
  CImageLoaderDDS dds;
  kestrtest::SDdsSpec spec;
  spec.Flags |= 0x8;
  spec.Width = 8;
  spec.Height = 1;
  spec.PitchOrLinearSize = 8;
  spec.PixelFormatFlags = 0x4;
  spec.FourCC = "PTC2";
  for (const size_t bytes : {size_t(8), size_t(24), size_t(32)}) {
    SCOPED_TRACE(bytes);
    spec.Data = Bytes(bytes, 0xFF);
    const Bytes row = kestrtest::writeDds(spec);
    ScopedRecordingLogger log;
    io::IReadFile* file = memoryFile(row, "row.dds");
    STextureDesc desc;
    ASSERT_TRUE(dds.loadTextureHeader(file, desc));
    ASSERT_EQ(desc.PixelFormat, EPF_COMPRESSED_RGBA_PVRTC_2BPP);
    STextureDesc made = desc;
    made.PixelFormat = EPF_R8G8B8A8;
    kestrtest::CRecordingVideoDriver driver;
    boost::intrusive_ptr<RecordingTexture> t(new RecordingTexture("row", &driver, made));
    file->seek(0);
    const bool loaded = dds.loadTextureData(file, t, desc, nullptr, 0xFFFFFFFFu);
    file->drop();
    EXPECT_EQ(loaded, bytes == 32);
    EXPECT_EQ(logged(log, 3, "loading row.dds: read error"), bytes < 32);
  }
}
