// The device's display modes, kept sorted by width, then height, then depth, and the
// desktop mode. The engine on this platform adds no modes.
#pragma once

#include "IReferenceCounted.h"
#include "core/SAllocator.h"
#include "core/dimension2d.h"

namespace strova {
namespace video {

class CVideoModeList : public IReferenceCounted {
 public:
  CVideoModeList();

  // Ignored when the same width, height and depth are already listed.
  void addMode(const core::dimension2d<int>& resolution, int depth);
  void setDesktop(int depth, const core::dimension2d<int>& resolution);
  const core::dimension2d<int>& getDesktopResolution() const { return m_desktopResolution; }
  int getDesktopDepth() const { return m_desktopDepth; }

  int getVideoModeCount() const { return static_cast<int>(m_modes.size()); }
  // A zero resolution or depth for an index outside the list.
  core::dimension2d<int> getVideoModeResolution(int index) const;
  int getVideoModeDepth(int index) const;

 private:
  struct SMode {
    int width;
    int height;
    int depth;
  };
  static bool before(const SMode& a, const SMode& b);
  void heapSort();

  core::vector<SMode> m_modes;
  int m_desktopDepth;
  core::dimension2d<int> m_desktopResolution;
};

}  // namespace video
}  // namespace strova
