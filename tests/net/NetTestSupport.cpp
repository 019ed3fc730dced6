#include "net/NetTestSupport.h"

#include <unistd.h>

#include "net/core/NetBitStream.h"
#include "net/message/CMessage.h"
#include "support/net/NetWire.h"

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

CMessage* ArrivingSetLap(int32_t sender, int32_t serial, uint32_t destination) {
  NetWire wire;
  wire.Message(15, serial, destination, sender, std::vector<uint8_t>(8, 0));
  const std::vector<uint8_t> bytes = wire.Packed();
  NetBitStream stream(static_cast<uint32_t>(bytes.size()));
  stream.SetBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return CMessage::Unserialize(stream);
}
