// Emission domains and the library generator, against numpy (particle_oracle.py): every
// kind's generate sequence from a seed, with and without a transform, and its draw count;
// the name hash; the generator against std::minstd_rand. Then the shapes' edge cases.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/ParticleOracleFile.h"
#include "ps/PDomain.h"
#include "ps/PSRandom.h"
#include "ps/hashString.h"

namespace strova {
namespace ps {
namespace {

using core::vector3df;
typedef core::CMatrix4<float> Matrix;

// A point is scaled first, then rotated, then moved. The angle is in degrees and the axis may have
// any length but zero, as it is normalized here.
Matrix frame(const glm::vec3& translation, float degrees, const glm::vec3& axis, float scale) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), translation);
  m = glm::rotate(m, glm::radians(degrees), glm::normalize(axis));
  m = glm::scale(m, glm::vec3(scale));
  Matrix out;
  std::memcpy(out.pointer(), glm::value_ptr(m), sizeof(float) * 16);
  // The raw copy does not touch the matrix's identity mark, so it is cleared here.
  out.setDefinitelyIdentityMatrix(false);
  return out;
}

// A domain the oracle can build: its kind and constructor arguments.
struct SDomainCase {
  // Kind selects the constructor in build and is also the name written to the oracle; Args is the
  // flat argument list that both sides read.
  const char* Kind;
  std::vector<double> Args;
};

std::unique_ptr<PDomain> build(const SDomainCase& c) {
  const std::vector<double>& a = c.Args;
  // Reads three numbers in a row as a vector, unchecked. For a cylinder2 of {0, 0, 0, 1, 2, 0.5,
  // 1.5, 0.25}, v(0) and v(3) are the end points (0, 0, 0) and (1, 2, 0.5), and the radii follow
  // at 6 and 7.
  auto v = [&](int i) { return vector3df(float(a[i]), float(a[i + 1]), float(a[i + 2])); };
  const std::string k = c.Kind;
  if (k == "point") return std::unique_ptr<PDomain>(new PDPoint(v(0)));
  if (k == "line") return std::unique_ptr<PDomain>(new PDLine(v(0), v(3)));
  if (k == "box2") return std::unique_ptr<PDomain>(new PDBox(v(0), v(3)));
  if (k == "box3") return std::unique_ptr<PDomain>(new PDBox(float(a[0]), float(a[1]), float(a[2])));
  if (k == "cylinder2") return std::unique_ptr<PDomain>(new PDCylinder(v(0), v(3), float(a[6]), float(a[7])));
  if (k == "cylinderhr") return std::unique_ptr<PDomain>(new PDCylinder(float(a[0]), float(a[1])));
  if (k == "cone") return std::unique_ptr<PDomain>(new PDCone(v(0), v(3), float(a[6]), float(a[7])));
  if (k == "sphere") return std::unique_ptr<PDomain>(new PDSphere(v(0), float(a[3]), float(a[4])));
  // A name not matched above also ends here, so a new kind needs its own line before this one.
  return std::unique_ptr<PDomain>(new PDBlob(v(0), float(a[3])));
}

std::vector<double> elements(const Matrix& m) {
  std::vector<double> out;
  for (int i = 0; i < 16; ++i) out.push_back(m[i]);
  return out;
}

