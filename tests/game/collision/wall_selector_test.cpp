// The wall quadtree: its cells in x and z with full height, straddlers in every child,
// the three queries against flat loops, and answers in the node's space.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "game/collision/CQuadTreeTriangleSelector.h"
#include "support/game/CollisionMeshes.h"

using boost::intrusive_ptr;
using strova::core::aabbox3df;
using strova::core::line3df;
using strova::core::triangle3df;
using strova::core::vector3df;

namespace {

typedef std::tuple<float, float, float, float, float, float, float, float, float> Key;
Key key(const triangle3df& t) {
  return Key(t.pointA.X, t.pointA.Y, t.pointA.Z, t.pointB.X, t.pointB.Y, t.pointB.Z, t.pointC.X, t.pointC.Y,
             t.pointC.Z);
}

std::map<Key, int> counted(const triangle3df* t, int n) {
  std::map<Key, int> out;
  for (int i = 0; i < n; ++i) ++out[key(t[i])];
  return out;
}

std::vector<Key> distinct(const triangle3df* t, int n) {
  std::vector<Key> out;
  for (int i = 0; i < n; ++i) out.push_back(key(t[i]));
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool outside(const triangle3df& t, const aabbox3df& b) {
  for (int axis = 0; axis < 3; ++axis) {
    auto c = [axis](const vector3df& v) { return axis == 0 ? v.X : axis == 1 ? v.Y : v.Z; };
    const float lo = c(b.MinEdge), hi = c(b.MaxEdge);
    if (c(t.pointA) < lo && c(t.pointB) < lo && c(t.pointC) < lo) return true;
    if (c(t.pointA) > hi && c(t.pointB) > hi && c(t.pointC) > hi) return true;
  }
  return false;
}

// Leaves of the subtree that list index i.
int leavesListing(const CQuadTreeTriangleSelector::SQuadTreeNode* node, int i, const aabbox3df& box) {
  if (!(node->m_box.MinEdge.X <= box.MaxEdge.X && node->m_box.MinEdge.Y <= box.MaxEdge.Y &&
        node->m_box.MinEdge.Z <= box.MaxEdge.Z && node->m_box.MaxEdge.X >= box.MinEdge.X &&
        node->m_box.MaxEdge.Y >= box.MinEdge.Y && node->m_box.MaxEdge.Z >= box.MinEdge.Z))
    return 0;
  int n = static_cast<int>(std::count(node->m_triangleIndices.begin(), node->m_triangleIndices.end(), i));
  for (auto* c : node->m_children)
    if (c) n += leavesListing(c, i, box);
  return n;
}

struct WallSelectorTest : ::testing::Test {
  kestrtest::CCollisionMaterials materials;

  CQuadTreeTriangleSelector* selector(const std::vector<float>& soup, int depth = 4,
                                      const strova::scene::ISceneNode* node = nullptr) {
    intrusive_ptr<kestrtest::CTestMesh> mesh = materials.mesh({kestrtest::soupBuffer(soup)});
    return new CQuadTreeTriangleSelector(mesh.get(), node, depth);
  }
};

std::vector<float> randomWalls(std::mt19937& rng, int count) {
  std::uniform_real_distribution<float> at(-100, 100), size(-5, 5), big(-70, 70);
  std::vector<float> out;
  for (int i = 0; i < count; ++i) {
    const float x = at(rng), z = at(rng);
    const float dx = i % 9 == 0 ? big(rng) : size(rng), dz = i % 9 == 0 ? big(rng) : size(rng);
    if (i % 41 == 0) {
      out.insert(out.end(), {x, 3, z, x, 3, z, x, 3, z});  // coincident vertices
      continue;
    }
    out.insert(out.end(), {x, 0, z, x + dx, 0, z + dz, x, 10 + size(rng), z});
  }
  return out;
}

}  // namespace

TEST_F(WallSelectorTest, StraddlerAcrossTheCentreIsInFourLeaves) {
  // Corners at (0, 0) and (10, 10) fix the root box; the small triangle crosses (5, 5).
  CQuadTreeTriangleSelector* s = selector({0, 0, 0, 0.5f, 0, 0, 0, 1, 0.5f, 10, 0, 10, 9.5f, 0, 10, 10, 1, 9.5f,
                                           4.5f, 0, 4.5f, 5.5f, 0, 5.5f, 4.5f, 1, 5.5f},
                                          1);
  triangle3df out[16];
  int n = 0;
  s->getTriangles(out, 16, n, aabbox3df(-1, -1, -1, 11, 11, 11), nullptr);
  EXPECT_EQ(counted(out, n)[key(s->getStoredTriangles()[2])], 4);
  // Cells keep the full height of the root.
  for (auto* c : s->getRoot()->m_children) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_box.MinEdge.Y, 0);
    EXPECT_EQ(c->m_box.MaxEdge.Y, 1);
  }
  s->drop();
}

