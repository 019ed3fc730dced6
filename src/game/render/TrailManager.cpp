/*
 * Owns the trails through raw pointers in one list per kind, and passes updates and draws on to
 * them. Update covers both kinds, while Render takes one so that the caller can place each at its
 * own point in the frame.
 */
#include "game/render/TrailManager.h"

#include <algorithm>

#include "game/render/Trail.h"
#include "video/ITexture.h"

TrailManager::~TrailManager() {
  for (int type = 0; type < TRAIL_TYPE_COUNT; ++type) {
    strova::core::vector<Trail*>& list = m_trails[type];
    while (!list.empty()) {
      Trail* last = list.back();
      // Taken out of the list before it is destroyed, so the list never holds a dead trail.
      list.pop_back();
      delete last;
    }
  }
}

Trail* TrailManager::AddTrail(int segmentCount, const boost::intrusive_ptr<strova::video::ITexture>& texture,
                              unsigned width, unsigned minStep, TRAIL_TYPE type, bool additive) {
  // Callers may cast a plain number to the enum, so the value is checked before it indexes the
  // lists.
  if (type < 0 || type >= TRAIL_TYPE_COUNT) return nullptr;
  Trail* trail = new Trail(segmentCount, texture, width, minStep, additive);
  m_trails[type].push_back(trail);
  return trail;
}

void TrailManager::RemoveTrail(Trail* trail) {
  for (int type = 0; type < TRAIL_TYPE_COUNT; ++type) {
    strova::core::vector<Trail*>& list = m_trails[type];
    auto found = std::find(list.begin(), list.end(), trail);
    if (found == list.end()) continue;
    list.erase(found);
    delete trail;
    return;
  }
}

void TrailManager::SwapTrailtexture(const boost::intrusive_ptr<strova::video::ITexture>& texture) {
  for (Trail* trail : m_trails[TRAIL_TYPE_SKID]) trail->SetTexture(texture);
}

void TrailManager::Update() {
  for (int type = 0; type < TRAIL_TYPE_COUNT; ++type)
    for (Trail* trail : m_trails[type]) trail->Update();
}

void TrailManager::Render(TRAIL_TYPE type) {
  if (type < 0 || type >= TRAIL_TYPE_COUNT) return;
  for (Trail* trail : m_trails[type]) trail->Render();
}
