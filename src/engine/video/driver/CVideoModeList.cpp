/*
 * Keeps display modes sorted and free of duplicates, with the desktop mode stored separately.
 * addMode sorts the whole list again after each insertion, so the index getters can read it
 * directly in ascending order. Setting the desktop mode does not add it to the list.
 */
#include "video/driver/CVideoModeList.h"

#include <algorithm>

namespace strova {
namespace video {

CVideoModeList::CVideoModeList() : IReferenceCounted(1), m_desktopDepth(0) {}

bool CVideoModeList::before(const SMode& a, const SMode& b) {
  if (a.width != b.width) return a.width < b.width;
  if (a.height != b.height) return a.height < b.height;
  return a.depth < b.depth;
}

void CVideoModeList::heapSort() {
  auto less = [](const SMode& a, const SMode& b) { return before(a, b); };
  std::make_heap(m_modes.begin(), m_modes.end(), less);
  std::sort_heap(m_modes.begin(), m_modes.end(), less);
}

void CVideoModeList::addMode(const core::dimension2d<int>& resolution, int depth) {
  for (const SMode& m : m_modes)
    if (m.width == resolution.Width && m.height == resolution.Height && m.depth == depth) return;
  // The new mode can land anywhere after sorting: with 800x600 listed, adding 640x480 puts it at
  // index 0 and moves 800x600 to 1. Indices obtained before the call may therefore name another
  // mode.
  m_modes.push_back(SMode{resolution.Width, resolution.Height, depth});
  heapSort();
}

void CVideoModeList::setDesktop(int depth, const core::dimension2d<int>& resolution) {
  m_desktopDepth = depth;
  m_desktopResolution = resolution;
}

core::dimension2d<int> CVideoModeList::getVideoModeResolution(int index) const {
  if (index < 0 || index >= getVideoModeCount()) return core::dimension2d<int>(0, 0);
  return core::dimension2d<int>(m_modes[index].width, m_modes[index].height);
}

int CVideoModeList::getVideoModeDepth(int index) const {
  if (index < 0 || index >= getVideoModeCount()) return 0;
  return m_modes[index].depth;
}

}  // namespace video
}  // namespace strova