TEST_F(WallSelectorTest, DepthZeroAndCoincidentMeshesStayInTheRoot) {
  std::mt19937 rng(3);
  CQuadTreeTriangleSelector* flat = selector(randomWalls(rng, 50), 0);
  EXPECT_EQ(flat->getRoot()->m_triangleIndices.size(), 50u);
  triangle3df out[64];
  int n = 0;
  flat->getTriangles(out, 64, n, flat->getRoot()->m_box, nullptr);
  EXPECT_EQ(n, 50);
  flat->drop();
  CQuadTreeTriangleSelector* point = selector({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(point->getRoot()->m_triangleIndices.size(), 2u);
  EXPECT_EQ(point->getRoot()->m_children[0], nullptr);
  point->drop();
}

TEST_F(WallSelectorTest, QueriesStopAtTheArraySize) {
  std::vector<float> soup;
  for (int i = 0; i < 10; ++i) soup.insert(soup.end(), {0, 0, float(i), 1, 0, float(i), 0, 5, float(i)});
  CQuadTreeTriangleSelector* s = selector(soup);
  triangle3df all[10], four[4];
  int n = 0;
  ASSERT_EQ(s->getTrianglesExt(all, 10, n, aabbox3df(-1, -1, -1, 2, 6, 10), nullptr), 10);
  EXPECT_EQ(s->getTrianglesExt(four, 4, n, aabbox3df(-1, -1, -1, 2, 6, 10), nullptr), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(key(four[i]), key(all[i]));
  EXPECT_EQ(s->getTriangles(four, 0, n, line3df(0.2f, 1, -5, 0.2f, 1, 15), nullptr), 0);
  EXPECT_EQ(n, 0);
  // Without node and transform the triangles come out as stored.
  EXPECT_EQ(key(all[0]), key(s->getStoredTriangles()[0]));
  s->drop();
}

TEST_F(WallSelectorTest, SegmentMissesANodeBesideItsCorner) {
  // Two triangles far apart make four leaves; the diagonal passes beside the lower-left
  // leaf's corner although its box overlaps that leaf.
  CQuadTreeTriangleSelector* s = selector({0, 0, 0, 1, 0, 0, 0, 1, 1, 9, 0, 9, 10, 0, 10, 10, 1, 9}, 1);
  triangle3df out[4];
  int n = 0;
  // x + z = 11 passes beside the corner (5, 5) of the leaf holding the first triangle
  // and crosses the leaf of the second.
  ASSERT_EQ(s->getTriangles(out, 4, n, line3df(-1, 0.5f, 12, 12, 0.5f, -1), nullptr), 1);
  EXPECT_EQ(key(out[0]), key(s->getStoredTriangles()[1]));
  // A point segment inside a leaf visits it.
  EXPECT_EQ(s->getTriangles(out, 4, n, line3df(0.2f, 0.5f, 0.2f, 0.2f, 0.5f, 0.2f), nullptr), 1);
  s->drop();
}

TEST_F(WallSelectorTest, AnswersInTheNodesSpace) {
  intrusive_ptr<kestrtest::CTestMesh> mesh = materials.mesh({kestrtest::soupBuffer({0, 0, 0, 2, 0, 0, 0, 2, 0})});
  strova::scene::ISceneNode* node = kestrtest::collisionMeshNode("wall", mesh);
  node->setPosition(vector3df(50, 0, 0));
  node->setScale(vector3df(2, 2, 2));
  node->updateAbsolutePosition(false);
  CQuadTreeTriangleSelector s(mesh.get(), node, 4);
  triangle3df out[2];
  int n = 0;
  EXPECT_EQ(s.getTrianglesExt(out, 2, n, aabbox3df(-1, -1, -1, 1, 1, 1), nullptr), 0);
  // The triangle crosses the centre of its own root box: one copy per leaf reached.
  ASSERT_GE(s.getTrianglesExt(out, 2, n, aabbox3df(53, 1, -1, 60, 2, 1), nullptr), 1);
  EXPECT_EQ(out[0].pointA, vector3df(50, 4, 0));
  ASSERT_GE(s.getTriangles(out, 2, n, line3df(51, 1, -5, 51, 1, 5), nullptr), 1);
  node->drop();
}

TEST_F(WallSelectorTest, QueriesMatchAFlatLoop) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> at(-110, 110), extent(0, 25), high(-5, 15);
  for (int depth : {0, 2, 4}) {
    CQuadTreeTriangleSelector* s = selector(randomWalls(rng, 500), depth);
    const auto& all = s->getStoredTriangles();
    std::vector<triangle3df> out(all.size() * 16);
    const int room = static_cast<int>(out.size());
    for (int q = 0; q < 1000; ++q) {
      const vector3df a(at(rng), high(rng), at(rng));
      aabbox3df box(a);
      box.addInternalPoint(a + vector3df(extent(rng), extent(rng), extent(rng)));
      int n = 0;
      // Ext: every triangle not wholly beyond a face, once per leaf listing it.
      s->getTrianglesExt(out.data(), room, n, box, nullptr);
      std::vector<triangle3df> flat;
      for (const triangle3df& t : all)
        if (!outside(t, box)) flat.push_back(t);
      ASSERT_EQ(distinct(out.data(), n), distinct(flat.data(), static_cast<int>(flat.size()))) << q;
      const std::map<Key, int> copies = counted(out.data(), n);
      for (size_t i = 0; i < all.size(); ++i) {
        if (!outside(all[i], box)) {
          ASSERT_EQ(copies.at(key(all[i])), leavesListing(s->getRoot(), static_cast<int>(i), box));
        }
      }
      // Plain: every triangle of the leaves the box reaches, also those beyond its faces.
      int plain = 0;
      s->getTriangles(out.data(), room, plain, box, nullptr);
      EXPECT_GE(plain, n);
      // Segment: candidates hold every triangle the segment really meets.
      const line3df segment(a, vector3df(at(rng), high(rng), at(rng)));
      s->getTriangles(out.data(), room, n, segment, nullptr);
      std::vector<triangle3df> hits, candidates;
      for (const triangle3df& t : all) {
        vector3df h;
        if (t.getIntersectionWithLimitedLine(segment, h)) hits.push_back(t);
      }
      for (int i = 0; i < n; ++i) {
        vector3df h;
        if (out[static_cast<size_t>(i)].getIntersectionWithLimitedLine(segment, h)) candidates.push_back(out[static_cast<size_t>(i)]);
      }
      ASSERT_EQ(distinct(candidates.data(), static_cast<int>(candidates.size())),
                distinct(hits.data(), static_cast<int>(hits.size())))
          << "segment " << q;
    }
    s->drop();
  }
}
