// net_peer's commands for rooms of a real matching provider (one line each, answered
// before "ok"):
//   provider <n> [max]   replaces the scripted matching with provider n (1 local network),
//                        initialised for max members (6 when left out)
//   create <visible> [level]   a room with integer attribute 1 = level
//   search               searches for any room of this game
//   rooms                "room <id> <host name> <member count>" per listed room
//   join <room id> | leave | kick <member> | lock <close 0|1> | close | open <visible> | hide
//   members              "self <id> server <id>" and "members <ids of the member list>"
//   players              "player <id> <member> <state> <name>" per used slot, "host <id>",
//                        "pevent 0x<id> <data>" per public player-list event
//   directory            "dir <index> <member id> <udp port>" per filled directory entry
//   mevents              "mevent 0x<id> <data>" per queued public matching event
#pragma once

#include <sstream>
#include <string>

// True when the command is one of these (it has then run).
bool RunRoomCommand(const std::string& command, std::istringstream& in);
