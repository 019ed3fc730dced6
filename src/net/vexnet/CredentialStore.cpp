// The memory store and the host's 0600 file store.
#include "net/vexnet/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "online/platform/ZQ_API.h"

namespace net {

bool MemoryCredentialStore::Put(const std::string& user, const std::string& password) {
  m_entries[user] = password;
  return true;
}

bool MemoryCredentialStore::Get(const std::string& user, std::string& password) {
  auto found = m_entries.find(user);
  if (found == m_entries.end()) return false;
  password = found->second;
  return true;
}

bool MemoryCredentialStore::Delete(const std::string& user) {
  if (!user.empty()) return m_entries.erase(user) > 0;
  // Taken before the clear, which would otherwise make the answer false every time.
  bool any = !m_entries.empty();
  m_entries.clear();
  return any;
}

namespace {

// Relative values are ignored. With neither variable usable the result is empty, which leaves the
// default store without a path, and its Put, Get and Delete then return false.
std::string configFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config";
  return std::string();
}

// A folder that already exists counts as success. Creates one level only, so the parent must
// exist.
bool makeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0) return true;
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The file's one line, "" when missing or unreadable.
std::string readLine(const std::string& path) {
  // O_NOFOLLOW makes the open fail if the file itself is a symbolic link.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::string();
  std::string text;
  char buffer[256];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0 && text.size() < 4096) text.append(buffer, n);
  close(fd);
  size_t end = text.find('\n');
  return end == std::string::npos ? text : text.substr(0, end);
}

// Tab and newline are the file's separators; within a name or password they would make the line
// read back differently.
bool validText(const std::string& text) {
  return text.find('\t') == std::string::npos && text.find('\n') == std::string::npos;
}

}  // namespace

FileCredentialStore::FileCredentialStore(const std::string& path) : m_path(path) {
  if (!m_path.empty()) return;
  std::string folder = configFolder();
  if (!folder.empty()) m_path = folder + "/kestrv9q/credentials";
}

bool FileCredentialStore::Put(const std::string& user, const std::string& password) {
  if (m_path.empty() || !validText(user) || !validText(password)) return false;
  size_t slash = m_path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    std::string folder = m_path.substr(0, slash);
    size_t parent = folder.rfind('/');
    // For /a/b/credentials this makes /a and then /a/b. The first result can be ignored, since the
    // second call fails if /a is missing.
    if (parent != std::string::npos && parent > 0) makeFolder(folder.substr(0, parent));
    if (!makeFolder(folder)) return false;
  }
  // A fresh file beside the old one, renamed over it: never a moment of wider permissions.
  std::string temporary = m_path + ".new";
  // Removes a leftover from an interrupted Put, on which O_EXCL would fail.
  unlink(temporary.c_str());
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    ZQ_DEBUG_OUT("CredentialStore: cannot create %s\n", temporary.c_str());
    return false;
  }
  std::string line = user + "\t" + password + "\n";
  bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  // The calls stand left of the && so that they run even after a failed write; the descriptor must
  // be closed in any case.
  written = fchmod(fd, 0600) == 0 && written;
  written = close(fd) == 0 && written;
  // The old credential stays in place until this rename succeeds; on failure only the new file is
  // removed.
  if (written && rename(temporary.c_str(), m_path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

bool FileCredentialStore::Get(const std::string& user, std::string& password) {
  if (m_path.empty()) return false;
  std::string line = readLine(m_path);
  size_t tab = line.find('\t');
  // The line "u1\tsecret" has its tab at 2, so only user "u1" matches and gets "secret". A missing
  // file reads as an empty line and fails for want of a tab.
  if (tab == std::string::npos || line.compare(0, tab, user) != 0 || tab != user.size()) return false;
  password = line.substr(tab + 1);
  return true;
}

bool FileCredentialStore::Delete(const std::string& user) {
  std::string password;
  if (m_path.empty()) return false;
  // A named user must be the one stored; an empty name skips the check and removes the file.
  if (!user.empty() && !Get(user, password)) return false;
  return unlink(m_path.c_str()) == 0;
}

namespace {
CredentialStore* g_store = nullptr;
}

CredentialStore& Credentials() {
  static FileCredentialStore host;
  return g_store != nullptr ? *g_store : host;
}

// Keeps the pointer without taking ownership, so the store must outlive its use through
// Credentials.
void SetCredentialStore(CredentialStore* store) { g_store = store; }

}  // namespace net
