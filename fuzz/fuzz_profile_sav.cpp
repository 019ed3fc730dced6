// The online login profile "profile.sav" from outside bytes: loaded (header, remember
// byte, user name, password field; an old clear password moved into the store and the
// file rewritten), then saved again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/vexnet/CredentialStore.h"
#include "net/vexnet/VexnetProfile.h"
#include "support/TempDataFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kestrtest::TempDataFolder folder;
  static net::MemoryCredentialStore store;
  net::SetCredentialStore(&store);
  folder.write("profile.sav", std::vector<unsigned char>(data, data + size));
  net::VexnetProfile profile;
  if (profile.Load()) {
    if (std::strlen(profile.UserName()) > 15 || std::strlen(profile.Password()) > 15) __builtin_trap();
    profile.Save();
    std::vector<unsigned char> saved = folder.read("profile.sav");
    if (saved.size() != 64) __builtin_trap();
    for (int i = 48; i < 64; ++i)
      if (saved[i] != 0) __builtin_trap();
  }
  return 0;
}
