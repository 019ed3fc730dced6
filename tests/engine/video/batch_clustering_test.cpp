/*
 * Runs the grid, k-d tree and k-means clustering functions on small hand-made or seeded random
 * element sets and checks the clusters they add to a map. An element pairs an id with a box, and
 * the k-d tree checks measure distances between box centres. The grid and k-means fill clusters
 * with positions in the input vector, while the k-d tree fills them with element ids, so expected
 * values differ in kind between tests. The k-d tree is held against a brute-force replay; k-means
 * and distributeMeans draw from the lrand48 sequence, which srand48 makes repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>

#include "EngineInit.h"
#include "video/batchClustering.h"

using namespace strova;
using namespace strova::video;
using core::aabbox3d;
using core::vector3d;

namespace {

class BatchClusteringTest : public ::testing::Test {
 protected:
  void SetUp() override { strova::init(); }
  void TearDown() override { strova::exit(); }
};

// With half left at 0 the box shrinks to the point itself, so its centre is exactly (x, y, z).
SClusterElement pointElement(uint32_t id, float x, float y, float z, float half = 0.0f) {
  return SClusterElement(id, aabbox3d<float>(x - half, y - half, z - half, x + half, y + half, z + half));
}

vector3d<float> centerOf(const SClusterElement& e) { return (e.second.MinEdge + e.second.MaxEdge) * 0.5f; }

// Ids run 3, 10, 17 and so on: unique, as the search by id in the brute-force check needs, and
// different from the positions 0, 1, 2, so a test can tell which of the two a function returned.
// Boxes stay within -50 to 52 on each axis, the box that callers pass along.
SClusterElements randomElements(uint32_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> position(-50.0f, 50.0f);
  std::uniform_real_distribution<float> size(0.0f, 2.0f);
  SClusterElements elements;
  for (uint32_t i = 0; i < count; ++i) {
    const float x = position(random), y = position(random), z = position(random);
    elements.push_back(SClusterElement(
        i * 7 + 3, aabbox3d<float>(x, y, z, x + size(random), y + size(random), z + size(random))));
  }
  return elements;
}

// Every entry of every cluster, in key then assignment order.
std::vector<uint32_t> flatten(const SClusterMap& clusters) {
  std::vector<uint32_t> all;
  for (const auto& cluster : clusters) all.insert(all.end(), cluster.second.begin(), cluster.second.end());
  return all;
}

TEST_F(BatchClusteringTest, EmptyElementsLeaveTheMapUnchanged) {
  SClusterMap clusters;
  // An entry put in beforehand shows that the map is neither cleared nor added to; an empty map
  // could only show the second.
  clusters[42].push_back(7);
  SClusterElements none;
  spatialGridClustering(clusters, none, vector3d<float>(1, 1, 1));
  kdTreeClustering(clusters, none, 12, aabbox3d<float>());
  kMeansClustering(clusters, none, 4, aabbox3d<float>());
  ASSERT_EQ(1u, clusters.size());
  EXPECT_EQ(std::vector<uint32_t>({7}), std::vector<uint32_t>(clusters[42].begin(), clusters[42].end()));
}

TEST_F(BatchClusteringTest, GridCellsAreHashedAsConcatenatedDecimalText) {
  // Cells (1, 23, 4) and (12, 3, 4) both read "1234"; (-1, 2, 34) reads "-1234".
  SClusterElements elements;
  elements.push_back(pointElement(100, 1.5f, 23.5f, 4.5f));
  elements.push_back(pointElement(101, 12.5f, 3.5f, 4.5f));
  elements.push_back(pointElement(102, -1.5f, 2.5f, 34.5f));
  SClusterMap clusters;
  clusters[5].push_back(99);  // kept: the functions only add
  spatialGridClustering(clusters, elements, vector3d<float>(1, 1, 1));

  // Rebuilds the expected key by hand. The first character '1' (0x31) turns h from 0 into
  // 0x9e3779ea, and later characters mix in shifted copies of h, so their order matters.
  uint32_t h = 0;
  for (char c : std::string("1234")) h ^= uint32_t(int8_t(c)) + 0x9e3779b9u + (h << 6) + (h >> 2);
  // Count before indexing: clusters[h] would insert a missing key and hide the failure.
  ASSERT_EQ(1u, clusters.count(h));
  // Positions in the vector, not ids.
  EXPECT_EQ(std::vector<uint32_t>({0, 1}), std::vector<uint32_t>(clusters[h].begin(), clusters[h].end()));
  // The shared cell, the cell with the minus sign and the existing key 5.
  EXPECT_EQ(3u, clusters.size());
  EXPECT_EQ(1u, clusters[5].size());
}

TEST_F(BatchClusteringTest, GridTruncatesTowardZeroAndAZeroCellSizeIsOneCell) {
  // Row 1 needs truncation: -0.5 and 0.5 both give cell 0, where rounding down would give -1 and
  // 0. In row 2, -1.5 gives -1. In row 3 the zero y size puts -70 and 900 in one cell. The last
  // row divides to about 1e60, beyond the range of float, yet the two signs must stay apart.
  struct Case {
    vector3d<float> a, b, cell;
    bool together;
  } cases[] = {
      {{-0.5f, 0, 0}, {0.5f, 0, 0}, {1, 1, 1}, true},
      {{-1.5f, 0, 0}, {0.5f, 0, 0}, {1, 1, 1}, false},
      {{3, -70, 0}, {3, 900, 0}, {1, 0, 1}, true},
      {{3, 0, 0}, {4, 0, 0}, {0, 0, 0}, true},
      {{1e30f, 0, 0}, {-1e30f, 0, 0}, {1e-30f, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SClusterElements elements;
    elements.push_back(pointElement(1, c.a.X, c.a.Y, c.a.Z));
    elements.push_back(pointElement(2, c.b.X, c.b.Y, c.b.Z));
    SClusterMap clusters;
    spatialGridClustering(clusters, elements, c.cell);
    EXPECT_EQ(c.together ? 1u : 2u, clusters.size()) << c.a.X << " " << c.b.X;
    // Sorted because separate clusters come out in the order of their hash keys, which need not
    // follow the input.
    EXPECT_EQ(std::vector<uint32_t>({0, 1}), [&] {
      auto all = flatten(clusters);
      std::sort(all.begin(), all.end());
      return all;
    }());
  }
}

// Replays the clustering against a brute-force reading: each cluster starts with the
// remaining element farthest from the box centre, followed by its k nearest remaining
// elements from farthest to nearest.
void checkKdTreeAgainstBruteForce(const SClusterElements& elements, uint32_t groupSize, const aabbox3d<float>& box) {
  SClusterMap clusters;
  kdTreeClustering(clusters, elements, groupSize, box);
  // A cluster is a seed plus k neighbours: group size 12 gives k = 4 and clusters of five, while
  // sizes 0 to 2 give k = 0 and clusters of one.
  const uint32_t k = (groupSize == 0 ? 1 : groupSize) / 3;

  // Shrinks as clusters are replayed, so an id that an earlier cluster already used is no longer
  // found and byId returns end().
  std::vector<SClusterElement> remaining(elements.begin(), elements.end());
  auto byId = [&](uint32_t id) {
    return std::find_if(remaining.begin(), remaining.end(), [&](const SClusterElement& e) { return e.first == id; });
  };
  // Keys must count up from 0 without gaps, in the order the clusters were formed, since the
  // replay depends on that order.
  uint32_t expectedKey = 0;
  for (const auto& cluster : clusters) {
    ASSERT_EQ(expectedKey++, cluster.first);
    const auto& ids = cluster.second;
    ASSERT_FALSE(ids.empty());
    auto seedIt = byId(ids[0]);
    ASSERT_NE(remaining.end(), seedIt) << "seed taken twice";
    // Copied, because the erase below invalidates the iterator while the seed's centre is still
    // needed.
    const SClusterElement seed = *seedIt;
    const vector3d<float> boxCenter = box.getCenter();
    // Ties pass: the seed must be at least as far out as the others, not strictly farther.
    for (const SClusterElement& e : remaining)
      ASSERT_LE(centerOf(e).getDistanceFromSQ(boxCenter), centerOf(seed).getDistanceFromSQ(boxCenter));
    // Removed before the distances are gathered, or the seed's own distance of 0 would count as
    // its nearest neighbour.
    remaining.erase(seedIt);

    std::vector<float> distances;
    for (const SClusterElement& e : remaining) distances.push_back(centerOf(e).getDistanceFromSQ(centerOf(seed)));
    std::sort(distances.begin(), distances.end());
    // The last cluster may run short. With 257 elements and group size 7, k is 2: 85 clusters of
    // three leave two elements, a seed and one neighbour.
    const size_t wanted = std::min<size_t>(k, remaining.size());
    ASSERT_EQ(wanted + 1, ids.size());
    // Larger than any squared distance in these boxes, which is at most about 31212 (3 * 102 *
    // 102), so the first neighbour passes.
    float last = 1e30f;
    for (size_t i = 1; i < ids.size(); ++i) {
      auto it = byId(ids[i]);
      ASSERT_NE(remaining.end(), it);
      const float d = centerOf(*it).getDistanceFromSQ(centerOf(seed));
      EXPECT_LE(d, last) << "neighbours go from farthest to nearest";
      // Compares distances instead of ids, so either of two equally distant elements is accepted.
      // With wanted at 0 the loop body doesn't run and the index stays valid.
      EXPECT_LE(d, distances[wanted - 1]) << "a neighbour outside the k nearest";
      last = d;
    }
    for (size_t i = 1; i < ids.size(); ++i) remaining.erase(byId(ids[i]));
  }
  EXPECT_TRUE(remaining.empty()) << "every element lands in one cluster";
}

TEST_F(BatchClusteringTest, KdTreeMatchesBruteForce) {
  const aabbox3d<float> box(-50, -50, -50, 52, 52, 52);
  struct Case {
    uint32_t count, groupSize;
  } cases[] = {{300, 12}, {300, 30}, {257, 7}, {40, 1000} /* depth 0 */, {50, 2} /* k = 0 */, {20, 0}, {1, 12}};
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " elements, group " << c.groupSize);
    // A failed ASSERT leaves only the helper, so later cases still run; the trace names the case
    // that failed.
    checkKdTreeAgainstBruteForce(randomElements(c.count, seed++), c.groupSize, box);
  }
}

