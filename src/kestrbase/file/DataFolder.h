// The one data folder that every file of the program lives in, flat.
//
// "/sdcard/kestrune/games/KestrV9Q/" unless the environment variable KESTRV9Q_DATA_DIR
// names another folder (the host and the tests set it); the variable is read at every
// use. Tests can override both and reset the override.
#pragma once

// The data folder, always ending in '/'. The text stays valid until the next call.
const char* GetDataFolder();

// Replaces the data folder for tests (null removes the override).
void SetDataFolderOverride(const char* folder);
