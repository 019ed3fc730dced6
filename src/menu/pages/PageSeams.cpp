/*
 * Holds the two replaceable objects that the pages call through; neither pointer is ever null, and
 * a replacement is borrowed, so it must outlive its use.
 */
#include "menu/pages/PageSeams.h"

namespace seam {
namespace {
PageNeighbours s_waiting;
PageNeighbours* s_pages = &s_waiting;
PagesRace s_waitingRace;
PagesRace* s_race = &s_waitingRace;
}  // namespace

PageNeighbours& Pages() { return *s_pages; }
void SetPageNeighbours(PageNeighbours* neighbours) { s_pages = neighbours ? neighbours : &s_waiting; }

PagesRace& RaceOfPages() { return *s_race; }
void SetPagesRace(PagesRace* race) { s_race = race ? race : &s_waitingRace; }

}  // namespace seam
