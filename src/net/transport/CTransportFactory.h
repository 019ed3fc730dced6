// Opens the standing transports of each kind (once) and the outgoing transports a
// connection needs.
#pragma once

#include "net/core/NetworkId.h"

class CTransportFactory {
 public:
  static int InitializeTransport(tTRANSPORT_TYPE kind);
  // Forgets which kinds were opened: TCP, UDP, Bluetooth reliable, Bluetooth unreliable.
  static int TerminateTransport();
  // TCP, then Bluetooth unreliable, then reliable, each as the id carries its flag; the
  // result of the last Connect made (0 when none), -1 when a transport could not be made.
  static int ConnectTransport(const CNetworkId& id);
};
