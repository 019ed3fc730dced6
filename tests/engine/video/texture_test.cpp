// Texture base: level counts and tables, client memory layout, the mapping protocol,
// client data replacement, sampling setters and binding with the immediate commit.
#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include "engine/video/image/ImageTestHelpers.h"
#include "engine/video/texture/RecordingTexture.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/PixelFormat.h"

using namespace strova::video;
using strova::video::test::RecordingTexture;
using strova::video::test::textureDesc;

namespace {

// Textures are given a plain pointer to m_driver. The fixture outlives the locals of a test body,
// so the driver is still there when the last texture goes.
class TextureTest : public ::testing::Test {
 protected:
  boost::intrusive_ptr<RecordingTexture> make(const STextureDesc& desc) {
    return boost::intrusive_ptr<RecordingTexture>(new RecordingTexture("tex", &m_driver, desc));
  }
  kestrtest::CRecordingVideoDriver m_driver;
};

}  // namespace

TEST_F(TextureTest, LevelCountsAndSamplingDefaults) {
  auto mipmapped = make(textureDesc(ETT_2D, EPF_R8G8B8A8, 256, 64, true));
  EXPECT_EQ(mipmapped->getReferenceCount(), 1);
  // 256 halves eight times before it reaches 1, which gives nine levels and a highest LOD of 8;
  // the longer side decides.
  EXPECT_EQ(mipmapped->getMipmapCount(), 9);
  EXPECT_EQ(mipmapped->getMaxLOD(), 8.0f);
  EXPECT_EQ(mipmapped->getMinFilter(), ETFT_LINEAR_MIPMAP_NEAREST);
  EXPECT_EQ(mipmapped->getDirtyFlags(), 0x1FFD);
  EXPECT_EQ(mipmapped->getID(), 0xFFFF);
  // Level offsets within a face, each from the level sizes.
  const uint32_t* table = mipmapped->getLevelTable();
  // Level 0 takes 256 * 64 * 4 = 65536 bytes and level 1 128 * 32 * 4 = 16384. The table has one
  // entry more than there are levels; entry 9 is the size of the whole chain.
  EXPECT_EQ(table[0], 0u);
  EXPECT_EQ(table[1], 65536u);
  EXPECT_EQ(table[2], 65536u + 16384u);
  EXPECT_EQ(table[9], pixel_format::computeSizeInBytes(EPF_R8G8B8A8, 256, 64, static_cast<uint8_t>(9), false));
  for (uint8_t level = 0; level < 9; ++level) EXPECT_TRUE(mipmapped->isLevelDirty(0, level));

  auto plain = make(textureDesc(ETT_2D, EPF_R8G8B8A8, 256, 64, false));
  EXPECT_EQ(plain->getMipmapCount(), 1);
  EXPECT_EQ(plain->getMaxLOD(), 0.0f);
  EXPECT_EQ(plain->getMinFilter(), ETFT_LINEAR);
  EXPECT_EQ(plain->getMagFilter(), ETFT_LINEAR);
  EXPECT_EQ(plain->getWrapS(), ETC_REPEAT);

  // The depth of 512 decides the count here, nine halvings and so ten levels, although width and
  // height are only 4.
  auto volume = make(textureDesc(ETT_3D, EPF_L8, 4, 4, true, 512));
  EXPECT_EQ(volume->getMipmapCount(), 10);
  EXPECT_EQ(volume->getDepth(), 512u);
  // The depth of a 2D description does not make a 2D texture deep.
  EXPECT_EQ(make(textureDesc(ETT_2D, EPF_L8, 4, 4, false, 7))->getDepth(), 1u);

  STextureDesc target = textureDesc(ETT_2D, EPF_R8G8B8A8, 8, 8, false);
  target.IsRenderTarget = true;
  EXPECT_TRUE(make(target)->isRenderTarget());
}

