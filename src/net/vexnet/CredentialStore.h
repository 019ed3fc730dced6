// Where a remembered online password lives: never in the data folder. The host's store is
// one file of mode 0600 under the user's configuration folder
// ($XDG_CONFIG_HOME or $HOME/.config, "kestrv9q/credentials"), one "user\tpassword" line;
// tests install a MemoryCredentialStore.
//
//   net::Credentials().Put("u1", "secret");
//   std::string password;  net::Credentials().Get("u1", password);
//   net::Credentials().Delete("u1");
#pragma once

#include <map>
#include <string>

namespace net {

class CredentialStore {
 public:
  virtual ~CredentialStore() {}
  virtual bool Put(const std::string& user, const std::string& password) = 0;
  // False when nothing is stored for the user.
  virtual bool Get(const std::string& user, std::string& password) = 0;
  // An empty user deletes every stored credential; false when nothing was stored.
  virtual bool Delete(const std::string& user) = 0;
};

class MemoryCredentialStore : public CredentialStore {
 public:
  bool Put(const std::string& user, const std::string& password) override;
  bool Get(const std::string& user, std::string& password) override;
  bool Delete(const std::string& user) override;
  size_t Size() const { return m_entries.size(); }

 private:
  std::map<std::string, std::string> m_entries;
};

// One credential at a time: a new Put replaces the file's line.
class FileCredentialStore : public CredentialStore {
 public:
  // An empty path takes the user's configuration folder.
  explicit FileCredentialStore(const std::string& path = std::string());
  bool Put(const std::string& user, const std::string& password) override;
  bool Get(const std::string& user, std::string& password) override;
  bool Delete(const std::string& user) override;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

CredentialStore& Credentials();
// Null puts the host's file store back.
void SetCredentialStore(CredentialStore* store);

}  // namespace net
