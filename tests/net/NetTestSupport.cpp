#include "net/NetTestSupport.h"

#include <unistd.h>

#include <cstdlib>

std::string RunNetOracle(const std::string& script, const std::vector<uint8_t>& fileBytes) {
  char path[] = "/tmp/net_oracle_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return "";
  if (!fileBytes.empty() && write(fd, fileBytes.data(), fileBytes.size()) != static_cast<ssize_t>(fileBytes.size())) {
    close(fd);
    unlink(path);
    return "";
  }
  close(fd);
  const std::string command = std::string("python3 ") + KESTR_SOURCE_DIR + "/tests/net/oracle/" + script + " " + path;
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    size_t count;
    while ((count = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, count);
    if (pclose(pipe) != 0) output.clear();
  }
  unlink(path);
  return output;
}

std::string HexOf(const uint8_t* bytes, size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}
