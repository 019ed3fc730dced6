// The online client's settings: where the configuration service lives, which port the web
// services listen on and how much of a reply the client holds.
//
// Defaults below; the local configuration file "oconf.bar" may set any of them with the
// keys "ConfigHost", "WebPort" and "ReplyCap" (read when the server configuration
// component reads that file). Tests set them directly and put the defaults back with
// resetOnlineSettings.
#pragma once

namespace online {

struct OnlineSettings {
  // Host of the configuration service, whose script is "/ope/ServerConfig.php" there.
  char configHost[256];
  // TCP port of every web request (the protocol's port is 80); the Host line always
  // carries the host text alone.
  unsigned short webPort;
  // Most bytes an exchange keeps of one reply (header and body); past it the exchange
  // ends in error.
  int replyCap;
};

const int kDefaultWebPort = 80;
const int kDefaultReplyCap = 64 * 1024;
extern const char* const kDefaultConfigHost;

// The process-wide settings (main thread).
OnlineSettings& onlineSettings();
void resetOnlineSettings();

// Applies one "key: value" line of the local configuration when the key names a setting;
// true when it did. Values that do not read as a setting are refused (false) and change
// nothing.
bool applyOnlineSetting(const char* key, const char* value);

}  // namespace online
