/*
 * Groups elements, each a number paired with a bounding box, by one of three methods: hashed grid
 * cells, nearest neighbours taken from a kd-tree, or k-means over the box centres. Results are
 * appended to the caller's map, which is never cleared here. The grid and k-means record an
 * element's position in the list, the kd-tree method the number stored in the element. K-means
 * draws its starting points from the shared random source, so its result depends on that source's
 * state.
 */
#include "video/batchClustering.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "os/RandomSources.h"

namespace strova {
namespace video {

namespace {

core::vector3d<float> centerOf(const SClusterElement& element) {
  return (element.second.MinEdge + element.second.MaxEdge) * 0.5f;
}

// The cell number along one axis, truncated toward zero; a zero size, a NaN and values
// outside the int range give a cell the conversion can hold.
int cellNumber(float center, float size) {
  if (size == 0.0f) return 0;
  const float q = center / size;
  if (!(q == q)) return 0;
  // 2147483520 is the largest float below 2 to the 31st, so whatever passes both range tests fits
  // the cast.
  if (q >= 2147483520.0f) return 2147483647;
  if (q <= -2147483648.0f) return -2147483647 - 1;
  // Truncation puts 0.5 and -0.5 both in cell 0, which makes the cell around zero twice as wide as
  // the others.
  return static_cast<int>(q);
}

uint32_t hashCellText(const std::string& text) {
  uint32_t h = 0;
  for (char c : text) {
    // Sign-extended explicitly, so the hash is the same whether plain char is signed or not.
    const uint32_t value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
    h ^= value + 0x9e3779b9u + (h << 6) + (h >> 2);
  }
  return h;
}

// The position of the highest set bit: 0 gives 0, 8 gives 4.
unsigned int bitLength(uint64_t value) {
  unsigned int bits = 0;
  while (value != 0) {
    ++bits;
    value >>= 1;
  }
  return bits;
}

// The smallest power of two that reaches value: 5 gives 3, while 0 and 1 give 0.
unsigned int ceilLog2(uint64_t value) {
  unsigned int levels = 0;
  while ((uint64_t(1) << levels) < value) ++levels;
  return levels;
}

}  // namespace

void spatialGridClustering(SClusterMap& clusters, const SClusterElements& elements,
                           const core::vector3d<float>& cellSize) {
  std::string text;
  for (uint32_t i = 0; i < elements.size(); ++i) {
    const core::vector3d<float> center = centerOf(elements[i]);
    text = std::to_string(cellNumber(center.X, cellSize.X));
    text += std::to_string(cellNumber(center.Y, cellSize.Y));
    text += std::to_string(cellNumber(center.Z, cellSize.Z));
    clusters[hashCellText(text)].push_back(i);
  }
}

void kdTreeClustering(SClusterMap& clusters, const SClusterElements& elements, uint32_t groupSize,
                      const core::aabbox3d<float>& box) {
  if (elements.empty()) return;
  if (groupSize == 0) groupSize = 1;
  const uint64_t n = elements.size();
  // 100 elements in groups of 12 give 300 / 12 = 25 and so a depth of 5.
  const uint32_t depth = bitLength(3 * n / groupSize);

  typedef core::CKdTree<SClusterElement> STree;
  STree tree(depth, box);
  for (const SClusterElement& element : elements) tree.add(element);

  // The number of neighbours asked for besides the seed: a groupSize of 12 asks for 4.
  uint32_t k = groupSize / 3;
  uint32_t key = 0;
  core::vector<SClusterElement> neighbours;
  while (tree.getCount() != 0) {
    const SClusterElement* found = nullptr;
    float best = -1.0f;
    tree.findFarthestElemInternal(found, best, &tree.getRoot());
    // Only elements whose distance cannot be ordered (NaN centres) stay unfound; they
    // form no cluster.
    if (!found) break;
    // Copied because found is a pointer obtained from the tree, which the next line changes.
    const SClusterElement seed = *found;
    // A removal that takes nothing out would leave the count unchanged and the loop without an
    // end.
    if (tree.remove(seed) == 0) break;

    uint32_t remaining = k;
    STree::SKdQueue queue;
    float worst = 0.0f;
    tree.findKNearestElemsInternal(remaining, seed, queue, &tree.getRoot(), worst);
    neighbours.clear();
    while (!queue.empty()) {
      // Copied out of the queue, which holds only pointers, before any neighbour is removed from
      // the tree.
      neighbours.push_back(*queue.top().Element);
      queue.pop();
    }

    core::vector<uint32_t>& cluster = clusters[key];
    cluster.push_back(seed.first);
    for (const SClusterElement& neighbour : neighbours) {
      tree.remove(neighbour);
      cluster.push_back(neighbour.first);
    }
    ++key;
  }
}

// Halves the box along X, Y and Z in turn and puts one random mean in each final part. The budget
// remaining is shared by the whole recursion and the low half goes first: 2 levels with a budget
// of 3 leave the last quarter without a mean.
void distributeMeans(unsigned int levels, const core::aabbox3d<float>& box,
                     core::vector<core::vector3d<float>>& means, unsigned int firstAxis, unsigned int& remaining) {
  if (remaining == 0) return;
  if (levels > 0) {
    const unsigned int axis = firstAxis % 3;
    const core::vector3d<float> center = box.getCenter();
    core::aabbox3d<float> low = box;
    core::aabbox3d<float> high = box;
    const float c = axis == 0 ? center.X : axis == 1 ? center.Y : center.Z;
    (axis == 0 ? low.MaxEdge.X : axis == 1 ? low.MaxEdge.Y : low.MaxEdge.Z) = c;
    (axis == 0 ? high.MinEdge.X : axis == 1 ? high.MinEdge.Y : high.MinEdge.Z) = c;
    distributeMeans(levels - 1, low, means, (axis + 1) % 3, remaining);
    distributeMeans(levels - 1, high, means, (axis + 1) % 3, remaining);
    return;
  }
  const float scale = 1.0f / 2147483648.0f;
  // Three separate statements fix the order of the draws as X, Y, Z, which function arguments
  // would not.
  const float rx = static_cast<float>(os::drawLrand48()) * scale;
  const float ry = static_cast<float>(os::drawLrand48()) * scale;
  const float rz = static_cast<float>(os::drawLrand48()) * scale;
  const core::vector3d<float> extent = box.MaxEdge - box.MinEdge;
  means.push_back(core::vector3d<float>(box.MinEdge.X + rx * extent.X, box.MinEdge.Y + ry * extent.Y,
                                        box.MinEdge.Z + rz * extent.Z));
  --remaining;
}

void kMeansClustering(SClusterMap& clusters, const SClusterElements& elements, uint32_t clusterCount,
                      const core::aabbox3d<float>& box) {
  if (elements.empty()) return;
  const uint32_t n = static_cast<uint32_t>(elements.size());
  // More clusters than elements cannot all be filled: the count is held to the elements'.
  if (clusterCount > n) clusterCount = n;
  unsigned int levels = clusterCount < 2 ? 0 : ceilLog2(clusterCount);
  // The number of means is rounded up to a power of two: a clusterCount of 5 gives 3 levels and 8
  // means.
  const uint32_t f = uint32_t(1) << levels;
  // The target size of a cluster, held to at least 1 because counts are divided by it below.
  const uint32_t t = n / f != 0 ? n / f : 1;

  core::vector<core::vector3d<float>> means;
  unsigned int all = 0xffffffffu;
  distributeMeans(levels, box, means, 0, all);
  core::vector<core::vector3d<float>> previous = means;

  core::vector<uint32_t> assigned(n, 0);
  core::vector<uint32_t> counts;
  core::vector<core::aabbox3d<float>> boxes;
  core::vector<core::vector3d<float>> sums;
  // Floating-point rounding can keep the means moving by more than the threshold forever:
  // each pass re-assigns at most this often.
  const unsigned int kMaxIterations = 64;

  for (int pass = 0; pass < 5; ++pass) {
    for (unsigned int iteration = 0;; ++iteration) {
      const size_t m = means.size();
      counts.assign(m, 0);
      // Inside-out boxes, so that the first element added sets both edges.
      boxes.assign(m, core::aabbox3d<float>(FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX));
      sums.assign(m, core::vector3d<float>(0, 0, 0));
      for (uint32_t i = 0; i < n; ++i) {
        const core::vector3d<float> center = centerOf(elements[i]);
        uint32_t nearest = 0;
        float nearestDistance = 0.0f;
        for (uint32_t c = 0; c < m; ++c) {
          const float d = center.getDistanceFromSQ(means[c]);
          // The first mean is taken unconditionally, so an element with a NaN centre goes to mean
          // 0; on a tie the lower number wins.
          if (c == 0 || d < nearestDistance) {
            nearest = c;
            nearestDistance = d;
          }
        }
        assigned[i] = nearest;
        ++counts[nearest];
        boxes[nearest].addInternalBox(elements[i].second);
        sums[nearest] += center;
      }
      // An empty cluster has no average: its mean stays where it was.
      for (size_t c = 0; c < m; ++c)
        if (counts[c] != 0) means[c] = sums[c] * (1.0f / static_cast<float>(counts[c]));

      double moved = 0.0;
      bool settled = true;
      for (size_t c = 0; c < m; ++c) {
        // Sums the squared movement over the means; as the sum only grows, passing the threshold
        // settles the answer early.
        moved += static_cast<double>(means[c].getDistanceFromSQ(previous[c]));
        if (moved > 0.01) {
          settled = false;
          break;
        }
      }
      previous = means;
      if (settled || iteration + 1 >= kMaxIterations) break;
    }

    // Re-seed: clusters larger than the target size split their box among several means,
    // the rest of the means spread over the whole box.
    const core::vector<core::vector3d<float>> converged = means;
    means.clear();
    for (size_t c = 0; c < converged.size() && means.size() < f; ++c) {
      // With a target of 12, a cluster of 30 gets 2 new means and one of 11 gets none.
      unsigned int split = counts[c] / t;
      if (split == 0) continue;
      // The shares can add up to more than f: 15 elements with f = 8 and a target of 1 ask for 15.
      if (split > f - means.size()) split = static_cast<unsigned int>(f - means.size());
      distributeMeans(ceilLog2(split), boxes[c], means, 0, split);
    }
    unsigned int rest = static_cast<unsigned int>(f - means.size());
    if (rest != 0) distributeMeans(ceilLog2(rest), box, means, 0, rest);
    previous = means;
  }

  // Uses the assignments of the last iteration, since the means have been re-seeded after it. A
  // mean without elements gets no key, so keys can have gaps.
  for (uint32_t i = 0; i < n; ++i) clusters[assigned[i]].push_back(i);
}

}  // namespace video
}  // namespace strova
