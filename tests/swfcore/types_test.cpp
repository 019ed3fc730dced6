/*
 * Checks how SWF rectangles, matrices, colour transforms and colours are decoded, then how the
 * decoded types calculate. The record tests pack values with SwfBitWriter or give raw bytes, wrap
 * them in a Reader and read them back through one shared stream, so each read starts where the
 * previous one stopped. The arithmetic tests skip the stream and compare matrix results with glm,
 * or other results with small hand-worked numbers. Random inputs come from fixed seeds, so a
 * failing iteration can be repeated.
 */
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "base/bx_file.h"
#include "support/SwfWriter.h"
#include "swfcore/cxform.h"
#include "swfcore/matrix.h"
#include "swfcore/point.h"
#include "swfcore/rect.h"
#include "swfcore/rgba.h"
#include "swfcore/stream.h"

using namespace swfcore;
using namespace kestrtest;

namespace {

struct Reader {
  explicit Reader(std::vector<unsigned char> data)
      : bytes(std::move(data)), file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()),
        in(&file, false) {}
  // The declaration order matters: members are initialised in this order, file is built over the
  // buffer owned by bytes, and in is built over file.
  std::vector<unsigned char> bytes;
  bx_file file;
  stream in;
};

// The implied bottom row (0, 0, 1) turns the 2 x 3 matrix into a square one that glm can multiply
// and invert.
glm::mat3 toGlm(const matrix& m) {
  // glm is column-major: column c holds (m0c, m1c, 0).
  return glm::mat3(glm::vec3(m.m_[0][0], m.m_[1][0], 0), glm::vec3(m.m_[0][1], m.m_[1][1], 0),
                   glm::vec3(m.m_[0][2], m.m_[1][2], 1));
}

matrix randomMatrix(std::mt19937& rng) {
  std::uniform_real_distribution<float> d(-4.0f, 4.0f), t(-2000.0f, 2000.0f);
  matrix m;
  m.m_[0][0] = d(rng);
  m.m_[0][1] = d(rng);
  m.m_[1][0] = d(rng);
  m.m_[1][1] = d(rng);
  m.m_[0][2] = t(rng);
  m.m_[1][2] = t(rng);
  return m;
}

}  // namespace

TEST(Records, EdgeCases) {
  {
    Reader r({0x00, 0x00});  // RECT with n = 0; the next record starts at the next byte
    // The non-zero start values show that read overwrites the old bounds even when the record has
    // no value bits.
    rect box(1, 2, 3, 4);
    box.read(&r.in);
    EXPECT_EQ(box.m_x_min, 0);
    EXPECT_EQ(box.m_y_max, 0);
    EXPECT_EQ(r.in.get_position(), 1);
    matrix m;
    m.m_[0][2] = 5;
    m.read(&r.in);  // the single byte 0x00: identity
    // The comparison is bytewise, so the translation of 5 must be gone and even a -0.0 entry would
    // fail.
    EXPECT_EQ(std::memcmp(&m, &matrix::identity, sizeof m), 0);
  }
  {
    SwfBitWriter w;
    SwfMatrix flip;
    flip.hasScale = true;
    flip.scaleX = 65536;
    flip.scaleY = -65536;
    writeMatrix(w, flip);
    Reader r(w.data());
    // The first byte holds the has-scale bit, five bits of width and two bits of scaleX. 65536 is
    // 2^16, which takes 17 bits plus a sign bit, hence 18.
    EXPECT_EQ(r.bytes[0] >> 2 & 0x1F, 18);  // n = 18
    matrix m;
    m.read(&r.in);
    EXPECT_EQ(m.m_[0][0], 1.0f);
    EXPECT_EQ(m.m_[1][1], -1.0f);
    EXPECT_TRUE(m.does_flip());
    // For a flipped matrix the x term is negated before atan2. Here that gives atan2(0, -1), so
    // the mirror reports a rotation of pi, not 0.
    EXPECT_FLOAT_EQ(m.get_rotation(), std::atan2(m.m_[1][0], -m.m_[0][0]));
  }
  for (bool alpha : {false, true}) {
    // Multipliers are 8.8 fixed point: 256 reads as 1.0 and 128 as 0.5.
    for (int value : {256, 128}) {
      SwfBitWriter w;
      SwfCxform c;
      c.hasMultiply = true;
      c.multiply[0] = value;
      writeCxform(w, c, alpha);
      Reader r(w.data());
      cxform x;
      if (alpha)
        x.read_rgba(&r.in);
      else
        x.read_rgb(&r.in);
      EXPECT_EQ(x.m_[0][0], value / 256.0f);
      EXPECT_EQ(x.m_[3][0], 1.0f);
      EXPECT_EQ(x.m_[3][1], 0.0f);
    }
  }
  {
    Reader r({1, 2, 3, 4, 5, 6, 7});
    rgba c;
    c.read(&r.in, 22);
    EXPECT_EQ((std::vector<int>{c.m_r, c.m_g, c.m_b, c.m_a}), (std::vector<int>{1, 2, 3, 255}));
    // The second read starts at byte 4, which proves that the call with 22 consumed three bytes
    // and filled in alpha 255 itself.
    c.read(&r.in, 32);
    EXPECT_EQ((std::vector<int>{c.m_r, c.m_g, c.m_b, c.m_a}), (std::vector<int>{4, 5, 6, 7}));
  }
}

