// The Flash data base: its initial values, typed reads, colours, name lookups and the HUD
// reset, and the movies' setGameData and getGameData through the landed player with the
// natives handing their data to the data base and recording the titles for the state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "menu/FlashDataBase.h"
#include "menu/flash/FlashFXData.h"
#include "menu_movie_fixture.h"
#include "platform/hub/Game.h"
#include "support/MenuSamples.h"
#include "swfcore/as/as_array.h"

namespace {

// gtest builds a new fixture for each test, so db is fetched again every time, and dropping the
// instance in TearDown keeps labels written by one test out of the next. The HUD test has already
// dropped it by then, so ManageInstance(true) also has to cope with no instance.
class FlashDB : public ::testing::Test {
 protected:
  void TearDown() override { FlashDataBase::ManageInstance(true); }
  FlashDataBase* db = Game::GetFlashDB();
};

// The initial values are read before anything is written. Label 40 is then reused for four types,
// because a write replaces the type of a label together with its value.
TEST_F(FlashDB, InitialValuesAndTypedReads) {
  EXPECT_EQ(db->ReadFromDBDouble(1), 70);
  EXPECT_EQ(db->ReadFromDBDouble(4), 100);
  EXPECT_EQ(db->ReadFromDBDouble(30), -1);
  EXPECT_EQ(db->ReadFromDBDouble(42), Game::m_defaultTrackID);
  EXPECT_EQ(db->ReadFromDBDouble(50), 40);
  EXPECT_EQ(db->ReadFromDBDouble(122), -1);
  EXPECT_TRUE(db->ReadFromDBBool(53));
  EXPECT_TRUE(db->ReadFromDBBool(37));
  EXPECT_FALSE(db->ReadFromDBBool(57));
  // The type is checked through Value first, since ReadFromDBString also gives "" for a label that
  // holds no string.
  EXPECT_TRUE(db->Value(23).is_string());
  EXPECT_STREQ(db->ReadFromDBString(23), "");
  EXPECT_TRUE(db->Value(0).is_number());
  // Another type reads as 0, false or "".
  db->WriteToDB<int>(40, 1);
  EXPECT_FALSE(db->ReadFromDBBool(40));
  // Text is not parsed into a number: "5" reads as 0 through the double read and comes back whole
  // only as a string.
  db->WriteToDB<const char*>(40, "5");
  EXPECT_EQ(db->ReadFromDBDouble(40), 0);
  EXPECT_STREQ(db->ReadFromDBString(40), "5");
  db->WriteToDB<double>(40, std::nan(""));
  EXPECT_EQ(db->ReadFromDBDouble(40), 0);
  EXPECT_STREQ(db->ReadFromDBString(40), "");
  db->WriteToDB<bool>(40, true);
  EXPECT_TRUE(db->ReadFromDBBool(40));
  // Labels outside the table are neither written nor read.
  db->WriteToDB<int>(123, 5);
  db->WriteToDB<int>(-1, 5);
  EXPECT_EQ(db->ReadFromDBDouble(123), 0);
  EXPECT_STREQ(db->ReadFromDBString(-1), "");
}

// One number is read as a colour twice. The byte form cuts red to eight bits and the int form
// keeps everything above bit 15: 0x12345678 gives red 0x34 as a byte but 0x1234 as an int, with
// green 0x56 and blue 0x78 in both.
TEST_F(FlashDB, ColoursInBothForms) {
  struct Case {
    double value;
    unsigned char r, g, b;
    int wideRed;
  } cases[] = {
      {10163734, 0x9B, 0x16, 0x16, 0x9B},
      {-1, 0, 0, 0, 0},
      {0x12345678, 0x34, 0x56, 0x78, 0x1234},
      {std::nan(""), 0, 0, 0, 0},                     // mended: NaN gives 0
      {1e12, 0xFF, 0xFF, 0xFF, 0xFFFF},               // mended: above 2^32 - 1 all bits
      {std::numeric_limits<double>::infinity(), 0xFF, 0xFF, 0xFF, 0xFFFF},
  };
  for (const Case& c : cases) {
    db->WriteToDB<double>(58, c.value);
    // The outputs start at 1, a value no case expects, so a channel the read leaves untouched
    // fails the test.
    unsigned char r = 1, g = 1, b = 1;
    db->ReadFromDBColor<unsigned char>(58, r, g, b);
    EXPECT_EQ(r, c.r) << c.value;
    EXPECT_EQ(g, c.g) << c.value;
    EXPECT_EQ(b, c.b) << c.value;
    int wr = 1, wg = 1, wb = 1;
    db->ReadFromDBColor<int>(58, wr, wg, wb);
    EXPECT_EQ(wr, c.wideRed) << c.value;
    EXPECT_EQ(wg, c.g);
    EXPECT_EQ(wb, c.b);
  }
}

// GetDataID looks up the text held by a label and returns its first index in the name table.
// "btn_to_career_menu" also stands at index 73, yet the lookup gives 70; text that is not in the
// table gives -1.
TEST_F(FlashDB, NamesAndTitlesByTheirFirstMatch) {
  struct Case {
    const char* text;
    int id;
  } cases[] = {{"btn_back", 41}, {"btn_to_career_menu", 70}, {"btnMultiplayer", 0}, {"btn_Academy_Ranking", 96},
               {"Beat'Em All", 91}, {"", 88}, {"no_such_btn", -1}};
  for (const Case& c : cases) {
    db->WriteToDB<const char*>(0, c.text);
    EXPECT_EQ(db->GetDataID(0), c.id) << c.text;
  }
  // A number reads as the text "", and the empty string has its own entry at 88, so the result is
  // 88 and not -1.
  db->WriteToDB<int>(0, 12);
  EXPECT_EQ(db->GetDataID(0), 88);
  EXPECT_STREQ(BaseFlashDataBase::STRINGDATA[73], "btn_to_career_menu");
  EXPECT_EQ(BaseFlashDataBase::GetGDElementID("unlockables"), 3);
  // "buttonClick" has no row among the title groups, although WriteToDBFromFlash accepts it as a
  // title.
  EXPECT_EQ(BaseFlashDataBase::GetGDElementID("buttonClick"), -1);
  EXPECT_STREQ(BaseFlashDataBase::SETGDTITLE_ELEMENTS[12], "Option Menu");
  EXPECT_STREQ(BaseFlashDataBase::DB_LABELS[122], "decal_specific");
}

// Labels 16 and 26 must return to -1 and "", while 21 and 22 must keep what was written, so the
// reset may not simply clear a whole range of labels.
TEST_F(FlashDB, TheHudResetClearsItsLabels) {
  db->WriteToDB<int>(16, 120);
  db->WriteToDB<int>(21, 3);
  db->WriteToDB<int>(22, 4);
  db->WriteToDB<const char*>(26, "0:12");
  db->FlashDBResetHud();
  EXPECT_EQ(db->ReadFromDBDouble(16), -1);
  EXPECT_EQ(db->ReadFromDBDouble(15), -1);
  EXPECT_EQ(db->ReadFromDBDouble(21), 3);
  EXPECT_EQ(db->ReadFromDBDouble(22), 4);
  EXPECT_TRUE(db->Value(26).is_string());
  EXPECT_STREQ(db->ReadFromDBString(26), "");
  EXPECT_TRUE(db->Value(11).is_string());
  EXPECT_EQ(Singleton<FlashDataBase>::PeekInstance(), db);
  Singleton<FlashDataBase>::ManageInstance(true);
  EXPECT_EQ(Singleton<FlashDataBase>::PeekInstance(), nullptr);
  // The instance is gone, so the fixture's pointer must not be used after this point.
  db = nullptr;
}

// The natives as the handler will pass them on: the data base does the work, the titles
// go to the (recording) game state.
std::vector<std::string>& titles() {
  // The list outlives a single test because it is static; registerNatives empties it so that each
  // movie test compares only its own calls.
  static std::vector<std::string> s_titles;
  return s_titles;
}

// Argument 0 is the title and argument 1 the script's object. The title is recorded before the
// data base is asked, so a refused call shows up in the list too.
void setGameData(const swfcore::fn_call& fn) {
  swfcore::FlashFXData data;
  data.value = fn.arg(1);
  const char* title = fn.arg(0).to_string();
  titles().push_back(std::string("set ") + title);
  *fn.result = swfcore::as_value(Game::GetFlashDB()->WriteToDBFromFlash(title, data));
}

// The values travel back through the object the script passed in, whose members the data base
// fills; the script's return value is only the success flag.
void getGameData(const swfcore::fn_call& fn) {
  swfcore::FlashFXData data;
  data.value = fn.arg(1);
  const char* title = fn.arg(0).to_string();
  titles().push_back(std::string("get ") + title);
  *fn.result = swfcore::as_value(Game::GetFlashDB()->ReadFromDBFromFlash(title, data));
}

// Kept outside the fixture because the data base takes the player lookup as a plain function
// pointer, which cannot carry a fixture along.
swfcore::player* s_player = nullptr;
swfcore::player* playerOfFile(int file) { return file == 19 ? s_player : nullptr; }

class FlashDBMovies : public menutest::MenuSampleMovies {
 protected:
  void registerNatives() override {
    swfcore::register_as_native_function("setGameData", &setGameData);
    swfcore::register_as_native_function("getGameData", &getGameData);
    titles().clear();
  }
  // The player lookup and the data base go first, while the base fixture is still standing, since
  // a label can hold an array made in the movie's player.
  void TearDown() override {
    BaseFlashDataBase::SetFlashFilePlayer(nullptr);
    FlashDataBase::ManageInstance(true);
    MenuSampleMovies::TearDown();
  }
  swfcore::as_value member(const char* path) {
    return env()->get_variable(swfcore::bx_string(path), swfcore::with_stack());
  }
  void call(const char* function) { swfcore::call_method(env(), rootClip(), function, nullptr, 0); }
};

// Follows a value both ways: the button's script sends its click and options to the data base and
// reads them back, then a label changed on the C++ side reaches the movie when init_options asks
// again.
TEST_F(FlashDBMovies, TheOptionsMovieWritesAndReadsItsLabels) {
  FlashDataBase* db = Game::GetFlashDB();
  load(kestrtest::menuSample(19)->write(true));
  frames(2);
  swfcore::as_object* slider = env()->find_target("btn_sound_master");
  ASSERT_NE(slider, nullptr);
  swfcore::call_method(slider->get_environment(), slider, "onRelease", nullptr, 0);
  // The click and the option each arrive, and the page reads the options back; only labels
  // the object holds are copied.
  EXPECT_EQ(titles(), (std::vector<std::string>{"set buttonClick", "set Option Menu", "get Option Menu"}));
  // The movie's button name is stored as text even though the name table has no entry for it,
  // hence -1 here and the full string below.
  EXPECT_EQ(db->GetDataID(0), -1);
  EXPECT_STREQ(db->ReadFromDBString(0), "btn_sound_master");
  // Labels 1 and 57 start as 70 and false, so 40 and true can only have come from the movie.
  EXPECT_EQ(db->ReadFromDBDouble(1), 40);
  EXPECT_TRUE(db->ReadFromDBBool(57));
  EXPECT_EQ(db->ReadFromDBDouble(2), 100);
  db->WriteToDB<int>(51, 1);
  call("init_options");
  EXPECT_EQ(titles().back(), "get Option Menu");
  EXPECT_EQ(member("options.sound_master_lvl").to_number(), 40);
  EXPECT_EQ(member("options.sound_co_driver_lvl").to_number(), 100);
  EXPECT_EQ(member("options.gearShift_control").to_number(), 1);
  EXPECT_TRUE(member("options.buttonClick").is_undefined());
  const PlayerProfile* profile = Game::GetProfileManager()->GetCurrentProfile();
  // The steering members are checked only when a profile is current and its control type lies in 0
  // to 3.
  if (profile && profile->GetControlTypeUsed() >= 0 && profile->GetControlTypeUsed() < 4) {
    EXPECT_TRUE(member("options.steering_control").is_number());
    EXPECT_EQ(member("options.control_type").to_number(), profile->GetControlTypeUsed());
  }
  // A data base array in the options movie's player.
  s_player = p.get_ptr();
  BaseFlashDataBase::SetFlashFilePlayer(&playerOfFile);
  const std::vector<double> presets = {1, 2.5};
  // playerOfFile knows file 19 alone. For 17 it returns null, and without a player the vector is
  // refused.
  EXPECT_FALSE(db->WriteToDBVector(59, &presets, 17));
  EXPECT_TRUE(db->WriteToDBVector(59, &presets, 19));
  swfcore::as_array* array = swfcore::cast_to<swfcore::as_array>(db->Value(59).to_object());
  ASSERT_NE(array, nullptr);
  swfcore::as_value second;
  // Array members are found by their index written as text, counted from zero, so "1" is the
  // second preset, 2.5.
  array->get_member(swfcore::bx_stringi("1"), &second);
  EXPECT_EQ(second.to_number(), 2.5);
  const std::vector<const char*> names = {"Rookie", "Pro"};
  EXPECT_TRUE(db->WriteToDBVector(59, &names, 19));
  stage->get_root_movie()->clear_display_objects();
  stage = nullptr;
  movie = nullptr;
  // Label 59 still holds the array built in the movie's player; writing a number lets go of it.
  db->WriteToDB<int>(59, 0);
}

// The labels are filled before each movie loads, and its script then copies one title's group into
// an object of its own.
TEST_F(FlashDBMovies, ResultAndUnlockMoviesReadTheirGroups) {
  FlashDataBase* db = Game::GetFlashDB();
  db->WriteToDB<const char*>(86, "$1,200");
  db->WriteToDB<int>(80, 2);
  db->WriteToDB<const char*>(92, "$1,450");
  db->WriteToDB<const char*>(98, "3 stars");
  db->WriteToDB<const char*>(101, "Roadster");
  load(kestrtest::menuSample(12)->write(true));
  frames(2);
  swfcore::as_value args[2] = {swfcore::as_value(true), swfcore::as_value(true)};
  swfcore::call_method(env(), rootClip(), "startCounters", args, 2);
  EXPECT_EQ(titles(), std::vector<std::string>{"get end_race"});
  EXPECT_STREQ(member("prize_text").to_string(), "$1,200");
  EXPECT_STREQ(member("total_text").to_string(), "$1,450");
  EXPECT_EQ(member("result.player_position").to_number(), 2);
  // Label 101 does hold "Roadster", so the missing member shows that "end_race" copies only its
  // own group; the unlock movie below receives the name.
  EXPECT_TRUE(member("result.car_name").is_undefined());
  stage->get_root_movie()->clear_display_objects();
  stage = nullptr;
  movie = nullptr;

  load(kestrtest::menuSample(14)->write(true));
  frames(2);
  swfcore::as_value arg(1);
  swfcore::call_method(env(), rootClip(), "screen.init_unlockables_screen", &arg, 1);
  EXPECT_EQ(titles().back(), "get unlockables");
  EXPECT_STREQ(member("unlock.car_name").to_string(), "Roadster");
  EXPECT_TRUE(member("unlock.unlock_required").is_undefined());
  EXPECT_TRUE(member("unlock.unlock_type").is_number());
  stage->get_root_movie()->clear_display_objects();
  stage = nullptr;
  movie = nullptr;
}

// Without an object a write fails, while a read depends on its title: "end_race" succeeds with
// nothing to fill, and the other two are refused.
TEST_F(FlashDBMovies, DataWithoutAnObjectCopiesNothing) {
  FlashDataBase* db = Game::GetFlashDB();
  swfcore::FlashFXData none;
  EXPECT_FALSE(db->WriteToDBFromFlash("buttonClick", none));
  EXPECT_FALSE(db->ReadFromDBFromFlash("InGameHud", none));
  EXPECT_FALSE(db->ReadFromDBFromFlash("nothing", none));
  EXPECT_TRUE(db->ReadFromDBFromFlash("end_race", none));  // sets nothing on no object
  swfcore::FlashFXData data;
  data.value = swfcore::as_value(object());
  data[swfcore::bx_stringi("buttonClick")] = swfcore::as_value("btn_back");
  data[swfcore::bx_stringi("not_a_label")] = swfcore::as_value(3);
  // A member that matches no label is skipped without failing the call, and label 1, absent from
  // the object, keeps its initial 70.
  EXPECT_TRUE(db->WriteToDBFromFlash("buttonClick", data));
  EXPECT_EQ(db->GetDataID(0), 41);
  EXPECT_EQ(db->ReadFromDBDouble(1), 70);
}

}  // namespace
