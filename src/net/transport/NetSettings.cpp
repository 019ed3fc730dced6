/*
 * Holds the one settings record of the process, built at the first GetNetSettings call unless
 * SetNetSettings filled it before, and checks destinations against it.
 */
#include "net/transport/NetSettings.h"

#include <android/log.h>
#include <arpa/inet.h>

#include <cstdlib>
#include <mutex>

namespace net {
namespace {

std::mutex s_lock;
bool s_loaded = false;
NetSettings s_settings{};

NetSettings BuildSettings() {
#ifdef __ANDROID__
  return AndroidNetSettings();
#else
  return HostNetSettings();
#endif
}

}  // namespace

NetSettings AndroidNetSettings() { return NetSettings{0xFFFFFFFFu, 7651, false}; }

NetSettings HostNetSettings() {
  NetSettings settings{0x7FFFFFFFu, 7651, true};
  if (const char* text = std::getenv("KESTRV9Q_NET_PORT")) {
    char* end = nullptr;
    const long port = std::strtol(text, &end, 10);
    // The whole text must be a number from 1 to 65535: "7700" is taken, while "7700x", "0" and
    // "70000" leave the default port.
    if (end != text && *end == '\0' && port > 0 && port < 65536) settings.discoveryPort = static_cast<uint16_t>(port);
  }
  return settings;
}

const NetSettings& GetNetSettings() {
  std::lock_guard<std::mutex> hold(s_lock);
  if (!s_loaded) {
    s_settings = BuildSettings();
    s_loaded = true;
  }
  return s_settings;
}

void SetNetSettings(const NetSettings& settings) {
  std::lock_guard<std::mutex> hold(s_lock);
  s_settings = settings;
  // Marks the record as loaded, so the next GetNetSettings does not build over it.
  s_loaded = true;
}

void ResetNetSettings() {
  std::lock_guard<std::mutex> hold(s_lock);
  s_loaded = false;
}

bool IsDestinationAllowed(uint32_t address) {
  if (!GetNetSettings().loopbackOnly) return true;
  if ((ntohl(address) >> 24) == 127) return true;
  char text[INET_ADDRSTRLEN] = {};
  in_addr value{};
  value.s_addr = address;
  inet_ntop(AF_INET, &value, text, sizeof text);
  __android_log_print(ANDROID_LOG_WARN, "Net", "send to %s refused: this build stays on the loopback", text);
  return false;
}

}  // namespace net
