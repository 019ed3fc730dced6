// The engine render handler's images on Mesa: the byte order of the pending images, layout
// registering a texture under the bitmap's own name and release taking it out again,
// shared textures never removed, native image files decoded at layout, the filter rule and
// render targets with a depth attachment; each laid-out image drawn through the vertex
// batch and read back.
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "base/image.h"
#include "base/membuf.h"
#include "support/video/ImageFileWriters.h"
#include "swfcore/batch_fixture.h"
#include "swfcore/render/bitmap_info_ogl.h"
#include "video/IMultipleRenderTarget.h"
#include "video/texture/CTextureManager.h"

namespace swfcore {
namespace {

using boost::intrusive_ptr;
using namespace strova::video;
using test::rgba;

// The helpers reach into the bitmap's own members, so a test can check both stages of an image:
// the pending bytes in m_image before layout, and the pixels the finished texture puts on the
// screen after it.
class BitmapInfoOglTest : public test::BatchGLFixture {
 protected:
  CTextureManager& textures() { return *driver()->getTextureManager(); }
  // The manager answers 0xffff for a name it doesn't hold.
  bool registered(const char* name) { return textures().getTextureId(name) != 0xffff; }
  // Call this before layout, which drops m_image. The size is pitch times height, so any padding
  // at the end of a row is part of the result.
  std::vector<uint8_t> imageBytes(const bitmap_info_ogl& b) {
    const uint8_t* data = static_cast<const uint8_t*>(b.m_image->getData());
    return std::vector<uint8_t>(data, data + b.m_image->getPitch() * b.m_image->getDimension().Height);
  }
  // The bitmap's texture stretched over the screen, read back.
  std::vector<uint8_t> draw(bitmap_info_ogl& b) {
    // Layout has to come first, since it is what creates m_texture for a bitmap with pending data.
    // The batch is given the texture by hand and loses it again after the flush, so it no longer
    // points at a bitmap the test goes on to release.
    b.layout();
    m_batch->m_texture = b.m_texture;
    begin();
    // White vertices leave the texel colours as they are, so the screen can be compared with the
    // image's own values.
    m_batch->queueBuffer(run(rect(0, 0, Width, Height, rgba(255, 255, 255, 255))), EPT_TRIANGLE_STRIP);
    m_batch->flush();
    m_batch->m_texture = nullptr;
    return end();
  }
  std::string nameOf(const bitmap_info_ogl& b) {
    // The longest name fits: 18 characters of prefix with its 0x, up to 16 hex digits for a 64-bit
    // address and the terminator make 35.
    char name[48];
    b.texture_name(name, sizeof(name));
    return name;
  }
};

TEST_F(BitmapInfoOglTest, PendingImagesHoldAlphaRedGreenBlueAndDrawThoseColours) {
  image_rgba* pixels = create_rgba(2, 1);
  pixels->set_pixel(0, 0, 255, 0, 0, 128);
  pixels->set_pixel(1, 0, 0, 255, 0, 255);
  smart_ptr<bitmap_info_ogl> b = new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(driver(), pixels);
  // The source goes before anything is checked, so the bitmap must have taken its own copy of the
  // pixels.
  delete pixels;
  ASSERT_TRUE(b->m_image);
  // Alpha moves to the front: set_pixel's (255, 0, 0, 128) is held as 128, 255, 0, 0.
  EXPECT_EQ((std::vector<uint8_t>{128, 255, 0, 0, 255, 0, 255, 0}), imageBytes(*b));
  EXPECT_FALSE(b->is_layout());
  // Nearest filtering keeps the two stretched texels from blending, so each half of the screen is
  // one flat colour.
  b->set_min_filter(bitmap_info::NEAREST);
  b->set_mag_filter(bitmap_info::NEAREST);
  const std::vector<uint8_t> screen = draw(*b);
  EXPECT_TRUE(b->is_layout());
  EXPECT_FALSE(b->m_image);
  // Blending is off: the left half shows red with its alpha, the right half green.
  EXPECT_EQ(rgba(255, 0, 0, 128), pixel(screen, Width, 10, 16));
  EXPECT_EQ(rgba(0, 255, 0, 255), pixel(screen, Width, 50, 16));

  image_rgb* rgb = create_rgb(1, 1);
  scanline(rgb, 0)[0] = 10;
  scanline(rgb, 0)[1] = 20;
  scanline(rgb, 0)[2] = 30;
  // A source without alpha gets an opaque 255 in front of its three colours.
  smart_ptr<bitmap_info_ogl> c = new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(driver(), rgb);
  delete rgb;
  EXPECT_EQ((std::vector<uint8_t>{255, 10, 20, 30}), imageBytes(*c));
  // With a single texel there is nothing to blend, so the filter can stay at its default.
  EXPECT_EQ(rgba(10, 20, 30, 255), pixel(draw(*c), Width, 32, 16));

  const uint8_t alpha[2] = {7, 200};
  smart_ptr<bitmap_info_ogl> a = new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(driver(), 2, 1, alpha);
  EXPECT_EQ(EPF_A8, a->m_image->getPixelFormat());
  // Only the first two bytes are compared, so the check holds whatever the row's pitch is.
  EXPECT_EQ(7, imageBytes(*a)[0]);
  EXPECT_EQ(200, imageBytes(*a)[1]);
}

TEST_F(BitmapInfoOglTest, LayoutRegistersUnderTheBitmapsNameAndReleaseRemovesIt) {
  image_rgba* pixels = create_rgba(4, 4);
  smart_ptr<bitmap_info_ogl> one = new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(driver(), pixels);
  smart_ptr<bitmap_info_ogl> two = new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(driver(), pixels);
  delete pixels;
  char expected[48];
  std::snprintf(expected, sizeof(expected), "bitmap_info_ogl_0x%" PRIxPTR,
                reinterpret_cast<uintptr_t>(one.get_ptr()));
  EXPECT_EQ(expected, nameOf(*one));
  // The name comes from the object's address, so two live bitmaps made from the same pixels still
  // get separate entries.
  EXPECT_NE(nameOf(*one), nameOf(*two));
  one->layout();
  two->layout();
  EXPECT_TRUE(registered(nameOf(*one).c_str()));
  EXPECT_TRUE(registered(nameOf(*two).c_str()));
  EXPECT_EQ(one->m_texture, textures().getTexture(textures().getTextureId(nameOf(*one).c_str())));

  one->unlayout();
  EXPECT_FALSE(one->is_layout());
  EXPECT_FALSE(registered(nameOf(*one).c_str()));
  one->layout();  // the data went with the texture
  EXPECT_FALSE(one->is_layout());
  // The name must be saved first: it is built from the bitmap's address, and the next line
  // destroys the bitmap.
  const std::string second = nameOf(*two);
  two = nullptr;
  EXPECT_FALSE(registered(second.c_str()));
}

TEST_F(BitmapInfoOglTest, ASharedTextureStaysInTheTextureManager) {
  const intrusive_ptr<ITexture> shared =
      textures().addTexture(strova::core::dimension2d<int>(8, 4), "game_texture", EPF_R8G8B8A8, false);
  ASSERT_TRUE(shared);
  smart_ptr<bitmap_info_ogl> b = new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(driver(), shared.get());
  EXPECT_TRUE(b->is_layout());
  EXPECT_EQ(8, b->get_width());
  EXPECT_EQ(4, b->get_height());
  // Setting the texture the bitmap already has, releasing it, then setting it again and destroying
  // the bitmap covers each way it lets go of a texture. None of them may remove the manager's
  // entry.
  b->set_texture(shared.get());
  b->release();
  b->set_texture(shared.get());
  b = nullptr;
  EXPECT_TRUE(registered("game_texture"));
}

TEST_F(BitmapInfoOglTest, ANativeImageFileReportsItsGivenSizeAndDecodesAtLayout) {
  kestrtest::STgaSpec tga;
  tga.Width = 2;
  tga.Height = 1;
  tga.Pixels = {255, 0, 0, 255, 0, 0, 255, 255};  // B G R A: blue, then red
  const kestrtest::ByteVector file = kestrtest::writeTga(tga);
  membuf* bytes = new (swf::MEMHINT_DEFAULT) membuf();
  bytes->append(file.data(), static_cast<int>(file.size()));
  smart_ptr<bitmap_info_ogl> b = new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(driver(), 64, 32, bytes);
  // Until the file is decoded, the internal width is just the given one. Layout changes it to the
  // file's 2 while get_width stays at 64.
  EXPECT_EQ(64, b->get_width());
  EXPECT_EQ(64, b->get_internal_width());
  b->set_min_filter(bitmap_info::NEAREST);
  b->set_mag_filter(bitmap_info::NEAREST);
  const std::vector<uint8_t> screen = draw(*b);
  ASSERT_TRUE(b->is_layout());
  EXPECT_EQ(nullptr, b->m_native_data);
  EXPECT_EQ(2, b->get_internal_width());
  EXPECT_EQ(64, b->get_width());
  EXPECT_EQ(rgba(0, 0, 255, 255), pixel(screen, Width, 10, 16));
  EXPECT_EQ(rgba(255, 0, 0, 255), pixel(screen, Width, 50, 16));

  // Bytes that are no image leave the bitmap without a texture.
  membuf* junk = new (swf::MEMHINT_DEFAULT) membuf();
  junk->append("not an image", 12);
  smart_ptr<bitmap_info_ogl> bad = new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(driver(), 4, 4, junk);
  bad->layout();
  EXPECT_FALSE(bad->is_layout());
  // Without a texture there is nothing to lock, and unlock has to cope with being called after
  // that failed lock.
  EXPECT_EQ(nullptr, bad->lock());
  bad->unlock();
}

TEST_F(BitmapInfoOglTest, AMipmapFilterOnATextureWithoutLevelsIsStoredButNotApplied) {
  image_rgba* pixels = create_rgba(4, 4);
  smart_ptr<bitmap_info_ogl> b = new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(driver(), pixels);
  delete pixels;
  b->layout();
  ASSERT_TRUE(b->is_layout());
  EXPECT_EQ(ETFT_LINEAR, b->m_texture->getMinFilter());
  b->set_min_filter(bitmap_info::LINEAR_MIPMAP_LINEAR);
  // The request is remembered, but the texture stays linear: OpenGL treats a texture without its
  // mipmap levels as incomplete under a mipmap filter. Plain filters reach a laid-out texture at
  // once.
  EXPECT_EQ(bitmap_info::LINEAR_MIPMAP_LINEAR, b->m_min_filter);
  EXPECT_EQ(ETFT_LINEAR, b->m_texture->getMinFilter());
  b->set_min_filter(bitmap_info::NEAREST);
  EXPECT_EQ(ETFT_NEAREST, b->m_texture->getMinFilter());
  b->set_mag_filter(bitmap_info::NEAREST);
  EXPECT_EQ(ETFT_NEAREST, b->m_texture->getMagFilter());
}

TEST_F(BitmapInfoOglTest, AWritableImageLocksItsTexture) {
  // The cast picks the alpha constructor; a bare nullptr would match the membuf one as well.
  smart_ptr<bitmap_info_ogl> b = new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(driver(), 2, 2, static_cast<const uint8_t*>(nullptr));
  b->set_writable();
  // No layout call comes before this: a writable bitmap gets its texture through lock and unlock.
  unsigned char* texels = b->lock();
  ASSERT_NE(nullptr, texels);
  // Four bytes cover 2 x 2 texels of one alpha byte each.
  std::memset(texels, 255, 4);
  b->unlock();
  EXPECT_TRUE(b->is_layout());
  EXPECT_EQ(EPF_A8, b->m_texture->getPixelFormat());
}

TEST_F(BitmapInfoOglTest, EachTargetHasATextureOfItsOwnWithDepthAndStencil) {
  smart_ptr<bitmap_info_ogl> t = bitmap_info_ogl::create_target(driver(), 16, 8);
  smart_ptr<bitmap_info_ogl> u = bitmap_info_ogl::create_target(driver(), 16, 8);
  ASSERT_TRUE(t->m_texture);
  ASSERT_TRUE(u->m_texture);
  EXPECT_NE(t->m_texture, u->m_texture);
  EXPECT_TRUE(t->m_registered);
  EXPECT_EQ(std::string("swfcore_target"), t->m_texture->getName().c_str());
  // The first target still holds the plain name, so the second gets a suffix.
  EXPECT_EQ(std::string("swfcore_targetA"), u->m_texture->getName().c_str());
  EXPECT_EQ(EPF_R8G8B8A8, t->m_texture->getPixelFormat());
  // The attachment counts are only offered by the multiple-target interface, hence the cast.
  IMultipleRenderTarget* target = dynamic_cast<IMultipleRenderTarget*>(t->m_render_target.get());
  ASSERT_NE(nullptr, target);
  EXPECT_EQ(1u, target->getTargetCount(IRenderTarget::EAT_COLOR));
  EXPECT_EQ(1u, target->getTargetCount(IRenderTarget::EAT_DEPTH));
  EXPECT_EQ(1u, target->getTargetCount(IRenderTarget::EAT_STENCIL));
  EXPECT_EQ(16, target->getSize().Width);
  t = nullptr;
  u = nullptr;
  EXPECT_FALSE(registered("swfcore_target"));
  EXPECT_FALSE(registered("swfcore_targetA"));
}

}  // namespace
}  // namespace swfcore
