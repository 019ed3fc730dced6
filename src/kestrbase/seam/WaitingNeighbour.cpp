#include "kestrbase/seam/WaitingNeighbour.h"

#include <android/log.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace kestr {

namespace {

// Fixed storage: this runs in a library whose operator new is its own, and before or
// after anything else may be up. Names are cut to the slot size; the neighbours beyond
// the table's size are still logged, each at every first call site.
const unsigned kMaxNeighbours = 128;
const unsigned kNameSize = 64;

std::mutex s_lock;
char s_reported[kMaxNeighbours][kNameSize];
unsigned s_reportedCount = 0;
// Sites remember the generation they reported in; a reset starts a new one.
std::atomic<unsigned> s_generation{1};

void copyRange(char* out, size_t size, const char* begin, const char* end) {
  size_t n = static_cast<size_t>(end - begin);
  if (n >= size) n = size - 1;
  std::memcpy(out, begin, n);
  out[n] = '\0';
}

// "virtual const char* seam::Scene::CurrentSceneName()" -> "Scene" and "CurrentSceneName".
void splitFunction(const char* function, char* neighbour, char* call, size_t size) {
  const char* open = std::strchr(function, '(');
  if (!open) open = function + std::strlen(function);
  const char* method = open;
  while (method - 1 > function && !(method[-1] == ':' && method[-2] == ':')) --method;
  if (method - 1 <= function) method = function;
  copyRange(call, size, method, open);
  neighbour[0] = '\0';
  if (method - 2 <= function) return;
  const char* classEnd = method - 2;
  const char* classStart = classEnd;
  while (classStart > function && classStart[-1] != ':' && classStart[-1] != ' ' && classStart[-1] != '*' &&
         classStart[-1] != '&')
    --classStart;
  copyRange(neighbour, size, classStart, classEnd);
}

}  // namespace

bool reportWaiting(const char* neighbour, const char* call) {
  if (!neighbour) neighbour = "";
  {
    std::lock_guard<std::mutex> hold(s_lock);
    for (unsigned i = 0; i < s_reportedCount; ++i)
      if (std::strncmp(s_reported[i], neighbour, kNameSize - 1) == 0) return false;
    if (s_reportedCount < kMaxNeighbours) {
      char* slot = s_reported[s_reportedCount++];
      std::strncpy(slot, neighbour, kNameSize - 1);
      slot[kNameSize - 1] = '\0';
    }
  }
  __android_log_print(ANDROID_LOG_WARN, "Seam", "%s is not built yet: %s went nowhere", neighbour, call ? call : "");
  return true;
}

namespace {

// False when the site has reported since the last reset; else marks it as reported.
bool claimSite(std::atomic<unsigned>& site) {
  const unsigned generation = s_generation.load(std::memory_order_acquire);
  if (site.load(std::memory_order_relaxed) == generation) return false;
  site.store(generation, std::memory_order_relaxed);
  return true;
}

}  // namespace

void reportWaitingAt(std::atomic<unsigned>& site, const char* neighbour, const char* call) {
  if (claimSite(site)) reportWaiting(neighbour, call);
}

void reportWaitingSite(std::atomic<unsigned>& site, const char* function) {
  if (!claimSite(site)) return;
  char neighbour[kNameSize], method[kNameSize], call[2 * kNameSize + 2];
  splitFunction(function ? function : "", neighbour, method, kNameSize);
  std::snprintf(call, sizeof(call), "%s::%s", neighbour, method);
  reportWaiting(neighbour, call);
}

unsigned waitingNeighbourCount() {
  std::lock_guard<std::mutex> hold(s_lock);
  return s_reportedCount;
}

void resetWaitingNeighbours() {
  std::lock_guard<std::mutex> hold(s_lock);
  s_reportedCount = 0;
  s_generation.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace kestr
