/*
 * Keeps a list of step functions and a count of initialisations, so that nested init() and exit()
 * calls run the steps only at the outermost pair.
 */
#include "EngineInit.h"

#include "core/SAllocator.h"

namespace strova {

namespace {

core::vector<InitStep>& steps() {
  // Local to the function so that it exists before the first registration, whatever order static
  // initialisers run in.
  static core::vector<InitStep> list;
  return list;
}

int g_initCount = 0;

}  // namespace

int registerInitStep(InitStep step) {
  core::vector<InitStep>& list = steps();
  // The list doubles when full, starting with room for one.
  if (list.size() == list.capacity()) list.reserve(list.empty() ? 1 : list.capacity() * 2);
  list.push_back(step);
  return static_cast<int>(list.size());
}

bool init() {
  bool ran = g_initCount == 0;
  if (ran) {
    for (InitStep step : steps()) step(true);
  }
  ++g_initCount;
  return ran;
}

bool exit() {
  --g_initCount;
  if (g_initCount != 0) return false;
  core::vector<InitStep>& list = steps();
  // The index is tested before it is decremented: three steps run as 2, 1, 0, and an empty list
  // runs nothing.
  for (std::size_t i = list.size(); i-- > 0;) list[i](false);
  return true;
}

namespace detail {
void resetInitCount() { g_initCount = 0; }
int getInitStepCount() { return static_cast<int>(steps().size()); }
InitStep getInitStep(int index) {
  return index >= 0 && index < getInitStepCount() ? steps()[static_cast<std::size_t>(index)] : nullptr;
}
}  // namespace detail

}  // namespace strova
