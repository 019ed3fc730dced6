#include "game/collision/SectionSweepIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

using strova::core::aabbox3df;
using strova::core::vector3df;

namespace {

float component(const vector3df& v, int axis) { return axis == 0 ? v.X : axis == 1 ? v.Y : v.Z; }

// The section's extent on the axis; the whole axis when a coordinate is not a number.
void extent(const TriangleSection& s, int axis, float& low, float& high) {
  const float a = component(s.m_triangle.pointA, axis);
  const float b = component(s.m_triangle.pointB, axis);
  const float c = component(s.m_triangle.pointC, axis);
  if (std::isnan(a) || std::isnan(b) || std::isnan(c)) {
    low = -std::numeric_limits<float>::infinity();
    high = std::numeric_limits<float>::infinity();
    return;
  }
  low = std::min(a, std::min(b, c));
  high = std::max(a, std::max(b, c));
}

// How many sections a point query meets on average along the axis: the summed extents
// over the span of the list. Floor queries are vertical segments and boxes as high as the
// floor, so only the two horizontal axes are weighed.
double crowding(const strova::core::vector<TriangleSection>& sections, int axis) {
  double sum = 0;
  float lowest = std::numeric_limits<float>::infinity(), highest = -lowest;
  for (const TriangleSection& s : sections) {
    float low, high;
    extent(s, axis, low, high);
    sum += static_cast<double>(high) - static_cast<double>(low);
    lowest = std::min(lowest, low);
    highest = std::max(highest, high);
  }
  const double span = static_cast<double>(highest) - static_cast<double>(lowest);
  if (!(span > 0) || !std::isfinite(sum)) return std::numeric_limits<double>::infinity();
  return sum / span;
}

}  // namespace

void SectionSweepIndex::Build(const strova::core::vector<TriangleSection>& sections) {
  m_axis = -1;
  m_lows.clear();
  m_highestHighs.clear();
  m_positions.clear();
  m_extents.clear();
  if (static_cast<int>(sections.size()) <= MIN_SECTIONS) return;
  const int axis = crowding(sections, 2) < crowding(sections, 0) ? 2 : 0;
  const size_t n = sections.size();
  strova::core::vector<float> lows(n), highs(n);
  m_positions.resize(n);
  for (size_t i = 0; i < n; ++i) {
    extent(sections[i], axis, lows[i], highs[i]);
    m_positions[i] = static_cast<unsigned>(i);
  }
  std::sort(m_positions.begin(), m_positions.end(), [&lows](unsigned a, unsigned b) {
    return lows[a] < lows[b] || (lows[a] == lows[b] && a < b);
  });
  m_lows.resize(n);
  m_highestHighs.resize(n);
  m_extents.resize(n);
  float highest = -std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < n; ++i) {
    m_lows[i] = lows[m_positions[i]];
    highest = std::max(highest, highs[m_positions[i]]);
    m_highestHighs[i] = highest;
    aabbox3df& e = m_extents[i];
    extent(sections[m_positions[i]], 0, e.MinEdge.X, e.MaxEdge.X);
    extent(sections[m_positions[i]], 1, e.MinEdge.Y, e.MaxEdge.Y);
    extent(sections[m_positions[i]], 2, e.MinEdge.Z, e.MaxEdge.Z);
  }
  m_axis = axis;
}

void SectionSweepIndex::GetRun(const aabbox3df& box, int& first, int& end) const {
  const float low = component(box.MinEdge, m_axis), high = component(box.MaxEdge, m_axis);
  // Entries before first end below the range (every vertex under its low end); entries
  // from end on start above it. A range bound that is not a number excludes nothing.
  first = static_cast<int>(std::lower_bound(m_highestHighs.begin(), m_highestHighs.end(), low) - m_highestHighs.begin());
  end = static_cast<int>(std::upper_bound(m_lows.begin(), m_lows.end(), high) - m_lows.begin());
  if (std::isnan(low)) first = 0;
  if (std::isnan(high)) end = static_cast<int>(m_lows.size());
  if (end < first) end = first;
}
