// net_peer's game-server mode: the online lobby's game server as the devices meet it. It is
// server member 1 with protocol 1 over TCP, hands out member ids 17, 33, ... in the order of
// the connection requests, keeps its room to the members connected (so its messaging
// relays each device's messages to the others), serves the member information, the
// members' names and the player list of packet slots 0 and 2, sends the member list (packet
// type 4, kind 3) whenever its members change, relays the car-state stream
// of slot 3 (each device's car to the others, the AI host's AI cars to the rest) and sends
// the race messages when told:
//   gameserver              start as the game server; answers "listen <udp port> <tcp port>"
//   cars                    "car <member> <position x>" per device car heard on slot 3,
//                           "aicars <count> from <member>"
//   loadrace <member> <grid> ...   MsgLoadRace to everyone: those members on those grid slots;
//                           from then on each frame holds the race start's sync point (all
//                           members) until it passes
//   lobbyready              "ready <member> ai <count> <car id> ..." per MsgLobbyReady received
//   names                   "name <member> <name>" per device whose name record has come
//   syncstate               "syncstate <open id> <released 0|1> held <0|1> reached <index>..."
//   startrace <value>       MsgStartRace to everyone
//   syncping                MsgSyncPing to everyone
//   carstate <member>       MsgCarState to everyone for the member's car
//   splitwrites             from now on every TCP write goes out in pieces of 5 bytes
//   splits                  "splits <writes split so far>"
//   silent                  from now on frames do nothing and nothing leaves the process (no
//                           keep-alive, no answer from the receiver thread)
#pragma once

#include <sstream>
#include <string>

class FakeMatching;

// True when the command is one of these (it has then run); gameserver needs the stack's start.
// The game server replaces the scripted matching with its own (slot 0 with the names).
bool RunServerCommand(const std::string& command, std::istringstream& in, FakeMatching*& matching, void (*startStack)());
// Before each frame: false while the server is silent; otherwise the room follows the
// connected members and a loaded race's start sync point is tested.
bool ServerFrame(FakeMatching* matching);
