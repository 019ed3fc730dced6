/*
 * Screens a file name by its text alone: it looks for a ".." component and compares a name
 * starting with '/' to the data folder.
 */
#include "gui/dataFolderNames.h"

#include <cstring>

#include "os/Printer.h"
#include "kestrbase/file/DataFolder.h"

namespace strova {
namespace gui {

namespace {

// Compares whole components, cut at either slash: "a/../b" matches, "a..b" and "..." don't.
bool hasParentComponent(const char* name) {
  const char* p = name;
  while (*p) {
    const char* end = p;
    while (*end && *end != '/' && *end != '\\') ++end;
    if (end - p == 2 && p[0] == '.' && p[1] == '.') return true;
    p = *end ? end + 1 : end;
  }
  return false;
}

}  // namespace

bool checkDataFolderName(const char* name) {
  // A null name passes without a log line.
  if (!name) return true;
  bool inside = !hasParentComponent(name);
  if (inside && name[0] == '/') {
    const char* folder = GetDataFolder();
    inside = std::strncmp(name, folder, std::strlen(folder)) == 0;
  }
  if (!inside) os::Printer::log("Refused a file name outside the data folder", name, ELOG_ERROR);
  return inside;
}

}  // namespace gui
}  // namespace strova
