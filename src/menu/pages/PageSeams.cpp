#include "menu/pages/PageSeams.h"

namespace seam {
namespace {
PageNeighbours s_waiting;
PageNeighbours* s_pages = &s_waiting;
}  // namespace

PageNeighbours& Pages() { return *s_pages; }
void SetPageNeighbours(PageNeighbours* neighbours) { s_pages = neighbours ? neighbours : &s_waiting; }

}  // namespace seam