TEST(Records, RandomRecordsRoundTripThroughWriterAndReader) {
  std::mt19937 rng(31);
  // In 16.16 fixed point, 1 << 22 is 64.0. These magnitudes all fit a float's 24-bit significand,
  // so the checks below can demand exact equality.
  std::uniform_int_distribution<int> twips(-200000, 200000), fixed(-(1 << 22), 1 << 22), mult(-512, 512);
  for (int i = 0; i < 500; ++i) {
    SwfRect box = {twips(rng), twips(rng), twips(rng), twips(rng)};
    SwfMatrix m;
    m.hasScale = rng() & 1;
    m.scaleX = fixed(rng);
    m.scaleY = fixed(rng);
    m.hasRotate = rng() & 1;
    m.rotateSkew0 = fixed(rng);
    m.rotateSkew1 = fixed(rng);
    // About one matrix in four gets no translation at all, so the empty translation field is
    // covered too.
    m.translateX = (rng() & 3) ? twips(rng) : 0;
    m.translateY = m.translateX ? twips(rng) : 0;
    SwfCxform c;
    c.hasAdd = rng() & 1;
    c.hasMultiply = rng() & 1;
    for (int k = 0; k < 4; ++k) {
      c.multiply[k] = mult(rng);
      c.add[k] = mult(rng) / 2;
    }
    SwfBitWriter w;
    writeRect(w, box);
    writeMatrix(w, m);
    writeCxform(w, c, false);
    writeCxform(w, c, true);
    // A marker byte after the last record: if any reader consumes too few or too many bytes, the
    // 0xAB check fails before the values are compared.
    w.u8(0xAB);
    Reader r(w.data());
    rect rb;
    rb.read(&r.in);
    matrix rm;
    rm.read(&r.in);
    cxform rgb, rgba;
    rgb.read_rgb(&r.in);
    rgba.read_rgba(&r.in);
    ASSERT_EQ(r.in.read_u8(), 0xAB);
    EXPECT_EQ(rb.m_x_min, box.xMin);
    EXPECT_EQ(rb.m_x_max, box.xMax);
    EXPECT_EQ(rb.m_y_min, box.yMin);
    EXPECT_EQ(rb.m_y_max, box.yMax);
    EXPECT_EQ(rm.m_[0][0], m.hasScale ? static_cast<float>(m.scaleX / 65536.0) : 1.0f);
    EXPECT_EQ(rm.m_[1][1], m.hasScale ? static_cast<float>(m.scaleY / 65536.0) : 1.0f);
    EXPECT_EQ(rm.m_[1][0], m.hasRotate ? static_cast<float>(m.rotateSkew0 / 65536.0) : 0.0f);
    EXPECT_EQ(rm.m_[0][1], m.hasRotate ? static_cast<float>(m.rotateSkew1 / 65536.0) : 0.0f);
    EXPECT_EQ(rm.m_[0][2], m.translateX);
    EXPECT_EQ(rm.m_[1][2], m.translateY);
    for (int k = 0; k < 4; ++k) {
      // The RGB form stores no alpha, so channel 3 must stay at multiply 1 and add 0 whatever the
      // random input holds there.
      bool alphaOfRgb = k == 3;
      EXPECT_EQ(rgb.m_[k][0], c.hasMultiply && !alphaOfRgb ? c.multiply[k] / 256.0f : 1.0f);
      EXPECT_EQ(rgb.m_[k][1], c.hasAdd && !alphaOfRgb ? c.add[k] : 0.0f);
      EXPECT_EQ(rgba.m_[k][0], c.hasMultiply ? c.multiply[k] / 256.0f : 1.0f);
      EXPECT_EQ(rgba.m_[k][1], c.hasAdd ? c.add[k] : 0.0f);
    }
  }
}

