#include "scene/MeshServiceHooks.h"

#include "os/Printer.h"

namespace strova {
namespace scene {
namespace detail {

namespace {

bool s_said[5] = {false, false, false, false, false};

}  // namespace

SMeshServiceHooks& meshServiceHooks() {
  static SMeshServiceHooks hooks = {};
  return hooks;
}

void logMissingMeshService(int entry, const char* what) {
  if (entry < 0 || entry >= 5 || s_said[entry]) return;
  s_said[entry] = true;
  os::Printer::log("Scene manager: no service for", what, ELOG_DEBUG);
}

void resetMeshServiceHooks() {
  meshServiceHooks() = SMeshServiceHooks();
  for (bool& said : s_said) said = false;
}

}  // namespace detail
}  // namespace scene
}  // namespace strova
