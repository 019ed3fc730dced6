/*
 * Defines the process-wide switches that Application inherits, as plain statics without locking.
 */
#include "platform/hub/AppStatics.h"

#include <cstring>

bool AppStatics::m_CheckForMipmap = false;
bool AppStatics::m_TextureHashnameUpper = true;
bool AppStatics::m_autoStartGame = false;
bool AppStatics::m_autoStartGameIsHost = false;
bool AppStatics::m_autoStartGameStarted = false;
bool AppStatics::m_autoStartDontShowWIFIWarningMessage = false;
char AppStatics::m_autoStartRoomName[16] = {0};
bool AppStatics::m_autoStartLeftRace = false;

// These values repeat the definitions above, so the two lists must change together.
void AppStatics::ResetForTests() {
  m_CheckForMipmap = false;
  m_TextureHashnameUpper = true;
  m_autoStartGame = false;
  m_autoStartGameIsHost = false;
  m_autoStartGameStarted = false;
  m_autoStartDontShowWIFIWarningMessage = false;
  // Clears all 16 bytes, so no tail of a longer name survives.
  std::memset(m_autoStartRoomName, 0, sizeof(m_autoStartRoomName));
  m_autoStartLeftRace = false;
}
