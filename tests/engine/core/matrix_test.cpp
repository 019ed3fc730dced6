/*
 * Tests CMatrix4 against glm, with attention to the flag that marks a matrix as definitely the
 * identity. Writable element access clears that flag, while inversion and the mult calls trust it
 * and copy instead of calculating. Several tests therefore set the flag over elements that are not
 * the identity, which makes a shortcut visible in the result. Random matrices from the shared
 * seeded generator are converted to glm, and results are compared within a tolerance or exactly,
 * as the operation allows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <glm/glm.hpp>

#include "core/CMatrix4.h"
#include "math_test_support.h"

using strova::core::CMatrix4;
using strova::core::IdentityMatrix;
using strova::core::vector3d;
using kestrtest::fromGlm;
using kestrtest::toGlm;
typedef CMatrix4<float> M4;

namespace {

M4 scaleMatrix(float s) {
  M4 m;
  // The determinant is therefore s cubed, not s to the fourth. These writes also clear the
  // identity flag, so callers get real arithmetic even for s = 1.
  m[0] = m[5] = m[10] = s;  // m[15] stays 1
  return m;
}

// Compares elements exactly and ignores the identity flag, which tests check separately.
void expectSameElements(const M4& a, const M4& b) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a[i], b[i]) << "element " << i;
}

}  // namespace

TEST(CMatrix4, ConstructionKindsAndTheIdentityFlag) {
  const M4 identity;
  EXPECT_TRUE(identity.getDefinitelyIdentityMatrix());
  expectSameElements(identity, fromGlm(glm::mat4(1.0f)));

  // Uninitialised: whatever the memory held, flag clear.
  M4* raw = new M4(M4::EM4CONST_NOTHING);  // zero-filling operator new
  EXPECT_FALSE(raw->getDefinitelyIdentityMatrix());
  EXPECT_EQ((*raw)[0], 0.0f);
  delete raw;

  M4 copy(identity, M4::EM4CONST_COPY);
  EXPECT_TRUE(copy.getDefinitelyIdentityMatrix());

  // Any writable element access clears the flag; constant access does not.
  M4 m;
  // Reading through a const reference selects the constant operator; m[3] on the non-const object
  // would clear the flag even for a read.
  const M4& cm = m;
  (void)cm[3];
  EXPECT_TRUE(m.getDefinitelyIdentityMatrix());
  // Element 3 was already 0, so only the flag changes: a clear flag means "not known", not "not
  // the identity".
  m[3] = 0.0f;
  EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
  EXPECT_TRUE(m.isIdentity());  // the elements still are the identity

  EXPECT_TRUE(IdentityMatrix.getDefinitelyIdentityMatrix());
  expectSameElements(IdentityMatrix, M4());
}

TEST(CMatrix4, InverseAgreesWithGlmOnRandomMatrices) {
  kestrtest::Random rng(0x5eed1234u);
  int inverted = 0;
  for (int n = 0; n < 500; ++n) {
    const M4 m = kestrtest::randomMatrix(rng, 2.0f);
    const glm::mat4 g = toGlm(m);
    const float det = glm::determinant(g);
    if (std::fabs(det) < 1e-2f) continue;  // ill-conditioned: not a fair comparison in floats
    M4 inverse(M4::EM4CONST_NOTHING);
    ASSERT_TRUE(m.getInverse(inverse)) << "det " << det;
    EXPECT_FALSE(inverse.getDefinitelyIdentityMatrix());
    const glm::mat4 expected = glm::inverse(g);
    // The allowed error scales with the largest element of the inverse, with a small absolute
    // floor.
    EXPECT_LE(kestrtest::maxDifference(toGlm(inverse), expected), 1e-4f * kestrtest::maxAbs(expected) + 1e-5f)
        << "matrix " << n;
    // And the product with the original is the identity.
    EXPECT_LE(kestrtest::maxDifference(toGlm(inverse) * g, glm::mat4(1.0f)), 1e-3f);
    ++inverted;
  }
  // Makes sure the determinant filter left enough matrices to compare.
  EXPECT_GT(inverted, 400);
}

TEST(CMatrix4, InverseFailsAtOrBelowTheDeterminantThreshold) {
  // Random matrices scaled so that their determinant lands on either side of 1e-6
  // (det scales with s^4); glm's determinant says which side.
  kestrtest::Random rng(77);
  int failures = 0, successes = 0;
  for (int n = 0; n < 400; ++n) {
    M4 m = kestrtest::randomMatrix(rng, 1.0f);
    // With s = 0.005 the determinant shrinks by 6.25e-10 and with s = 0.1 by 1e-4, so the range
    // puts matrices on both sides of the threshold.
    const float s = rng.uniform(0.005f, 0.1f);
    for (int i = 0; i < 16; ++i) m[i] *= s;
    const double det = glm::determinant(glm::dmat4(toGlm(m)));
    if (std::fabs(std::fabs(det) - 1e-6) < 1e-8) continue;  // too close to call in floats
    M4 target(M4::EM4CONST_NOTHING);
    // A marker in each element shows whether a failed inversion wrote part of its result.
    for (int i = 0; i < 16; ++i) target[i] = 42.0f;
    const bool ok = m.getInverse(target);
    EXPECT_EQ(ok, std::fabs(det) > 1e-6) << "det " << det;
    if (!ok) {
      for (int i = 0; i < 16; ++i) ASSERT_EQ(target[i], 42.0f);
      ++failures;
    } else {
      ++successes;
    }
  }
  // Both outcomes must occur often enough for the threshold to be tested from each side.
  EXPECT_GT(failures, 20);
  EXPECT_GT(successes, 20);
}

TEST(CMatrix4, InverseEdgeCases) {
  struct Case {
    float scale;
    bool inverts;
  } cases[] = {
      {0.001f, false},  // determinant 1e-9
      {0.1f, true},     // 0.001
      {2.0f, true},
  };
  for (const Case& c : cases) {
    const M4 m = scaleMatrix(c.scale);
    M4 target(M4::EM4CONST_NOTHING);
    target.makeIdentity();
    // Makes the target differ from a plain identity, so a failed call that reset it would be
    // noticed.
    target[1] = 5.0f;
    const M4 before = target;
    EXPECT_EQ(m.getInverse(target), c.inverts) << c.scale;
    if (c.inverts) {
      EXPECT_FLOAT_EQ(target[0], 1.0f / c.scale);
      EXPECT_FLOAT_EQ(target[15], 1.0f);
      EXPECT_FALSE(target.getDefinitelyIdentityMatrix());
    } else {
      expectSameElements(target, before);
    }
  }

  // A flagged matrix is copied, even when its elements were changed behind the flag.
  M4 flagged;
  flagged[12] = 7.0f;
  // The flag must be set after the element write, because that write clears it. A calculated
  // inverse would hold -7 in element 12, so 7 proves the copy.
  flagged.setDefinitelyIdentityMatrix(true);
  M4 target(M4::EM4CONST_NOTHING);
  ASSERT_TRUE(flagged.getInverse(target));
  EXPECT_TRUE(target.getDefinitelyIdentityMatrix());
  EXPECT_EQ(target[12], 7.0f);

  // In place.
  M4 m = scaleMatrix(4.0f);
  // Undoing a scale of 4 and this translation gives -1/4 and -3/4 for the x and z offsets.
  m.setTranslation(vector3d<float>(1, 2, 3));
  ASSERT_TRUE(m.makeInverse());
  EXPECT_FLOAT_EQ(m[0], 0.25f);
  EXPECT_FLOAT_EQ(m[12], -0.25f);
  EXPECT_FLOAT_EQ(m[14], -0.75f);
}

TEST(CMatrix4, ProductsAgreeWithGlm) {
  kestrtest::Random rng(99);
  for (int n = 0; n < 50; ++n) {
    const M4 a = kestrtest::randomMatrix(rng, 3.0f);
    const M4 b = kestrtest::randomMatrix(rng, 3.0f);
    const glm::mat4 expected = toGlm(a) * toGlm(b);

    // Starting as a flagged identity shows that the product clears a flag left in its destination.
    M4 full(M4::EM4CONST_IDENTITY);
    full.setbyproduct_nocheck(a, b);
    EXPECT_FALSE(full.getDefinitelyIdentityMatrix());
    EXPECT_LE(kestrtest::maxDifference(toGlm(full), expected), 1e-4f);
    EXPECT_LE(kestrtest::maxDifference(toGlm(a * b), expected), 1e-4f);

    // Affine: both bottom rows taken as 0, 0, 0, 1.
    glm::mat4 ga = toGlm(a), gb = toGlm(b);
    // In glm, ga[c][3] is the bottom row. The random operands hold other values there, so
    // agreement shows that mult34 disregards them.
    for (int c = 0; c < 4; ++c) ga[c][3] = gb[c][3] = (c == 3 ? 1.0f : 0.0f);
    M4 affine(M4::EM4CONST_NOTHING);
    a.mult34(b, affine);
    EXPECT_FALSE(affine.getDefinitelyIdentityMatrix());
    EXPECT_LE(kestrtest::maxDifference(toGlm(affine), ga * gb), 1e-4f);
  }
}

TEST(CMatrix4, ProductsWithAFlaggedOperandCopyTheOther) {
  // The shortcut trusts the flag: an identity flagged over other elements shows it.
  M4 flagged;
  flagged[0] = 3.0f;
  flagged.setDefinitelyIdentityMatrix(true);
  M4 other(M4::EM4CONST_NOTHING);
  // Distinct values from 1 to 16 make a misplaced element visible.
  for (int i = 0; i < 16; ++i) other[i] = static_cast<float>(i + 1);

  expectSameElements(flagged.mult(other), other);
  expectSameElements(other.mult(flagged), other);
  M4 out(M4::EM4CONST_NOTHING);
  expectSameElements(flagged.mult34(other, out), other);
  // An affine product would have 0 here, since element 3 belongs to the bottom row.
  EXPECT_EQ(out[3], 4.0f);  // a copy, not an affine product
  expectSameElements(other.mult34(flagged, out), other);

  // setbyproduct_nocheck takes no shortcut.
  M4 full(M4::EM4CONST_NOTHING);
  full.setbyproduct_nocheck(flagged, other);
  // The 3 hidden under the flag takes part in the sum; a shortcut copy would give 1.
  EXPECT_EQ(full[0], 3.0f * 1.0f);
}

TEST(CMatrix4, TransposeAndPointTransform) {
  kestrtest::Random rng(5);
  const M4 m = kestrtest::randomMatrix(rng, 5.0f);
  M4 t(M4::EM4CONST_NOTHING);
  m.getTransposed(t);
  EXPECT_FALSE(t.getDefinitelyIdentityMatrix());
  EXPECT_EQ(kestrtest::maxDifference(toGlm(t), glm::transpose(toGlm(m))), 0.0f);
  // Transposing a flagged identity keeps the flag, unlike the general case above.
  EXPECT_TRUE(M4().getTransposed().getDefinitelyIdentityMatrix());
  M4 self = m;
  // Source and destination are the same object, so no element may be overwritten before its mirror
  // has been read.
  self.getTransposed(self);
  expectSameElements(self, t);

  const vector3d<float> p(1.5f, -2.0f, 0.25f);
  vector3d<float> out;
  m.transformVect(out, p);
  // A w of 1 means the translation applies to the point.
  const glm::vec4 expected = toGlm(m) * glm::vec4(p.X, p.Y, p.Z, 1.0f);
  EXPECT_FLOAT_EQ(out.X, expected.x);
  EXPECT_FLOAT_EQ(out.Y, expected.y);
  EXPECT_FLOAT_EQ(out.Z, expected.z);
}
