// The online client's configuration texts from outside bytes: the input as "oconf.bar",
// as "serverConfig.sav" and as the configuration service's reply.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kestrbase/file/DataFolder.h"
#include "online/OnlineSettings.h"
#include "online/http/OrbixHttp.h"
#include "online/platform/ZQ_API.h"
#include "online/web/ConfigLines.h"
#include "online/web/OrbixObserver.h"
#include "online/web/OrbixSereverConfig.h"
#include "support/TempDataFolder.h"

namespace {

class NullObserver : public OrbixObserver {
 public:
  void OnNetworkError() override {}
  void OnRequestTimeout(int) override {}
  void OnRequestSuccess(int, const char*, int) override {}
  void OnRequestFailure(int, int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kestrtest::TempDataFolder folder;
  const std::string text(reinterpret_cast<const char*>(data), size);
  online::parseConfigLines(text.data(), text.size(), [](const char* key, const char* value) {
    if (key == nullptr || value == nullptr) __builtin_trap();
  });
  online::resetOnlineSettings();
  OrbixSereverConfig::ResetForTests();
  folder.write("oconf.bar", text);
  folder.write("serverConfig.sav", text);
  {
    OrbixSereverConfig config("1.0");
    NullObserver observer;
    config.RegisterObserver(&observer);
    config.loadConfigFromLocal();
    config.isOutOfDate(3);
    // The same bytes as the service's reply to the configuration request.
    config.GetHttp()->SetResponseData(text.data(), static_cast<int>(text.size()));
    config.OnUpdateParse();
    OrbixSereverConfig::GetValue("OrbiqerURL");
  }
  ZQ_API_FILE_RESET();
  return 0;
}
