#include "platform/hub/HubSeams.h"


namespace seam {

// Each neighbour: the installed implementation, else a neutral one.
#define KESTR_SEAM(Type, getter, setter)                     \
  namespace {                                                \
  Type* s_installed##Type = nullptr;                         \
  }                                                          \
  Type& getter() {                                           \
    static Type neutral;                                     \
    return s_installed##Type ? *s_installed##Type : neutral; \
  }                                                          \
  void setter(Type* seam) { s_installed##Type = seam; }

KESTR_SEAM(Scene, Scenes, SetScenes)

#undef KESTR_SEAM

void ResetAll() {
  kestr::resetWaitingNeighbours();
  SetScenes(nullptr);
}

}  // namespace seam