TEST_F(BatchClusteringTest, KdTreeSplitsAtCellMidpointsToTheBitLengthDepth) {
  // 3n / g = 6 -> depth 3: x at the box centre, then y, then z at their cell midpoints.
  SClusterElements elements;
  // Even ids get x = 0.5 and odd ids x = 3.5, four on either side of the root split at 2. With y
  // and z at 1 they go left at the splits 4 and 8, so there is no right child below root.Left.
  for (uint32_t i = 0; i < 8; ++i) elements.push_back(pointElement(i, float(i % 2) * 3 + 0.5f, 1.0f, 1.0f));
  core::CKdTree<SClusterElement> tree(3, aabbox3d<float>(0, 0, 0, 4, 8, 16));
  for (const auto& e : elements) tree.add(e);
  const auto& root = tree.getRoot();
  EXPECT_FLOAT_EQ(2.0f, root.Split);
  ASSERT_TRUE(root.Left && root.Right);
  EXPECT_EQ(1, root.Left->Axis);
  EXPECT_FLOAT_EQ(4.0f, root.Left->Split);
  ASSERT_TRUE(root.Left->Left && !root.Left->Right);
  EXPECT_EQ(2, root.Left->Left->Axis);
  EXPECT_FLOAT_EQ(8.0f, root.Left->Left->Split);
  ASSERT_TRUE(root.Left->Left->Left);
  EXPECT_EQ(4u, root.Left->Left->Left->Elements.size());
  // Elements sit in the leaves; inner nodes hold only their split.
  EXPECT_TRUE(root.Elements.empty());

  // Removal compares the box too, not only the id.
  EXPECT_EQ(0u, tree.remove(pointElement(0, 0.5f, 1.0f, 1.0f, 0.25f)));
  EXPECT_EQ(1u, tree.remove(elements[0]));
  EXPECT_EQ(7u, tree.getCount());
}

