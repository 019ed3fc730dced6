// The texture manager over the OpenGL ES 2 driver on Mesa's headless context: files of
// every format loaded by path become GL textures whose pixels read back as the reference
// decoder gives them, also after a loss of the context.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "IDevice.h"
#include "PVRTCDecompress.h"
#include "createDevice.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"
#include "support/ZipFixtures.h"
#include "support/video/CHeadlessGLContext.h"
#include "support/video/ImageFileWriters.h"
#include "support/video/ImageTools.h"
#include "video/gles2/CGLSLShader.h"
#include "video/material/CMaterial.h"
#include "video/gles2/COpenGLES2Driver.h"
#include "video/CPrimitiveStream.h"
#include "video/texture/CTextureManager.h"
#include "video/CVertexStreams.h"

using namespace strova;
using namespace strova::video;
using kestr::test::CGLCallRecorder;
using kestr::test::CHeadlessGLContext;

namespace {

// Gives width * height * 4 bytes in R, G, B, A order. For the 8 x 8 files below that is 256 bytes,
// the size that the decoded references are checked against.
std::vector<unsigned char> pattern(int width, int height, bool opaque) {
  return kestrtest::rgbaPattern(width, height, opaque, 29, 5);
}

// The cast is unchecked, so the texture has to come from a GL driver. The name it returns is only
// worth reading back once the texture has been bound, since a loss of the context takes the GL
// object away.
GLuint glName(ITexture* texture) {
  return static_cast<CCommonGLDriverBase::CTextureBase*>(texture)->getTextureName();
}

// Commits a material as the scene code's draws would.
class CDrawingDriver : public COpenGLES2Driver {
 public:
  explicit CDrawingDriver(IDevice* device) : COpenGLES2Driver(device) {}
  // Sets by hand the state that a commit reads: the material, its first technique and no vertex
  // attribute map. A null material is accepted too; drawSampled ends with one so that the driver
  // doesn't stay on a material that is about to go.
  void useMaterial(CMaterial* material) {
    CurrentMaterial = material;
    CurrentTechnique = 0;
    CurrentVertexAttributeMap = nullptr;
    commitCurrentMaterial();
  }
};

// Puts a real GL ES 2 driver on a device of the null type, with the GL context supplied by the
// fixture. SetUp may skip before device, driver and manager are set, and TearDown runs even then,
// hence their null defaults and the checks there.
class TextureManagerGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!context.ok()) GTEST_SKIP() << context.error();
    if (kestrtest::imageMagickConvert().empty()) GTEST_SKIP() << "ImageMagick convert";
    device = createDevice(EDT_NULL, core::dimension2d<int>(64, 64), 16, false, true, false, nullptr);
    ASSERT_NE(device, nullptr);
    driver = new CDrawingDriver(device);
    ASSERT_TRUE(driver->genericDriverInit(core::dimension2d<int>(64, 64), false));
    manager = driver->getTextureManager();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    // GL textures tell their driver when they go: none may outlive the driver's own part.
    if (manager) manager->removeUnused();
    // The reverse order of SetUp: the driver was built on the device, so it is dropped first. The
    // GL context is still there for both, as it is a member and goes only after TearDown.
    if (driver) driver->drop();
    if (device) device->drop();
  }

  // Encodes raw RGBA pixels into a file of the data folder through ImageMagick. The format is a
  // prefix such as "PNG32:" that picks the encoder regardless of the file's extension. The result
  // is false when the command exits with anything but 0.
  bool magick(const std::string& name, const std::string& format, int width, int height,
              const std::vector<unsigned char>& rgba, const std::string& options = "") {
    // A name may carry a folder, as "inner/wrapped.png" does. A folder that exists already is no
    // error.
    std::filesystem::create_directories(std::filesystem::path(data.file(name)).parent_path());
    // The raw input has one fixed name and is overwritten by the next call, so it is of use only
    // to the command run below.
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
    // Textures with a client copy are passed over, because binding can upload them again from
    // memory. Those without a path are passed over too, because there is no file to read.
    for (CTextureManager::SIterator it = manager->begin(); it != manager->end(); ++it) {
      ITexture* texture = manager->getTexture(it->second.Id).get();
      if (texture && !texture->getClientData() && !it->second.Properties.Path.empty())
        manager->rmReloadDataTexture(it, it->first.get());
    }
  }

  // Declared first, so it is built before the other members and destroyed after them; GL calls
  // made during the clean-up still find a context.
  CHeadlessGLContext context{64, 64};
  kestrtest::TempDataFolder data;
  kestrtest::EngineLogCapture logs;
  IDevice* device = nullptr;
  CDrawingDriver* driver = nullptr;
  CTextureManager* manager = nullptr;
};

