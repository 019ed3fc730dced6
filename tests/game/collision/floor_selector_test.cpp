// The floor octree: sections read from every buffer kind, their surface data, the tree's
// rules, and both queries against a flat loop over the same sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <tuple>
#include <vector>

#include "game/collision/CustomOctTreeTriangleSelector.h"
#include "game/world/NavLineTestLines.h"
#include "support/game/CollisionMeshes.h"

using boost::intrusive_ptr;
using kestrtest::SCollisionBuffer;
using strova::core::aabbox3df;
using strova::core::line3df;
using strova::core::triangle3df;
using strova::core::vector3df;

namespace {

// Tests that call selector() own the result and end it with drop(). Tests that need a node build
// the selector on the stack instead.
struct FloorSelectorTest : ::testing::Test {
  kestrtest::CCollisionMaterials materials;

  // The local mesh pointer is released on return, so the caller works only with the selector. The
  // minimum is the section count up to which a node is left whole: with the default 2, two
  // sections stay together and a third causes a split.
  CustomOctTreeTriangleSelector* selector(const std::vector<SCollisionBuffer>& buffers,
                                          const strova::scene::ISceneNode* node = nullptr, int minimum = 2) {
    intrusive_ptr<kestrtest::CTestMesh> mesh = materials.mesh(buffers);
    return new CustomOctTreeTriangleSelector(mesh.get(), node, minimum);
  }
  // Navigation lines live in a shared instance. Passing true clears it after each test, so a line
  // added by one test cannot give a section of the next a line number.
  void TearDown() override { NavLineManager::ManageInstance(true); }
};

// A right triangle lying flat at y 0 with its legs along +x and +z. Loading reverses the vertex
// order, so the stored pointC is the corner (x, 0, z) and pointA is (x, 0, z + size); the checks
// below rely on this.
SCollisionBuffer triangleAt(float x, float z, float size, const char* material = "velmora") {
  return kestrtest::soupBuffer({x, 0, z, x + size, 0, z, x, 0, z + size}, material);
}

// A tuple gives the triangle both exact equality and an order for sorting. The order holds only
// for coordinates that are numbers, so input with NaN is compared with SameSection instead.
std::tuple<float, float, float, float, float, float, float, float, float> key(const triangle3df& t) {
  return std::make_tuple(t.pointA.X, t.pointA.Y, t.pointA.Z, t.pointB.X, t.pointB.Y, t.pointB.Z, t.pointC.X,
                         t.pointC.Y, t.pointC.Z);
}

// Sorting removes the difference between tree order and load order but keeps duplicates, so two
// results are equal only if each triangle occurs equally often in both.
template <typename T>
std::vector<std::tuple<float, float, float, float, float, float, float, float, float>> keys(const T* items, int n) {
  std::vector<std::tuple<float, float, float, float, float, float, float, float, float>> out;
  for (int i = 0; i < n; ++i) out.push_back(key(items[i].m_triangle));
  std::sort(out.begin(), out.end());
  return out;
}

// A triangle is outside only if all three corners lie strictly beyond the same side of the box on
// one axis. Touching a face counts as inside, and so does passing a corner diagonally. A NaN
// coordinate fails both comparisons, so its axis can no longer exclude the triangle.
bool outside(const triangle3df& t, const aabbox3df& b) {
  const vector3df* p[3] = {&t.pointA, &t.pointB, &t.pointC};
  for (int axis = 0; axis < 3; ++axis) {
    bool below = true, above = true;
    for (const vector3df* v : p) {
      const float c = axis == 0 ? v->X : axis == 1 ? v->Y : v->Z;
      const float lo = axis == 0 ? b.MinEdge.X : axis == 1 ? b.MinEdge.Y : b.MinEdge.Z;
      const float hi = axis == 0 ? b.MaxEdge.X : axis == 1 ? b.MaxEdge.Y : b.MaxEdge.Z;
      below = below && c < lo;
      above = above && c > hi;
    }
    if (below || above) return true;
  }
  return false;
}

}  // namespace

// The lookup is case-sensitive: "ice" gives 5 but "Ice" gives 0. Group 0 is also the answer for an
// unknown name and for a buffer with no material at all.
TEST_F(FloorSelectorTest, GroupIdsComeFromExactMaterialNames) {
  const struct {
    const char* name;
    unsigned group;
  } cases[] = {{"ice", 5}, {"Ice", 0}, {"", 13}, {"tarmac", 0}, {"killzone", 14}, {"velmora", 0}, {nullptr, 0}};
  for (const auto& c : cases) {
    CustomOctTreeTriangleSelector* s = selector({triangleAt(0, 0, 1, c.name)});
    ASSERT_EQ(s->getTriangleCount(), 1);
    EXPECT_EQ(s->getSections()[0].m_groupId, c.group) << (c.name ? c.name : "(no material)");
    s->drop();
  }
  EXPECT_EQ(CustomOctTreeTriangleSelector::FindGroupId("bahamas_tunnel"), 12u);
}

