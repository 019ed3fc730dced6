// The dedicated game server the lobby names when the host launches the game (lobby push
// 50): host text, TCP port, UDP port and a value nothing reads. Every member connects to
// it as member 1 with a network id of kind flags 3 carrying the one address in both parts.
//
// A dotted-decimal host needs no lookup and is connected at once. Any other host name is
// resolved with getaddrinfo on a worker thread so that the render thread never waits; the
// frame that finds the answer (PollGameServerResolution, run by the provider's Update)
// connects. A host that cannot be resolved is not connected at all: the session's start
// wait reports the game server as missing. A newer announcement replaces an answer still
// outstanding.
//
//   ParseDedicatedServerInfo(info, packet);      // the announcement's fields
//   StartGameServerConnection(host, tcp, udp);   // connect now or after the lookup
//   PollGameServerResolution();                  // every frame
#pragma once

#include <cstdint>
#include <string>

class CNetworkId;
class DataPacket;

struct _tDedicatedServerInfo {
  char m_host[128];   // the announced host text, cut to 127 characters
  uint32_t m_address;  // IPv4, network order (0 until resolved)
  uint16_t m_tcpPort;
  uint16_t m_udpPort;
  int32_t m_value;
};

// The shared all-zero record an announcement is parsed into a copy of.
_tDedicatedServerInfo* GetDedicatedServer();

// Reads the announcement into the record: host text (an unreadable one is empty), the two
// ports and the value. False when a field is missing (the fields read stay).
bool ParseDedicatedServerInfo(_tDedicatedServerInfo& info, DataPacket* packet);

namespace net {

// The network id of the game server: kind flags 3, the address and each part's port.
CNetworkId GameServerNetworkId(uint32_t address, uint16_t tcpPort, uint16_t udpPort);

// True with the address (network order) of a dotted-decimal IPv4 text.
bool ParseDottedAddress(const char* host, uint32_t* address);

// Connects member 1 to the host now (dotted address) or once the worker has resolved it.
void StartGameServerConnection(const char* host, uint16_t tcpPort, uint16_t udpPort);
// Connects when the worker's answer for the latest announcement has come; never waits.
void PollGameServerResolution();
// A lookup is outstanding.
bool GameServerResolutionPending();
// Forgets any outstanding lookup (its answer is dropped when it comes).
void CancelGameServerResolution();

// How host names are resolved on the worker: true with the IPv4 address in network order.
typedef bool (*tHostResolver)(const char* host, uint32_t* address);
// The platform resolver (getaddrinfo, IPv4).
bool ResolveHostName(const char* host, uint32_t* address);
// Null puts getaddrinfo back (tests stand in a resolver they control).
void SetGameServerResolver(tHostResolver resolver);

}  // namespace net
