// The front end's profile native: ActionScript's "resetProfile" (no arguments, no
// result) resets the main profile. The front end's native table registers it with the
// Flash player when the main menu is built:
//
//   RegisterProfileNatives();   // "resetProfile" -> NativeResetProfile
#pragma once

namespace swfcore {
struct fn_call;
}

void NativeResetProfile(const swfcore::fn_call& fn);
void RegisterProfileNatives();