// Faces start at multiples of 128 bytes, but the last one is not padded. A 16x16 face takes 1024
// bytes, already a multiple, so six make 6144. A 5x5 face takes 100 and the next starts at 128,
// which makes 5 * 128 + 100 = 740.
TEST_F(TextureTest, CubeMapClientLayout) {
  auto cube = make(textureDesc(ETT_CUBE_MAP, EPF_R8G8B8A8, 16, 16, false));
  EXPECT_EQ(cube->getSizeInBytes(), 6144u);
  EXPECT_EQ(cube->getClientOffset(3, 0), 3072u);

  auto small = make(textureDesc(ETT_CUBE_MAP, EPF_R8G8B8A8, 5, 5, false));
  EXPECT_EQ(small->getSizeInBytes(), 740u);
  EXPECT_EQ(small->getClientOffset(1, 0), 128u);
  EXPECT_EQ(small->getClientOffset(5, 0), 640u);

  // Mapping an unbound texture without data allocates the whole client memory.
  unsigned char* face5 = static_cast<unsigned char*>(small->map(EBMA_WRITE, ETCMF_NEGATIVE_Z, 0));
  ASSERT_NE(face5, nullptr);
  unsigned char* base = static_cast<unsigned char*>(small->getClientData());
  EXPECT_EQ(face5 - base, 640);
  face5[99] = 1;  // the last byte of the face lies inside the 740 bytes
  small->unmap();
  EXPECT_TRUE(small->getStateFlags() & ITexture::ETS_OWNS_CLIENT_DATA);
}

// The map state keeps the number of open mappings in its low five bits and the access of the first
// one above them, so a write mapping gives 4 * 32 + 1 = 129 and a nested one 130. Each successful
// map needs its own unmap.
TEST_F(TextureTest, NestedMappings) {
  auto cube = make(textureDesc(ETT_CUBE_MAP, EPF_R8G8B8A8, 5, 5, false));
  cube->map(EBMA_WRITE, ETCMF_POSITIVE_X, 0);  // allocates, marking every level
  cube->unmap();
  cube->clean();
  void* first = cube->map(EBMA_WRITE, ETCMF_POSITIVE_X, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cube->getMapState(), 4 * 32 + 1);
  EXPECT_TRUE(cube->getStateFlags() & ITexture::ETS_LEVEL_0_MAPPED);
  EXPECT_TRUE(cube->getDirtyFlags() & ITexture::ETD_DATA);
  EXPECT_TRUE(cube->isLevelDirty(0, 0));
  EXPECT_FALSE(cube->isLevelDirty(1, 0));

  EXPECT_EQ(cube->map(EBMA_READ_WRITE, ETCMF_POSITIVE_X, 0), first);
  EXPECT_EQ(cube->getMapState(), 4 * 32 + 2);  // the first access stays
  // A second face cannot be mapped while the first is open. The refused call is not counted: two
  // unmaps are enough to reach 0.
  EXPECT_EQ(cube->map(EBMA_WRITE, ETCMF_NEGATIVE_X, 0), nullptr);

  cube->unmap();
  EXPECT_EQ(cube->getMapState() & 0x1F, 1);
  cube->unmap();
  EXPECT_EQ(cube->getMapState(), 0);
  EXPECT_FALSE(cube->getStateFlags() & ITexture::ETS_LEVEL_0_MAPPED);
  // Unmapping without a mapping just resets.
  cube->unmap();
  EXPECT_EQ(cube->getMapState(), 0);
  // Now another face maps.
  EXPECT_NE(cube->map(EBMA_WRITE, ETCMF_NEGATIVE_X, 0), nullptr);
  cube->unmap();
}

// A 4x4 texture has levels of 4, 2 and 1 texels a side, so level 2 is the last that maps, and a 2D
// texture refuses the negative X face.
TEST_F(TextureTest, MappingPlacesTheTextureDoesNotHave) {
  auto flat = make(textureDesc(ETT_2D, EPF_R8G8B8A8, 4, 4, true));
  EXPECT_EQ(flat->map(EBMA_WRITE, ETCMF_NEGATIVE_X, 0), nullptr);
  EXPECT_EQ(flat->map(EBMA_WRITE, ETCMF_POSITIVE_X, 3), nullptr);
  EXPECT_NE(flat->map(EBMA_WRITE, ETCMF_POSITIVE_X, 2), nullptr);
  flat->unmap();
  unsigned char level0[64] = {};
  flat->setData(level0, false, true);
  EXPECT_TRUE(flat->hasOnlyClientLevel0());
  // The client memory ends after the 64 bytes of level 0, so there is nothing to map for level 1
  // although the texture has it.
  EXPECT_EQ(flat->map(EBMA_WRITE, ETCMF_POSITIVE_X, 1), nullptr);
  // level0 is a borrowed stack array that goes before the texture does; detaching it keeps the
  // texture from holding a dead pointer.
  flat->setData(nullptr, true, false);
}

