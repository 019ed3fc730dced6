#include "game/car/CarSeams.h"

namespace seam {

namespace {
CarNeighbours s_waiting;
CarNeighbours* s_installed = nullptr;
}  // namespace

CarNeighbours& CarWorld() { return s_installed ? *s_installed : s_waiting; }
void SetCarNeighbours(CarNeighbours* neighbours) { s_installed = neighbours; }

}  // namespace seam
