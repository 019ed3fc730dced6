// The tests' temporary data folder: gone after its object, and gone at the process's end
// when a program keeps it for its whole run (as the fuzz targets' hubs do, on the heap).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/TempDataFolder.h"

namespace {

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// In a child process: a folder kept on the heap and never destroyed, and one destroyed
// before the end; the child writes the kept one's path to the pipe and exits normally.
std::string keptFolderOfAChild() {
  int ends[2];
  if (pipe(ends) != 0) return "";
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    { kestrtest::TempDataFolder gone; }
    static kestrtest::TempDataFolder* kept = new kestrtest::TempDataFolder();  // never destroyed
    kept->write("file.bin", std::string("kept"));
    const std::string path = kept->path();
    if (write(ends[1], path.data(), path.size()) != static_cast<ssize_t>(path.size())) std::_Exit(2);
    close(ends[1]);
    std::exit(0);
  }
  close(ends[1]);
  std::string path;
  char buffer[256];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) path.append(buffer, static_cast<size_t>(n));
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? path : "";
}

TEST(TempDataFolderTest, AFolderKeptToTheProcesssEndIsRemovedWhenItExits) {
  kestrtest::TempDataFolder mine;  // made before the fork: the child must leave it alone
  const std::string kept = keptFolderOfAChild();
  ASSERT_FALSE(kept.empty()) << "the child did not report its folder";
  EXPECT_EQ(0u, kept.find("/tmp/kestr_data_"));
  EXPECT_FALSE(exists(kept)) << kept << " is still there after its process ended";
  EXPECT_TRUE(exists(mine.path())) << "the child removed its parent's folder";
}

TEST(TempDataFolderTest, TheObjectsEndRemovesTheFolderAndWhatItHolds) {
  std::string path;
  {
    kestrtest::TempDataFolder folder;
    folder.write("a.bin", std::vector<unsigned char>{1, 2, 3});
    path = folder.path();
    EXPECT_TRUE(exists(path + "a.bin"));
  }
  EXPECT_FALSE(exists(path));
}

}  // namespace
