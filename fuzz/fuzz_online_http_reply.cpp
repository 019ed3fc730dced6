// HTTP replies from outside bytes: fed as received pieces through a socket double into the
// exchange's header, length and chunk reading, then the chunk decoder on the whole input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "online/socket/OrbixSocket.h"
#include "online/socket/OrbixSocketObserver.h"
#include "online/support/FuzzSocket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  onlinetest::FuzzObserver observer;
  onlinetest::FuzzSocket socket(data, size, &observer);
  socket.Start();
  for (int step = 0; step < 100000 && socket.IsInProgress(); ++step) socket.Run();
  // A finished exchange handed over exactly the body it announced through its length.
  if (socket.GetState() == 6 && observer.body.size() != static_cast<size_t>(observer.length)) __builtin_trap();
  if (socket.IsInProgress()) __builtin_trap();
  socket.SetResponseText(std::string(reinterpret_cast<const char*>(data), size));
  socket.ParseChunkedContent();
  if (socket.GetResponseText().size() > size) __builtin_trap();
  return 0;
}
