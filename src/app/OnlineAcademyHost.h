// Hands the online client's weekly challenge what the game offers of it: the car and
// track catalogues, the game's precision time format and the current state's name. The
// multiplayer menu's movie call and the main menu's preview car stay with the online
// client's waiting defaults until the menus that own them are built.
#pragma once

void InstallOnlineAcademyHost();
