// The multiplayer movie's login keyboard and the lobby's member names, beside the pages of
// MenuSamples.cpp.
#pragma once

#include <string>

#include "MenuSampleParts.h"

namespace kestrtest {
namespace menusample {

// The login page's fields open for typing ("pressTextField"), the on-screen keyboard's
// keys ("pressKeyboardKey"), its text box ("update_KeyboardUserName_txt") and its pages'
// letters ("select_KeyboardStyle").
void loginKeyboard(MenuMovieWriter& m);
// The six lobby slots' names, one text per slot, the buttons that draw them again and kick
// the second slot's member, and the button that joins the room of the friends list's first
// name.
void lobbySlots(MenuMovieWriter& m);
// "Remember me" on the login page, the online room list asked for again, a friend
// invitation to the second slot's member, the test accounts 2 to 4 and the sign-in's state
// shown once it succeeds.
void lobbyControls(MenuMovieWriter& m);
// Part of the body of "multi_initRoomSelection"(b): the rooms' kind shown, the online lobby's
// (b false), Bluetooth's or Wi-Fi's.
std::string roomKindBody();
// The body of "Multiplayer_changeSlot"(slot, empty, name, ...): the slot's name shown, or
// cleared for an empty slot; start and kick shown to the room's host only.
std::string lobbySlotBody();

}  // namespace menusample
}  // namespace kestrtest
