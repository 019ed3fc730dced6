// Replicated structures shaped like the ones peers send (member information, room state,
// member directory entries, players, car states, network ids), shared by the net struct
// fuzz target and its seed writer. The fuzz matching provider hosts members 1, 17 and 33.
#pragma once

#include "net/core/CMatching.h"
#include "net/core/NetStruct.h"
#include "net/core/NetStructArray.h"
#include "net/core/NetStructMembers.h"
#include "support/net/FakeMatching.h"

namespace netfuzz {

struct RoomState : NetStruct {
  RoomState() : successor(-3) {
    DeclareMember(&closed);
    DeclareMember(&hidden);
    DeclareMember(&successor);
    DeclareMember(&counter);
  }
  NetStructBool closed, hidden;
  NetStructInt<32u> successor, counter;
};

struct DirectoryEntry : NetStruct {
  DirectoryEntry() : member(-1) {
    DeclareMember(&member);
    DeclareMember(&address);
  }
  NetStructInt<32u> member;
  NetStructNetworkId address;
};

struct Player : NetStruct {
  Player() {
    DeclareMember(&id);
    DeclareMember(&member);
    DeclareMember(&index);
    DeclareMember(&state);
    DeclareMember(&name);
    DeclareMember(&ready);
  }
  NetStructInt<32u> id, member;
  NetStructUInt<8u> index;
  NetStructUInt<3u> state;
  NetStructString<16u> name;
  NetStructBool ready;
};

struct CarState : NetStruct {
  CarState() {
    for (auto& f : floats) DeclareMember(&f);
    DeclareMember(&lap);
    DeclareMember(&checkpoint);
    DeclareMember(&input);
    DeclareMember(&nitro);
    DeclareMember(&crashed);
    DeclareMember(&small);
    DeclareMember(&place);
  }
  NetStructFloat floats[15];
  NetStructInt<16u> lap;
  NetStructInt<17u> checkpoint;
  NetStructUInt<8u> input;
  NetStructBool nitro, crashed;
  NetStructInt<6u> small;
  NetStructUInt<5u> place;
};

struct NetworkIdOnly : NetStruct {
  NetworkIdOnly() { DeclareMember(&id); }
  NetStructNetworkId id;
};

// Every shape, one instance each (the member information as its 32-entry array).
struct Shapes {
  NetStructArray<CMatching::MemberInfoNetStruct, 32u> memberInfo;
  RoomState room;
  DirectoryEntry directory;
  Player player;
  CarState car;
  NetworkIdOnly networkId;

  NetStruct* Single(unsigned index) {
    NetStruct* all[] = {&room, &directory, &player, &car, &networkId};
    return all[index % 5];
  }
};

inline void HostRoom(FakeMatching& matching) { matching.SetRoom(1, 1, {1, 17, 33}); }

}  // namespace netfuzz
