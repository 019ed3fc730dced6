// "profile.sav" and the credential store: what the file holds (read back by python3), what
// loading accepts, and where the password goes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/NetTestSupport.h"
#include "net/vexnet/CredentialStore.h"
#include "net/vexnet/VexnetProfile.h"
#include "support/TempDataFolder.h"

namespace {

using net::VexnetProfile;

// Holds what each test shares: a temporary data folder for "profile.sav" and an in-memory
// credential store. The store is installed process-wide, so VexnetProfile finds it without being
// handed it, and a test can look into it directly to see which password was kept.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { net::SetCredentialStore(&store); }
  // The installed pointer refers to a member of this fixture, so it has to be withdrawn before the
  // fixture is destroyed.
  void TearDown() override { net::SetCredentialStore(nullptr); }
  // Hands the raw file bytes to a Python script and returns its one-line verdict, so the layout is
  // checked by code independent of VexnetProfile. In the expected lines the first number is the
  // file size, the third follows the remember flag and the fourth word is the user name.
  std::string Oracle() {
    std::vector<unsigned char> bytes = folder.read("profile.sav");
    return RunNetOracle("profile_sav.py", std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
  // A file from the layout: header, remember byte, user name and password fields.
  std::vector<unsigned char> File(unsigned char remember, const char* user, const char* password) {
    // The zero fill ends both strings, as the copies below leave out the terminator. The user name
    // has bytes 32 to 47 and the password 48 to 63, so callers must keep each to 15 characters.
    std::vector<unsigned char> bytes(64, 0);
    // 31 bytes are the 30 characters of the header and its terminating zero, which puts the
    // remember byte at offset 31.
    std::memcpy(bytes.data(), "_Vexnet_Profile_Head_V_0.0.0.1", 31);
    bytes[31] = remember;
    std::memcpy(bytes.data() + 32, user, std::strlen(user));
    std::memcpy(bytes.data() + 48, password, std::strlen(password));
    return bytes;
  }

  kestrtest::TempDataFolder folder;
  net::MemoryCredentialStore store;
};

TEST_F(ProfileTest, SavingWritesAZeroPasswordFieldAndStoresTheCredentialOnlyWhenRemembered) {
  VexnetProfile profile;
  ASSERT_TRUE(profile.SetUserName("racer15chars_ok"));
  ASSERT_TRUE(profile.SetPassword("secret"));
  profile.SetRemember(true);
  ASSERT_TRUE(profile.Save());
  EXPECT_EQ(Oracle(), "64 1 1 racer15chars_ok 1\n");
  std::string stored;
  EXPECT_TRUE(store.Get("racer15chars_ok", stored));
  EXPECT_EQ(stored, "secret");

  // Saving without remember undoes the earlier save: the stored credential goes, and so does the
  // password in memory, while the user name stays in the file.
  profile.SetRemember(false);
  ASSERT_TRUE(profile.Save());
  EXPECT_EQ(Oracle(), "64 1 0 racer15chars_ok 1\n");
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_STREQ(profile.Password(), "");
}

TEST_F(ProfileTest, LoadingTakesTheFieldsAndTheStoredPassword) {
  folder.write("profile.sav", File(1, "u1", ""));
  store.Put("u1", "pw1");
  VexnetProfile profile;
  ASSERT_TRUE(profile.Load());
  EXPECT_STREQ(profile.UserName(), "u1");
  EXPECT_TRUE(profile.Remember());
  EXPECT_STREQ(profile.Password(), "pw1");

  // The same object loads a second file, so nothing of u1 may remain, its password included.
  folder.write("profile.sav", File(0, "u2", ""));
  ASSERT_TRUE(profile.Load());
  EXPECT_STREQ(profile.UserName(), "u2");
  EXPECT_FALSE(profile.Remember());
  EXPECT_STREQ(profile.Password(), "");
}

TEST_F(ProfileTest, ShortMissingOrForeignFilesAreRefusedAndLeaveTheProfileEmpty) {
  VexnetProfile profile;
  // A name is set first so that the refused load has something to clear.
  profile.SetUserName("old");
  EXPECT_FALSE(profile.Load());
  EXPECT_STREQ(profile.UserName(), "");
  std::vector<unsigned char> file = File(1, "u1", "");
  // 31 bytes hold the header alone, one short of the remember byte.
  folder.write("profile.sav", std::vector<unsigned char>(file.begin(), file.begin() + 31));
  EXPECT_FALSE(profile.Load());
  // Full length again, but one header character differs, so only the comparison of the header can
  // refuse it.
  file[5] = 'x';
  folder.write("profile.sav", file);
  EXPECT_FALSE(profile.Load());
  EXPECT_STREQ(profile.UserName(), "");
  EXPECT_FALSE(profile.Remember());
  // One byte past the header is enough to be read.
  file = File(1, "", "");
  folder.write("profile.sav", std::vector<unsigned char>(file.begin(), file.begin() + 32));
  EXPECT_TRUE(profile.Load());
  EXPECT_TRUE(profile.Remember());
}

TEST_F(ProfileTest, AnOldFileWithAClearPasswordIsRewrittenWithoutIt) {
  folder.write("profile.sav", File(1, "u1", "clearpw"));
  VexnetProfile profile;
  ASSERT_TRUE(profile.Load());
  EXPECT_STREQ(profile.Password(), "clearpw");
  EXPECT_EQ(Oracle(), "64 1 1 u1 1\n");
  std::string stored;
  EXPECT_TRUE(store.Get("u1", stored));
  EXPECT_EQ(stored, "clearpw");

  // Without remember the clear password is still wiped from the file, but it does not move to the
  // store.
  folder.write("profile.sav", File(0, "u2", "clearpw"));
  ASSERT_TRUE(profile.Load());
  EXPECT_EQ(Oracle(), "64 1 0 u2 1\n");
  EXPECT_FALSE(store.Get("u2", stored));
}

TEST_F(ProfileTest, SettersTakeAtMostFifteenCharacters) {
  VexnetProfile profile;
  EXPECT_TRUE(profile.SetUserName("abcdefghijklmno"));
  // Sixteen characters are refused whole rather than cut, and the earlier value stays.
  EXPECT_FALSE(profile.SetUserName("abcdefghijklmnop"));
  EXPECT_STREQ(profile.UserName(), "abcdefghijklmno");
  EXPECT_TRUE(profile.SetPassword("p"));
  EXPECT_FALSE(profile.SetPassword("0123456789abcdef"));
  EXPECT_STREQ(profile.Password(), "p");
}

TEST(CredentialStoreTest, TheHostFileIsPrivateAndUnderTheConfigFolder) {
  kestrtest::TempDataFolder scratch;
  const char* before = std::getenv("XDG_CONFIG_HOME");
  // Copied because the setenv call below may invalidate the pointer getenv returned.
  std::string saved = before ? before : "";
  setenv("XDG_CONFIG_HOME", (scratch.path() + "config").c_str(), 1);
  net::FileCredentialStore store;
  // The variable is put back before the path is checked, so the store must have settled its path
  // when it was constructed.
  if (before) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(store.Path(), scratch.path() + "config/kestrv9q/credentials");

  ASSERT_TRUE(store.Put("u1", "pw1"));
  struct stat info;
  ASSERT_EQ(stat(store.Path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::string password;
  EXPECT_TRUE(store.Get("u1", password));
  EXPECT_EQ(password, "pw1");
  EXPECT_FALSE(store.Get("u2", password));
  // "u" is a prefix of the stored "u1"; names have to match in full.
  EXPECT_FALSE(store.Get("u", password));
  EXPECT_FALSE(store.Put("u\t1", "x"));
  EXPECT_FALSE(store.Delete("u2"));
  EXPECT_TRUE(store.Delete("u1"));
  // Deleting the last entry removes the file itself.
  EXPECT_NE(stat(store.Path().c_str(), &info), 0);
  ASSERT_TRUE(store.Put("u3", "pw3"));
  // An empty name deletes every entry, as the failed lookup of u3 shows.
  EXPECT_TRUE(store.Delete(""));
  EXPECT_FALSE(store.Get("u3", password));
}

}  // namespace
