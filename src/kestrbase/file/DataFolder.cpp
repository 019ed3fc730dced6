/*
 * Resolves the data folder afresh on each call: an override wins, then a non-empty environment
 * value, then the default.
 */
#include "kestrbase/file/DataFolder.h"

#include <cstdlib>
#include <string>

namespace {

const char kDefaultDataFolder[] = "/sdcard/kestrune/games/KestrV9Q/";

std::string s_override;
// Separate from the text because an empty override still counts, giving "/".
bool s_hasOverride = false;
// Per thread, so another thread's call leaves a returned pointer valid.
thread_local std::string s_current;

}  // namespace

const char* GetDataFolder() {
  const char* folder = kDefaultDataFolder;
  const char* fromEnvironment = std::getenv("KESTRV9Q_DATA_DIR");
  if (s_hasOverride) {
    folder = s_override.c_str();
  } else if (fromEnvironment && fromEnvironment[0]) {
    folder = fromEnvironment;
  }
  s_current = folder;
  // Names are appended directly, so the folder must end in its separator.
  if (s_current.empty() || s_current.back() != '/') s_current += '/';
  return s_current.c_str();
}

void SetDataFolderOverride(const char* folder) {
  s_hasOverride = folder != nullptr;
  s_override = folder ? folder : "";
}