// Vertex v sits at (v, 0, v * v), so a stored point reveals which index it came from: (9, 0, 81)
// can only be vertex 9. The triple 4, 7, 9 must therefore appear as 9, 7, 4.
TEST_F(FloorSelectorTest, SectionsReverseTheIndexTripleAndAverageColour) {
  SCollisionBuffer b;
  for (int v = 0; v < 10; ++v) {
    b.Positions.insert(b.Positions.end(), {static_cast<float>(v), 0, static_cast<float>(v * v)});
    // Only vertex 9 has blue, with value 3, so the average over the three corners is 1 and the
    // expected blue is 1/256. The fourth byte, 7, takes no part in the checks.
    b.Colours.insert(b.Colours.end(), {255, 0, static_cast<uint8_t>(v == 9 ? 3 : 0), 7});
  }
  b.Indices = {4, 7, 9};
  CustomOctTreeTriangleSelector* s = selector({b});
  ASSERT_EQ(s->getTriangleCount(), 1);
  const TriangleSection& t = s->getSections()[0];
  EXPECT_EQ(t.m_triangle.pointA, vector3df(9, 0, 81));
  EXPECT_EQ(t.m_triangle.pointB, vector3df(7, 0, 49));
  EXPECT_EQ(t.m_triangle.pointC, vector3df(4, 0, 16));
  // Indexed buffers scale by 1/256: 765 / 3 / 256 and 3 / 3 / 256.
  EXPECT_FLOAT_EQ(t.m_color.X, 0.99609375f);
  EXPECT_FLOAT_EQ(t.m_color.Y, 0.0f);
  EXPECT_FLOAT_EQ(t.m_color.Z, 1.0f / 256.0f);
  s->drop();

  // With the indices gone and nine floats left, the buffer is one triangle of three vertices in
  // stream order. The colours are replaced to match, one group of four bytes per remaining vertex.
  b.Indices.clear();
  b.Positions.resize(9);
  b.Colours = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 3, 0};
  s = selector({b});
  ASSERT_EQ(s->getTriangleCount(), 1);
  // Without indices the sum over three divides by 255.
  EXPECT_FLOAT_EQ(s->getSections()[0].m_color.X, 1.0f);
  EXPECT_FLOAT_EQ(s->getSections()[0].m_color.Z, 1.0f / 255.0f);
  s->drop();
}

// The default is exactly 1 in each channel, which differs from a full 255 in an indexed buffer:
// that one reaches only 0.99609375.
TEST_F(FloorSelectorTest, BufferWithoutColourStreamIsWhite) {
  CustomOctTreeTriangleSelector* s = selector({triangleAt(0, 0, 1)});
  ASSERT_EQ(s->getTriangleCount(), 1);
  EXPECT_EQ(s->getSections()[0].m_color, vector3df(1, 1, 1));
  s->drop();
}

TEST_F(FloorSelectorTest, EveryComponentTypeAndCountIsRead) {
  for (unsigned type = 0; type <= 6; ++type) {
    for (unsigned components = 2; components <= 4; ++components) {
      SCollisionBuffer b;
      // Small whole numbers fit integer and floating types alike, so exact comparison works. The
      // signed integer types get -2 in the first coordinate to show that the sign survives; after
      // the reversal this value is read back as pointC.X.
      b.Positions = {1, 2, 3, 4, 5, 6, 7, 8, 9};
      if (type == strova::video::EVAVT_BYTE || type == strova::video::EVAVT_SHORT || type == strova::video::EVAVT_INT)
        b.Positions[0] = -2;
      b.ValueType = type;
      b.Components = components;
      CustomOctTreeTriangleSelector* s = selector({b});
      ASSERT_EQ(s->getTriangleCount(), 1) << type << " " << components;
      const TriangleSection& t = s->getSections()[0];
      // With two components there is no z in the stream and it reads as 0, so pointA is (7, 8, 0)
      // instead of (7, 8, 9).
      EXPECT_EQ(t.m_triangle.pointA, vector3df(7, 8, components == 2 ? 0 : 9));
      EXPECT_EQ(t.m_triangle.pointC.X, b.Positions[0]);
      EXPECT_EQ(t.m_triangle.pointC.Z, components == 2 ? 0.0f : 3.0f);
      s->drop();
    }
  }
  // One component cannot form a position. The buffer adds no section, the root stays null, and the
  // selector must still be constructed and dropped normally.
  SCollisionBuffer odd;
  odd.Positions = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  odd.Components = 1;
  CustomOctTreeTriangleSelector* s = selector({odd});
  EXPECT_EQ(s->getTriangleCount(), 0);
  EXPECT_EQ(s->getRoot(), nullptr);
  s->drop();
}

