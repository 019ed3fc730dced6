#include "online/web/OrbixAcademyHost.h"

#include <android/log.h>

#include <atomic>

namespace online {

namespace {

// The answers while the game has registered nothing: the challenge finds no cars or
// tracks and hands nothing over.
class NoAcademyHost : public OrbixAcademyHost {
 public:
  int GetCarCount() override {
    Missing("GetCarCount");
    return 0;
  }
  int GetCarIdxFromId(int) override {
    Missing("GetCarIdxFromId");
    return -1;
  }
  int GetTrackCount() override {
    Missing("GetTrackCount");
    return 0;
  }
  std::string FormatPrecisionTime(unsigned int) override {
    Missing("FormatPrecisionTime");
    return std::string();
  }
  void SWFInvokeASCallback(int, const char*, const char*, const FlashValue*, int) override {
    Missing("SWFInvokeASCallback");
  }
  std::string GetCurrentStateName() override {
    Missing("GetCurrentStateName");
    return std::string();
  }
  void SetAcademyCar(int) override { Missing("SetAcademyCar"); }

  std::atomic<bool> said{false};

 private:
  void Missing(const char* call) {
    if (!said.exchange(true))
      __android_log_print(ANDROID_LOG_WARN, "Online", "no academy host registered: %s answers nothing", call);
  }
};

NoAcademyHost s_none;
OrbixAcademyHost* s_host = &s_none;

}  // namespace

void SetAcademyHost(OrbixAcademyHost* host) {
  s_host = host != nullptr ? host : &s_none;
  s_none.said = false;
}

OrbixAcademyHost& AcademyHost() { return *s_host; }

}  // namespace online
