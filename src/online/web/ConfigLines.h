// The line format of the client's local files ("oconf.bar", "serverConfig.sav"): lines
// split at "\n", a "\r" at a line's end dropped; each line a key, ":" and a value, both
// without leading blanks; keys cut at 31 characters, values at 255. Reading stops at the
// first empty line.
#pragma once

#include <functional>

namespace online {

enum { kConfigKeyMax = 31, kConfigValueMax = 255, kConfigFileMax = 1 << 20 };

// Calls line(key, value) for each line; false when the file is missing. Files larger than
// 1 MiB are read up to that size.
bool readConfigLines(const char* path, const std::function<void(const char* key, const char* value)>& line);
// The same over a text in memory.
void parseConfigLines(const char* text, size_t length,
                      const std::function<void(const char* key, const char* value)>& line);

}  // namespace online
