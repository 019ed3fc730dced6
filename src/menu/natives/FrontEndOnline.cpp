// The online services as the front end reaches them: the sign-in object, its observer,
// the login profile, the online provider and its leaderboard component.
#include "menu/natives/FrontEndOnline.h"

#include "game/network/NetworkManager.h"
#include "net/matching/CSignIn.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/CSignInVexnetObserver.h"
#include "net/vexnet/OnlineClient.h"
#include "net/vexnet/VexnetProfile.h"
#include "net/vexnet/VexnetSocial.h"

namespace {

FrontEndOnline s_real;
FrontEndOnline* s_online = &s_real;

// The online provider's leaderboard component; null off the online provider or before
// its components are made.
net::LeaderboardClient* Board() {
  CMatchingVexnet* provider = CMatchingVexnet::Instance();
  net::VexnetSocial* social = provider ? provider->Social() : nullptr;
  return social ? social->Leaderboard() : nullptr;
}

}  // namespace

FrontEndOnline& FrontEndOnlineServices() { return *s_online; }
void SetFrontEndOnline(FrontEndOnline* online) { s_online = online ? online : &s_real; }

bool FrontEndOnline::IsLoginReady() { return CSignInVexnetObserver::Get()->m_configLoaded != 0; }

bool FrontEndOnline::IsSignedIn() {
  CSignIn* signIn = CSignIn::Get();
  return signIn != nullptr && signIn->IsSignedIn();
}

bool FrontEndOnline::GetRememberMe() { return net::LoginProfile().Remember(); }

void FrontEndOnline::SetRememberMe(bool remember) { net::LoginProfile().SetRemember(remember); }

std::string FrontEndOnline::RememberedUsername() { return net::LoginProfile().UserName(); }

std::string FrontEndOnline::RememberedPassword() {
  const net::VexnetProfile& profile = net::LoginProfile();
  return profile.Remember() ? profile.Password() : "";
}

void FrontEndOnline::SignIn(const char* user, const char* password, const char* deviceToken) {
  CSignIn* signIn = CSignIn::Get();
  if (signIn == nullptr) return;
  CSignInCredentials credentials(user, password, deviceToken);
  signIn->SignIn(credentials);
}

void FrontEndOnline::SendRequestLostPassword(const char* user) {
  if (CMatchingVexnet* provider = CMatchingVexnet::Instance()) provider->SendRequestLostPassword(user);
}

int FrontEndOnline::LeaderboardKind() { return NetworkManager::GetInstance()->m_leaderboardKind; }

bool FrontEndOnline::HasNewLeaderboardData() {
  CMatchingVexnet* provider = CMatchingVexnet::Instance();
  return provider != nullptr && provider->m_rankingReceived != 0;
}

void FrontEndOnline::ClearNewLeaderboardData() {
  if (CMatchingVexnet* provider = CMatchingVexnet::Instance()) provider->m_rankingReceived = 0;
}

// A board that has received no ranking has no rows.
int FrontEndOnline::LeaderboardEntryCount() {
  const net::LeaderboardClient* board = Board();
  const int size = board ? board->RankingSize() : 0;
  return size > 0 ? size : 0;
}

OrbixLeaderboardEntry FrontEndOnline::LeaderboardEntry(int index) {
  OrbixLeaderboardEntry entry;
  const net::LeaderboardClient* board = Board();
  if (board == nullptr) return entry;
  entry.position = board->EntryPosition(index);
  const char* name = board->EntryName(index);
  entry.name = name ? name : "";
  entry.score = board->EntryScore(index);
  if (const int* data = board->EntryScoreData(index)) {
    entry.hasData = true;
    entry.data[0] = data[0];
    entry.data[1] = data[1];
  }
  return entry;
}

void FrontEndOnline::SetMainCharacterXP(int points) { NetworkManager::GetInstance()->SetMainCharacterXP(points); }