TEST_F(BatchClusteringTest, KdTreeDepthZeroKeepsEverythingInTheRootAndTiesGoToTheFirstVisited) {
  // Four elements at the same distance from the centre: with k = 0 each is its own
  // cluster, in vector order.
  SClusterElements elements;
  elements.push_back(pointElement(10, 1, 0, 0));
  elements.push_back(pointElement(11, -1, 0, 0));
  elements.push_back(pointElement(12, 0, 1, 0));
  elements.push_back(pointElement(13, 0, 0, 0));
  SClusterMap clusters;
  kdTreeClustering(clusters, elements, 1000, aabbox3d<float>(-1, -1, -1, 1, 1, 1));
  ASSERT_EQ(1u, clusters.size());  // k = 333: the seed takes all the others
  // Elements 10, 11 and 12 tie at distance 1 from the centre and 10 is visited first. Seen from
  // 10, the squared distances of 11, 12 and 13 are 4, 2 and 1, hence the farthest-first order.
  EXPECT_EQ(std::vector<uint32_t>({10, 11, 12, 13}), std::vector<uint32_t>(clusters[0].begin(), clusters[0].end()));

  clusters.clear();
  kdTreeClustering(clusters, elements, 2, aabbox3d<float>(-1, -1, -1, 1, 1, 1));
  // Here 3 * 4 / 2 = 6 gives depth 3. Element 11 alone has x below the root split at 0, so it wins
  // the tie; 13 lies at the centre and comes last.
  EXPECT_EQ(std::vector<uint32_t>({11, 10, 12, 13}), flatten(clusters));  // left subtree first
}

