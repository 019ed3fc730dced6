/*
 * Binds the ActionScript name to a function that passes the reset to Game's profile manager.
 */
#include "menu/ProfileNatives.h"

#include "game/profile/ProfileManager.h"
#include "platform/hub/Game.h"
#include "swfcore/as/builtin_methods.h"

void NativeResetProfile(const swfcore::fn_call& /*fn*/) { Game::GetProfileManager()->ResetProfile(); }

void RegisterProfileNatives() { swfcore::register_as_native_function("resetProfile", NativeResetProfile); }
