#include "online/OnlineSettings.h"

#include <cstdlib>
#include <cstring>

namespace online {

// The default configuration service is on this machine: a run without a local
// configuration that names another host reaches no one beyond loopback.
const char* const kDefaultConfigHost = "127.0.0.1";

namespace {

OnlineSettings makeDefaults() {
  OnlineSettings s;
  std::memset(&s, 0, sizeof(s));
  std::strncpy(s.configHost, kDefaultConfigHost, sizeof(s.configHost) - 1);
  s.webPort = static_cast<unsigned short>(kDefaultWebPort);
  s.replyCap = kDefaultReplyCap;
  return s;
}

OnlineSettings g_settings = makeDefaults();

// A whole decimal number in [low, high], or -1.
long readNumber(const char* text, long low, long high) {
  if (text == nullptr || *text < '0' || *text > '9') return -1;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0' || value < low || value > high) return -1;
  return value;
}

// Host names are letters, digits, '.' and '-' (an IPv4 address or a DNS name): anything else
// would change what the request's Host line or URL says.
bool isHostText(const char* text) {
  if (text == nullptr || *text == '\0' || std::strlen(text) >= sizeof(g_settings.configHost)) return false;
  for (const char* p = text; *p != '\0'; ++p) {
    const char c = *p;
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

OnlineSettings& onlineSettings() { return g_settings; }

void resetOnlineSettings() { g_settings = makeDefaults(); }

bool applyOnlineSetting(const char* key, const char* value) {
  if (key == nullptr || value == nullptr) return false;
  if (std::strcmp(key, "ConfigHost") == 0) {
    if (!isHostText(value)) return false;
    std::memset(g_settings.configHost, 0, sizeof(g_settings.configHost));
    std::strncpy(g_settings.configHost, value, sizeof(g_settings.configHost) - 1);
    return true;
  }
  if (std::strcmp(key, "WebPort") == 0) {
    const long port = readNumber(value, 1, 65535);
    if (port < 0) return false;
    g_settings.webPort = static_cast<unsigned short>(port);
    return true;
  }
  if (std::strcmp(key, "ReplyCap") == 0) {
    const long cap = readNumber(value, 1024, 16L * 1024 * 1024);
    if (cap < 0) return false;
    g_settings.replyCap = static_cast<int>(cap);
    return true;
  }
  return false;
}

}  // namespace online