TEST(ParticleOracle, GeneratorHashAndDomainsAgreeWithNumpy) {
  kestrtest::ParticleOracleFile file;
  // 1 and 2147483646 are the lowest and highest states a generator of modulus 2147483647 can hold.
  const int32_t seeds[] = {1, 123456789, 42, 2147483646, 987654};
  for (int32_t seed : seeds) {
    PSRandom g(seed);
    std::vector<double> values;
    for (int i = 0; i < 200; ++i) values.push_back(g.Randf());
    file.begin("random");
    file.number("seed", seed);
    file.numbers("values", values);
    file.end();
  }
  const char* names[] = {"", "a", "abc", "\xE9", "BirthRate", "SpinKeepAlignedToMotion", "\x80\xff z"};
  for (const char* name : names) {
    std::vector<double> bytes;
    // Where char is signed, a byte such as 0xE9 would otherwise be written as -23 instead of 233.
    for (const char* p = name; *p; ++p) bytes.push_back(static_cast<unsigned char>(*p));
    file.begin("hash");
    file.numbers("bytes", bytes);
    file.number("hash", hashString(name));
    file.end();
  }
  // Besides plain shapes, the list has box corners out of order, radii given in either order, and
  // equal radii, which leave only a surface.
  const SDomainCase cases[] = {
      {"point", {1, 2, 3}},
      {"line", {1, 0, 0, 3, 4, -2}},
      {"box2", {1, 1, 1, -1, -2, 3}},
      {"box3", {4, 2, 1}},
      {"cylinder2", {0, 0, 0, 1, 2, 0.5, 1.5, 0.25}},
      {"cylinder2", {0, 0, 0, 0, 0, 3, 1, 1}},
      {"cylinderhr", {2, 1}},
      {"cone", {0, 1, 0, 0, -1, 0, 0.5, 2}},
      {"cone", {0, 0, 0, 3, 0, 0, 1, 1}},
      {"sphere", {1, -1, 2, 0, 3}},
      {"sphere", {0, 0, 0, 2, 2}},
      {"sphere", {0, 0, 0, 1, 2.5}},
      {"blob", {1, 2, 3, 0.75}},
  };
  const Matrix moved = frame(glm::vec3(5, -2, 1), 37, glm::vec3(1, 2, 0.5f), 1.5f);
  for (const SDomainCase& c : cases) {
    for (int transformed = 0; transformed < 2; ++transformed) {
      // Built anew for each pass, because transform changes the domain in place.
      std::unique_ptr<PDomain> d = build(c);
      if (transformed) d->transform(moved);
      PSRandom g(20240 + transformed);
      std::vector<vector3df> points;
      for (int i = 0; i < 64; ++i) points.push_back(d->generate(g));
      file.begin("domains");
      file.text("kind", c.Kind);
      file.numbers("args", c.Args);
      if (transformed) file.numbers("matrix", elements(moved));
      file.number("seed", 20240 + transformed);
      file.points("points", points);
      // The state after 64 points shows whether the same number of draws was used, even where the
      // points agree.
      file.number("state", g.getState());
      file.number("size", d->size());
      file.end();
    }
  }
  EXPECT_TRUE(file.check("domains.json"));
}

TEST(ParticleRandom, EqualsMinstdRandFromFiveSeeds) {
  const int32_t seeds[] = {1, 123456789, 48271, 2147483646, 77};
  for (int32_t seed : seeds) {
    PSRandom g(seed);
    std::minstd_rand reference(static_cast<std::minstd_rand::result_type>(seed));
    for (int i = 0; i < 10000; ++i) {
      const float r = g.Randf();
      // Must advance once for each Randf, or the two sequences fall out of step.
      const std::minstd_rand::result_type want = reference();
      ASSERT_EQ(static_cast<uint32_t>(g.getState()), want) << "seed " << seed << " step " << i;
      // The divisor is the modulus. The state is never 0, so the result stays above 0, but the
      // highest states round to exactly 1 as a float. Ranges built on it are therefore open below
      // and closed above.
      ASSERT_EQ(r, static_cast<float>(want / 2147483647.0));
    }
  }
}

// The draws a generate makes, by the state it leaves.
int drawsOf(const PDomain& d, int32_t seed) {
  // Runs generate on one generator, then steps a twin from the same seed until the states meet;
  // the steps taken are the draws. Gives -1 if 999 steps are not enough.
  PSRandom g(seed), probe(seed);
  d.generate(g);
  for (int n = 0; n < 1000; ++n) {
    if (probe.getState() == g.getState()) return n;
    probe.Randf();
  }
  return -1;
}

