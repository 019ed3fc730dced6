// The online login profile: the last user name, whether the password is remembered, and
// the password itself (in memory only). "profile.sav" in the data folder, 64 bytes:
//
//   0  31  "_Vexnet_Profile_Head_V_0.0.0.1" and its zero
//   31  1  remember password (0 or 1)
//   32 16  user name, zero-padded
//   48 16  password field, always written as zeros
//
// A remembered password lives in the credential store (net::Credentials()). A file from
// an older build may carry the password in its last field: loading moves it into the store
// (when remembered) and rewrites the file with the field zeroed.
#pragma once

#include <cstddef>

namespace net {

class VexnetProfile {
 public:
  enum { kHeaderSize = 31, kTextSize = 16, kFileSize = 64 };
  static const char kHeader[kHeaderSize];
  static const char kFileName[];

  VexnetProfile();

  // At most 15 characters; a longer text leaves the stored one. False when refused.
  bool SetUserName(const char* name);
  bool SetPassword(const char* password);
  void SetRemember(bool remember) { m_remember = remember ? 1 : 0; }

  const char* UserName() const { return m_userName; }
  const char* Password() const { return m_password; }
  bool Remember() const { return m_remember != 0; }

  // True when the file was written.
  bool Save();
  // True when a valid file was read.
  bool Load();

 private:
  void Clear();
  bool ReadFile(unsigned char (&bytes)[kFileSize], int& length);

  char m_userName[kTextSize];
  unsigned char m_remember;
  char m_password[kTextSize];
};

// The process's login profile, loaded from "profile.sav" on first use.
VexnetProfile& LoginProfile();

}  // namespace net
