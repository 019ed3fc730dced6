// The web components' reply parsers on outside bytes: the first byte picks a component and
// one of its functions (and success or failure), the second the leaderboard's extra values
// and country flag; the rest is the reply's remainder behind "s" or "e". Each input is
// handled on a thread with a 1 MB stack, the render thread's: the feed replies go through
// the XML reader, whose depth must not outgrow it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "online/web/OrbixAcademy.h"
#include "online/web/OrbixLeaderboard.h"
#include "online/web/OrbixLogin.h"
#include "online/web/OrbixMessage.h"
#include "online/web/OrbixUser.h"
#include "online/web/OrbixUserFriend.h"
#include "support/StackThread.h"

namespace {

enum Component { LOGIN, FRIENDS, BOARD, MAIL, ACADEMY, USER, COMPONENTS };

struct Target {
  Component component;
  int function;
};

const Target kTargets[] = {
    {LOGIN, 15},   {LOGIN, 16},   {LOGIN, 17},   {LOGIN, 83},   {LOGIN, 95},   {LOGIN, 11},   {LOGIN, 107},
    {FRIENDS, 61}, {FRIENDS, 73}, {BOARD, 110},  {BOARD, 111},  {BOARD, 112},  {MAIL, 74},    {MAIL, 75},
    {MAIL, 76},    {MAIL, 91},    {MAIL, 92},    {MAIL, 93},    {ACADEMY, 532}, {ACADEMY, 614}, {ACADEMY, 530},
    {ACADEMY, 531}, {ACADEMY, 612}, {ACADEMY, 613}, {USER, 53},  {USER, 58},    {USER, 63},    {USER, 64},
    {USER, 65},    {USER, 67},    {USER, 69},    {USER, 70},    {USER, 81},    {USER, 84},    {USER, 88},
    {USER, 89},    {USER, 90},    {USER, 98},    {USER, 99},    {USER, 101},   {USER, 103},   {USER, 204},
    {USER, 205},
};
const size_t kTargetCount = sizeof(kTargets) / sizeof(kTargets[0]);

void deliver(OrbixWebComponent& component, int function, bool success, const std::string& rest) {
  component.StartResponseParser(rest.data(), static_cast<int>(rest.size()));
  if (success) component.OnUpdateSuccess(function);
  else component.OnUpdateFailure(function);
  // A second reply replaces what the first left.
  component.StartResponseParser(rest.data(), static_cast<int>(rest.size()));
  if (success) component.OnUpdateSuccess(function);
}

// One input of at least 2 bytes.
void handle(const uint8_t* data, size_t size) {
  const Target target = kTargets[data[0] % kTargetCount];
  const bool success = (data[0] / kTargetCount) % 4 != 3;
  const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  switch (target.component) {
    case LOGIN: {
      OrbixLogin login;
      deliver(login, target.function, success, rest);
      for (int i = -1; i <= login.getProductListCount(); ++i) login.getProductName(i);
      break;
    }
    case FRIENDS: {
      OrbixUserFriend friends;
      deliver(friends, target.function, success, rest);
      for (int i = -1; i <= friends.GetFriendsCount() && i < 1000; ++i) friends.GetAvatarLastUpdate(i);
      break;
    }
    case BOARD: {
      OrbixLeaderboard board;
      board.m_scoreDataCount = data[1] % 8;
      if (data[1] & 0x80) board.sendRankGet(0, 0, 10, 1, true);
      deliver(board, target.function, success, rest);
      for (int i = -1; i <= board.getLeaderboardSize(); ++i) board.getLeaderboardEntryPlayerScoreData(i);
      break;
    }
    case MAIL: {
      OrbixMessage mail;
      deliver(mail, target.function, success, rest);
      for (int i = -1; i <= mail.getMsgListCount(); ++i) delete[] mail.getMsgDesUserName(i, data[1] % 4);
      break;
    }
    case ACADEMY: {
      OrbixAcademy academy;
      if (data[1] & 1) academy.initAcademy();
      deliver(academy, target.function, success, rest);
      break;
    }
    case USER: {
      OrbixUser user;
      user.sendGetTrophyIcon(1, data[1] % 3);
      deliver(user, target.function, success, rest);
      for (int i = -1; i <= user.getNumberUserGameList(); ++i) user.getUserGameName(i);
      break;
    }
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  if (!kestrtest::runWithStack(1 << 20, [&] { handle(data, size); })) __builtin_trap();
  return 0;
}
