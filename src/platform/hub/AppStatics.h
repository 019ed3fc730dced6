// Process-wide switches of the application object that other parts of the game read and
// write: texture naming for the loaders and the automatic start of a network race. The
// application class takes them as a base, so they read as Application::m_CheckForMipmap.
#pragma once

struct AppStatics {
  // The NOMIPMAP and low-resolution texture variants are tried (set by the device
  // configuration, cleared by the race car's construction).
  static bool m_CheckForMipmap;
  // Texture names of scene files are upper-cased (true at load).
  static bool m_TextureHashnameUpper;

  // Automatic start of a network race (autoStartGame).
  static bool m_autoStartGame;
  static bool m_autoStartGameIsHost;
  static bool m_autoStartGameStarted;
  static bool m_autoStartDontShowWIFIWarningMessage;
  static char m_autoStartRoomName[16];
  // An automatic start took the player out of a race back to the front end (menu 3).
  static bool m_autoStartLeftRace;

  // Tests: back to the load-time values.
  static void ResetForTests();
};
