// Calls into a neighbour that is not built yet: the seam standing in for it answers a
// neutral value, and the first call that goes nowhere is logged, once per neighbour, by
// name ("Seam" tag, warning), so a run shows what is missing and nothing per frame.
//
//   virtual void SWFLoad() { KESTR_SEAM_WAITING(); }       // a seam's neutral body
//   if (!hooks.createSceneManager) {                        // an empty hook
//     kestr::reportWaiting("scene manager", "createSceneManager");
//
// Tests call resetWaitingNeighbours to hear each neighbour again. Any thread.
#pragma once

#include <atomic>

namespace kestr {

// Logs "<neighbour> is not built yet: <call> went nowhere" the first time the neighbour is
// named since the last reset; true when this call logged.
bool reportWaiting(const char* neighbour, const char* call);

// The same for a seam's neutral body, from the compiler's text of the function
// ("virtual void seam::SWFManager::SWFLoad()": neighbour "SWFManager", call
// "SWFManager::SWFLoad"). A call site that has reported since the last reset returns at
// once: the per-frame cost of a waiting seam is one atomic load.
void reportWaitingSite(std::atomic<unsigned>& site, const char* function);

// reportWaiting from a call site on a hot path: a site that has reported since the last
// reset returns after one atomic load.
void reportWaitingAt(std::atomic<unsigned>& site, const char* neighbour, const char* call);
// The neighbours logged since the last reset, each counted once.
unsigned waitingNeighbourCount();
void resetWaitingNeighbours();

}  // namespace kestr

#define KESTR_SEAM_WAITING()                                   \
  do {                                                         \
    static std::atomic<unsigned> kestrWaitingSite{0};          \
    ::kestr::reportWaitingSite(kestrWaitingSite, __PRETTY_FUNCTION__); \
  } while (0)
