/*
 * Keeps the installed seam in an atomic pointer and answers with a do-nothing instance while it is
 * null.
 */
#include "platform/AppGameSeam.h"

#include <atomic>

namespace {
IAppGameSeam g_skipEverything;
std::atomic<IAppGameSeam*> g_seam{nullptr};
}  // namespace

void SetAppGameSeam(IAppGameSeam* seam) { g_seam.store(seam); }

IAppGameSeam& AppGame() {
  IAppGameSeam* seam = g_seam.load();
  return seam != nullptr ? *seam : g_skipEverything;
}
