// The lobby's configuration file "oconf.bar" from outside bytes: read by the lobby client
// (game id, server URL, host and port) and by a lobby parameter set (count and types),
// which then packs a value for every parameter.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "online/lobby/CLobbyParameterAndQuery.h"
#include "online/lobby/OrbixMPLobby.h"
#include "online/platform/ZQ_API.h"
#include "support/TempDataFolder.h"

namespace {

class NullObserver : public OrbixMPBaseObserver {
 public:
  void OnMPNetworkError(int) override {}
  void OnMPFunctionError(const char*, int) override {}
  void OnMPEstablishConnectionSuccess() override {}
  void OnMPDisconnectSuccess() override {}
  void OnMPLoginSuccess(DataPacket*) override {}
  void OnMPCreateSessionSuccess(DataPacket*) override {}
  void OnMPListSessionSuccess(DataPacket*) override {}
  void OnMPJoinSessionSuccess(DataPacket*) override {}
  void OnMPLeaveSessionSuccess() override {}
  void OnMPKickOutPlayerSuccess() override {}
  void OnMPStartGameSuccess(DataPacket*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kestrtest::TempDataFolder folder;
  const std::string text(reinterpret_cast<const char*>(data), size);
  folder.write("oconf.bar", text);
  {
    NullObserver observer;
    OrbixMPLobby withUrl(&observer, "socket://ctor:5");
    OrbixMPLobby withoutUrl(&observer, nullptr);
    if (withoutUrl.GetServerHost() != nullptr && std::strlen(withoutUrl.GetServerHost()) > size) __builtin_trap();
  }
  CLobbyParameterAndQuery set;
  if (set.GetCount() < 0 || set.GetCount() > CLobbyParameterAndQuery::kMaxParameters) __builtin_trap();
  int expected = 1;
  for (int i = 0; i < set.GetCount(); ++i) {
    set.SetParameterValue(i, "v");
    expected += 5;
  }
  int length = 0;
  char* packed = set.PackParameter(length);
  if ((set.GetCount() == 0) != (packed == nullptr)) __builtin_trap();
  if (packed != nullptr && (length != expected || packed[0] != set.GetCount())) __builtin_trap();
  delete[] packed;
  ZQ_API_FILE_RESET();
  return 0;
}