TEST(Matrix, ConcatenateInverseAndBoundsMatchGlm) {
  std::mt19937 rng(7);
  for (int i = 0; i < 200; ++i) {
    matrix a = randomMatrix(rng), b = randomMatrix(rng);
    glm::mat3 expected = toGlm(a) * toGlm(b);  // b applies first
    matrix c = a;
    c.concatenate(b);
    // glm indexes by column first, hence the swapped subscripts. The tolerance grows with the
    // expected value because translations reach the thousands.
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 3; ++col)
        EXPECT_NEAR(c.m_[row][col], expected[col][row], 1e-3f * (1 + std::fabs(expected[col][row])));

    matrix inv;
    inv.set_inverse(a);
    glm::mat3 ginv = glm::inverse(toGlm(a));
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 3; ++col)
        EXPECT_NEAR(inv.m_[row][col], ginv[col][row], 1e-3f * (1 + std::fabs(ginv[col][row])));

    // The constructor takes x min, x max, y min, y max, so the corners below combine -100 or 300
    // with -50 or 80.
    rect box(-100, 300, -50, 80);
    rect mapped = box;
    a.transform(&mapped);
    // Rotation, skew or a negative scale can make any corner the extreme one, so the expected
    // bounds come from all four.
    float xmin = 1e30f, xmax = -1e30f, ymin = 1e30f, ymax = -1e30f;
    for (glm::vec2 corner : {glm::vec2(-100, -50), glm::vec2(300, -50), glm::vec2(300, 80), glm::vec2(-100, 80)}) {
      glm::vec3 p = toGlm(a) * glm::vec3(corner, 1);
      xmin = std::min(xmin, p.x);
      xmax = std::max(xmax, p.x);
      ymin = std::min(ymin, p.y);
      ymax = std::max(ymax, p.y);
    }
    EXPECT_NEAR(mapped.m_x_min, xmin, 1e-2f);
    EXPECT_NEAR(mapped.m_x_max, xmax, 1e-2f);
    EXPECT_NEAR(mapped.m_y_min, ymin, 1e-2f);
    EXPECT_NEAR(mapped.m_y_max, ymax, 1e-2f);
    rect enclosed;
    enclosed.enclose_transformed_rect(a, box);
    EXPECT_EQ(enclosed.m_x_min, mapped.m_x_min);
    EXPECT_EQ(enclosed.m_y_max, mapped.m_y_max);

    point p(12, -34), q, back;
    a.transform(&q, p);
    a.transform_by_inverse(&back, q);
    EXPECT_NEAR(back.m_x, 12, 0.05f);
    EXPECT_NEAR(back.m_y, -34, 0.05f);
  }
}

TEST(Matrix, SingularInverseRotationAndTheFiniteGuard) {
  matrix singular;
  // The determinant is 2 * 2 - 4 * 1 = 0. With no inverse to compute, set_inverse falls back to an
  // unscaled matrix with the negated translation.
  singular.m_[0][0] = 2;
  singular.m_[0][1] = 4;
  singular.m_[1][0] = 1;
  singular.m_[1][1] = 2;
  singular.m_[0][2] = 40;
  singular.m_[1][2] = -20;
  matrix inv;
  inv.set_inverse(singular);
  EXPECT_EQ(inv.m_[0][0], 1);
  EXPECT_EQ(inv.m_[0][1], 0);
  EXPECT_EQ(inv.m_[0][2], -40);
  EXPECT_EQ(inv.m_[1][2], 20);

  matrix r;
  r.m_[0][2] = 7;
  r.set_scale_rotation(1, 1, 0);
  EXPECT_EQ(r.m_[0][0], 1);
  EXPECT_EQ(r.m_[1][0], 0);
  EXPECT_EQ(r.m_[0][2], 7);
  // With unequal scales the angle still comes back as 0.5, since the first column carries only the
  // x scale; the second carries the y scale, hence -3 * sin.
  r.set_scale_rotation(2, 3, 0.5f);
  EXPECT_FLOAT_EQ(r.get_rotation(), 0.5f);
  EXPECT_FLOAT_EQ(r.m_[0][1], -3 * std::sin(0.5f));

  matrix big;
  // 3e38 * 10 exceeds the largest float, about 3.4e38, so the product overflows to infinity.
  big.m_[0][0] = 3e38f;
  matrix k;
  k.m_[0][0] = 10;
  big.concatenate(k);
  EXPECT_EQ(big.m_[0][0], 0);  // infinite: stored as 0
  matrix a, b;
  b.m_[0][0] = std::numeric_limits<float>::quiet_NaN();
  matrix l;
  l.set_lerp(a, b, 0.5f);
  EXPECT_EQ(l.m_[0][0], 0);
  // The capture must exist before the call below, which passes one point as both result and source
  // and is expected to log an assertion.
  kestrhost::LogCapture capture;
  point p;
  a.transform(&p, p);
  EXPECT_TRUE(capture.contains("ASSERT", "transform"));
}

