// Grouping a draw's triangles into spatially compact clusters, so that each cluster can
// become a segment of its own that is culled and drawn separately. Every function adds to
// the cluster map (key -> element ids or positions, in assignment order); none clears it.
#pragma once

#include <cstdint>
#include <map>

#include "core/CKdTree.h"
#include "core/SAllocator.h"
#include "core/aabbox3d.h"
#include "core/vector3d.h"

namespace strova {
namespace video {

typedef core::SBoxedElement SClusterElement;
typedef core::vector<SClusterElement> SClusterElements;
typedef std::map<uint32_t, core::vector<uint32_t>, std::less<uint32_t>,
                 core::SAllocator<std::pair<const uint32_t, core::vector<uint32_t>>>>
    SClusterMap;

// Hashed uniform grid: each element's position in the vector goes to the cluster keyed by
// the hash of its cell numbers written one after the other as decimal text. A zero cell
// size component puts every element in cell 0 on that axis.
void spatialGridClustering(SClusterMap& clusters, const SClusterElements& elements,
                           const core::vector3d<float>& cellSize);

// Farthest-seed grouping: seeds are taken from the outside of the box inward, each with
// up to groupSize / 3 of its nearest remaining elements (farthest first), by id. A group
// size of 0 counts as 1.
void kdTreeClustering(SClusterMap& clusters, const SClusterElements& elements, uint32_t groupSize,
                      const core::aabbox3d<float>& box);

// Five passes of k-means over element centres, seeded one random mean per cell of the box
// cut in halves; each element's position goes to its last assigned cluster.
void kMeansClustering(SClusterMap& clusters, const SClusterElements& elements, uint32_t clusterCount,
                      const core::aabbox3d<float>& box);

// Appends one random point per cell of the box cut `levels` times at its centre (axes in
// turn from firstAxis), low halves first, until remaining reaches 0.
void distributeMeans(unsigned int levels, const core::aabbox3d<float>& box,
                     core::vector<core::vector3d<float>>& means, unsigned int firstAxis, unsigned int& remaining);

}  // namespace video
}  // namespace strova
