// Room helpers shared by the network manager and its natives.
#pragma once

#include <string>

struct tRoomInfo;

// The room's host name: binary attribute 3, 10 bytes with Bluetooth, 16 otherwise.
std::string RoomHostName(const tRoomInfo& room);
// Track index (0 to 11) to track id; 0 outside.
int NetworkTrackIdOf(int trackIndex);
// A name of at most keep characters whole, else its first cut characters and "...".
std::string ShortName(const char* name, size_t keep, size_t cut);
