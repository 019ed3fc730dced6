// The cache file "serverConfig.sav": the last complete configuration, read back when the
// service cannot be reached.
#include <cstdio>
#include <cstring>
#include <string>

#include "online/platform/ZQ_API.h"
#include "online/web/ConfigLines.h"
#include "online/web/OrbixSereverConfig.h"

namespace {

// One "key: value\r\n" line of at most 254 characters: a longer value is cut so that the
// line still ends (a cut line end would join it with the next one when read back).
std::string cacheLine(const std::string& key, const std::string& value) {
  const size_t kMax = 254;
  std::string line = key + ": ";
  const size_t room = line.size() + 2 < kMax ? kMax - line.size() - 2 : 0;
  line += value.substr(0, room);
  line += "\r\n";
  return line.size() <= kMax ? line : std::string();
}

}  // namespace

int OrbixSereverConfig::SaveServerConfig() {
  char path[1024];
  if (!ZQ_API_GetSaveFilePath(path, sizeof(path), "serverConfig.sav")) return 0;
  const int handle = ZQ_API_FILE_OPEN(path, "wb+");
  if (handle == 0) return 0;
  char head[kLineSize * 3];
  const int n = std::snprintf(head, sizeof(head), "%s: %s\r\n%s: %d\r\n%s: %d-%d\r\n", "GameVer", s_gameVersion, "TQI",
                              s_tqi, "Date", m_currentDate.year, m_currentDate.day);
  std::string text(head, n > 0 ? static_cast<size_t>(n) : 0);
  for (const auto& entry : s_urlMap) text += cacheLine(entry.first, entry.second);
  ZQ_API_FILE_WRITE(text.data(), 1, static_cast<int>(text.size()), handle);
  ZQ_API_FILE_CLOSE(handle);
  return 1;
}

int OrbixSereverConfig::loadConfigFromLocal() {
  if (s_isLoadConfig) return 1;
  char path[1024];
  if (!ZQ_API_GetSaveFilePath(path, sizeof(path), "serverConfig.sav")) return 0;
  const bool found = online::readConfigLines(path, [this](const char* key, const char* value) {
    if (std::strcmp(key, "TQI") == 0) return;
    if (std::strcmp(key, "Date") == 0) {
      const char* dash = std::strchr(value, '-');
      m_savedDate.year = ZQ_API_ATOI(value);
      m_savedDate.day = dash != nullptr ? ZQ_API_ATOI(dash + 1) : 0;
      return;
    }
    if (value[0] != '\0') s_urlMap.emplace(key, value);
  });
  if (!found || !isComplete()) return 0;
  s_isLoadConfig = true;
  return 1;
}