TEST_F(TextureTest, BoundTextureMapsDriverMemoryForDeviceAccess) {
  auto tex = make(textureDesc(ETT_2D, EPF_R8G8B8A8, 4, 4, false));
  tex->bind(false);
  ASSERT_TRUE(tex->isBound());
  void* mapped = tex->map(EBMA_DEVICE_WRITE, ETCMF_POSITIVE_X, 0);
  EXPECT_EQ(mapped, tex->DriverMemory);
  EXPECT_EQ(tex->map(EBMA_DEVICE_WRITE, ETCMF_POSITIVE_X, 0), mapped);
  // Both nested mappings have to be closed before the driver mapping ends and its flag goes.
  tex->unmap();
  tex->unmap();
  EXPECT_FALSE(tex->getStateFlags() & ITexture::ETS_MAPPED_THROUGH_DRIVER);
  // A bound texture without client data maps driver memory for the engine's accesses too.
  EXPECT_EQ(tex->map(EBMA_WRITE, ETCMF_POSITIVE_X, 0), tex->DriverMemory);
  tex->unmap();
}

TEST_F(TextureTest, SetDataMarksAndClears) {
  auto unbound = make(textureDesc(ETT_2D, EPF_R8G8B8A8, 4, 4, true));
  unbound->setData(nullptr, false, false);
  EXPECT_TRUE(unbound->getDirtyFlags() & ITexture::ETD_DATA);

  auto bound = make(textureDesc(ETT_2D, EPF_R8G8B8A8, 4, 4, true));
  bound->bind(false);
  // Both flags are set by hand so the test can see them go: without client memory, a bound texture
  // has nothing left to upload.
  bound->setDirtyFlagsForTest(ITexture::ETD_DATA | ITexture::ETD_LEVELS_GENERATED);
  bound->setData(nullptr, false, false);
  EXPECT_FALSE(bound->getDirtyFlags() & ITexture::ETD_DATA);
  EXPECT_FALSE(bound->getDirtyFlags() & ITexture::ETD_LEVELS_GENERATED);

  // New data marks every level dirty; level-0-only data marks level 0 of each face.
  unsigned char* pixels = new unsigned char[bound->getSizeInBytes()];
  // The texture takes over the array, 64 + 16 + 4 = 84 bytes for the levels 4x4, 2x2 and 1x1; the
  // test must not delete it.
  bound->setData(pixels, true, false);
  EXPECT_TRUE(bound->getDirtyFlags() & ITexture::ETD_DATA);
  for (uint8_t level = 0; level < 3; ++level) EXPECT_TRUE(bound->isLevelDirty(0, level));
  bound->clean();
  unsigned char level0[64] = {};
  bound->setData(level0, false, true);  // frees the owned pixels
  EXPECT_TRUE(bound->isLevelDirty(0, 0));
  EXPECT_FALSE(bound->isLevelDirty(0, 1));
  EXPECT_EQ(bound->getSizeInBytes(), 64u);
  EXPECT_FALSE(bound->getStateFlags() & ITexture::ETS_OWNS_CLIENT_DATA);
  // The same data again marks nothing.
  bound->clean();
  bound->setData(level0, false, true);
  EXPECT_FALSE(bound->getDirtyFlags() & ITexture::ETD_DATA);
  bound->setData(nullptr, true, false);
}

// copy returns true only if it replaced borrowed memory. The local array goes before the texture
// does, so the texture must not point at it any more by then. Byte 15 is the last of the 4 * 4 and
// shows that the copy reaches the end of the image.
TEST_F(TextureTest, CopyGivesBorrowedDataAnOwnCopy) {
  auto tex = make(textureDesc(ETT_2D, EPF_L8, 4, 4, false));
  EXPECT_FALSE(tex->copy());  // nothing to copy
  unsigned char borrowed[16];
  for (int i = 0; i < 16; ++i) borrowed[i] = static_cast<unsigned char>(i);
  tex->setData(borrowed, false, false);
  ASSERT_TRUE(tex->copy());
  EXPECT_NE(tex->getClientData(), static_cast<void*>(borrowed));
  EXPECT_EQ(static_cast<unsigned char*>(tex->getClientData())[15], 15);
  EXPECT_FALSE(tex->copy());  // owns it now
}

