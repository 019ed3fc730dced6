#include "menu/natives/LoginSeams.h"

namespace seam {
namespace {
FrontEndOnline s_waiting;
FrontEndOnline* s_online = &s_waiting;
}  // namespace

FrontEndOnline& FrontEndOnlineServices() { return *s_online; }
void SetFrontEndOnline(FrontEndOnline* online) { s_online = online ? online : &s_waiting; }

}  // namespace seam
