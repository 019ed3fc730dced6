// The common frame of the online client's tests: a fresh data folder, the test clock, the
// stand-in service, and every process-wide value of the client put back before and after.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "online/support/OnlineTestClock.h"
#include "online/support/RecordingObserver.h"
#include "online/support/StandIn.h"
#include "support/TempDataFolder.h"

class OrbixSocket;
class OrbixWebComponent;

namespace onlinetest {

// Puts back the settings, the configuration values, the host cache and resolver and the
// file table.
void resetOnlineClient();

class OnlineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the stand-in and points the web port at it.
  bool startService(const std::string& answersJson);
  // Makes the configuration name the stand-in's web service (URL and version).
  void configureService(const char* version = "3", const char* path = "/ope/svc.php");

  kestrtest::TempDataFolder folder;
  TestClock clock;
  StandIn service;
};

// Runs the socket's exchange one step at a time until it is no longer in progress (or
// stopAt says stop), waiting for the socket to become ready between steps; false when
// it did not end within the step bound.
bool runExchange(OrbixSocket* socket, const std::function<bool()>& stopAt = nullptr);
// Updates the component until its request is no longer active.
bool runComponent(OrbixWebComponent* component, const std::function<bool()>& stopAt = nullptr);
// Waits until the stand-in has logged count requests.
bool waitForRequests(const StandIn& service, size_t count);

}  // namespace onlinetest
