// Seed corpus for fuzz_room_attributes: whole sets with sections 7 and 15, an empty set,
// and a slot 0 replication packet.
#include <string>
#include <vector>

#include "net/matching/CRoomAttributes.h"
#include "support/TempDataFolder.h"
#include "support/net/FakeMatching.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  CRoomAttributes room;
  room.SetAttributeInt(ROOM_ATTRIBUTES_INT_0, CRoomAttributes::GAME_TAG);
  room.SetAttributeInt(ROOM_ATTRIBUTES_INT_1, 4);
  room.SetAttributeInt(ROOM_ATTRIBUTES_INT_3, 1);
  room.SetAttributeBin(ROOM_ATTRIBUTES_BIN_0, "kestr", 5);
  room.SetAttributeBin(ROOM_ATTRIBUTES_BIN_1, "track", 5);
  // The length covers the 16 characters exactly, so the terminating null is not part of the value.
  // The two attributes above pass their 5 characters the same way.
  room.SetAttributeBin(ROOM_ATTRIBUTES_BIN_3, "host player name", 16);
  // 15 is 7 with one more bit set, so the second file asks for one section more of the same room.
  for (unsigned sections : {7u, 15u}) {
    char buffer[2048];
    // Serialize returns the number of bytes it wrote. Only that many are saved, as the rest of the
    // buffer is uninitialised.
    const unsigned length = room.Serialize(buffer, sizeof buffer, sections);
    kestrtest::writeWholeFile(dir + "sections" + std::to_string(sections),
                              std::vector<unsigned char>(buffer, buffer + length));
  }
  // No attribute is set here, yet all the sections of the larger seed are asked for.
  CRoomAttributes empty;
  char buffer[2048];
  const unsigned length = empty.Serialize(buffer, sizeof buffer, 15);
  kestrtest::writeWholeFile(dir + "empty", std::vector<unsigned char>(buffer, buffer + length));
  FakeMatching matching;
  matching.SetRoom(1, 1, {1, 17});
  NetBitStream stream(2048);
  // This overload writes to a bit stream instead of a plain buffer. 17 is one of the two members
  // given to SetRoom above.
  room.Serialize(17, 1, stream);
  kestrtest::writeWholeFile(dir + "slot0", std::vector<unsigned char>(stream.GetBufferPtr(),
                                                                    stream.GetBufferPtr() + stream.GetSizeBytes()));
  return 0;
}
