// Returns every process-wide state of the multiplayer library to its start, for tests:
// the connection and transport managers terminated (receiver thread joined), the root
// deleted, the ping sequence, host-name cache, net settings and the datagram call,
// the frame counter and frame time, the change counter of replicated structures, the
// message serial, the matching singleton and its queues (a provider a test installed is
// forgotten, not deleted), and the platform hooks. The message registry is left alone: the
// game's message types register once at static initialisation
// (CMessage::ResetRegistryForTests empties it).
#pragma once

namespace net {

void ResetAllForTests();

}  // namespace net