TEST_F(BatchClusteringTest, KdTreeStaysBoundedOnNaNBoxes) {
  SClusterElements elements = randomElements(30, 9);
  // A NaN edge makes the centre and the distances from it NaN, and ordered comparisons with NaN
  // are false. The test asks that the call ends and that no id appears twice, not that all 30
  // elements are placed.
  elements[4].second.MinEdge.X = std::nanf("");
  elements[17].second.MaxEdge.Y = std::nanf("");
  SClusterMap clusters;
  kdTreeClustering(clusters, elements, 9, aabbox3d<float>(-50, -50, -50, 52, 52, 52));
  std::vector<uint32_t> all = flatten(clusters);
  std::set<uint32_t> unique(all.begin(), all.end());
  EXPECT_EQ(all.size(), unique.size());
}

TEST_F(BatchClusteringTest, DistributeMeansFillsLowHalvesFirst) {
  srand48(7);
  core::vector<vector3d<float>> means;
  // Passed by reference and counted down for each mean placed. Depth 2 yields four cells, so three
  // means leave the x high/y high cell empty.
  unsigned int remaining = 3;
  distributeMeans(2, aabbox3d<float>(0, 0, 0, 4, 4, 4), means, 0, remaining);
  EXPECT_EQ(0u, remaining);
  ASSERT_EQ(3u, means.size());
  // Cells in order: x low/y low, x low/y high, x high/y low.
  EXPECT_TRUE(means[0].X < 2 && means[0].Y < 2);
  EXPECT_TRUE(means[1].X < 2 && means[1].Y >= 2);
  EXPECT_TRUE(means[2].X >= 2 && means[2].Y < 2);
  // The point is MinEdge + lrand48() * 2^-31 per axis, x then y then z.
  srand48(7);
  // Reseeding replays the same draws. The first cell spans 2 in x, 2 in y and the full 4 in z,
  // which gives the factors below.
  const float rx = float(lrand48()) / 2147483648.0f, ry = float(lrand48()) / 2147483648.0f;
  const float rz = float(lrand48()) / 2147483648.0f;
  EXPECT_FLOAT_EQ(rx * 2, means[0].X);
  EXPECT_FLOAT_EQ(ry * 2, means[0].Y);
  EXPECT_FLOAT_EQ(rz * 4, means[0].Z);

  remaining = 0;
  distributeMeans(3, aabbox3d<float>(), means, 0, remaining);
  EXPECT_EQ(3u, means.size());
}

TEST_F(BatchClusteringTest, KMeansPutsEveryElementInOneClusterAndStaysBounded) {
  // Two far apart groups and two clusters wanted: the groups separate.
  SClusterElements elements;
  // Ids equal positions here, so an entry below 10 belongs to the group near -40 and the others to
  // the group near 40.
  for (uint32_t i = 0; i < 20; ++i) elements.push_back(pointElement(i, (i < 10 ? -40.0f : 40.0f) + float(i % 10) * 0.1f, 0, 0));
  const aabbox3d<float> box(-41, -1, -1, 41, 1, 1);
  srand48(3);
  SClusterMap clusters;
  kMeansClustering(clusters, elements, 2, box);
  ASSERT_EQ(2u, clusters.size());
  for (const auto& cluster : clusters) {
    ASSERT_EQ(10u, cluster.second.size());
    // Either group may get either key, so the first entry decides which group the whole cluster
    // must match.
    const bool low = cluster.second[0] < 10;
    for (uint32_t i : cluster.second) EXPECT_EQ(low, i < 10);
  }

  // Unsettled cases: more clusters than elements, one wanted, a huge count, coincident
  // elements (empty clusters).
  const uint32_t counts[] = {1, 3, 64, 0xffffffffu};
  for (uint32_t wanted : counts) {
    SClusterElements few = randomElements(wanted == 64 ? 5 : 40, wanted);
    // Identical boxes cannot be told apart by distance, so some of the three clusters may attract
    // nothing.
    if (wanted == 3) for (auto& e : few) e.second = aabbox3d<float>(1, 1, 1, 1, 1, 1);
    SClusterMap result;
    kMeansClustering(result, few, wanted, aabbox3d<float>(-50, -50, -50, 52, 52, 52));
    std::vector<uint32_t> all = flatten(result);
    std::sort(all.begin(), all.end());
    ASSERT_EQ(few.size(), all.size()) << wanted;
    // Sorted entries must read 0, 1, 2 and so on: each position once, none lost or doubled,
    // whichever cluster it landed in.
    for (uint32_t i = 0; i < all.size(); ++i) EXPECT_EQ(i, all[i]);
  }
}

}  // namespace
