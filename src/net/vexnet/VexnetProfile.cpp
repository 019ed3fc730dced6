// Loading and saving "profile.sav" through the online client's file functions.
#include "net/vexnet/VexnetProfile.h"

#include <cstring>
#include <string>

#include "net/vexnet/CredentialStore.h"
#include "online/platform/ZQ_API.h"

namespace net {

// The text has 30 characters, so kHeaderSize must be at least 31 to hold the terminating zero.
// Changing it makes ReadFile refuse every file already saved.
const char VexnetProfile::kHeader[kHeaderSize] = "_Vexnet_Profile_Head_V_0.0.0.1";
const char VexnetProfile::kFileName[] = "profile.sav";

namespace {

// Text that does not fit with its terminating zero is refused, not cut, and the field keeps its
// old value. The whole field is zeroed first because Save writes all of it, and the tail of a
// longer old name would otherwise reach the file.
bool takeText(char (&field)[VexnetProfile::kTextSize], const char* text) {
  if (text == nullptr) return false;
  size_t length = std::strlen(text);
  if (length >= VexnetProfile::kTextSize) return false;
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text, length);
  return true;
}

// The field up to its first zero, at most 15 characters.
void copyField(char (&field)[VexnetProfile::kTextSize], const unsigned char* bytes) {
  std::memset(field, 0, sizeof field);
  for (int i = 0; i < VexnetProfile::kTextSize - 1 && bytes[i] != 0; ++i) field[i] = static_cast<char>(bytes[i]);
}

bool profilePath(char* path, size_t size) {
  return ZQ_API_GetSaveFilePath(path, size, VexnetProfile::kFileName);
}

}  // namespace

VexnetProfile::VexnetProfile() { Clear(); }

void VexnetProfile::Clear() {
  std::memset(m_userName, 0, sizeof m_userName);
  std::memset(m_password, 0, sizeof m_password);
  m_remember = 0;
}

bool VexnetProfile::SetUserName(const char* name) { return takeText(m_userName, name); }

bool VexnetProfile::SetPassword(const char* password) { return takeText(m_password, password); }

bool VexnetProfile::Save() {
  char path[512];
  int file = profilePath(path, sizeof path) ? ZQ_API_FILE_OPEN(path, "wb") : 0;
  if (file == 0) {
    ZQ_DEBUG_OUT("SaveProfile(), Error creating file %s \n", kFileName);
    return false;
  }
  // The layout is header, remember byte, user name, password field. The last is left zero, which
  // is how Load tells this file from an older one.
  unsigned char bytes[kFileSize] = {0};
  std::memcpy(bytes, kHeader, kHeaderSize);
  bytes[kHeaderSize] = m_remember;
  std::memcpy(bytes + kHeaderSize + 1, m_userName, kTextSize);
  bool written = ZQ_API_FILE_WRITE(bytes, 1, kFileSize, file) == kFileSize;
  ZQ_API_FILE_CLOSE(file);
  // Runs even after a short write, as the return value speaks only for the file. Without the
  // remember flag the password in memory is wiped too, so callers must use it before saving.
  if (m_remember != 0) {
    Credentials().Put(m_userName, m_password);
  } else {
    // Any stored credential goes: the name may already be forgotten.
    std::memset(m_password, 0, sizeof m_password);
    Credentials().Delete(std::string());
  }
  return written;
}

bool VexnetProfile::ReadFile(unsigned char (&bytes)[kFileSize], int& length) {
  char path[512];
  int file = profilePath(path, sizeof path) ? ZQ_API_FILE_OPEN(path, "rb") : 0;
  if (file == 0) {
    ZQ_DEBUG_OUT("LoadProfile(), File %s not found \n", kFileName);
    return false;
  }
  length = ZQ_API_FILE_GET_LENGTH(file);
  // Strictly greater, because the remember byte follows the header and Load reads it
  // unconditionally.
  bool valid = length > kHeaderSize;
  if (valid) {
    // Zeroed so that a file ending early yields empty fields.
    std::memset(bytes, 0, sizeof bytes);
    int wanted = length < kFileSize ? length : kFileSize;
    int read = ZQ_API_FILE_READ(bytes, 1, wanted, file);
    valid = read > kHeaderSize && std::strncmp(reinterpret_cast<char*>(bytes), kHeader, kHeaderSize) == 0;
    length = read;
  }
  ZQ_API_FILE_CLOSE(file);
  return valid;
}

bool VexnetProfile::Load() {
  Clear();
  unsigned char bytes[kFileSize];
  int length = 0;
  if (!ReadFile(bytes, length)) return false;
  m_remember = bytes[kHeaderSize];
  copyField(m_userName, bytes + kHeaderSize + 1);
  const unsigned char* field = bytes + kHeaderSize + 1 + kTextSize;
  if (field[0] != 0) {
    // An older file with the password in clear: the store takes it, the file loses it.
    copyField(m_password, field);
    // With the remember flag unset, this also empties m_password again.
    Save();
    return true;
  }
  if (m_remember != 0) {
    std::string stored;
    // If the store has no password, or one too long for the field, it stays empty and Load still
    // succeeds.
    if (Credentials().Get(m_userName, stored)) takeText(m_password, stored.c_str());
  }
  return true;
}

VexnetProfile& LoginProfile() {
  static VexnetProfile profile;
  // The static initialiser loads the file on the first call only; later calls return the same
  // object, unsaved changes included.
  static bool loaded = profile.Load();
  (void)loaded;
  return profile;
}

}  // namespace net
