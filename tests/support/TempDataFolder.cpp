#include "TempDataFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "kestrbase/file/DataFolder.h"

namespace kestrtest {

TempDataFolder::TempDataFolder() {
  char pattern[] = "/tmp/kestr_data_XXXXXX";
  const char* made = mkdtemp(pattern);
  m_path = made ? std::string(made) + "/" : std::string("/tmp/");
  SetDataFolderOverride(m_path.c_str());
}

TempDataFolder::~TempDataFolder() {
  SetDataFolderOverride(nullptr);
  // A test that worked inside the folder and did not go back would leave the process in
  // a folder that no longer exists, where later tests' commands cannot start.
  char cwd[4096];
  if (getcwd(cwd, sizeof(cwd)) && (std::string(cwd) + "/").compare(0, m_path.size(), m_path) == 0) {
    if (chdir("/tmp") != 0) std::perror("chdir");
  }
  if (m_path.size() > 5) runCommand("rm -rf '" + m_path + "'");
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
