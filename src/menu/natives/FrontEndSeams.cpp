#include "menu/natives/FrontEndSeams.h"

namespace seam {
namespace {
FrontEndNetwork s_waiting;
FrontEndNetwork* s_network = &s_waiting;
}  // namespace

FrontEndNetwork& FrontEndNetworkPlay() { return *s_network; }
void SetFrontEndNetwork(FrontEndNetwork* network) { s_network = network ? network : &s_waiting; }

}  // namespace seam
