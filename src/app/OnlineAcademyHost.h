// Hands the online client's weekly challenge what the game offers of it: the car and
// track catalogues, the game's precision time format, the current state's name, the
// front end's Flash movies (the challenge's results go to the multiplayer menu's movie)
// and the main menu's preview car.
#pragma once

void InstallOnlineAcademyHost();
