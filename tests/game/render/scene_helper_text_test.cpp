// The scene helper's texts, angles, colour blend, screen corners, spinner,
// debug line queue and image writers (read back by ImageMagick and PIL).
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include <sys/stat.h>

#include "DeviceServiceHooks.h"
#include "IDevice.h"
#include "createDevice.h"
#include "game/render/SceneHelper.h"
#include "menu/memory_packs.h"
#include "scene/ITriangleSelector.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "support/TempDataFolder.h"

using strova::core::vector2df;
using strova::core::vector3df;

namespace {

// Calls the scene helper's static functions directly and compares the results with hand-worked
// values; the text, angle, colour and spinner tests need no device. The corner tests hang a fixed
// triangle list on an empty node and hand that node to the helper. The writer tests share a
// fixture that lends the file system of a null device to the helper, write into a temporary folder
// and read the bytes back. Two pieces of static state outlive a test, the debug line queue and the
// writers' file system, so the tests that use them put them back.
const float PI = 3.14159265f;


// A fixed list of triangles.
class FixedTriangles : public strova::scene::ITriangleSelector {
 public:
  // Handed out in stored order, so a test that shuffles this list also shuffles what the helper
  // receives.
  std::vector<strova::core::triangle3df> triangles;
  int getTriangleCount() const override { return static_cast<int>(triangles.size()); }
  // Copies no more than the caller's array holds and reports the copied number both ways. The
  // matrix is ignored, so corners come back exactly as stored.
  int getTriangles(strova::core::triangle3df* out, int size, int& count,
                   const strova::core::CMatrix4<float>*) const override {
    count = std::min(size, getTriangleCount());
    std::copy(triangles.begin(), triangles.begin() + count, out);
    return count;
  }
  // The box is ignored too: a query by region still returns the whole list, up to size.
  int getTriangles(strova::core::triangle3df* out, int size, int& count, const strova::core::aabbox3df&,
                   const strova::core::CMatrix4<float>* m) const override {
    return getTriangles(out, size, count, m);
  }
  int getTriangles(strova::core::triangle3df* out, int size, int& count, const strova::core::line3df&,
                   const strova::core::CMatrix4<float>* m) const override {
    return getTriangles(out, size, count, m);
  }
};

}  // namespace

TEST(SceneHelperText, TimeTexts) {
  // Hundredths are cut, not rounded: 59999 ms stays 59.99 and does not become a minute. Hours are
  // dropped from the text, so 3723450 ms (1 h 2 min 3.45 s) reads 02:03.45 and a full hour reads
  // zero.
  const struct {
    int ms;
    const char* msc;
  } msc[] = {{-83450, "-01:23.45"}, {59999, "00:59.99"}, {0, "00:00.00"}, {3600000, "00:00.00"}, {3723450, "02:03.45"}};
  for (const auto& k : msc) EXPECT_EQ(SceneHelper::TimeToStrMSC(k.ms), k.msc) << k.ms;
  // Each flag bit picks one field: 8 hours, 4 minutes, 2 seconds, 1 hundredths. For 3723000 ms, 12
  // = 8 + 4 gives 01:02. A field widens past two digits when needed, as 100 hours does, and the
  // minus sign appears even when no field is chosen.
  const struct {
    int ms, flags;
    const char* text;
  } fields[] = {{83450, 15, "00:01:23:45"}, {3723000, 12, "01:02"}, {83450, 7, "01:23:45"}, {-83450, 3, "-23:45"},
                {83450, 1, "45"},           {5, 0, ""},             {-5, 0, "-"},         {360000000, 8, "100"}};
  for (const auto& k : fields) EXPECT_EQ(SceneHelper::TimeToStr(k.ms, k.flags), k.text) << k.ms << " " << k.flags;
  EXPECT_EQ(SceneHelper::IntToStr(0), "0");
  // The largest 32-bit value would print as -1 if it went through a signed int.
  EXPECT_EQ(SceneHelper::IntToStr(4294967295u), "4294967295");
}

