// The game messages' own file: its static initialiser registers the sixteen types like
// every other file that includes their declarations, so the library alone holds them.
#include "net/game/GameMessages.h"
