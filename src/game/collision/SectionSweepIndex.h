// A sweep index over a list of floor sections: their positions sorted by the low end of
// their extent on one horizontal axis, with the running highest high end in that order.
// For a query range on that axis it gives the run of sorted entries whose extents can meet
// the range; every section outside the run lies wholly below or wholly above the range, so
// a query that rejects sections lying beyond one face of its box may skip it.
//
//   SectionSweepIndex index;
//   index.Build(node->m_sections);                 // after the list is final
//   int first, end;
//   index.GetRun(queryBox, first, end);            // entries first .. end - 1
//   const TriangleSection& s = sections[index.GetPosition(i)];
//
// Lists of MIN_SECTIONS or fewer get no index (IsBuilt false). A coordinate that is not a
// number makes its section's extent the whole axis, so the section is in every run.
#pragma once

#include "core/SAllocator.h"
#include "core/aabbox3d.h"
#include "game/collision/TriangleSection.h"

class SectionSweepIndex {
 public:
  static const int MIN_SECTIONS = 16;

  void Build(const strova::core::vector<TriangleSection>& sections);
  bool IsBuilt() const { return m_axis >= 0; }
  // The entries whose extents on the index's axis can meet the box's range there.
  void GetRun(const strova::core::aabbox3df& box, int& first, int& end) const;
  unsigned GetPosition(int entry) const { return m_positions[static_cast<size_t>(entry)]; }
  // False when the entry's section lies wholly beyond one face of the box (all three
  // vertices past it), read from the index's own copy of its extents: a query that rejects
  // such sections skips the entry without reading its section.
  bool MayMeet(int entry, const strova::core::aabbox3df& box) const {
    const strova::core::aabbox3df& e = m_extents[static_cast<size_t>(entry)];
    return !(e.MaxEdge.X < box.MinEdge.X || e.MinEdge.X > box.MaxEdge.X || e.MaxEdge.Y < box.MinEdge.Y ||
             e.MinEdge.Y > box.MaxEdge.Y || e.MaxEdge.Z < box.MinEdge.Z || e.MinEdge.Z > box.MaxEdge.Z);
  }

 private:
  int m_axis = -1;  // 0 x, 2 z; -1 no index
  strova::core::vector<float> m_lows;
  strova::core::vector<float> m_highestHighs;
  strova::core::vector<unsigned> m_positions;
  // Per entry, the section's extent on each axis (the whole axis where a coordinate is
  // not a number).
  strova::core::vector<strova::core::aabbox3df> m_extents;
};