TEST(SceneHelperText, FormattedTimesAndRanks) {
  menutest::SampleStrings strings;  // English: the menus' times and the rank texts
  // Minutes carry no leading zero here, unlike in TimeToStrMSC, which writes 01:23.45 for the same
  // time.
  EXPECT_EQ(SceneHelper::FormatTimeString(83450), "1:23.45");
  EXPECT_EQ(SceneHelper::FormatTimeString(-5000), "-0:05.00");
  // Ranks 1 to 6 map to the consecutive text indexes 35 to 40; the ranks just outside, 0 and 7,
  // give an empty text.
  for (int rank = 1; rank <= 6; ++rank) EXPECT_EQ(SceneHelper::RankToString(rank), kestrtest::sampleString(1, 6, 34 + rank));
  EXPECT_EQ(SceneHelper::RankToString(0), "");
  EXPECT_EQ(SceneHelper::RankToString(7), "");
  // The front end's own formatter.
  EXPECT_EQ(SceneHelper::FormatTimeString(-1), "-0:00.00");
  // The last 6 ms are cut, so this reads the same as 83450. In the same way -1 ms shows zero time
  // but keeps its sign.
  EXPECT_EQ(SceneHelper::FormatTimeString(83456), "1:23.45");
}

TEST(SceneHelperText, YawAnglesFromDirections) {
  // The unsigned angle runs from +z towards +x, with +z itself given as a full turn and not as 0.
  // The signed one is its negative brought into -PI to PI: for (-1, 0, 0), -3 PI / 2 + 2 PI = PI /
  // 2. Height and length play no part, as (5, 7, 5) shows.
  const struct {
    vector3df d;
    float unsignedAngle, signedAngle;
  } cases[] = {{vector3df(1, 0, 0), PI / 2, -PI / 2},
               {vector3df(-1, 0, 0), 3 * PI / 2, PI / 2},
               {vector3df(0, 0, 1), 2 * PI, 0},
               {vector3df(0, 0, -1), PI, PI},
               {vector3df(5, 7, 5), PI / 4, -PI / 4},
               {vector3df(-3, 0, 3), 7 * PI / 4, PI / 4}};
  for (const auto& k : cases) {
    // Floats near 2 PI lie about 5e-7 apart, so the tolerance leaves room for a few rounding
    // steps.
    EXPECT_NEAR(SceneHelper::GetYRotationFromDirection(k.d, false), k.unsignedAngle, 2e-6) << k.d.X << " " << k.d.Z;
    EXPECT_NEAR(SceneHelper::GetYRotationFromDirection(k.d, true), k.signedAngle, 2e-6) << k.d.X << " " << k.d.Z;
  }
  // Parallel vectors of different lengths: only the directions count, and the difference is
  // exactly zero.
  EXPECT_EQ(SceneHelper::GetATAN2AnglePlusMinus(vector2df(2, 3), vector2df(4, 6)), 0.0f);
  // For equal vectors this variant reports a full turn in Y where the plus-minus variant gives 0.
  const vector3df r = SceneHelper::GetATAN2AngleComponents(vector2df(1, 0), vector2df(1, 0));
  EXPECT_FLOAT_EQ(r.Y, 6.2831855f);
  EXPECT_EQ(r.Z, 0.0f);
  EXPECT_EQ(r.X, 0.0f);
  // Negative when the turn from p to q is the shorter one in the positive sense.
  EXPECT_NEAR(SceneHelper::GetATAN2AnglePlusMinus(vector2df(0, 1), vector2df(1, 0)), PI / 2, 2e-6);
  // Swapping the two vectors flips the sign of the result.
  EXPECT_NEAR(SceneHelper::GetATAN2AnglePlusMinus(vector2df(1, 0), vector2df(0, 1)), -PI / 2, 2e-6);
  // A zero vector is accepted and counts as angle 0, since atan2(0, 0) is 0; the other vector lies
  // at -PI / 2, and the difference is PI / 2.
  EXPECT_NEAR(SceneHelper::GetATAN2AnglePlusMinus(vector2df(0, 0), vector2df(0, -1)), PI / 2, 2e-6);
}

TEST(SceneHelperText, ColourBlend) {
  const uint32_t a = 0x11223344, b = 0xAA102030;
  // At full weight the colour is all A's, at zero all B's. The alpha bytes of the inputs, 0x11 and
  // 0xAA, never reach the result: its top byte is the weight.
  EXPECT_EQ(SceneHelper::CombineColorsUsingTransparency(255, a, b), 0xFF223344u);
  EXPECT_EQ(SceneHelper::CombineColorsUsingTransparency(0, a, b), 0x00102030u);
  // A fifth of A: 255 -> 51, 10 -> 2.
  const uint32_t half = SceneHelper::CombineColorsUsingTransparency(51, 0x00FF0AFFu, 0x00000000u);
  EXPECT_EQ(half >> 24, 51u);
  EXPECT_EQ(half & 0xff, 51u);
  EXPECT_EQ((half >> 8) & 0xff, 2u);
}

