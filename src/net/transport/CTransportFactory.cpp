/*
 * Translates a transport kind, or the kind flags of a peer id, into calls on the TCP, UDP and
 * Bluetooth classes. Standing transports are opened one kind at a time; outgoing ones are created
 * here, handed to the transport manager, and only then connected.
 */
#include "net/transport/CTransportFactory.h"

#include "net/transport/CBluetoothTransport.h"
#include "net/transport/CTcp.h"
#include "net/transport/CTransportManager.h"
#include "net/transport/CUdp.h"

int CTransportFactory::InitializeTransport(tTRANSPORT_TYPE kind) {
  switch (kind) {
    case TRANSPORT_TYPE_UDP: CUdp::InitializeTransport(); break;
    case TRANSPORT_TYPE_TCP: CTcp::InitializeTransport(); break;
    case TRANSPORT_TYPE_BT_UNRELIABLE: CBluetoothUnreliable::InitializeTransport(); break;
    case TRANSPORT_TYPE_BT_RELIABLE: CBluetoothReliable::InitializeTransport(); break;
    default: break;
  }
  return 0;
}

int CTransportFactory::TerminateTransport() {
  CTcp::TerminateTransport();
  CUdp::TerminateTransport();
  CBluetoothReliable::TerminateTransport();
  CBluetoothUnreliable::TerminateTransport();
  return 0;
}

namespace {

// Adds the transport and connects it; -1 when the manager had no room (it destroyed it).
int AddAndConnect(CTransportManager* manager, CTransport* transport, const CNetworkId& id) {
  // From here on the manager owns the transport. On -1 it has already deleted it, so Connect must
  // not be reached; when Connect itself fails, the transport stays in the table.
  if (manager->AddTransport(transport) < 0) return -1;
  return transport->Connect(id);
}

std::string DeviceName(CTransportManager* manager) { return manager->GetHostname(CNetworkId()); }

}  // namespace

// An id without any of these three flags opens nothing and gives 0, as when the manager has
// stripped the kinds already connected.
int CTransportFactory::ConnectTransport(const CNetworkId& id) {
  CTransportManager* manager = GetTransportMgr();
  if (manager == nullptr) return -1;
  int result = 0;
  if (id.m_flags & CNetworkId::FLAG_TCP) {
    CTcp* tcp = CTcp::CreateByPort(0, 0);
    if (tcp == nullptr) return -1;
    result = AddAndConnect(manager, tcp, id);
  }
  if (id.m_flags & CNetworkId::FLAG_BT_UNRELIABLE) {
    CBluetoothUnreliable* bt = CBluetoothUnreliable::Create(kDefaultBluetoothSession, DeviceName(manager), false);
    if (bt == nullptr) return -1;
    result = AddAndConnect(manager, bt, id);
  }
  if (id.m_flags & CNetworkId::FLAG_BT_RELIABLE) {
    CBluetoothReliable* bt = CBluetoothReliable::Create(kDefaultBluetoothSession, DeviceName(manager), false);
    if (bt == nullptr) return -1;
    result = AddAndConnect(manager, bt, id);
  }
  return result;
}