TEST_F(TextureTest, SamplingSetters) {
  auto tex = make(textureDesc(ETT_2D, EPF_R8G8B8A8, 4, 4, false));
  tex->clean();
  tex->setWrap(ETC_MIRROR);
  EXPECT_EQ(tex->getWrapS(), ETC_MIRROR);
  EXPECT_EQ(tex->getWrapT(), ETC_MIRROR);
  EXPECT_EQ(tex->getWrapR(), ETC_MIRROR);
  // One bit for each of the three wrap directions; setting the mode they already have marks none.
  EXPECT_EQ(tex->getDirtyFlags(), 0x70);
  tex->clean();
  tex->setWrap(ETC_MIRROR);
  EXPECT_EQ(tex->getDirtyFlags(), 0);

  tex->setMinFilter(ETFT_LINEAR_MIPMAP_LINEAR);  // one level: ignored
  EXPECT_EQ(tex->getMinFilter(), ETFT_LINEAR);
  EXPECT_EQ(tex->getDirtyFlags(), 0);
  tex->setMinFilter(ETFT_NEAREST);
  EXPECT_EQ(tex->getDirtyFlags(), ITexture::ETD_MIN_FILTER);

  auto source = make(textureDesc(ETT_2D, EPF_R8G8B8A8, 4, 4, true));
  source->setAnisotropy(0.25f);
  source->setLODBias(1.5f);
  source->setMaxLOD(1.0f);
  source->setWrapS(ETC_CLAMP);
  source->setWrapR(ETC_CLAMP_TO_EDGE);
  source->setCompareMode(ECF_LESS);
  tex->clean();
  // The copy is limited to what the target can take and marks only values that changed. Wrap T is
  // marked though the source never set it: its default replaces the mirror mode set above.
  tex->copyParametersFrom(source);
  EXPECT_EQ(tex->getAnisotropy(), 1.0f);  // raised to 1, and so unchanged
  EXPECT_EQ(tex->getLODBias(), 1.5f);
  EXPECT_EQ(tex->getMaxLOD(), 1.0f);
  EXPECT_EQ(tex->getMinFilter(), ETFT_NEAREST);  // the source's mipmap filter cannot apply
  EXPECT_EQ(tex->getWrapS(), ETC_CLAMP);
  EXPECT_EQ(tex->getWrapR(), ETC_MIRROR);  // not copied
  EXPECT_EQ(tex->getCompareMode(), ECF_NEVER);
  EXPECT_EQ(tex->getDirtyFlags(), ITexture::ETD_LOD_BIAS | ITexture::ETD_MAX_LOD | ITexture::ETD_WRAP_S |
                                      ITexture::ETD_WRAP_T);
}

// With the force-commit capability a successful bind also commits the texture at once, unless the
// driver is drawing. forceCommitted therefore stays at 1 for the bind while drawing and for the
// failed one.
TEST_F(TextureTest, BindCommitsAtOnceWhenTheDriverAsks) {
  auto tex = make(textureDesc(ETT_2D, EPF_R8G8B8A8, 4, 4, false));
  tex->bind(false);
  EXPECT_EQ(tex->BindCalls, 1);
  EXPECT_TRUE(m_driver.forceCommitted.empty());
  tex->bind(false);  // bound and clean: nothing
  EXPECT_EQ(tex->BindCalls, 1);

  m_driver.setCapabilities(IVideoDriver::EVDC_FORCE_COMMIT);
  auto committed = make(textureDesc(ETT_2D, EPF_R8G8B8A8, 4, 4, false));
  committed->bind(false);
  ASSERT_EQ(m_driver.forceCommitted.size(), 1u);
  EXPECT_EQ(m_driver.forceCommitted[0], committed.get());
  // The commit must leave no reference behind, or the texture would never be freed.
  EXPECT_EQ(committed->getReferenceCount(), 1);

  m_driver.setInternalFlags(IVideoDriver::EVDIF_DRAWING);
  auto whileDrawing = make(textureDesc(ETT_2D, EPF_R8G8B8A8, 4, 4, false));
  whileDrawing->bind(false);
  EXPECT_EQ(m_driver.forceCommitted.size(), 1u);

  m_driver.setInternalFlags(0);
  auto failing = make(textureDesc(ETT_2D, EPF_R8G8B8A8, 4, 4, false));
  failing->FailBind = true;
  failing->bind(false);
  EXPECT_TRUE(failing->hasBindFailed());
  EXPECT_EQ(m_driver.forceCommitted.size(), 1u);

  // A bind that releases the client copy leaves the texture without data.
  auto released = make(textureDesc(ETT_2D, EPF_R8G8B8A8, 4, 4, false));
  released->setData(new unsigned char[64], true, false);
  released->bind(true);
  EXPECT_EQ(released->getClientData(), nullptr);
}

