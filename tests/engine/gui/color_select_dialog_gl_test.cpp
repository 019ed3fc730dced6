// The colour ring of the colour-select dialog on Mesa: the "#colorring" texture read back
// through a framebuffer against numpy's evaluation of the ring's formulas, and the ring
// drawn inside the dialog, pure red above its centre.
#include <gtest/gtest.h>
#include <GLES2/gl2.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GuiEventRecorder.h"
#include "GuiGLFixture.h"
#include "gui/CGUIColorSelectDialog.h"
#include "gui/IGUIImage.h"
#include "support/TempDataFolder.h"
#include "video/ITexture.h"
#include "video/gles2/CCommonGLDriverBase.h"
#include "video/texture/CTextureManager.h"

namespace strova {
namespace gui {
namespace test {
namespace {

// The ring of a 128 x 128 image as the formulas give it, in float64: RGBA rows, top first.
const char* const RingScript =
    "import sys\n"
    "import numpy as np\n"
    "W = 128; r = W // 2 - 4; c = W // 2\n"
    "img = np.zeros((W, W, 4), np.uint8); img[..., 0:3] = 128\n"
    "ys, xs = np.mgrid[-r:r + 1, -r:r + 1]\n"
    "d = np.sqrt(xs * xs + ys * ys)\n"
    "q = d / r\n"
    "ring = (xs * xs + ys * ys < r * r) & (q >= 0.5)\n"
    "with np.errstate(invalid='ignore', divide='ignore'):\n"
    "    a = np.arccos(np.clip(-xs / d, -1, 1))\n"
    "a = np.where(ys > 0, 2 * np.pi - a, a)\n"
    "b = a - np.pi / 2\n"
    "def ch(t):\n"
    "    t = np.mod(t, 2 * np.pi)\n"
    "    v = np.where(t < np.pi / 3, 255 * t / (np.pi / 3),\n"
    "        np.where(t < np.pi, 255.0,\n"
    "        np.where(t < 4 * np.pi / 3, 255 * (4 * np.pi / 3 - t) / (np.pi / 3), 0.0)))\n"
    "    return np.trunc(v).astype(np.uint8)\n"
    "alpha = np.full(q.shape, 255.0)\n"
    "alpha = np.where(q <= 0.55, np.trunc((q - 0.5) * 5100), alpha)\n"
    "alpha = np.where(q >= 0.95, 255 - np.trunc((q - 0.95) * 5100), alpha)\n"
    "rgba = np.stack([ch(b + 2 * np.pi / 3), ch(b), ch(b - 2 * np.pi / 3), alpha.astype(np.uint8)], -1)\n"
    "rows = (ys + c)[ring]; cols = (xs + c)[ring]\n"
    "img[rows, cols] = rgba[ring]\n"
    "open(sys.argv[1], 'wb').write(img.tobytes())\n";

class ColorSelectDialogGLTest : public GuiGLFixture {
 protected:
  void SetUp() override {
    GuiGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_parent = new CEventRecordingParent(m_gui, m_gui->getRootGUIElement(), core::rect<int>(0, 0, 480, 320));
    m_parent->drop();
  }
  // The texture's texels read through a framebuffer attached to it: RGBA rows, top first.
  std::vector<uint8_t> readTexture(video::ITexture* texture) {
    std::vector<uint8_t> texels(static_cast<size_t>(texture->getWidth()) * texture->getHeight() * 4);
    if (!driver()->setTexture(0, texture, video::ETT_2D)) return {};
    const GLuint name = static_cast<video::CCommonGLDriverBase::CTextureBase*>(texture)->getTextureName();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (complete)
      glReadPixels(0, 0, static_cast<GLsizei>(texture->getWidth()), static_cast<GLsizei>(texture->getHeight()),
                   GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return complete ? texels : std::vector<uint8_t>();
  }
  CEventRecordingParent* m_parent = nullptr;
};

TEST_F(ColorSelectDialogGLTest, TheRingTextureHoldsTheFormulasColours) {
  CGUIColorSelectDialog* d =
      static_cast<CGUIColorSelectDialog*>(m_gui->addColorSelectDialog(L"Colour", false, m_parent, -1));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->getAbsolutePosition(), core::rect<int>(65, 10, 415, 310));
  EXPECT_EQ(d->getColorRingImage()->getAbsolutePosition(), core::rect<int>(85, 30, 213, 158));
  video::ITexture* ring = d->getColorRingTexture().get();
  ASSERT_NE(ring, nullptr);
  ASSERT_EQ(ring->getWidth(), 128u);
  ASSERT_EQ(ring->getHeight(), 128u);
  EXPECT_EQ(ring->getMipmapCount(), 1u);