TEST(SceneHelperText, FlashScreenCornersOnShuffledQuads) {
  // In order around a 20 by 15 rectangle, so corners 0 and 2 are the ends of the diagonal that
  // both triangles share.
  const vector3df corners[4] = {vector3df(10, 5, 0), vector3df(30, 5, 0), vector3df(30, 20, 0), vector3df(10, 20, 0)};
  // A fixed seed repeats the same sequence on each run with the same standard library. Two
  // triangle orders times three turns each make 18 arrangements, which 50 rounds sample.
  std::mt19937 rng(1124);
  for (int round = 0; round < 50; ++round) {
    FixedTriangles* selector = new FixedTriangles();
    selector->triangles = {{corners[0], corners[1], corners[2]}, {corners[0], corners[2], corners[3]}};
    std::shuffle(selector->triangles.begin(), selector->triangles.end(), rng);
    // Turning the points cyclically changes which one comes first but keeps the winding.
    for (strova::core::triangle3df& t : selector->triangles)
      for (int turn = std::uniform_int_distribution<int>(0, 2)(rng); turn > 0; --turn)
        t = strova::core::triangle3df(t.pointB, t.pointC, t.pointA);
    strova::scene::CEmptySceneNode* node = new strova::scene::CEmptySceneNode(-1);
    node->setTriangleSelector(selector);
    // The node holds its own reference, so the one from new is released here and the selector goes
    // away with the node.
    selector->drop();
    vector3df c1, c2, c3;
    SceneHelper::GetFlashScreenCorners(node, c1, c2, c3);
    EXPECT_EQ(c1, corners[0]);
    EXPECT_EQ(c2, corners[2]);
    EXPECT_EQ(c3, corners[3]);  // as far as corner 1, and earlier in x-then-y order
    node->drop();
  }
  // A skewed quad: the farthest corner from the diagonal wins.
  FixedTriangles* selector = new FixedTriangles();
  // In x-then-y order (0, 0) comes first and (10, 8) last, which makes them the diagonal. The
  // cross products with (10, 8) are 70 for (10, 1) and 74 for (2, 9), so (2, 9) is farther from
  // it.
  selector->triangles = {{vector3df(0, 0, 0), vector3df(10, 1, 0), vector3df(10, 8, 0)},
                         {vector3df(0, 0, 0), vector3df(10, 8, 0), vector3df(2, 9, 0)}};
  strova::scene::CEmptySceneNode* node = new strova::scene::CEmptySceneNode(-1);
  node->setTriangleSelector(selector);
  selector->drop();
  vector3df c1, c2, c3;
  SceneHelper::GetFlashScreenCorners(node, c1, c2, c3);
  EXPECT_EQ(c1, vector3df(0, 0, 0));
  EXPECT_EQ(c2, vector3df(10, 8, 0));
  EXPECT_EQ(c3, vector3df(2, 9, 0));
  node->drop();
}

TEST(SceneHelperText, SpinnerCoastsAndBrakes) {
  // The values are, in order, value, speed, direction, lowest speed, highest speed and decay per
  // second, then the two flags.
  Spinner s{1.0f, 10.0f, 0, 1.0f, 25.1f, 0.5f, false, false};
  // Free: the speed decays (100 ms at decay 0.5: x 0.95) and the value moves with it.
  EXPECT_FLOAT_EQ(s.Update(100), 1.95f);
  // 10 x (1 - 0.5 x 0.1) = 9.5. The decay comes before the move, so the value gained 9.5 x 0.1 =
  // 0.95 and not 1.
  EXPECT_FLOAT_EQ(s.m_speed, 9.5f);
  // Held without a drag: no move, hard brake.
  s.m_held = true;
  EXPECT_FLOAT_EQ(s.Update(100), 1.95f);
  // The brake halves the speed on top of the usual decay: 9.5 x 0.95 x 0.5 = 4.5125.
  EXPECT_FLOAT_EQ(s.m_speed, 9.5f * 0.95f * 0.5f);
  // Held and dragged: moves, and the drag is used up.
  s.m_dragged = true;
  s.m_speed = 10;
  s.Update(100);
  EXPECT_FLOAT_EQ(s.m_value, 1.95f + 0.95f);
  EXPECT_FALSE(s.m_dragged);
  // Never below the minimum while coasting; direction 2 holds, 1 turns back.
  s = Spinner{0, 1.0f, 1, 1.0f, 25.1f, 0.5f, false, false};
  // The speed would decay to 0.95 but is lifted back to the minimum of 1, so 100 ms move the value
  // by 0.1, downwards for direction 1.
  EXPECT_FLOAT_EQ(s.Update(100), -0.1f);
  EXPECT_FLOAT_EQ(s.m_speed, 1.0f);
  s.m_direction = 2;
  EXPECT_FLOAT_EQ(s.Update(100), -0.1f);
  s.SetSpeed(-3);
  // SetSpeed keeps only the size of a negative speed; the turning sense lives in m_direction.
  EXPECT_FLOAT_EQ(s.m_speed, 3);
  s.SetSpeed(30);
  EXPECT_FLOAT_EQ(s.m_speed, 25.1f);
  // Besides setting the value, Reset puts the speed back to the minimum, here from 25.1 to 1.
  s.Reset(2.5f);
  EXPECT_FLOAT_EQ(s.m_value, 2.5f);
  EXPECT_FLOAT_EQ(s.m_speed, 1.0f);
}