// Needs more than one level and a driver able to generate them. On success the texture is bound as
// a side effect, without a bind call by the test.
TEST_F(TextureTest, GenerateMipmapsNeedsLevelsAndTheDriver) {
  auto tex = make(textureDesc(ETT_2D, EPF_R8G8B8A8, 4, 4, true));
  EXPECT_FALSE(tex->generateMipmaps());
  m_driver.setCapabilities(IVideoDriver::EVDC_AUTOMATIC_MIPMAPS);
  EXPECT_TRUE(tex->generateMipmaps());
  EXPECT_EQ(tex->MipmapCalls, 1);
  EXPECT_TRUE(tex->isBound());
  EXPECT_FALSE(make(textureDesc(ETT_2D, EPF_R8G8B8A8, 4, 4, false))->generateMipmaps());
}

// The width halves per level and stops at 1: 16 * 3 = 48 bytes at level 0, 4 * 3 = 12 at level 2,
// and still 1 * 3 = 3 at level 40, far past the last.
TEST_F(TextureTest, PitchPerLevel) {
  auto tex = make(textureDesc(ETT_2D, EPF_R8G8B8, 16, 16, true));
  EXPECT_EQ(tex->getPitch(0), 48u);
  EXPECT_EQ(tex->getPitch(2), 12u);
  EXPECT_EQ(tex->getPitch(40), 3u);
  STextureDesc uniform = textureDesc(ETT_2D, EPF_R8G8B8, 16, 16, true);
  uniform.Layout = ETL_LINEAR_UNIFORM_PITCH;
  auto wide = make(uniform);
  EXPECT_EQ(wide->getPitch(2), 48u);
  // Every level keeps the level-0 pitch: 48 bytes times 16, 8, 4, 2, 1 rows.
  EXPECT_EQ(wide->getLevelTable()[5], 48u * (16 + 8 + 4 + 2 + 1));
}

// The null pointers only pick the overload by their type. The type and clamp lists close with a
// null entry, at 4 and at 5, so they can be walked without a count.
TEST(TextureNames, Tables) {
  const char* const* types = getStringsInternal(static_cast<E_TEXTURE_TYPE*>(nullptr));
  EXPECT_STREQ(types[2], "Cube Map");
  EXPECT_EQ(types[4], nullptr);
  EXPECT_STREQ(getTextureTypeName(ETT_UNKNOWN), "unknown");
  EXPECT_STREQ(getStringsInternal(static_cast<E_TEXTURE_LAYOUT*>(nullptr))[1], "Linear Uniform Pitch");
  EXPECT_STREQ(getStringsInternal(static_cast<E_TEXTURE_CUBE_MAP_FACE*>(nullptr))[0], "Position X");
  EXPECT_STREQ(getStringsInternal(static_cast<E_TEXTURE_FILTER_TYPE*>(nullptr))[5], "Linear Mipmap Linear");
  EXPECT_STREQ(getStringsInternal(static_cast<E_TEXTURE_CLAMP*>(nullptr))[2], "Clamp to Edge");
  EXPECT_EQ(getStringsInternal(static_cast<E_TEXTURE_CLAMP*>(nullptr))[5], nullptr);
}
