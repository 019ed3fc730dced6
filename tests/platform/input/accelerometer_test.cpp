/*
 * Feeds hand-made readings to the motion sensors and compares the low-pass filter with a
 * separately computed one. The sensor tests check that each reading moves the current values into
 * the previous ones and widens the stored extremes. The filter tests chain two sections, the
 * output of the first feeding the second, and run a double-precision reference on the same
 * samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "platform/input/Accelerometer.h"
#include "platform/input/Gyroscope.h"
#include "platform/input/glFilter.h"

namespace {
const float kHalfPi = 1.5707963f;
}

TEST(Accelerometer, StartsAtMinusHalfPiAndKeepsTheSignWhenTheAxisIsZero) {
  Accelerometer start;
  EXPECT_NEAR(-kHalfPi, start.m_angle1, 1e-6);
  EXPECT_NEAR(-kHalfPi, start.m_angle2, 1e-6);
  EXPECT_NEAR(-kHalfPi, start.m_angle3, 1e-6);

  Accelerometer first;
  first.moved(0, 1, 1);  // x = 0 at the first reading: the previous angle is -pi/2
  EXPECT_NEAR(-kHalfPi, first.m_angle1, 1e-6);

  Accelerometer a;
  a.moved(1, 1, 1);
  EXPECT_NEAR(std::atan2(1.0f, 1.0f), a.m_angle1, 1e-6);
  // The previous angle was +pi/4, so a zero x now gives +pi/2, where the fresh object above gave
  // -pi/2.
  a.moved(0, 0, 5);
  EXPECT_NEAR(kHalfPi, a.m_angle1, 1e-6);
  EXPECT_NEAR(kHalfPi, a.m_angle2, 1e-6);
  EXPECT_NEAR(0.0f, a.m_angle3, 1e-6);
  EXPECT_NEAR(0.7853982f, a.m_prevAngle1, 1e-6);
  EXPECT_EQ(1.0f, a.m_prevX);
  EXPECT_EQ(5.0f, a.m_z);
  EXPECT_EQ(0.0f, a.m_minX);
  EXPECT_EQ(5.0f, a.m_maxZ);
  a.moved(-2, 3, -4);
  EXPECT_EQ(-2.0f, a.m_minX);
  EXPECT_EQ(-4.0f, a.m_minZ);
  EXPECT_EQ(3.0f, a.m_maxY);
}

TEST(Gyroscope, SecondTripleFillsPairsOneThreeTwo) {
  Gyroscope g;
  g.moved(1, 2, 3, 4, 5, 6);
  // The last three arguments land in pairs 1, 3 and 2: 8 goes to m_cur1, 9 to m_cur3 and 10 to
  // m_cur2, while the earlier 4, 5 and 6 move to the matching m_prev fields.
  g.moved(-1, 7, 0, 8, 9, 10);
  EXPECT_EQ(-1.0f, g.m_x);
  EXPECT_EQ(1.0f, g.m_prevX);
  EXPECT_EQ(-1.0f, g.m_minX);
  EXPECT_EQ(7.0f, g.m_maxY);
  EXPECT_EQ(8.0f, g.m_cur1);
  EXPECT_EQ(4.0f, g.m_prev1);
  EXPECT_EQ(10.0f, g.m_cur2);
  EXPECT_EQ(6.0f, g.m_prev2);
  EXPECT_EQ(9.0f, g.m_cur3);
  EXPECT_EQ(5.0f, g.m_prev3);
}

TEST(Accelerometer, SingletonIsMadeOnceAndDeletedOnRequest) {
  Accelerometer* a = Singleton<Accelerometer>::ManageInstance(false);
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(a, Singleton<Accelerometer>::ManageInstance(false));
  EXPECT_EQ(nullptr, Singleton<Accelerometer>::ManageInstance(true));
  EXPECT_EQ(nullptr, Singleton<Accelerometer>::PeekInstance());
  // Deleting when no instance is left is allowed and again returns null.
  EXPECT_EQ(nullptr, Singleton<Accelerometer>::ManageInstance(true));
}

// A fourth-order Butterworth low-pass designed independently of the filter's section
// formula: analog prototype poles, prewarped cut-off, bilinear transform of each pole,
// gain normalised at DC, expanded into one direct-form polynomial.
class ReferenceButterworth4 {
 public:
  ReferenceButterworth4(double cutoff, double rate) {
    const double pi = 3.14159265358979323846;
    const int n = 4;
    // Prewarping makes the bilinear transform put the cut-off at the requested frequency; for 6
    // and 60 it gives 120 * tan(0.1 pi), about 39.
    double wa = 2.0 * rate * std::tan(pi * cutoff / rate);
    std::vector<std::complex<double>> poly = {1.0};
    std::complex<double> gain = 1.0;
    for (int k = 0; k < n; ++k) {
      // For n = 4 the angles are 112.5, 157.5, 202.5 and 247.5 degrees, all in the left
      // half-plane, so the poles are stable.
      std::complex<double> s = wa * std::exp(std::complex<double>(0, pi * (2 * k + n + 1) / (2.0 * n)));
      std::complex<double> z = (2.0 * rate + s) / (2.0 * rate - s);
      // Each pole's factor is scaled to gain 1 at DC.
      gain *= (1.0 - z) / 2.0;
      std::vector<std::complex<double>> next(poly.size() + 1, 0.0);
      for (size_t i = 0; i < poly.size(); ++i) {
        next[i] += poly[i];
        // Multiplies the polynomial by (1 - z q), q being a delay of one sample.
        next[i + 1] -= z * poly[i];
      }
      poly = next;
    }
    const double binomial[5] = {1, 4, 6, 4, 1};
    for (int i = 0; i <= n; ++i) {
      // The poles come in conjugate pairs, so the imaginary parts cancel and taking the real part
      // drops only rounding error.
      m_b[i] = gain.real() * binomial[i];
      m_a[i] = poly[i].real();
    }
  }
  double filter(double x) {
    // Shifts from the oldest entry down, so no sample is overwritten before it is copied.
    for (int i = 4; i > 0; --i) {
      m_x[i] = m_x[i - 1];
      m_y[i] = m_y[i - 1];
    }
    m_x[0] = x;
    double y = 0;
    for (int i = 0; i <= 4; ++i) y += m_b[i] * m_x[i];
    for (int i = 1; i <= 4; ++i) y -= m_a[i] * m_y[i];
    m_y[0] = y / m_a[0];
    return m_y[0];
  }

 private:
  double m_b[5], m_a[5];
  double m_x[5] = {0}, m_y[5] = {0};
};

TEST(glFilter, TwoSectionsMatchAFourthOrderButterworth) {
  const float cutoff = 6.0f, rate = 60.0f;
  glFilter low, high;
  low.init(cutoff, rate, 0);
  high.init(cutoff, rate, 1);
  ReferenceButterworth4 reference(cutoff, rate);

  // The first two samples pass through; with equal values that is the filter's steady
  // state, which the reference reaches after a long run of the same value.
  const float start = 0.25f;
  EXPECT_EQ(start, high.filter(low.filter(start)));
  EXPECT_EQ(start, high.filter(low.filter(start)));
  // The reference starts from zero history and needs this run to settle at the start value.
  for (int i = 0; i < 4000; ++i) reference.filter(start);

  // A fixed seed repeats the same noise in every run.
  unsigned seed = 12345;
  double worst = 0;
  for (int i = 0; i < 600; ++i) {
    seed = seed * 1103515245u + 12345u;
    float noise = static_cast<float>((seed >> 8) & 0xffff) / 65535.0f - 0.5f;
    float sample = std::sin(i * 0.21f) + (i % 37 == 0 ? 2.0f : 0.0f) + 0.3f * noise;
    double expected = reference.filter(sample);
    double got = high.filter(low.filter(sample));
    worst = std::fmax(worst, std::fabs(expected - got));
  }
  EXPECT_LT(worst, 2e-5);
}

TEST(glFilter, FirstTwoInputsComeBackUnchanged) {
  glFilter f;
  f.init(5.0f, 50.0f, 0);
  EXPECT_EQ(3.0f, f.filter(3.0f));
  EXPECT_EQ(-7.5f, f.filter(-7.5f));
  float third = f.filter(1.0f);
  // The first two outputs equal their inputs, so -7.5 and 3 serve both as past inputs and as past
  // outputs.
  EXPECT_FLOAT_EQ(f.b0 * 1.0f + f.b1 * -7.5f + f.b2 * 3.0f - f.a1 * -7.5f - f.a2 * 3.0f, third);
}
