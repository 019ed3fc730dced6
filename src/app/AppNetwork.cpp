/*
 * Passes the application's network calls on to the real multiplayer stack, and holds the pointer
 * that lets a replacement take its place.
 */
#include "app/AppNetwork.h"

#include "game/network/NetworkManager.h"
#include "net/core/CMatching.h"
#include "net/core/COnline.h"

namespace {
AppNetwork s_real;
AppNetwork* s_network = &s_real;
}  // namespace

AppNetwork& AppNetworkOf() { return *s_network; }
// The pointer is never null, so AppNetworkOf needs no test. A replacement is not owned: it must
// stay alive until another call here swaps it out.
void SetAppNetwork(AppNetwork* network) { s_network = network ? network : &s_real; }

bool AppNetwork::IsOnlineGame() { return GetOnline()->IsOnlineGame(); }
void AppNetwork::Initialize() { GetOnline()->Initialize(); }
void AppNetwork::Destroy() { COnline::Destroy(); }
void AppNetwork::ReceivePackets() { GetOnline()->ReceivePackets(); }
void AppNetwork::SendPackets() { GetOnline()->SendPackets(); }
void AppNetwork::UpdateNetworkPlay(int dtMs) { NetworkManager::GetInstance()->Update(dtMs); }
void AppNetwork::TerminateConnection() { NetworkManager::GetInstance()->TerminateConnection(); }
bool AppNetwork::GetTerminateFlag() { return NetworkManager::GetInstance()->m_terminateFlag; }
void AppNetwork::SetTerminateFlag(bool flag) { NetworkManager::GetInstance()->m_terminateFlag = flag; }
int AppNetwork::MatchingProvider() { return static_cast<int>(CMatching::GetMatchingProvider()); }
