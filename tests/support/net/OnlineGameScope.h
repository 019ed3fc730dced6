// The network root's online-game flag for the life of the object: what the cars, the race
// pages and the career read to tell a networked race from a local one. The flag goes back
// to a local game when the scope ends, so the next test starts offline.
#pragma once

#include "net/core/COnline.h"

namespace kestrtest {

class OnlineGameScope {
 public:
  explicit OnlineGameScope(bool online = true) { Set(online); }
  ~OnlineGameScope() { Set(false); }
  OnlineGameScope(const OnlineGameScope&) = delete;
  OnlineGameScope& operator=(const OnlineGameScope&) = delete;

  void Set(bool online) { GetOnline()->SetIsOnlineGame(online); }
};

}  // namespace kestrtest
