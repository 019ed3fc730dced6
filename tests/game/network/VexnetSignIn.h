// The network layer of a test cleared and put on loopback, and the vexnet provider signed
// in as "Ann" through the online stand-in: the online tests of the network manager start
// from these.
//
//   nettest::ResetNetworkOnLoopback();
//   CMatchingVexnet* provider = nullptr;
//   ASSERT_NO_FATAL_FAILURE(nettest::SignInThroughVexnet(&provider));
#pragma once

#include <gtest/gtest.h>

#include "game/network/NetworkManager.h"
#include "net/matching/CSignIn.h"
#include "net/root/ResetForTests.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "support/net/NetLoopback.h"

namespace nettest {

inline void ResetNetworkOnLoopback() {
  net::ResetAllForTests();
  NetworkManager::ResetForTests();
  InstallLoopbackHooks();
  UseFreeDiscoveryPort();
}

// The manager's connection on the vexnet provider, signed in; the provider through out.
inline void SignInThroughVexnet(CMatchingVexnet** out) {
  NetworkManager::GetInstance()->InitConnection(CMatching::MATCHING_PROVIDER_VEXNET);
  CMatchingVexnet* provider = CMatchingVexnet::Instance();
  ASSERT_NE(nullptr, provider);
  provider->Update();
  static CSignInCredentials credentials("Ann", "pw", "Android");
  CSignIn::Get()->SignIn(credentials);
  provider->Update();
  ASSERT_TRUE(provider->IsLoggedIn());
  if (out) *out = provider;
}

}  // namespace nettest