TEST(ParticleDomain, BoxesFromCornersExtentsAndTransforms) {
  // Any two opposite corners give the same box, as the constructor sorts them on each axis.
  const PDBox a(vector3df(1, 1, 1), vector3df(-1, -1, -1)), b(vector3df(-1, -1, -1), vector3df(1, 1, 1));
  EXPECT_EQ(a.Corner, b.Corner);
  EXPECT_EQ(a.FarCorner, b.FarCorner);
  EXPECT_EQ(a.SizeSum, 6);
  const PDBox extents(4, 2, 1);
  // The size of a box is the sum of its edges, 4 + 2 + 1, not its volume.
  EXPECT_EQ(extents.size(), 7);
  EXPECT_EQ(extents.getType(), 0);
  PSRandom g(99);
  for (int i = 0; i < 500; ++i) {
    const vector3df p = extents.generate(g);
    // The extents are centred on the origin, so an edge of 4 spans -2 to 2. The lower side is open
    // because Randf does not return 0.
    EXPECT_TRUE(p.X > -2 && p.X <= 2 && p.Y > -1 && p.Y <= 1 && p.Z > -0.5f && p.Z <= 0.5f);
    EXPECT_TRUE(extents.within(p));
  }
  EXPECT_EQ(drawsOf(extents, 5), 3);
  PDBox placed(vector3df(0, 0, 0), vector3df(2, 2, 2));
  // transform keeps the edge lengths but centres the box on the matrix's translation, so even an
  // identity moves this one from 0..2 to -1..1.
  placed.transform(Matrix());
  EXPECT_EQ(placed.Corner, vector3df(-1, -1, -1));
  EXPECT_EQ(placed.FarCorner, vector3df(1, 1, 1));
  EXPECT_TRUE(placed.within(vector3df(1, -1, 0)));
  EXPECT_FALSE(placed.within(vector3df(1.01f, 0, 0)));
}

TEST(ParticleDomain, SpheresThinAndSolid) {
  const PDSphere thin(vector3df(1, 2, 3), 2, 2);
  EXPECT_TRUE(thin.Thin);
  PSRandom g(31);
  for (int i = 0; i < 300; ++i) {
    // Kept so that drawsOf can repeat this same point from its starting state.
    const int32_t before = g.getState();
    const vector3df p = thin.generate(g);
    EXPECT_NEAR(p.getDistanceFrom(vector3df(1, 2, 3)), 2, 1e-5);
    // Each try at a point takes three draws and a failed try is repeated, so the count varies but
    // stays a multiple of three.
    EXPECT_EQ(drawsOf(thin, before) % 3, 0);
  }
  const PDSphere solid(vector3df(0, 0, 0), 0, 3);
  EXPECT_FALSE(solid.Thin);
  float nearest = 3, farthest = 0;
  for (int i = 0; i < 2000; ++i) {
    const float r = solid.generate(g).getLength();
    EXPECT_GT(r, 0);
    EXPECT_LE(r, 3.0001f);
    nearest = std::min(nearest, r);
    farthest = std::max(farthest, r);
  }
  // With a uniform radius about 1 sample in 60 falls below 0.05, some 33 of the 2000. Uniform in
  // volume it would be about 1 in 216000.
  EXPECT_LT(nearest, 0.05f);  // uniform in radius, not in volume
  EXPECT_GT(farthest, 2.95f);
  // The volume of the outer sphere, 27 x 4.18879, about 113.1.
  EXPECT_EQ(solid.size(), static_cast<float>(9 * 4.1887903296220665 * 3) - 0.0f);
  // The radii are given in reverse; the larger one still becomes Outer. The transform then
  // replaces the centre with the translation, and its scale of 3 leaves the radius at 1.
  PDSphere moved(vector3df(4, 4, 4), 1, 0);
  moved.transform(frame(glm::vec3(1, 2, 3), 90, glm::vec3(0, 0, 1), 3));
  EXPECT_EQ(moved.Centre, vector3df(1, 2, 3));
  EXPECT_EQ(moved.Outer, 1);
}

