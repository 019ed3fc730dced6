// A fresh temporary folder made the data folder for the life of the object; removed,
// with everything in it, afterwards.
#pragma once

#include <string>
#include <vector>

namespace kestrtest {

class TempDataFolder {
 public:
  TempDataFolder();
  ~TempDataFolder();
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  // The folder, ending in '/'.
  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + name; }
  void write(const std::string& name, const std::vector<unsigned char>& bytes) const;
  void write(const std::string& name, const std::string& text) const;
  std::vector<unsigned char> read(const std::string& name) const;

 private:
  std::string m_path;
};

// Runs a shell command; returns its exit status.
int runCommand(const std::string& command);
// Whole content of a file (empty when it does not open).
std::vector<unsigned char> readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace kestrtest