TEST(SceneHelperText, DebugLinesQueueUntilDrawn) {
  // The queue is static, so lines left by earlier code would upset the count below; the clear at
  // the end spares later tests the same.
  SceneHelper::line3DsToDisplay.clear();
  SceneHelper::Draw3DLine(vector3df(1, 2, 3), vector3df(4, 5, 6), strova::video::SColor(255, 0, 0, 255));
  SceneHelper::Draw3DLine(vector3df(0, 0, 0), vector3df(0, 9, 0), strova::video::SColor(0, 255, 0, 255));
  ASSERT_EQ(SceneHelper::line3DsToDisplay.size(), 2u);
  EXPECT_EQ(SceneHelper::line3DsToDisplay[0].m_end, vector3df(4, 5, 6));
  EXPECT_EQ(SceneHelper::line3DsToDisplay[1].m_color, strova::video::SColor(0, 255, 0, 255));
  SceneHelper::line3DsToDisplay.clear();
}

namespace {

struct SceneHelperWritersTest : ::testing::Test {
  kestrtest::TempDataFolder folder;
  strova::IDevice* device = nullptr;
  void SetUp() override {
    strova::detail::resetDeviceServiceHooks();
    // The null driver needs no window or graphics context; the device is made for its file system.
    device = strova::createDevice(strova::video::EDT_NULL, strova::core::dimension2d<int>(16, 16), 16, false, true,
                                  false, nullptr);
    ASSERT_NE(device, nullptr);
    SceneHelper::SetWriterFileSystem(device->getFileSystem());
  }
  void TearDown() override {
    // The helper keeps a plain static pointer, so it is cleared before the device that owns the
    // file system goes. The null check matters because TearDown also runs after a failed SetUp.
    SceneHelper::SetWriterFileSystem(nullptr);
    if (device) device->drop();
  }
};

// The top byte is widened first because a byte of 128 or more shifted by 24 does not fit a signed
// int. There is no bounds check, so the tests assert the file's size before reading fields.
uint32_t le32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint32_t le16(const std::vector<unsigned char>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

}  // namespace

TEST_F(SceneHelperWritersTest, TgaAndBmpFilesReadBackPixelForPixel) {
  const int w = 4, h = 3;
  std::vector<uint8_t> tga(w * h * 4);
  // An odd factor gives 48 different bytes before the alpha is set, so a swapped or shifted byte
  // shows up.
  for (size_t i = 0; i < tga.size(); ++i) tga[i] = static_cast<uint8_t>(i * 37 + 11);
  for (size_t i = 3; i < tga.size(); i += 4) tga[i] = 255;  // opaque: the readers agree on colour
  ASSERT_TRUE(SceneHelper::WriteTextureToFileTGA(folder.file("t.tga").c_str(), w, h, 32, tga.data()));
  const std::vector<unsigned char> t = folder.read("t.tga");
  ASSERT_EQ(t.size(), 18u + tga.size());
  // Type 2 is uncompressed true colour; width 4 and height 3 follow as little-endian pairs, then
  // 32 bits per pixel and a descriptor of 8 alpha bits.
  const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 3, 0, 32, 8};
  EXPECT_TRUE(std::equal(header, header + 18, t.begin()));
  EXPECT_TRUE(std::equal(tga.begin(), tga.end(), t.begin() + 18));