TEST(ParticleDomain, CylinderConePointAndLineTransforms) {
  PDCylinder c(2, 1);
  EXPECT_EQ(c.Shape.U, vector3df(1, 0, 0));
  EXPECT_EQ(c.Shape.V, vector3df(0, 0, 1));
  Matrix shift;
  shift.setTranslation(vector3df(5, 0, 0));
  c.transform(shift);
  c.transform(shift);  // rebuilt from its height: the same cylinder
  // Height 2 is centred along y, so the base lies at -1 and the axis is (0, 2, 0).
  EXPECT_EQ(c.Shape.Base, vector3df(5, -1, 0));
  EXPECT_EQ(c.Shape.Axis, vector3df(0, 2, 0));
  PSRandom g(7);
  for (int i = 0; i < 500; ++i) {
    const vector3df p = c.generate(g);
    EXPECT_LE((p.X - 5) * (p.X - 5) + p.Z * p.Z, 1.00001f);
    EXPECT_TRUE(p.Y > -1 && p.Y <= 1);
  }
  PDCone cone(vector3df(0, 0, 0), vector3df(0, 2, 0), 1, 0.5f);
  const PDCone before = cone;
  cone.transform(frame(glm::vec3(3, 3, 3), 45, glm::vec3(1, 0, 0), 2));
  // A cone ignores transform: its shape stays the same to the byte.
  EXPECT_EQ(std::memcmp(&cone.Shape, &before.Shape, sizeof(SRoundShape)), 0);
  // Halfway along the axis the outer radius 1 has grown to 0.5 and the inner 0.5 to 0.25, so 0.4
  // lies between them and 0.6 lies outside.
  EXPECT_TRUE(cone.within(vector3df(0.4f, 1, 0)));
  EXPECT_FALSE(cone.within(vector3df(0.6f, 1, 0)));
  EXPECT_FALSE(cone.within(vector3df(0.2f, 1, 0)));  // inside the inner cone
  PDPoint point(vector3df(1, 1, 1));
  Matrix t;
  t.setTranslation(vector3df(0, 2, 0));
  point.transform(t);
  EXPECT_TRUE(point.within(vector3df(1, 3, 1)));
  // A point, unlike the box and the cylinder, adds up its transforms: y goes from 1 to 3 to 5.
  point.transform(t);
  EXPECT_FALSE(point.within(vector3df(1, 3, 1)));
  EXPECT_TRUE(point.within(vector3df(1, 5, 1)));
  EXPECT_EQ(drawsOf(point, 3), 0);
  const PDLine zero(vector3df(1, 2, 3), vector3df(1, 2, 3));
  // A line without length contains nothing, not even its own point, though generate still returns
  // that point.
  EXPECT_FALSE(zero.within(vector3df(1, 2, 3)));
  EXPECT_EQ(zero.generate(g), vector3df(1, 2, 3));
  const PDLine line(vector3df(0, 0, 0), vector3df(2, 0, 0));
  EXPECT_TRUE(line.within(vector3df(5, 0, 0)));  // the ray goes on past the end
  EXPECT_FALSE(line.within(vector3df(1, 1, 0)));
  EXPECT_EQ(line.size(), 2);
}

TEST(ParticleDomain, CopiesAreIndependentAndBlobTestsWithLrand48) {
  const PDBox box(3, 2, 1);
  std::unique_ptr<PDomain> copy(box.copy());
  EXPECT_EQ(copy->getType(), 0);
  Matrix t;
  t.setTranslation(vector3df(10, 0, 0));
  copy->transform(t);
  // The copy now spans x from 8.5 to 11.5, while the original still holds the origin.
  EXPECT_FALSE(copy->within(vector3df(0, 0, 0)));
  EXPECT_TRUE(box.within(vector3df(0, 0, 0)));
  const PDBlob blob(vector3df(0, 0, 0), 1);
  srand48(5);
  const long first = lrand48();
  // within on a blob is itself random and draws from lrand48. Seeding again makes it use the very
  // number just read into first.
  srand48(5);
  // The density at the centre, 1 / sqrt(2 pi) for a deviation of 1, is compared with the draw
  // scaled to 0..1, so the centre is accepted about 40 times in 100.
  EXPECT_TRUE(blob.within(vector3df(0, 0, 0)) == (0.3989423f > float(first) * 4.656613e-10f));
  // At 100 deviations the density underflows to zero, so no draw can accept the point.
  EXPECT_FALSE(blob.within(vector3df(100, 0, 0)));
  EXPECT_EQ(blob.size(), 1);
  std::unique_ptr<PDomain> blobCopy(blob.copy());
  EXPECT_EQ(blobCopy->getType(), 6);
}

}  // namespace
}  // namespace ps
}  // namespace strova
