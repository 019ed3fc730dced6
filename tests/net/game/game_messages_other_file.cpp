// A second file with the game message declarations: its own static initialiser registers
// them again and keeps its own results.
#include "net/game/GameMessages.h"

const uint8_t* OtherFileRegistration() { return messageCreationMap; }
