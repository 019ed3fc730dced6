// Every trail of the game in two lists, one per kind: 0 the skid marks, drawn right after
// the road batches, and 1 the nitro streaks, drawn after the scene lists. The game's scene
// manager owns the one manager, updates it after the engine's update and draws it at
// those two points of its frame.
//
//   Trail* skid = trails->AddTrail(24, skidTexture, 48, 24, TRAIL_TYPE(0), false);
//   trails->Update();             // every emitter of kind 0, then of kind 1
//   trails->Render(TRAIL_TYPE(0));
//   trails->RemoveTrail(skid);
//
// Render thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/SAllocator.h"

class Trail;
namespace strova {
namespace video {
class ITexture;
}
}  // namespace strova

enum TRAIL_TYPE { TRAIL_TYPE_SKID = 0, TRAIL_TYPE_NITRO = 1, TRAIL_TYPE_COUNT = 2 };

class TrailManager {
 public:
  TrailManager() {}
  // The trails of kind 0 then 1, each list from its last entry.
  ~TrailManager();
  TrailManager(const TrailManager&) = delete;
  TrailManager& operator=(const TrailManager&) = delete;

  // A new trail appended to its kind's list; null for a kind outside 0 and 1.
  Trail* AddTrail(int segmentCount, const boost::intrusive_ptr<strova::video::ITexture>& texture, unsigned width,
                  unsigned minStep, TRAIL_TYPE type, bool additive);
  // The first entry equal to the trail, searched kind by kind, is erased and destroyed;
  // a trail in neither list is left alone.
  void RemoveTrail(Trail* trail);
  // The texture of every kind-0 trail.
  void SwapTrailtexture(const boost::intrusive_ptr<strova::video::ITexture>& texture);
  void Update();
  void Render(TRAIL_TYPE type);

  const strova::core::vector<Trail*>& GetTrails(TRAIL_TYPE type) const { return m_trails[type]; }

 private:
  strova::core::vector<Trail*> m_trails[TRAIL_TYPE_COUNT];
};
