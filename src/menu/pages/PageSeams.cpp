#include "menu/pages/PageSeams.h"

namespace seam {
namespace {
PagesRace s_waiting;
PagesRace* s_race = &s_waiting;
}  // namespace

PagesRace& RaceOfPages() { return *s_race; }
void SetPagesRace(PagesRace* race) { s_race = race ? race : &s_waiting; }

}  // namespace seam
