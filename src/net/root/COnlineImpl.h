// The platform's network root: the clock behind net::PlatformHooks (a monotonic
// millisecond clock unless a test installs its own), the local host name as the player's
// name, and a timer that paces the online lobby's one-second step.
#pragma once

#include "net/core/COnline.h"

class COnlineImpl : public COnline {
 public:
  int64_t GetAbsoluteTime() override;
  ~COnlineImpl() override;
  std::string GetPlayerName() override;
  bool IsNetworkConnected() override { return true; }

  void SignIn();
  bool IsSignedIn() { return true; }
  // True when at least the milliseconds passed since the timer last started; it then
  // restarts.
  bool ElapsedTimeMs(uint32_t milliseconds);
  void StartElapsedTimer();

 private:
  int64_t m_timerStart = 0;
};