  kestrtest::TempDataFolder folder;
  kestrtest::writeWholeFile(folder.file("ring.py"), std::vector<unsigned char>(RingScript, RingScript + std::strlen(RingScript)));
  ASSERT_EQ(0, kestrtest::runCommand("/usr/bin/python3 '" + folder.file("ring.py") + "' '" + folder.file("ring.raw") + "'"));
  const std::vector<unsigned char> expected = kestrtest::readWholeFile(folder.file("ring.raw"));
  ASSERT_EQ(expected.size(), 128u * 128u * 4u);
  const std::vector<uint8_t> texels = readTexture(ring);
  ASSERT_EQ(texels.size(), expected.size());
  int worst = 0, worstAt = 0;
  for (size_t i = 0; i < texels.size(); ++i) {
    const int difference = std::abs(int(texels[i]) - int(expected[i]));
    if (difference > worst) {
      worst = difference;
      worstAt = static_cast<int>(i);
    }
  }
  EXPECT_LE(worst, 1) << "texel " << (worstAt / 4) % 128 << ", " << worstAt / 512 << " channel " << worstAt % 4;

  auto texel = [&](int x, int y) {
    const uint8_t* p = &texels[(static_cast<size_t>(y) * 128 + x) * 4];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  // Opaque pure red above the centre; transparent grey within 30 of it and past 60.
  EXPECT_EQ(texel(64, 64 - 45), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(texel(64, 64), (std::vector<int>{128, 128, 128, 0}));
  EXPECT_EQ(texel(64 + 29, 64), (std::vector<int>{128, 128, 128, 0}));
  EXPECT_EQ(texel(64, 64 + 61), (std::vector<int>{128, 128, 128, 0}));
  EXPECT_EQ(texel(2, 2), (std::vector<int>{128, 128, 128, 0}));
  // The alpha ramps: rising from 30 to 33 pixels out, falling from 57 to 60.
  EXPECT_EQ(texel(64, 64 - 30)[3], 0);
  EXPECT_GT(texel(64, 64 - 31)[3], 0);
  EXPECT_LT(texel(64, 64 - 31)[3], texel(64, 64 - 32)[3]);
  EXPECT_EQ(texel(64, 64 - 33)[3], 255);
  EXPECT_EQ(texel(64, 64 - 57)[3], 255);
  EXPECT_GT(texel(64, 64 - 58)[3], texel(64, 64 - 59)[3]);
  EXPECT_GT(texel(64, 64 - 59)[3], 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ColorSelectDialogGLTest, TheDialogDrawsTheRingRedAboveItsCentre) {
  CGUIColorSelectDialog* d =
      static_cast<CGUIColorSelectDialog*>(m_gui->addColorSelectDialog(L"Colour", false, m_parent, -1));
  ASSERT_NE(d, nullptr);
  // The parent moved so that the ring's point 45 above its centre, (149, 49) in the
  // parent, lands in the middle of the 64 x 32 screen.
  m_parent->setRelativePosition(core::rect<int>(32 - 149, 16 - 49, 32 - 149 + 480, 16 - 49 + 320));
  const std::vector<uint8_t> screen = frame2D(true, [&] { m_gui->drawAll(); });
  // The 2D drawer's sampling takes a little of the neighbouring texels, whose blue is 5.
  const uint8_t* p = &screen[(16 * Width + 32) * 4];
  EXPECT_EQ(p[0], 255);
  EXPECT_LE(p[1], 1);
  EXPECT_LE(p[2], 3);
  // Without the ring, the dialog's face shows there.
  d->getColorRingImage()->setVisible(false);
  const std::vector<uint8_t> bare = frame2D(true, [&] { m_gui->drawAll(); });
  const uint8_t* q = &bare[(16 * Width + 32) * 4];
  EXPECT_FALSE(q[0] == 255 && q[1] <= 1 && q[2] <= 3);
}

}  // namespace
}  // namespace test
}  // namespace gui
}  // namespace strova
