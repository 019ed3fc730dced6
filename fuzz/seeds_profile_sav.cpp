// Seed corpus for fuzz_profile_sav: "profile.sav" as the login profile itself saves it (a
// remembered name, a forgotten one, a name of the full 15 characters, no name), and the file
// of an older build that still carried the password in its last field.
#include <cstring>
#include <string>
#include <vector>

#include "net/vexnet/CredentialStore.h"
#include "net/vexnet/VexnetProfile.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

namespace {

std::vector<unsigned char> saved(const TempDataFolder& folder, const char* name, const char* password, bool remember) {
  net::VexnetProfile profile;
  if (!profile.SetUserName(name) || !profile.SetPassword(password)) return {};
  profile.SetRemember(remember);
  if (!profile.Save()) return {};
  return folder.read(net::VexnetProfile::kFileName);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  TempDataFolder folder;
  net::MemoryCredentialStore store;
  net::SetCredentialStore(&store);
  const std::vector<unsigned char> remembered = saved(folder, "racer_one", "secret", true);
  const std::vector<unsigned char> forgotten = saved(folder, "racer_two", "", false);
  const std::vector<unsigned char> full = saved(folder, "fifteen_letters", "fifteen_secret!", true);
  const std::vector<unsigned char> unnamed = saved(folder, "", "", false);
  if (remembered.size() != net::VexnetProfile::kFileSize || forgotten.empty() || full.empty() || unnamed.empty())
    return 1;
  writeWholeFile(dir + "remembered.sav", remembered);
  writeWholeFile(dir + "forgotten.sav", forgotten);
  writeWholeFile(dir + "full_name.sav", full);
  writeWholeFile(dir + "unnamed.sav", unnamed);
  // An older build wrote the password in clear where a save now writes zeros.
  std::vector<unsigned char> old = remembered;
  const char clear[] = "old_password";
  std::memcpy(old.data() + net::VexnetProfile::kHeaderSize + 1 + net::VexnetProfile::kTextSize, clear,
              sizeof clear - 1);
  writeWholeFile(dir + "old_clear_password.sav", old);
  net::SetCredentialStore(nullptr);
  return 0;
}
