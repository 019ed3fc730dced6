// net_peer's commands for sequenced packets, messages, sync points and the network
// emulation (one line each, answered before "ok"):
//   packets                 packet manager, messaging and sync points on slot 4
//   emul <p0> <p1> <seed>   emulation on: set 0 and set 1 from presets, srand48(seed)
//   emulset <loss> <dup> <reorder> <seed>   emulation on with one custom set and no peaks
//   room <member>...        the room's members (as the matching layer would report them)
//   msgs <count>            <count> MsgTotalTime to everyone: (own id, 0 ... count - 1)
//   lap | control           one MsgSetLap (own car, lap 1) or MsgCarControl to everyone
//   unreliable              one MsgPeerUnreliable (unreliable, to everyone)
//   recv <type>             "msg <sender> <serial> <word 0> <word 1>" per unhandled message
//   syncpoint <id> <mask>   "pass <0|1>"
//   sq                      the send queue's dump
//   ids                     "ids" and the type ids this file's registration got
//   serials                 "serials <window words touched so far> <serials missing>"
#pragma once

#include <sstream>
#include <string>

// True when the command is one of these (it has then run).
bool RunGameCommand(const std::string& command, std::istringstream& in);
