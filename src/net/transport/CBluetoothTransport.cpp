/*
 * Brings up one standing Bluetooth transport for each kind and keeps the little state a transport
 * has without a working socket. InitializeTransport builds the transport through Create, which
 * initializes and opens it, and hands it to the transport manager. The calls keep the usual order
 * and result codes, so code above can treat these transports like others.
 */
#include "net/transport/CBluetoothTransport.h"

#include "net/transport/CTransportManager.h"

const char* const kDefaultBluetoothSession = "Default Bluetooth Session";

CEventQueue<_BLUETOOTH_EVENTS, 20u> CBluetoothSocketAbstract::s_eventQueue;
std::string CBluetoothSocketAbstract::s_DisplayName;
bool CBluetoothUnreliable::s_initialized = false;
bool CBluetoothReliable::s_initialized = false;

CBluetoothTransport::~CBluetoothTransport() { m_socket.RestartBluetooth(); }

// Only records the names and the listening flag; the socket is not touched, so opening cannot
// fail.
int CBluetoothTransport::Open(const std::string& session, const std::string& device, bool listen) {
  m_sessionName = session;
  m_deviceName = device;
  m_flags = listen ? FLAG_LISTENING : 0;
  return 0;
}

int CBluetoothTransport::Initialize() {
  // A repeated call is refused with -1 until Disconnect has cleared the flag.
  if (m_initialized) return -1;
  m_initialized = true;
  return 0;
}

int CBluetoothTransport::Disconnect() {
  if (!m_initialized) return -1;
  m_initialized = false;
  return 0;
}

int CBluetoothTransport::Connect(const CNetworkId& id) {
  if (!m_initialized) return -1;
  // Remembers the target without contacting it, so IsConnected stays false after a successful
  // result.
  m_target = id;
  return 0;
}

void CBluetoothTransport::AcceptConnections() {
  // The socket on this platform reports that it is no server, so the callback is not reached here.
  if (m_acceptRequest && m_socket.IsServer() && m_listenRequest) CTransportManager::AcceptCallback(m_kind, this);
}

// Takes ownership: the transport passes to the manager, or is deleted at once when there is none.
// The caller must not use the pointer afterwards.
void CBluetoothTransport::AddStanding(CBluetoothTransport* transport) {
  if (CTransportManager* manager = GetTransportMgr()) {
    manager->AddTransport(transport);
  } else {
    delete transport;
  }
}

namespace {

// A template, so that each Create gets its own type back without a cast.
template <typename T>
T* CreateBluetooth(T* transport, const std::string& session, const std::string& device, bool listen) {
  transport->Initialize();
  transport->Open(session, device, listen);
  return transport;
}

// The name under which the manager knows this device for the kind, or an empty one without a
// manager.
std::string StandingDeviceName(tTRANSPORT_TYPE kind) {
  CTransportManager* manager = GetTransportMgr();
  return manager != nullptr ? manager->GetHostname(CNetworkId(kind, 0)) : std::string();
}

}  // namespace

CBluetoothUnreliable* CBluetoothUnreliable::Create(const std::string& session, const std::string& device, bool listen) {
  return CreateBluetooth(new CBluetoothUnreliable(), session, device, listen);
}

int CBluetoothUnreliable::InitializeTransport() {
  if (s_initialized) return 0;
  AddStanding(Create(kDefaultBluetoothSession, StandingDeviceName(TRANSPORT_TYPE_BT_UNRELIABLE), true));
  s_initialized = true;
  return 0;
}

// Clears only the flag, which lets a later InitializeTransport add a transport again; the one
// already added is left to the manager.
int CBluetoothUnreliable::TerminateTransport() {
  s_initialized = false;
  return 0;
}

CBluetoothReliable* CBluetoothReliable::Create(const std::string& session, const std::string& device, bool listen) {
  return CreateBluetooth(new CBluetoothReliable(), session, device, listen);
}

int CBluetoothReliable::InitializeTransport() {
  if (s_initialized) return 0;
  AddStanding(Create(kDefaultBluetoothSession, StandingDeviceName(TRANSPORT_TYPE_BT_RELIABLE), true));
  s_initialized = true;
  return 0;
}

int CBluetoothReliable::TerminateTransport() {
  s_initialized = false;
  return 0;
}