TEST(Cxform, ConcatenateTransformAndClamp) {
  cxform a;
  a.m_[0][0] = 0.5f;
  a.m_[0][1] = 10;
  cxform c;
  c.m_[0][0] = 0.5f;
  c.m_[0][1] = 20;
  // The argument applies first: 0.5 * (0.5 * v + 20) + 10 = 0.25 * v + 20.
  a.concatenate(c);
  EXPECT_EQ(a.m_[0][1], 20.0f);  // 10 + 0.5 * 20
  EXPECT_EQ(a.m_[0][0], 0.25f);

  cxform half;
  for (auto& ch : half.m_) {
    ch[0] = 0.5f;
    ch[1] = 10;
  }
  // 255 * 0.5 + 10 = 137.5, and the fraction is dropped, unlike in rgba::set_lerp, which rounds.
  rgba out = half.transform(rgba());
  EXPECT_EQ((std::vector<int>{out.m_r, out.m_g, out.m_b, out.m_a}), (std::vector<int>{137, 137, 137, 137}));
  cxform wild;
  wild.m_[0][0] = 3;
  wild.m_[1][1] = -300;
  wild.m_[2][0] = -2;
  wild.m_[3][1] = 400;
  // The raw results are 300, -200, -200 and 500, so each channel must saturate to 0 or 255 instead
  // of wrapping.
  rgba w = wild.transform(rgba(100, 100, 100, 100));
  EXPECT_EQ((std::vector<int>{w.m_r, w.m_g, w.m_b, w.m_a}), (std::vector<int>{255, 0, 0, 255}));
  // clamp limits the transform itself: multipliers to 0..1 and addends to -255..255.
  wild.clamp();
  EXPECT_EQ(wild.m_[0][0], 1);
  EXPECT_EQ(wild.m_[1][1], -255);
  EXPECT_EQ(wild.m_[2][0], 0);
  EXPECT_EQ(wild.m_[3][1], 255);
}

TEST(Rgba, LerpRoundsHalfUpAndPointHelpers) {
  rgba a(0, 0, 0, 0), b(255, 255, 255, 255), c;
  c.set_lerp(a, b, 0.5f);
  EXPECT_EQ(c.m_r, 128);
  c.set_lerp(b, a, 0.25f);
  EXPECT_EQ(c.m_g, 191);  // 255 - 63.75 + 0.5 = 191.75
  point p(30, 40);
  EXPECT_EQ(p.get_length(), 50);
  // A pixel is 20 twips, so 30 becomes 1.5.
  p.twips_to_pixels();
  EXPECT_EQ(p.m_x, 1.5f);
  p.pixels_to_twips();
  EXPECT_EQ(p.m_y, 40);
  EXPECT_TRUE(point(0.0f, 1).bitwise_equal(point(0.0f, 1)));
  // 0.0f == -0.0f is true in C++, but the sign bits differ, so a bitwise comparison must tell them
  // apart.
  EXPECT_FALSE(point(0.0f, 1).bitwise_equal(point(-0.0f, 1)));
  rect r(20, 40, 60, 80), s;
  r.twips_to_pixels();
  EXPECT_EQ(r.m_x_max, 2);
  s.set_lerp(rect(0, 0, 0, 0), rect(10, 20, 30, 40), 0.5f);
  EXPECT_EQ(s.m_y_max, 20);
}