TEST_F(FloorSelectorTest, IndicesPastTheVerticesSkipTheirTriangle) {
  SCollisionBuffer b;
  b.Positions = {0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1};
  b.Indices = {0, 1, 2, 1, 3, 4, 2, 1, 3, 0, 1};  // triple (1, 3, 4) reaches vertex 4; two trailing
  CustomOctTreeTriangleSelector* s = selector({b});
  // Of the triples (0, 1, 2), (1, 3, 4) and (2, 1, 3) the middle one is skipped and the loop goes
  // on, while the trailing 0, 1 form no triangle. The second section is thus (2, 1, 3), whose
  // pointA is vertex 3 at (1, 0, 1).
  ASSERT_EQ(s->getTriangleCount(), 2);
  EXPECT_EQ(s->getSections()[1].m_triangle.pointA, vector3df(1, 0, 1));
  s->drop();
  // A vertex count larger than the stream holds: the reads are checked too.
  b.VertexCount = 100;
  // Index 60 is below the claimed count of 100 but beyond the four vertices stored, so comparing
  // with the count alone would let it through. Only the first triple remains.
  b.Indices = {0, 1, 2, 0, 1, 60};
  s = selector({b});
  EXPECT_EQ(s->getTriangleCount(), 1);
  s->drop();
}

TEST_F(FloorSelectorTest, NavigationLineComesFromTheNodesProperty) {
  // The track's lines: "CENTER_ROUTE" in slot 3.
  NavLineManager* lines = NavLineManager::ManageInstance(false);
  // Slot 3 is used because 0 is the answer for a name that is not found; a line in slot 0 could
  // not be told from a failed lookup.
  navtest::addLine(*lines, 3, NAVLINE_CENTER_ROUTE, {vector3df(0, 0, 0), vector3df(100, 0, 0)})->m_name =
      "CENTER_ROUTE";
  const struct {
    const char* property;
    int line;
  } cases[] = {{"CENTER_ROUTE", 3}, {"nowhere", 0}, {"", 0}};
  for (const auto& c : cases) {
    intrusive_ptr<kestrtest::CTestMesh> mesh = materials.mesh({triangleAt(0, 0, 1), triangleAt(5, 5, 1)});
    strova::scene::ISceneNode* node = kestrtest::collisionMeshNode("floor", mesh, c.property);
    CustomOctTreeTriangleSelector s(mesh.get(), node, 2);
    for (const TriangleSection& t : s.getSections()) EXPECT_EQ(t.m_navLineIndex, c.line) << c.property;
    node->drop();
  }
}

TEST_F(FloorSelectorTest, WithoutNavigationLinesAFloorNamesLineZero) {
  // The same property found slot 3 in the previous test. Clearing the lines here makes the result
  // independent of whatever ran before.
  NavLineManager::ManageInstance(true);
  intrusive_ptr<kestrtest::CTestMesh> mesh = materials.mesh({triangleAt(0, 0, 1)});
  strova::scene::ISceneNode* node = kestrtest::collisionMeshNode("floor", mesh, "CENTER_ROUTE");
  CustomOctTreeTriangleSelector s(mesh.get(), node, 2);
  EXPECT_EQ(s.getSections()[0].m_navLineIndex, 0);
  node->drop();
}

