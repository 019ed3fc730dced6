// Frame packet types and the protocols a matching provider maps to transport kinds.
#pragma once

// The type byte of a transport frame; each type is registered with a protocol and its
// receive callback at the connection manager (7 and 8 never are).
enum tPACKET_TYPE {
  PACKET_TYPE_PING = 0,
  PACKET_TYPE_CLOCK_SYNC = 1,
  PACKET_TYPE_ROOM_SEARCH = 2,
  PACKET_TYPE_ROOM_MESSAGE = 3,
  PACKET_TYPE_MATCHING = 4,
  PACKET_TYPE_CONNECTION_CONTROL = 5,
  PACKET_TYPE_SEQUENCED = 6,
  PACKET_TYPE_KEEP_ALIVE = 7,
  PACKET_TYPE_KEEP_ALIVE_ANSWER = 8,
  PACKET_TYPE_LOBBY_BROADCAST = 9,
  PACKET_TYPE_COUNT = 10
};

// Protocol 0 carries the members' traffic, 1 the room messages between members, 2 the
// room searches; the provider says which transport kind carries each.
enum tPROTOCOL_TYPE {
  PROTOCOL_TYPE_MEMBERS = 0,
  PROTOCOL_TYPE_ROOM = 1,
  PROTOCOL_TYPE_SEARCH = 2
};
