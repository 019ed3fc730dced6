/*
 * Builds message bodies by appending big-endian fields to one byte buffer. Each append returns the
 * writer, so calls chain and their order is the order on the wire. The finished bytes are either
 * taken raw or wrapped in a packet for the lobby code to parse.
 */
#include "LobbyWriter.h"

#include "online/lobby/DataPacketLobby.h"

namespace kestrtest {

LobbyWriter& LobbyWriter::Int(int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) m_bytes.push_back(static_cast<uint8_t>(v >> shift));
  return *this;
}

LobbyWriter& LobbyWriter::Byte(uint8_t value) {
  m_bytes.push_back(value);
  return *this;
}

LobbyWriter& LobbyWriter::Short(int16_t value) {
  const uint16_t v = static_cast<uint16_t>(value);
  m_bytes.push_back(static_cast<uint8_t>(v >> 8));
  m_bytes.push_back(static_cast<uint8_t>(v));
  return *this;
}

// A non-negative lengthField replaces the written length but not the text: "abc" with 5 gives 00
// 05 and then three bytes, a body whose length does not match its content.
LobbyWriter& LobbyWriter::Text(const std::string& text, int lengthField) {
  Short(static_cast<int16_t>(lengthField >= 0 ? lengthField : static_cast<int>(text.size())));
  m_bytes.insert(m_bytes.end(), text.begin(), text.end());
  return *this;
}

LobbyWriter& LobbyWriter::Blob(const std::vector<uint8_t>& bytes) {
  Short(static_cast<int16_t>(bytes.size()));
  return Raw(bytes);
}

// Writes no length, unlike Blob, so it suits fields that are already encoded.
LobbyWriter& LobbyWriter::Raw(const std::vector<uint8_t>& bytes) {
  m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  return *this;
}

LobbyWriter& LobbyWriter::Member(const std::string& name, uint8_t status, const std::string& params,
                                 const std::string& second) {
  return Text(name).Text(second).Byte(status).Text(params);
}

LobbyWriter& LobbyWriter::Room(int32_t id, const std::string& name, int32_t players,
                               const std::vector<uint8_t>& attributes) {
  Int(id).Text(name).Text("");
  for (int i = 0; i < 4; ++i) Byte(0);
  // Players must follow the four zero bytes, since fields carry no tags and are told apart by
  // position alone.
  return Int(players).Int(0).Blob(attributes);
}

std::unique_ptr<DataPacket> LobbyWriter::Packet() const { return LobbyPacket(m_bytes); }

std::unique_ptr<DataPacket> LobbyPacket(const std::vector<uint8_t>& bytes) {
  std::unique_ptr<DataPacketLobby> packet(new DataPacketLobby());
  packet->setMessageBody(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
  // Ownership passes from the derived pointer to the base one.
  return std::unique_ptr<DataPacket>(packet.release());
}

}  // namespace kestrtest
