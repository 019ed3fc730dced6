/*
 * Opens and closes files through the asset layer, while the existence test passes the path
 * unchanged to the system's own status query.
 */
#include "game/profile/IOManager.h"

#include <sys/stat.h>

bool IOManager::fileExists(const char* path) {
  struct stat status;
  return path && ::stat(path, &status) == 0;
}

AFILE* IOManager::open(const char* path, const char* mode) { return path && mode ? Fopen(path, mode) : nullptr; }

void IOManager::close(AFILE* file) {
  if (!file) return;
  Fflush(file);
  Fclose(file);
}

void IOManager::createFile(const char* path) { close(open(path, "w")); }
