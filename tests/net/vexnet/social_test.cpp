// Friends, invitations, the lost password and the ranking byte over the stand-in's social
// components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/vexnet/VexnetFixture.h"
#include "net/vexnet/VexnetSocial.h"
#include "online/web/OrbixObserver.h"

namespace {

class SocialTest : public VexnetTest {
 protected:
  // Picks the recorded calls that begin with the prefix, in the order they were made. The match is
  // at the start only, so "friends" does not pick up "add-friend eve".
  std::vector<std::string> Calls(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& c : m_service.calls)
      if (c.compare(0, prefix.size(), prefix) == 0) found.push_back(c);
    return found;
  }
};

TEST_F(SocialTest, BeforeTheListIsLoadedThereAreNoFriends) {
  m_service.friends = {{"11", "bob", 1}};
  EXPECT_TRUE(m_provider->GetFriendsList(false).empty());
  EXPECT_FALSE(m_provider->IsFriendWith("bob", false));
  // 1 says the list is not loaded yet; once it is, the same call returns 0, even for an empty
  // list.
  EXPECT_EQ(1, m_provider->SendInvitation("s", "t", false));
  EXPECT_TRUE(Calls("mail").empty());
  SignIn();  // the list is asked for once, in the frame that finds the sign-in
  Frame();
  EXPECT_TRUE(m_provider->IsFriendWith("bob", false));
  EXPECT_EQ(std::vector<std::string>{"friends 0 0"}, Calls("friends"));
}

TEST_F(SocialTest, TheOnlineOnlyListLeavesStateThreeOut) {
  // The states 1, 3 and 2 show that only 3 counts as offline. The last name has 23 characters, so
  // it also shows the cut to 15.
  m_service.friends = {{"11", "bob", 1}, {"12", "cy", 3}, {"13", "a-very-long-friend-name", 2}};
  SignIn();
  Frame();
  const std::vector<tFriendInfo> all = m_provider->GetFriendsList(false);
  const std::vector<tFriendInfo> online = m_provider->GetFriendsList(true);
  ASSERT_EQ(3u, all.size());
  ASSERT_EQ(2u, online.size());
  EXPECT_EQ(11, online[0].userNumber);
  EXPECT_STREQ("bob", online[0].name);
  EXPECT_STREQ("a-very-long-fri", online[1].name);
  EXPECT_EQ(2, online[1].state);
  EXPECT_TRUE(m_provider->IsFriendWith("cy", false));
  EXPECT_FALSE(m_provider->IsFriendWith("cy", true));
  // Names are compared with case.
  EXPECT_FALSE(m_provider->IsFriendWith("Bob", false));
}

TEST_F(SocialTest, InvitationsAndMailEvents) {
  m_service.friends = {{"11", "bob", 1}, {"12", "cy", 3}};
  SignIn();
  Frame();
  EXPECT_EQ(0, m_provider->SendInvitation("s", "t", true));
  // cy is in state 3 and still gets the mail, although true is passed.
  EXPECT_EQ((std::vector<std::string>{"mail bob 8", "mail cy 8"}), Calls("mail"));
  Frame();
  EXPECT_TRUE(Public(CMatching::EVENT_INVITATION_SENT));
  EXPECT_TRUE(Public(CMatching::EVENT_MAIL_SENT));
  m_service.mailFails = true;
  m_provider->SendQZFriendsGameInvite("dee");
  EXPECT_EQ("mail dee 8", Calls("mail").back());
  // No Frame lies between the request and this check: the failure is posted as soon as the service
  // reports it.
  EXPECT_TRUE(Public(CMatching::EVENT_MAIL_SEND_FAILED));
  m_provider->SendQZFriendInvite("eve");
  EXPECT_EQ(std::vector<std::string>{"add-friend eve"}, Calls("add-friend"));
  // A loaded but empty list: nothing is sent, the invitation still counts as sent.
  m_service.friends.clear();
  // Forgets the mails sent above, which would otherwise hide whether this call sends any.
  m_service.calls.clear();
  EXPECT_EQ(0, m_provider->SendInvitation("s", "t", false));
  EXPECT_TRUE(Calls("mail").empty());
}

TEST_F(SocialTest, TheLostPasswordAndTheRankingByte) {
  // No SignIn comes first, since a player who lost the password could not do it.
  EXPECT_EQ(1, m_provider->SendRequestLostPassword("ann"));
  EXPECT_EQ(std::vector<std::string>{"lost-password ann"}, Calls("lost-password"));
  EXPECT_TRUE(Public(CMatching::EVENT_PASSWORD_SENT));
  m_service.lostPasswordFails = true;
  m_provider->SendRequestLostPassword("ann");
  EXPECT_TRUE(Public(CMatching::EVENT_PASSWORD_SEND_FAILED));
  ASSERT_NE(nullptr, m_service.rankingObserver);
  for (int request : {110, 111, 112}) {
    // Reset for each request, or the mark left by 111 would make 112 pass on its own.
    m_provider->m_rankingReceived = 0;
    m_service.rankingObserver->OnRequestSuccess(request, "", 0);
    // Request 110 must leave the byte at 0, while 111 and 112 must set it.
    EXPECT_EQ(request != 110, m_provider->m_rankingReceived != 0) << request;
  }
}

}  // namespace
