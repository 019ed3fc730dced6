// Lobby message bodies written from the lobby protocol's field lists, byte by byte and
// big-endian, sharing no code with the client's packet classes: 32-bit integers, bytes,
// 16-bit values, texts and blobs with a 16-bit length, and the member entry (name, second
// text, status byte, parameter text).
//
//   kestrtest::LobbyWriter body;
//   body.Int(1).Member("ann", 0, "p1");            // a join reply with one member
//   observer->OnMPJoinSessionSuccess(body.Packet().get());
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/lobby/DataPacket.h"

namespace kestrtest {

class LobbyWriter {
 public:
  LobbyWriter& Int(int32_t value);
  LobbyWriter& Byte(uint8_t value);
  LobbyWriter& Short(int16_t value);
  // A 16-bit length (the text's own unless one is given) and the bytes.
  LobbyWriter& Text(const std::string& text, int lengthField = -1);
  LobbyWriter& Blob(const std::vector<uint8_t>& bytes);
  LobbyWriter& Raw(const std::vector<uint8_t>& bytes);
  LobbyWriter& Member(const std::string& name, uint8_t status, const std::string& params,
                      const std::string& second = "");
  // A room-list entry: id, name, second text, four bytes, player count, a value, attributes.
  LobbyWriter& Room(int32_t id, const std::string& name, int32_t players, const std::vector<uint8_t>& attributes);

  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  // The bytes as a received lobby message body (cursor at 0).
  std::unique_ptr<DataPacket> Packet() const;

 private:
  std::vector<uint8_t> m_bytes;
};

// A received lobby message body holding the bytes.
std::unique_ptr<DataPacket> LobbyPacket(const std::vector<uint8_t>& bytes);

}  // namespace kestrtest