  const int bw = 4, bh = 3;  // rows of 12 bytes: no padding needed
  std::vector<uint8_t> bmp(bw * bh * 3);
  for (size_t i = 0; i < bmp.size(); ++i) bmp[i] = static_cast<uint8_t>(i * 53 + 7);
  const std::vector<uint8_t> given = bmp;
  ASSERT_TRUE(SceneHelper::WriteTextureToFileBMP(folder.file("b.bmp").c_str(), bw, bh, 24, bmp.data()));
  EXPECT_EQ(bmp, given) << "the caller's pixels are left alone";
  const std::vector<unsigned char> b = folder.read("b.bmp");
  ASSERT_EQ(b.size(), 54u + bmp.size());
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  // The 14-byte file header and the 40-byte info header put the pixels at 54, and 4 x 3 x 3 pixel
  // bytes make 90 in all.
  EXPECT_EQ(le32(b, 2), 54u + 36u);
  EXPECT_EQ(le32(b, 10), 54u);
  EXPECT_EQ(le32(b, 14), 40u);
  EXPECT_EQ(le32(b, 18), 4u);
  EXPECT_EQ(le32(b, 22), 3u);
  EXPECT_EQ(le16(b, 26), 1u);
  EXPECT_EQ(le16(b, 28), 24u);
  EXPECT_EQ(le32(b, 34), 36u);
  // The two resolution fields are derived from the image, 72 times the width and 72 times the
  // height, so they change with its size.
  EXPECT_EQ(le32(b, 38), 4u * 72);
  EXPECT_EQ(le32(b, 42), 3u * 72);
  EXPECT_EQ(b[54], given[2]);  // blue first
  EXPECT_EQ(b[56], given[0]);

  folder.write("t.raw", std::vector<unsigned char>(tga.begin(), tga.end()));
  folder.write("b.raw", std::vector<unsigned char>(given.begin(), given.end()));
  // Both images are 4 by 3, so one size serves both pairs of written file and raw pixels. The
  // quotes keep a path with spaces in one argument.
  EXPECT_EQ(kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/game/scene/oracles/image_writers.py '" +
                                  folder.file("t.tga") + "' '" + folder.file("t.raw") + "' '" + folder.file("b.bmp") +
                                  "' '" + folder.file("b.raw") + "' 4 3"),
            0);
}

TEST_F(SceneHelperWritersTest, AFileThatCannotBeCreatedIsReported) {
  kestrhost::LogCapture log;
  // 2 x 2 pixels of 3 bytes: the buffer fits the stated size, so only the path can make the writes
  // fail.
  const uint8_t pixels[12] = {};
  // A folder stands where the file should go.
  const std::string path = folder.file("taken.tga");
  // Opening a folder for writing fails even for root, whom file permissions would not stop.
  ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
  EXPECT_FALSE(SceneHelper::WriteTextureToFileTGA(path.c_str(), 2, 2, 24, pixels));
  EXPECT_FALSE(SceneHelper::WriteTextureToFileBMP(path.c_str(), 2, 2, 24, pixels));
  EXPECT_TRUE(log.contains("SceneHelper", "cannot create the image file"));
  SceneHelper::SetWriterFileSystem(nullptr);  // no hub device either
  EXPECT_FALSE(SceneHelper::WriteTextureToFileTGA(folder.file("y.tga").c_str(), 2, 2, 24, pixels));
}

TEST_F(SceneHelperWritersTest, BmpRowsGoUnpaddedAndOnlyWholeGroupsOfThreeSwap) {
  // Three 24-bit pixels make rows of 9 bytes: they are written as given, with no padding
  // to four bytes, and the sizes count only the caller's bytes.
  std::vector<uint8_t> rows(3 * 2 * 3);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i + 1);
  ASSERT_TRUE(SceneHelper::WriteTextureToFileBMP(folder.file("odd.bmp").c_str(), 3, 2, 24, rows.data()));
  const std::vector<unsigned char> b = folder.read("odd.bmp");
  // Padded rows would take 12 bytes each and make the file 78 bytes long; unpadded it is 72.
  ASSERT_EQ(b.size(), 54u + 18u);
  EXPECT_EQ(le32(b, 2), 54u + 18u);
  EXPECT_EQ(le32(b, 34), 18u);
  for (size_t i = 0; i < rows.size(); i += 3) {
    EXPECT_EQ(b[54 + i], rows[i + 2]);
    EXPECT_EQ(b[54 + i + 1], rows[i + 1]);
    EXPECT_EQ(b[54 + i + 2], rows[i]);
  }
  // Five 8-bit bytes hold one whole group: its first and third bytes change places, the
  // last two stay.
  const uint8_t grey[5] = {10, 20, 30, 40, 50};
  ASSERT_TRUE(SceneHelper::WriteTextureToFileBMP(folder.file("grey.bmp").c_str(), 5, 1, 8, grey));
  const std::vector<unsigned char> g = folder.read("grey.bmp");
  ASSERT_EQ(g.size(), 54u + 5u);
  const unsigned char want[5] = {30, 20, 10, 40, 50};
  EXPECT_TRUE(std::equal(want, want + 5, g.begin() + 54));
  // The header still says 8 bits: the swap works on bytes in threes whatever the depth.
  EXPECT_EQ(le16(g, 28), 8u);
}
