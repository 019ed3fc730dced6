// Seam: the replicated player list is not part of this library yet. The matching base
// starts, updates, resets and stops it through these calls; until it exists each logs
// once that it went nowhere and answers a neutral value.
#pragma once

#include "kestrbase/seam/WaitingNeighbour.h"

namespace seam {

struct NetPlayerList {
  static int Initialize(int) { KESTR_SEAM_WAITING(); return 0; }
  static void Terminate() { KESTR_SEAM_WAITING(); }
  static void ResetPlayers() { KESTR_SEAM_WAITING(); }
  static int AddPlayer(int, int) { KESTR_SEAM_WAITING(); return 0; }
  static int Update() { KESTR_SEAM_WAITING(); return 0; }
  // Takes one "own player became active" event (0x300001); false while there is none.
  static bool TakeLocalPlayerReady() { KESTR_SEAM_WAITING(); return false; }
};

}  // namespace seam