// Writes one file per format and notes its expected pixels, loads them all, compares the GL
// contents, then drops the GL objects and compares again. The handles in textures live through
// both halves, so the second comparison is of the same texture objects.
TEST_F(TextureManagerGLTest, EveryFormatReadsBackAsTheReferenceDecodesItAlsoAfterAContextLoss) {
  const int width = 8, height = 8;
  struct SFile {
    std::string name;
    bool opaque;
  };
  // The flag asks for a pattern without transparency for the two formats that are written here
  // without alpha.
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
      // 8 * 8 pixels of 32 bits make 256 bytes, which is what the pattern holds.
      spec.DataSize = uint32_t(source.size());
      spec.BitCount = 32;
      spec.Data = source;
      data.write(f.name, kestrtest::writePvr(spec));
      expected.push_back(source);  // ImageMagick reads no PVR files
      continue;
    }
    // This file has a PNG name but zip content: an archive with the PNG as its one entry. The
    // loader must look inside it, while the reference is decoded from the plain PNG in the inner
    // folder.
    if (f.name == "wrapped.png") {
      ASSERT_TRUE(magick("inner/wrapped.png", "PNG32:", width, height, source));
      data.write(f.name, kestrtest::runZipTool(data.file("inner"), "w.zip", "-9", {"wrapped.png"}));
      expected.push_back(kestrtest::decodeRgbaWithImageMagick(data.file("inner/wrapped.png")));
      continue;
    }
    const std::string format = ext == "png" ? "PNG32:" : ext == "jpg" ? "JPEG:" : ext == "bmp" ? "BMP3:" : ext == "tga" ? "TGA:" : "DDS:";
    // Without compression the DDS file keeps the exact pixels, and without mipmaps it holds level
    // 0 alone.
    const std::string options = ext == "dds" ? "-define dds:compression=none -define dds:mipmaps=0" : "";
    if (ext == "tga") {
      // Rows top first, as the format's descriptor says.
      kestrtest::STgaSpec spec;
      spec.Width = width;
      spec.Height = height;
      for (size_t i = 0; i < source.size(); i += 4) {
        // TGA stores blue first, so red and blue change places: the RGBA pixel 1, 2, 3, 4 is
        // written as 3, 2, 1, 4.
        const unsigned char pixel[4] = {source[i + 2], source[i + 1], source[i], source[i + 3]};
        spec.Pixels.insert(spec.Pixels.end(), pixel, pixel + 4);
      }
      data.write(f.name, kestrtest::writeTga(spec));
    } else {
      ASSERT_TRUE(magick(f.name, format, width, height, source, options)) << f.name;
    }
    // The reference is decoded from the written file and not taken from source, since JPEG is
    // lossy and its pixels differ from those that went in.
    expected.push_back(kestrtest::decodeRgbaWithImageMagick(data.file(f.name)));
    ASSERT_EQ(expected.back().size(), source.size()) << f.name;
  }

  std::vector<boost::intrusive_ptr<ITexture>> textures;
  {
    // Lives only for the loading, so that errors of the read-back further down are not counted
    // against it.
    CGLCallRecorder recorder;
    for (const SFile& f : files) {
      textures.push_back(manager->getTexture(f.name.c_str(), nullptr));
      ASSERT_TRUE(textures.back()) << f.name << "\n" << logs.all();
      // Loading by path alone must already have made the GL object; no setTexture call has
      // happened yet.
      EXPECT_TRUE(textures.back()->isBound()) << f.name;
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(recorder.errors().empty()) << recorder.errors().front();
  }
  for (size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(kestr::test::readTextureRGBA(glName(textures[i].get()), width, height), expected[i]) << files[i].name;

  // The loss: the GL objects go; the PNG's client copy went too, so it comes from its file.
  textures[0]->setData(nullptr, true, false);
  manager->clearDriverSpecificResources();
  for (const boost::intrusive_ptr<ITexture>& t : textures) EXPECT_FALSE(t->isBound());
  {
    CGLCallRecorder recorder;
    reloadLostTextures();
    // All textures were unbound by the loss, and reloadLostTextures deals only with those lacking
    // a client copy. Selecting them on unit 0 has to bring back the GL objects that the read-back
    // below needs.
    for (const boost::intrusive_ptr<ITexture>& t : textures) EXPECT_TRUE(driver->setTexture(0, t.get(), ETT_2D));
    EXPECT_TRUE(recorder.errors().empty()) << recorder.errors().front();
  }
  for (size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(kestr::test::readTextureRGBA(glName(textures[i].get()), width, height), expected[i]) << files[i].name << " after the loss";
}

TEST_F(TextureManagerGLTest, APVRTCFileBecomesADecodedRGBATextureWhereOpenGLHasNoPVRTC) {
  // 8 x 8 pixels at 4 bits: four blocks in Morton order. The first file is one solid colour
  // known from the format (translucent B everywhere: 140, 66, 255, 238); the second mixes
  // words, and its texels are what our decoder makes of them.
  auto block = [](uint32_t modulation, uint32_t colour) {
    std::vector<unsigned char> bytes;
    // A block is eight bytes: the modulation word, then the colour word, both with the lowest byte
    // first. The word 0x8000 becomes 00 80 00 00.
    for (uint32_t word : {modulation, colour})
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(word >> (8 * i)));
    return bytes;
  };
  std::vector<unsigned char> solid, mixed;
  for (int i = 0; i < 4; ++i) {
    // Modulation bits that are all ones pick colour B for each texel. B is the upper half, 0x784F:
    // alpha 7, red 8, green 4, blue 15. Red widens to 17 of 31 and gives 140, green to 8 of 31 and
    // gives 66, blue to 255, alpha to 14 of 15 and gives 238.
    const std::vector<unsigned char> b = block(0xFFFFFFFFu, (7u << 12 | 8u << 8 | 4u << 4 | 15u) << 16);
    solid.insert(solid.end(), b.begin(), b.end());
    // The factors run from 1 to 4 and from 3 to 6, so the four blocks differ. PVRTC blends colours
    // across neighbouring blocks, which a solid image can't show; here a wrong block order would
    // change the texels.
    const std::vector<unsigned char> m = block(0x1B2D4E87u * (i + 1), 0x8000u * (i & 1) | 0x12345678u * (i + 3));
    mixed.insert(mixed.end(), m.begin(), m.end());
  }
  std::vector<unsigned char> expectedSolid;
  for (int i = 0; i < 64; ++i) expectedSolid.insert(expectedSolid.end(), {140, 66, 255, 238});
  std::vector<unsigned char> expectedMixed(8 * 8 * 4);
  // Calling the decoder directly means that this case checks the way through file, loader and
  // upload, while the solid one checks the colours themselves.
  PVRTCDecompress(mixed.data(), 0, 8, 8, expectedMixed.data());

  const struct {
    const char* name;
    const std::vector<unsigned char>* data;
    const std::vector<unsigned char>* expected;
  } files[] = {{"solid.pvr", &solid, &expectedSolid}, {"mixed.pvr", &mixed, &expectedMixed}};
  for (const auto& f : files) {
    kestrtest::SPvrSpec spec;
    spec.Width = spec.Height = 8;
    spec.Flags = 25 | 0x8000;  // PVRTC 4 bpp with alpha
    // 8 * 8 pixels at 4 bits are 32 bytes, or four blocks of eight.
    spec.DataSize = 32;
    spec.BitCount = 4;
    spec.Data = *f.data;
    data.write(f.name, kestrtest::writePvr(spec));
    boost::intrusive_ptr<ITexture> texture = manager->getTexture(f.name, nullptr);
    ASSERT_TRUE(texture) << f.name << "\n" << logs.all();
    // The texture's format is that of the decoded pixels, not the one named in the file.
    EXPECT_EQ(texture->getPixelFormat(), EPF_R8G8B8A8) << f.name;
    ASSERT_TRUE(driver->setTexture(0, texture.get(), ETT_2D)) << f.name;
    EXPECT_EQ(kestr::test::readTextureRGBA(glName(texture.get()), 8, 8), *f.expected) << f.name;
  }
}

TEST_F(TextureManagerGLTest, PlaceHoldersUploadTheirColours) {
  struct SCase {
    CTextureManager::E_PLACE_HOLDER kind;
    std::vector<unsigned char> texel;
  };
  const SCase cases[] = {{CTextureManager::EPH_NOT_FOUND, {255, 0, 128, 255}},
                         {CTextureManager::EPH_BIND_FAILED, {55, 215, 55, 255}}};
  for (const SCase& c : cases) {
    // The pointer is not counted here; the manager keeps the placeholder alive. The two kinds have
    // different colours, so a mix-up between them would show.
    ITexture* placeHolder = manager->getPlaceHolder(c.kind, ETT_2D);
    ASSERT_NE(placeHolder, nullptr);
    ASSERT_TRUE(driver->setTexture(0, placeHolder, ETT_2D));
    EXPECT_EQ(kestr::test::readTextureRGBA(glName(placeHolder), 1, 1), c.texel);
  }
}

// The centre pixel of the screen after a full-screen quad sampled the material's one
// texture parameter ("Map") at its centre.
std::vector<unsigned char> drawSampled(CDrawingDriver* driver, ITexture* map) {
  const char* vertexTexts[] = {"attribute vec4 Position;\nvoid main() { gl_Position = Position; }\n", nullptr};
  // The coordinate is a constant, so the quad needs no attribute besides its position.
  const char* fragmentTexts[] = {"precision mediump float;\nuniform sampler2D Map;\n"
                                 "void main() { gl_FragColor = texture2D(Map, vec2(0.5, 0.5)); }\n",
                                 nullptr};
  boost::intrusive_ptr<CGLSLShaderCode> vertex(new CGLSLShaderCode("v", vertexTexts, 4, driver, true));
  boost::intrusive_ptr<CGLSLShaderCode> fragment(new CGLSLShaderCode("f", fragmentTexts, 14, driver, true));
  boost::intrusive_ptr<CGLSLShader> shader(new CGLSLShader(0, "sampled", vertex, fragment, driver, true));
  // An empty result differs in size from any four-byte colour, so a shader that doesn't build
  // fails the caller's comparison.
  if (!shader->getProgram()) return {};
  // The technique below points at this local pass, which therefore has to stay in scope while the
  // technique list is used.
  SRenderPass pass;
  pass.Shader = shader;
  pass.RenderState.DepthTestEnable = 0;  // nothing else is drawn
  detail::material_renderer_manager::STechniqueList techniques;
  techniques.push_back(STechnique{core::SSharedString("BaseTechnique", true), 1, &pass});
  const SShaderParameterDef def(core::SSharedString("Map", true), EPST_TEXTURE, ESPVT_SAMPLER2D, 255, 1, 0);
  const SShaderParameterDef* defs[1] = {&def};
  const uint16_t bindings[1] = {0};
  // The parameter size is that of one pointer, since the material's sole parameter is a texture.
  boost::intrusive_ptr<CMaterialRenderer> renderer = CMaterialRenderer::allocate(
      driver, 0, "sampled", techniques, 1, defs, static_cast<uint32_t>(sizeof(void*)), 1, bindings);
  boost::intrusive_ptr<CMaterial> material = CMaterial::allocate(renderer, "sampled", 0);
  // With a null map the parameter is left unset, which is the case that has to fall back to the
  // placeholder.
  if (map) material->setParameter(0, 0, boost::intrusive_ptr<ITexture>(map));

  // Two triangles in clip coordinates, which the vertex shader passes through unchanged, so they
  // cover the whole 64 x 64 surface.
  const float quad[18] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
  unsigned char* bytes = new unsigned char[sizeof(quad)];
  std::memcpy(bytes, quad, sizeof(quad));
  SVertexStream stream;
  stream.Buffer = driver->createBuffer(EBT_VERTEX, EBU_STATIC, sizeof(quad), bytes, true);
  stream.Attribute = EVA_POSITION;
  stream.ValueType = EVAVT_FLOAT;
  stream.ComponentCount = 3;
  // Three floats of 4 bytes; six such vertices make the 72 bytes of quad.
  stream.Stride = 12;
  boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::allocate(6, 1u << EVA_POSITION, 0, 1, &stream, nullptr);
  CPrimitiveStream triangles;
  // The draw has no index buffer, yet the count is still the number of vertices. VertexEnd is one
  // past the last vertex.
  triangles.IndexCount = 6;
  triangles.PrimitiveType = EPT_TRIANGLES;
  triangles.IndexType = EIT_NONE;
  triangles.VertexStart = 0;
  triangles.VertexEnd = 6;

  // A draw that writes nothing leaves 0, 0, 0, 0, which is neither of the colours that the tests
  // expect.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // Started after the shaders and buffers were made and the clear was issued, so the errors it
  // reports belong to the scene's own calls.
  CGLCallRecorder recorder;
  {
#if defined(__SANITIZE_ADDRESS__)
    // llvmpipe keeps blocks of the shader code it compiles for the draw past the
    // display's end, reachable only from that generated code.
    __lsan::ScopedDisabler mesaCompiledCode;
#endif
    driver->beginScene();
    driver->useMaterial(material.get());
    driver->draw(streams, triangles, nullptr, nullptr);
    driver->endScene();
    // GL may put off the work of a draw. Waiting here, inside the block, keeps the shader
    // compilation within the scope of the leak-check disabler.
    glFinish();
  }
  EXPECT_TRUE(recorder.errors().empty()) << recorder.errors().front();
  std::vector<unsigned char> pixel(4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  // Takes the local material off the driver before the handles of this function let go of it.
  driver->useMaterial(nullptr);
  return pixel;
}

TEST_F(TextureManagerGLTest, ASamplerWithoutATextureDrawsTheNotFoundPlaceHolder) {
  // The GL objects exist before the draws: a texture's first bind uploads it on the
  // driver's upload unit, not on the sampler's.
  ITexture* notFound = manager->getPlaceHolder(CTextureManager::EPH_NOT_FOUND, ETT_2D);
  ASSERT_NE(notFound, nullptr);
  // Makes the GL object now, while no sampler depends on the state of the texture units.
  notFound->bind(false);
  EXPECT_EQ(drawSampled(driver, nullptr), (std::vector<unsigned char>{255, 0, 128, 255}));

  // A texture of its own draws itself.
  boost::intrusive_ptr<ITexture> green = manager->addTexture(core::dimension2d<int>(1, 1), "green", EPF_R8G8B8A8, false);
  // A 2D texture is addressed through the first cube face; the 0 is the mipmap level.
  unsigned char* texel = static_cast<unsigned char*>(green->map(EBMA_WRITE, ETCMF_POSITIVE_X, 0));
  ASSERT_NE(texel, nullptr);
  const unsigned char colour[4] = {10, 200, 30, 255};
  std::memcpy(texel, colour, 4);
  // The write has to be finished before bind uploads the texel.
  green->unmap();
  green->bind(false);
  // The colour is not the placeholder's, so the draw must have sampled the texture that was set.
  EXPECT_EQ(drawSampled(driver, green.get()), (std::vector<unsigned char>(colour, colour + 4)));
}

}  // namespace
