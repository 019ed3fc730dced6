/*
 * Loads a named career table in one go: the hub's file system opens it, the shared table reader
 * copies its bytes, and the file is released before the vector is returned.
 */
#include "game/data/CareerTableFile.h"

#include <android/log.h>

#include "IDevice.h"
#include "game/data/TableBytes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "platform/hub/Game.h"

std::vector<uint8_t> ReadCareerTableFile(const char* name) {
  strova::IDevice* device = GetGameDevice();
  strova::io::IFileSystem* files = device ? device->getFileSystem() : nullptr;
  if (!files) return {};
  // The name is opened relative to the working directory, so the reset has to come before the
  // open.
  Game::FileSystemResetWorkingDirectory();
  strova::io::IReadFile* file = files->createAndOpenFile(name);
  if (!file) {
    __android_log_print(ANDROID_LOG_ERROR, "CareerTables", "%s is missing", name);
    return {};
  }
  std::vector<uint8_t> bytes = ReadWholeTableFile(file);
  file->drop();
  return bytes;
}
