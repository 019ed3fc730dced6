// The multiplayer natives: room rows, the end-of-race rows and their sort.
#include "NetworkFixture.h"

#include "game/network/NetworkNatives.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_environment.h"
#include "platform/hub/Game.h"
#include "swfcore/as/player.h"

#include <cstring>

namespace {

// The tests fill the matching double's rooms or the manager's race result table, run a native, and
// compare the array of arrays it returns as rows of text. Each cell becomes text here: a bool as
// true or false, a number cut to its whole part (2.9 gives "2"), and the rest through to_string.
// The natives need a script environment, which the fixture builds on a player of its own after the
// base fixture is set up and drops before the base is torn down.
std::string Text(const swfcore::as_value& value) {
  if (value.is_bool()) return value.to_bool() ? "true" : "false";
  if (value.get_type() == swfcore::as_value::NUMBER) return std::to_string(static_cast<int>(value.to_number()));
  return value.to_string();
}

class NetworkNativesTest : public NetworkManagerTest {
 protected:
  void SetUp() override {
    NetworkManagerTest::SetUp();
    p = new (swf::MEMHINT_DEFAULT) swfcore::player(nullptr);
    env.reset(new swfcore::as_environment(p.get_ptr()));
  }
  void TearDown() override {
    env.reset();
    p = nullptr;
    NetworkManagerTest::TearDown();
  }
  // The native's result: an array of arrays, each row as its element texts.
  std::vector<std::vector<std::string>> Rows(void (*native)(const swfcore::fn_call&)) {
    swfcore::as_value result;
    native(swfcore::fn_call(&result, nullptr, &result, env.get(), 0, 0, "native"));
    std::vector<std::vector<std::string>> rows;
    // A result that is no array gives no rows, so a test fails on its row count and not on a null
    // pointer.
    swfcore::as_array* array = dynamic_cast<swfcore::as_array*>(result.to_object());
    if (!array) return rows;
    for (int i = 0; i < array->size(); ++i) {
      swfcore::as_value row;
      array->get_member(i, &row);
      swfcore::as_array* cells = dynamic_cast<swfcore::as_array*>(row.to_object());
      std::vector<std::string> texts;
      // A row that is no array still adds an empty list, which keeps the row numbers equal to the
      // native's.
      for (int j = 0; cells && j < cells->size(); ++j) {
        swfcore::as_value cell;
        cells->get_member(j, &cell);
        texts.push_back(Text(cell));
      }
      rows.push_back(texts);
    }
    return rows;
  }
  // Writes one row straight into the result table, past the manager's own finish handling. The 16
  // bytes are cleared first because the copy leaves out the terminating zero, so a name may have
  // at most 15 characters. A time of -1 means no time, and an id of -1 an empty row.
  void Row(int row, const char* name, int time, int id) {
    NetRaceResult& t = *Net().m_raceResult;
    std::memset(t.names[row], 0, 16);
    std::memcpy(t.names[row], name, std::strlen(name));
    t.times[row] = time;
    t.ids[row] = id;
    t.experience[row] = 0;
  }

  swfcore::smart_ptr<swfcore::player> p;
  std::unique_ptr<swfcore::as_environment> env;
};

}  // namespace

TEST_F(NetworkNativesTest, SevenRoomsGiveFiveRowsWithShortenedHostNames) {
  matching->rooms = {Room(1, "NineChars", 1, false, 3), Room(2, "TenCharsXY", 2), Room(3, "c", 1), Room(4, "d", 1),
                     Room(5, "e", 1),         Room(6, "f", 1),          Room(7, "g", 1)};
  const auto rows = Rows(&NativeMultiGetArrRoomList);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"NineChars", "1", "3", "1", "false", "0"}));
  // Nine characters pass whole, while ten are cut to the first eight plus three dots. The last
  // cell is the row's place, counted from 0.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"TenChars...", "1", "0", "2", "false", "1"}));
  EXPECT_EQ(rows[4][5], "4");
}

TEST_F(NetworkNativesTest, EndRaceRowsSortByPositiveSmallerTimes) {
  struct Case {
    int times[3];
    const char* order;
  };
  // A row moves up only past a row with a larger time by a positive time of its own; a row
  // without a time (-1) is never passed.
  const Case cases[] = {{{70000, 65000, -1}, "BAC"}, {{70000, -1, 65000}, "ABC"}, {{-1, 60000, 61000}, "ABC"}};
  for (const Case& c : cases) {
    // All six rows are emptied, so nothing of the case before remains; the three left empty do not
    // appear in the result.
    for (int row = 0; row < 6; ++row) Row(row, "", -1, -1);
    Row(0, "A", c.times[0], 1);
    Row(1, "B", c.times[1], 17);
    Row(2, "C", c.times[2], 33);
    const auto rows = Rows(&NativeEndRaceMultiInfos);
    ASSERT_EQ(rows.size(), 3u);
    std::string order;
    for (const auto& row : rows) order += row[1];
    EXPECT_EQ(order, c.order) << c.times[0] << " " << c.times[1] << " " << c.times[2];
  }
}

TEST_F(NetworkNativesTest, EndRaceRowsCarryTimeTextsAndTheLocalPlayer) {
  for (int row = 0; row < 6; ++row) Row(row, "", -1, -1);
  Row(0, "Me", 61234, 1);
  // Time 0 is what a player who left the race holds. It is smaller than 61234 but not positive, so
  // the row stays second, and its text differs from that of a row without a time.
  Row(1, "Gone", 0, 17);
  Row(2, "CPU 1", -1, -2);
  const auto rows = Rows(&NativeEndRaceMultiInfos);
  ASSERT_EQ(rows.size(), 3u);
  char text[32] = {};
  // The expected text comes from the game's own formatter, so this checks that the native uses it,
  // not what the format looks like.
  Game::FormatPrecisionTimeNotFake(61234, text);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "Me", text, "1", "false", "true"}));
  EXPECT_EQ(rows[1][2], "#40050");
  EXPECT_EQ(rows[2][2], "#4004f");
  EXPECT_EQ(rows[1][5], "false");
  // After a weekly-challenge race: one row.
  Net().m_academyRaceDone = true;
  EXPECT_EQ(Rows(&NativeEndRaceMultiInfos).size(), 1u);
}

TEST_F(NetworkNativesTest, AddFriendOutsideTheOnlineLobbyDoesNothing) {
  swfcore::as_value result;
  // The environment is new for each test, so this lone argument sits at index 0, the index passed
  // below.
  env->push(swfcore::as_value(0));
  NativeAddFriend(swfcore::fn_call(&result, nullptr, &result, env.get(), 1, 0, "Multi_Add_Friend"));
  for (const auto& entry : Net().m_addedFriends) EXPECT_EQ(entry[0], '\0');
  swfcore::as_value multi;
  NativeIsMultiplayer(swfcore::fn_call(&multi, nullptr, &multi, env.get(), 0, 0, "igm_check_multiplayer"));
  // The fixture does count as a network game, so it is not the lack of one that kept the friend
  // from being added.
  EXPECT_TRUE(multi.to_bool());
}