TEST_F(FloorSelectorTest, NodesSplitAboveTheMinimumAndKeepCrossers) {
  // Two sections stay in the root; three split into octants.
  CustomOctTreeTriangleSelector* two = selector({triangleAt(0, 0, 1), triangleAt(10, 10, 1)});
  EXPECT_EQ(two->getRoot()->m_sections.size(), 2u);
  two->drop();
  // The box spans 0 to 11 on x and z with its centre at 5.5, so the three triangles fall into
  // three different corners and none crosses a centre plane.
  CustomOctTreeTriangleSelector* three = selector({triangleAt(0, 0, 1), triangleAt(10, 10, 1), triangleAt(0, 10, 1)});
  EXPECT_EQ(three->getRoot()->m_sections.size(), 0u);
  int children = 0;
  // An octant that receives no section has a null child, so code walking the tree must test each
  // pointer.
  for (auto* c : three->getRoot()->m_children) children += c != nullptr;
  EXPECT_EQ(children, 3);
  three->drop();
  // A section across the root's centre plane stays there however many there are.
  std::vector<SCollisionBuffer> many = {kestrtest::soupBuffer({4, 0, 4, 7, 0, 4, 4, 0, 7})};
  // The root box runs to 10.5 on x and 19.5 on z, with centres 5.25 and 9.75. The small triangles
  // miss both planes, since z goes from 9..9.5 straight to 10..10.5, while the first one spans x 4
  // to 7 and must stay in the root.
  for (int i = 0; i < 20; ++i) many.push_back(triangleAt(static_cast<float>(i % 2 ? 0 : 10), static_cast<float>(i), 0.5f));
  CustomOctTreeTriangleSelector* crossing = selector(many);
  ASSERT_EQ(crossing->getRoot()->m_sections.size(), 1u);
  EXPECT_EQ(crossing->getRoot()->m_sections[0].m_triangle.pointA, vector3df(4, 0, 7));
  crossing->drop();
}

TEST_F(FloorSelectorTest, HugeCoordinatesEndTheSplit) {
  // The centre of a box from 2e38 to 3e38 overflows: every octant would hold the whole box
  // again. Next to it, a box one float step wide cannot be halved either.
  std::vector<SCollisionBuffer> huge;
  for (float x : {2e38f, 2.5e38f, 3e38f}) huge.push_back(kestrtest::soupBuffer({x, 0, 0, x, 1, 0, x, 0, 1}));
  // With a minimum of 0 the section count never stops the splitting, so the tree ends only if it
  // notices that a split makes no progress. Getting back from the constructor is already part of
  // the check.
  CustomOctTreeTriangleSelector* s = selector(huge, nullptr, 0);
  EXPECT_EQ(s->getTriangleCount(), 3);
  TriangleSection out[8];
  int n = 0;
  // The segment runs along z inside the plane of the middle section, parallel to it, so there is
  // no crossing to report.
  EXPECT_EQ(s->getTriangles(out, 8, n, line3df(2.5e38f, 0.2f, 5, 2.5e38f, 0.2f, -5), nullptr), 0);
  s->drop();
  // At 1e6 neighbouring floats are 0.0625 apart, so the midpoint of a and b rounds to one of the
  // two and one half is as wide as the whole box.
  const float a = 1e6f, b = std::nextafter(1e6f, 2e6f);
  CustomOctTreeTriangleSelector* tight = selector({kestrtest::soupBuffer({a, 0, 0, b, 0, 0, a, 0, 0}),
                                                  kestrtest::soupBuffer({b, 0, 0, b, 0, 0, a, 0, 0})},
                                                 nullptr, 0);
  EXPECT_EQ(tight->getTriangleCount(), 2);
  tight->drop();
}

TEST_F(FloorSelectorTest, SectionOnASharedFaceGoesToTheLowerChild) {
  // The box spans x 0..10, y 0..0, z 0..10: the section at x 5 (the centre plane) with
  // z in the lower half fits children 0 and 4 and goes to 0.
  CustomOctTreeTriangleSelector* s =
      selector({kestrtest::soupBuffer({5, 0, 1, 5, 0, 2, 5, 0, 3}), triangleAt(0, 0, 1), triangleAt(9, 9, 1)});
  const auto* root = s->getRoot();
  ASSERT_NE(root->m_children[0], nullptr);
  bool found = false;
  // Child 0 holds this section and the triangle at the origin. Two sections do not exceed the
  // minimum of 2, so the child is not split further and its own list can be searched directly.
  for (const TriangleSection& t : root->m_children[0]->m_sections) found = found || t.m_triangle.pointA.X == 5;
  EXPECT_TRUE(found);
  s->drop();
}

