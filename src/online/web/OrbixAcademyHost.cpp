#include "online/web/OrbixAcademyHost.h"

namespace online {

namespace {
OrbixAcademyHost s_waiting;
OrbixAcademyHost* s_host = &s_waiting;
}  // namespace

void SetAcademyHost(OrbixAcademyHost* host) { s_host = host != nullptr ? host : &s_waiting; }

OrbixAcademyHost& AcademyHost() { return *s_host; }

}  // namespace online
