#include "TempDataFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "kestrbase/file/DataFolder.h"

namespace kestrtest {

namespace {

// The folders still standing, each with the process that made it. A program that keeps
// its folder to the end (a fuzz target's hub on the heap, beside a game that is never torn
// down) has it removed when it exits; a forked child leaves its parent's folders alone.
struct SLiveFolders {
  std::mutex Lock;
  std::vector<std::pair<std::string, pid_t>> Paths;
};

// The folder and everything in it; a failure leaves what could not go.
void removeFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::remove_all(path, error);
}

SLiveFolders& liveFolders() {
  static SLiveFolders* folders = [] {
    SLiveFolders* made = new SLiveFolders();  // kept: the exit handler runs after statics go
    std::atexit([] {
      SLiveFolders& live = liveFolders();
      std::lock_guard<std::mutex> lock(live.Lock);
      for (const auto& folder : live.Paths)
        if (folder.second == getpid()) removeFolder(folder.first);
      live.Paths.clear();
    });
    return made;
  }();
  return *folders;
}

}  // namespace

TempDataFolder::TempDataFolder() {
  char pattern[] = "/tmp/kestr_data_XXXXXX";
  const char* made = mkdtemp(pattern);
  m_path = made ? std::string(made) + "/" : std::string("/tmp/");
  SetDataFolderOverride(m_path.c_str());
  if (made) {
    SLiveFolders& live = liveFolders();
    std::lock_guard<std::mutex> lock(live.Lock);
    live.Paths.emplace_back(m_path, getpid());
  }
}

TempDataFolder::~TempDataFolder() {
  SetDataFolderOverride(nullptr);
  // A test that worked inside the folder and did not go back would leave the process in
  // a folder that no longer exists, where later tests' commands cannot start.
  char cwd[4096];
  if (getcwd(cwd, sizeof(cwd)) && (std::string(cwd) + "/").compare(0, m_path.size(), m_path) == 0) {
    if (chdir("/tmp") != 0) std::perror("chdir");
  }
  if (m_path.size() > 5) removeFolder(m_path);
  SLiveFolders& live = liveFolders();
  std::lock_guard<std::mutex> lock(live.Lock);
  live.Paths.erase(std::remove_if(live.Paths.begin(), live.Paths.end(),
                                  [this](const std::pair<std::string, pid_t>& f) { return f.first == m_path; }),
                   live.Paths.end());
}

void TempDataFolder::write(const std::string& name, const std::vector<unsigned char>& bytes) const {
  writeWholeFile(file(name), bytes);
}

void TempDataFolder::write(const std::string& name, const std::string& text) const {
  writeWholeFile(file(name), std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<unsigned char> TempDataFolder::read(const std::string& name) const { return readWholeFile(file(name)); }

int runCommand(const std::string& command) {
  int status = std::system(command.c_str());
  if (status == -1) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<unsigned char> readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kestrtest