TEST_F(FloorSelectorTest, SegmentQueryRules) {
  CustomOctTreeTriangleSelector* s = selector({triangleAt(0, 0, 4)});
  TriangleSection out[4];
  int n = -1;
  EXPECT_EQ(s->getTriangles(out, 4, n, line3df(1, 5, 1, 1, -5, 1), nullptr), 1);
  EXPECT_EQ(s->getTriangles(out, 4, n, line3df(1, 0, 1, 1, 0, 1), nullptr), 0);  // zero length
  EXPECT_EQ(s->getTriangles(out, 4, n, line3df(1, 5, 1, 1, 0, 1), nullptr), 0);  // ends on it
  // The same segment found one section above, so the result 0 here comes from the array size
  // alone.
  EXPECT_EQ(s->getTriangles(out, 0, n, line3df(1, 5, 1, 1, -5, 1), nullptr), 0);
  EXPECT_EQ(n, 0);
  s->drop();

  // Ten stacked sections crossed by one segment, room for four: the first four in order.
  std::vector<SCollisionBuffer> stack;
  for (int i = 0; i < 10; ++i) {
    SCollisionBuffer b = kestrtest::soupBuffer({0, static_cast<float>(i), 0, 4, static_cast<float>(i), 0, 0,
                                                static_cast<float>(i), 4});
    stack.push_back(b);
  }
  // A minimum of 100 keeps all ten sections in the root. A full array ends the query without an
  // error: the count is 4, and the caller cannot tell from it that more sections were crossed.
  CustomOctTreeTriangleSelector* tower = selector(stack, nullptr, 100);
  TriangleSection ten[10];
  ASSERT_EQ(tower->getTriangles(ten, 10, n, line3df(1, 20, 1, 1, -20, 1), nullptr), 10);
  EXPECT_EQ(tower->getTriangles(out, 4, n, line3df(1, 20, 1, 1, -20, 1), nullptr), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(key(out[i].m_triangle), key(ten[i].m_triangle));
  tower->drop();
}

TEST_F(FloorSelectorTest, QueriesAnswerInTheNodesSpace) {
  intrusive_ptr<kestrtest::CTestMesh> mesh = materials.mesh({triangleAt(0, 0, 4)});
  strova::scene::ISceneNode* node = kestrtest::collisionMeshNode("floor", mesh);
  node->setPosition(vector3df(100, 10, 0));
  // The node's absolute transformation follows setPosition only after this call. The mesh keeps
  // its own coordinates, so a query at x 101 must reach the triangle at x 1.
  node->updateAbsolutePosition(false);
  CustomOctTreeTriangleSelector s(mesh.get(), node, 2);
  TriangleSection out[2];
  int n = 0;
  EXPECT_EQ(s.getTriangles(out, 2, n, line3df(1, 20, 1, 1, 0, 1), nullptr), 0);
  ASSERT_EQ(s.getTriangles(out, 2, n, line3df(101, 20, 1, 101, 0, 1), nullptr), 1);
  // Results come back in world space: the mesh corner (0, 0, 0) is reported as (100, 10, 0).
  EXPECT_EQ(out[0].m_triangle.pointC, vector3df(100, 10, 0));
  ASSERT_EQ(s.getTriangles(out, 2, n, aabbox3df(99, 9, -1, 101, 11, 1), nullptr), 1);
  EXPECT_EQ(out[0].m_triangle.pointC, vector3df(100, 10, 0));
  // The node moved after queries: the next query is asked in its new place.
  node->setPosition(vector3df(-50, 10, 0));
  node->updateAbsolutePosition(false);
  // The old place must now be empty. A selector that kept the transformation from its earlier
  // queries would still find the triangle here.
  EXPECT_EQ(s.getTriangles(out, 2, n, line3df(101, 20, 1, 101, 0, 1), nullptr), 0);
  ASSERT_EQ(s.getTriangles(out, 2, n, line3df(-49, 20, 1, -49, 0, 1), nullptr), 1);
  EXPECT_EQ(out[0].m_triangle.pointC, vector3df(-50, 10, 0));
  ASSERT_EQ(s.getTriangles(out, 2, n, aabbox3df(-51, 9, -1, -49, 11, 1), nullptr), 1);
  // No query may follow, as s is still in scope and its answers depend on the node's position.
  node->drop();
}

namespace {

// Random soups: small triangles spread over a box, a share of long straddlers, and some
// coincident-vertex triangles.
std::vector<float> randomSoup(std::mt19937& rng, int count) {
  std::uniform_real_distribution<float> at(-100, 100), size(-4, 4), big(-80, 80);
  std::vector<float> out;
  for (int i = 0; i < count; ++i) {
    const float x = at(rng), y = at(rng) * 0.2f, z = at(rng);
    const bool straddler = i % 10 == 0;
    // Triangles 0, 37, 74 and so on have three equal corners. Where both conditions hold, as at 0
    // and 370, this one wins because s is tested for it first.
    const bool point = i % 37 == 0;
    for (int v = 0; v < 3; ++v) {
      const float s = point ? 0 : straddler ? big(rng) : size(rng);
      // The z offset is tied to the x offset: a straddler corner with s = 50 moves 50 along x and
      // -35 along z. Heights stay near the floor, within 20 plus or minus 4.
      out.insert(out.end(), {x + s, y + (point ? 0 : size(rng)), z - s * 0.7f});
    }
  }
  return out;
}

}  // namespace

TEST_F(FloorSelectorTest, QueriesMatchAFlatLoop) {
  // The fixed seed makes a failing query number repeatable with the same standard library.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(-110, 110), extent(0, 30);
  for (int minimum : {0, 2, 8}) {
    CustomOctTreeTriangleSelector* s = selector({kestrtest::soupBuffer(randomSoup(rng, 600))}, nullptr, minimum);
    const auto& all = s->getSections();
    // Room for all sections means that no query is cut short, which would make the comparison with
    // the flat loop meaningless.
    std::vector<TriangleSection> out(all.size());
    for (int q = 0; q < 1000; ++q) {
      const vector3df a(at(rng), at(rng) * 0.3f, at(rng)), b(at(rng), at(rng) * 0.3f, at(rng));
      // One segment in three is upright, from (x, y, z) to (x, -y, z); the others run between two
      // random points. Both ways of testing node boxes are thus compared.
      const line3df segment(a, q % 3 == 0 ? vector3df(a.X, -a.Y, a.Z) : b);
      int n = 0;
      s->getTriangles(out.data(), static_cast<int>(out.size()), n, segment, nullptr);
      std::vector<TriangleSection> flat;
      const vector3df dir = segment.getVector().getLengthSQ() != 0 ? vector3df(segment.getVector()).normalize() : vector3df(0, 0, 0);
      aabbox3df box;
      // The reset puts the box on the start point alone, so adding the end gives exactly the
      // bounds of the segment, whatever a default box contains.
      box.reset(segment.start);
      box.addInternalPoint(segment.end);
      vector3df hit;
      for (const TriangleSection& t : all)
        if (t.m_triangle.getIntersectionWithLineSegment(segment, segment.getLengthSQ(), dir, box, hit)) flat.push_back(t);
      ASSERT_EQ(keys(out.data(), n), keys(flat.data(), static_cast<int>(flat.size()))) << "segment " << q;

      aabbox3df query(a);
      // The extents are 0 to 30, so a is the lowest corner of the query box.
      query.addInternalPoint(a + vector3df(extent(rng), extent(rng), extent(rng)));
      s->getTriangles(out.data(), static_cast<int>(out.size()), n, query, nullptr);
      flat.clear();
      for (const TriangleSection& t : all)
        if (!outside(t.m_triangle, query)) flat.push_back(t);
      ASSERT_EQ(keys(out.data(), n), keys(flat.data(), static_cast<int>(flat.size()))) << "box " << q;
    }
    s->drop();
  }
}

// The segment-against-box test the octree shares with the wall quadtree.
bool SegmentCrossesBox(const line3df& line, const aabbox3df& box);

// The octree takes an upright segment (x and z the same at both ends) to cross every node
// box its own box overlaps, without clipping: over boxes and segments on shared bounds,
// signed zeros, tiny and huge values and both directions, the clipping agrees.
TEST(SegmentCrossesBoxTest, AnUprightSegmentCrossesEveryBoxItsBoxOverlaps) {
  const float values[] = {-1e30f, -5, -1, -0.0f, 0, 1e-30f, 0.1f, 1, 2.5f, 5, 7, 1e30f};
  std::mt19937 rng(5);
  // The upper bound is inclusive: index 12, one past the twelve values, tells draw to take a
  // random number from -10 to 10 instead. The short list makes equal bounds frequent, which is
  // where the two tests could disagree.
  std::uniform_int_distribution<size_t> pick(0, sizeof(values) / sizeof(values[0]));
  std::uniform_real_distribution<float> any(-10, 10);
  auto draw = [&] {
    const size_t i = pick(rng);
    return i < sizeof(values) / sizeof(values[0]) ? values[i] : any(rng);
  };
  int crossed = 0, missed = 0;
  for (int q = 0; q < 200000; ++q) {
    float lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
      const float u = draw(), v = draw();
      // Ordering u and v keeps the box valid. Equal draws give a box with no thickness on that
      // axis, which must work too.
      lo[a] = std::min(u, v);
      hi[a] = std::max(u, v);
    }
    const aabbox3df box(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    const float x = draw(), z = draw();
    // A zero at one end may be the other sign at the other: still upright.
    const line3df segment(x, draw(), z, x == 0 && q % 2 ? -x : x, draw(), z == 0 && q % 3 ? -z : z);
    aabbox3df own(segment.start);
    own.addInternalPoint(segment.end);
    // All comparisons include equality, so a segment at x 5 meets a box that ends at x 5. A zero
    // of either sign compares the same.
    const bool overlap = own.MinEdge.X <= box.MaxEdge.X && own.MinEdge.Y <= box.MaxEdge.Y &&
                         own.MinEdge.Z <= box.MaxEdge.Z && own.MaxEdge.X >= box.MinEdge.X &&
                         own.MaxEdge.Y >= box.MinEdge.Y && own.MaxEdge.Z >= box.MinEdge.Z;
    ASSERT_EQ(SegmentCrossesBox(segment, box), overlap) << q;
    (overlap ? crossed : missed)++;
  }
  // The comparison would prove little if nearly all boxes were missed or nearly all were met, so
  // both outcomes must occur often.
  EXPECT_GT(crossed, 10000);
  EXPECT_GT(missed, 10000);
  // A slanted segment whose box overlaps can pass the box by a corner: only upright ones
  // may skip the clipping.
  const aabbox3df unit(0, 0, 0, 1, 1, 1);
  // On the whole segment x + z is -0.5, while a point of the unit box needs both to be at least 0.
  // The bounds still overlap, from 0 to 0.5 on x and z.
  const line3df slanted(-1, 0.5f, 0.5f, 0.5f, 0.5f, -1);
  EXPECT_FALSE(SegmentCrossesBox(slanted, unit));
}

namespace {

// Bit for bit (a coordinate that is not a number equals itself).
bool SameSection(const TriangleSection& a, const TriangleSection& b) {
  // Comparing bytes also tells 0 from -0, which == does not. Colour and navigation line are left
  // out of the comparison.
  return std::memcmp(&a.m_triangle, &b.m_triangle, sizeof(a.m_triangle)) == 0 && a.m_groupId == b.m_groupId;
}

// The tree walked as the query rules read: a node whose box the query misses is skipped
// with its subtree, its sections are written in list order, then children 0 to 7; the walk
// ends when the array is full.
struct SReferenceWalk {
  std::vector<TriangleSection> out;
  // Must be at least 1: the size is checked after a section is added, so a room of 0 would still
  // let one in.
  size_t room;
  // Plain function pointers accept only lambdas without captures, so the walk passes itself in to
  // give them the line and the box.
  bool (*nodeMet)(const SReferenceWalk&, const aabbox3df&);
  bool (*sectionMet)(const SReferenceWalk&, const TriangleSection&);
  line3df line;
  // For a box query this is the query itself, for a segment query the bounds of the line.
  aabbox3df box;

  void walk(const CustomOctTreeTriangleSelector::CustomOctTreeNode* node) {
    if (!nodeMet(*this, node->m_box)) return;
    for (const TriangleSection& s : node->m_sections) {
      if (!sectionMet(*this, s)) continue;
      out.push_back(s);
      if (out.size() >= room) return;
    }
    for (const auto* child : node->m_children) {
      if (!child) continue;
      walk(child);
      // A return in the child ends only that child's call. Without this second check the next
      // sibling would go on adding past the limit.
      if (out.size() >= room) return;
    }
  }
};

bool overlaps(const aabbox3df& a, const aabbox3df& b) {
  return a.MinEdge.X <= b.MaxEdge.X && a.MinEdge.Y <= b.MaxEdge.Y && a.MinEdge.Z <= b.MaxEdge.Z &&
         a.MaxEdge.X >= b.MinEdge.X && a.MaxEdge.Y >= b.MinEdge.Y && a.MaxEdge.Z >= b.MinEdge.Z;
}

size_t largestNode(const CustomOctTreeTriangleSelector::CustomOctTreeNode* node) {
  size_t most = node->m_sections.size();
  for (const auto* child : node->m_children)
    if (child) most = std::max(most, largestNode(child));
  return most;
}

// A hilly grid floor (crossers of the height planes stay in large nodes) with a soup over it.
std::vector<float> hillsAndSoup(std::mt19937& rng, int cells) {
  std::vector<float> out = randomSoup(rng, 300);
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      const float x0 = x * 5.0f - 100, z0 = z * 5.0f - 100;
      // Heights lie between -20 and 20 and depend only on the position, so neighbouring cells
      // compute the same height for a shared corner and the floor has no gaps.
      auto h = [](float px, float pz) { return 20 * std::sin(px / 17) * std::cos(pz / 13); };
      // The two triangles of a cell share the diagonal from (x0, z0) to (x0 + 5, z0 + 5). Forty
      // cells a side cover -100 to 100 with 3200 triangles.
      out.insert(out.end(), {x0, h(x0, z0), z0, x0 + 5, h(x0 + 5, z0), z0, x0 + 5, h(x0 + 5, z0 + 5), z0 + 5});
      out.insert(out.end(), {x0, h(x0, z0), z0, x0 + 5, h(x0 + 5, z0 + 5), z0 + 5, x0, h(x0, z0 + 5), z0 + 5});
    }
  // Sections whose coordinates are not numbers or infinite are in every node's answer set
  // that their other axes allow.
  const float nan = std::nanf(""), inf = INFINITY;
  out.insert(out.end(), {nan, 0, 0, 1, 0, 0, 0, 0, 1, -inf, 1, 2, inf, 1, 2, 0, 1, 3});
  return out;
}

}  // namespace

