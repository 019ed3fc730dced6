// Opening a pack by name through the hub's engine file system.
#include "IDevice.h"
#include "game/data/PackFile.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "platform/hub/Game.h"

strova::io::IReadFile* OpenPackSubFile(const char* packName, int subFile) {
  // A bad number or name is turned away before the working directory is touched.
  if (subFile < 0 || !packName || !packName[0]) return nullptr;
  strova::IDevice* device = GetGameDevice();
  strova::io::IFileSystem* files = device ? device->getFileSystem() : nullptr;
  if (!files) return nullptr;
  Game::FileSystemResetWorkingDirectory();
  strova::io::IReadFile* file = files->createAndOpenFile(packName);
  // When the seek fails the reference is given up here, since a null result leaves the caller
  // nothing to drop. On success the file is already positioned for ReadPackInfo or ReadPackTexts.
  if (file && !SeekPackSubFile(file, subFile)) {
    file->drop();
    file = nullptr;
  }
  return file;
}
