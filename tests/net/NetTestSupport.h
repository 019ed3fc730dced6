// Shared pieces of the multiplayer tests: a fixture that resets the library around each
// test, running the Python oracles of tests/net/oracle/ on a temporary file, and a message
// as a peer would send it.
#pragma once

#include "net/core/NetFrame.h"
#include "net/root/ResetForTests.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CMessage;

class NetTest : public ::testing::Test {
 protected:
  void SetUp() override { net::ResetAllForTests(); }
  void TearDown() override { net::ResetAllForTests(); }
  // The test frame counter: frames pass only when a test says so.
  static void AdvanceFrames(uint32_t frames) { net::SetFrameCounter(net::GetFrameCounter() + frames); }
};

// Writes the bytes to a temporary file, runs tests/net/oracle/<script> on it with python3
// and answers its standard output (empty when python3 failed).
std::string RunNetOracle(const std::string& script, const std::vector<uint8_t>& fileBytes);
std::string HexOf(const uint8_t* bytes, size_t count);

// A MsgSetLap (type id 15, an 8-byte payload of zeros) as a peer would send it, read back
// through the library's reader; the game's messages must be registered.
CMessage* ArrivingSetLap(int32_t sender, int32_t serial, uint32_t destination = 0x1);