TEST_F(FloorSelectorTest, QueriesWriteInTheTreesOrderAndStopAtTheArraySize) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> at(-110, 110), extent(0, 60);
  CustomOctTreeTriangleSelector* s = selector({kestrtest::soupBuffer(hillsAndSoup(rng, 40))}, nullptr, 2);
  // Guards the input itself: if a change to the grid or to the split rule left only small nodes,
  // the comparison below could pass without touching the large ones.
  ASSERT_GT(largestNode(s->getRoot()), 200u) << "large nodes, read through their index";
  std::vector<TriangleSection> out(s->getSections().size());
  for (int q = 0; q < 600; ++q) {
    // Limits of 1, 7 and 100 can stop the walk early, within a node or between children, while the
    // last never cuts it. The points are drawn again for each limit, so these are four separate
    // queries.
    for (size_t room : {size_t(1), size_t(7), size_t(100), out.size()}) {
      const vector3df a(at(rng), at(rng) * 0.3f, at(rng));
      // The end height is -y - 30, so segments run both ways: from 10 down to -40, but from -20 up
      // to -10.
      SReferenceWalk segment{{}, room, nullptr, nullptr, line3df(a, vector3df(a.X, -a.Y - 30, a.Z)), aabbox3df()};
      // One query in four is slanted. The end has to change before the bounds are computed from it
      // below.
      if (q % 4 == 3) segment.line.end = vector3df(at(rng), at(rng) * 0.3f, at(rng));
      segment.box.reset(segment.line.start);
      segment.box.addInternalPoint(segment.line.end);
      segment.nodeMet = [](const SReferenceWalk& w, const aabbox3df& b) {
        return overlaps(b, w.box) && SegmentCrossesBox(w.line, b);
      };
      segment.sectionMet = [](const SReferenceWalk& w, const TriangleSection& t) {
        const vector3df dir = w.line.getVector().getLengthSQ() != 0 ? vector3df(w.line.getVector()).normalize()
                                                                     : vector3df(0, 0, 0);
        vector3df hit;
        return t.m_triangle.getIntersectionWithLineSegment(w.line, w.line.getLengthSQ(), dir, w.box, hit);
      };
      segment.walk(s->getRoot());
      int n = 0;
      // The limit is passed as the array size although the array is larger, so the count alone has
      // to show that the query stopped in time.
      s->getTriangles(out.data(), static_cast<int>(room), n, segment.line, nullptr);
      ASSERT_EQ(static_cast<size_t>(n), segment.out.size()) << "segment " << q << " room " << room;
      // Compared position by position without sorting, so the order of writing is checked as well
      // as the set.
      for (int i = 0; i < n; ++i) ASSERT_TRUE(SameSection(out[i], segment.out[i])) << "segment " << q << " at " << i;

      SReferenceWalk box{{}, room, nullptr, nullptr, line3df(), aabbox3df(a)};
      // One box in five is up to 240 high instead of 60, which takes in far more of the hills at
      // once.
      box.box.addInternalPoint(a + vector3df(extent(rng), extent(rng) * (q % 5 == 0 ? 4 : 1), extent(rng)));
      // This box holds the entire floor. Without a limit the answer is then every section in tree
      // order, including those with NaN or infinite x, which no side of the box can exclude.
      if (q % 50 == 0) box.box = aabbox3df(-500, -500, -500, 500, 500, 500);
      box.nodeMet = [](const SReferenceWalk& w, const aabbox3df& b) { return overlaps(b, w.box); };
      box.sectionMet = [](const SReferenceWalk& w, const TriangleSection& t) { return !outside(t.m_triangle, w.box); };
      box.walk(s->getRoot());
      s->getTriangles(out.data(), static_cast<int>(room), n, box.box, nullptr);
      ASSERT_EQ(static_cast<size_t>(n), box.out.size()) << "box " << q << " room " << room;
      for (int i = 0; i < n; ++i) ASSERT_TRUE(SameSection(out[i], box.out[i])) << "box " << q << " at " << i;
    }
  }
  s->drop();
}
