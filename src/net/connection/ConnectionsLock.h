// Holds the transport mutex, then the connections mutex: the one order every thread takes
// them in (the receiver thread holds the first for a whole polling pass).
#pragma once

#include "net/connection/CConnectionManager.h"
#include "net/transport/CTransportManager.h"

class ConnectionsLock {
 public:
  ConnectionsLock() : m_transports(CTransportManager::s_mutex), m_connections(CConnectionManager::m_connections_mutex) {}

 private:
  CNetMutexLock m_transports;
  CNetMutexLock m_connections;
};
