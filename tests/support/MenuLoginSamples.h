// The multiplayer movie's login keyboard and the lobby's member names, beside the pages of
// MenuSamples.cpp.
#pragma once

#include <string>
#include <vector>

#include "MenuSampleParts.h"

namespace kestrtest {
namespace menusample {

// The multiplayer movie's grid, on which every sub-page lays its buttons and texts: rows
// from 0 (the top one under the title) 44 pixels apart, six of them above the error notice's
// band; four columns, the first two of wide buttons (and texts beside them), the others of
// narrow ones; a button is 40 pixels high, so that its label reads on the desk screen, which
// draws the movie at about half its size.
inline int multiplayerRow(int row) { return 56 + 44 * row; }
const int kMultiplayerColumn[4] = {20, 300, 580, 800};
const int kMultiplayerWide = 260, kMultiplayerNarrow = 200, kMultiplayerHigh = 40;

// The multiplayer movie's sub-pages, the choice page first; one shows at a time: the choice
// of network (menu_3), the local network's (menu_2), hosting there, the room list
// (menu_17), the login (menu_10), its test accounts, its keyboard, the online page once
// signed in (Multi_menu), the lobby inside a room (menu_9) and the weekly challenge
// (menu_15).
const std::vector<std::string>& multiplayerPages();
// The pages' clips, each shown and taking taps only while it is the top of the movie's
// stack of pages: the game's "pushMenu"(page) opens the page, or goes back to it when the
// player came through it; its "popMenu" goes back one page (never past the choice page).
// The movie's own helpers do the same for its buttons (open_page, close_page); backTo(page)
// goes back to a page the player came through (an error notice's page, ignored when it is
// not one of them) and showRooms(lan) opens the room list with the back that fits its
// network.
void pageStack(MenuMovieWriter& m);
// The login page's fields open for typing ("pressTextField") on the keyboard's page, the
// on-screen keyboard's keys ("pressKeyboardKey"), its text box
// ("update_KeyboardUserName_txt") and its pages' letters ("select_KeyboardStyle").
void loginKeyboard(MenuMovieWriter& m);
// The six lobby slots' names, one text per slot, the buttons that draw them again and kick
// the second slot's member, and the online page's button that joins the room of the
// friends list's first name.
void lobbySlots(MenuMovieWriter& m);
// "Remember me" on the login page, the online room list asked for again, a friend
// invitation to the second slot's member, the test accounts' page and the sign-in's state
// shown on the online page, which the sign-in's success opens.
void lobbyControls(MenuMovieWriter& m);
// Part of the body of "multi_initRoomSelection"(b): the rooms' kind shown, the online lobby's
// (b false), Bluetooth's or Wi-Fi's.
std::string roomKindBody();
// The body of "Multiplayer_changeSlot"(slot, empty, name, ...): the slot's name shown, or
// cleared for an empty slot; start and kick shown to the room's host only.
std::string lobbySlotBody();

}  // namespace menusample
}  // namespace kestrtest
