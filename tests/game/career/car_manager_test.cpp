// The car catalogue over packs in the data folder: every info field and text of 42
// written cars, missing packs, the sub-file ranges of cars and traffic vehicles,
// purchases, lists, decals, the sound tables and the crash-camera variant's generator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CareerHubFixture.h"
#include "game/career/CarManager.h"
#include "game/profile/ProfileManager.h"
#include "io/IReadFile.h"
#include "support/game/TrafficPackLayout.h"

using namespace kestrtest;

namespace {

// Builds the 92 info fields of one car. Values step by 1000 per car and by 1 per field, so a
// mixed-up car or field shows at once: car 2, field 10 gives 1960. Fields below 50 of car 0 are
// negative, which covers the sign. Fields 0, 11 and 14 are then replaced by the id (one-based),
// the class (0 to 3) and the starting state (0 to 2), since the tests below rely on them.
std::vector<int32_t> fieldsOf(int car) {
  std::vector<int32_t> info(92);
  for (int f = 0; f < 92; ++f) info[static_cast<size_t>(f)] = car * 1000 + f - 50;
  info[0] = car + 1;
  info[11] = car % 4;
  info[14] = car % 3;
  return info;
}

// Makes the 20 texts in the order a pack holds them. Text t is read back as row t / 2, column t %
// 2, and every third one is empty: text 5 is row 2, column 1 and must come back as "" without
// shifting its neighbours.
std::vector<std::string> textsOf(int car) {
  std::vector<std::string> texts;
  for (int t = 0; t < 20; ++t) texts.push_back(t % 3 == 2 ? "" : "car" + std::to_string(car) + "_" + std::to_string(t));
  return texts;
}

class CarManagerTest : public CareerHubTest {
 protected:
  CarManager* cars() { return Game::GetCarMgr(); }
  // Selects the main slot before asking for the profile, so that the cash the tests set is the
  // cash BuyCar spends.
  PlayerProfile* currentProfile() {
    ProfileManager* profiles = Game::GetProfileManager();
    profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
    return profiles->GetCurrentProfile();
  }
};

}  // namespace

TEST_F(CarManagerTest, FortyTwoWrittenCarsRoundTripEveryFieldAndText) {
  // The packs have to be in the folder before InitCarMng, which reads them.
  for (int car = 0; car < 42; ++car) writeCarPack(CarFileNames[car], fieldsOf(car), textsOf(car));
  cars()->InitCarMng(nullptr, ".car");
  ASSERT_EQ(cars()->GetCarCount(), 42);
  for (int car = 0; car < 42; ++car) {
    const std::vector<int32_t> info = fieldsOf(car);
    // A fatal assert, because a wrong layout would otherwise report up to 42 * 92 mismatches.
    for (int f = 0; f < 92; ++f) ASSERT_EQ(cars()->GetCarInfo(car, f), info[static_cast<size_t>(f)]) << car << " " << f;
    const std::vector<std::string> texts = textsOf(car);
    for (int t = 0; t < 20; ++t) ASSERT_EQ(cars()->GetCarString(car, t / 2, t % 2), texts[static_cast<size_t>(t)]);
    EXPECT_EQ(cars()->GetCarState(car), car % 3) << "the state starts at info 14";
    EXPECT_STREQ(cars()->GetPackFilename(car), CarFileNames[car]);
  }
  // Ids here are index + 1, so id 42 sits at index 41; an id no car has gives -1 and not 0, which
  // is a valid index.
  EXPECT_EQ(cars()->GetCarIdxFromId(42), 41);
  EXPECT_EQ(cars()->GetCarIdxFromId(99), -1);
}

TEST_F(CarManagerTest, AMissingPackLeavesZerosAndAbsentTexts) {
  writeCarPack(CarFileNames[3], fieldsOf(3), textsOf(3));
  cars()->InitCarMng(nullptr, ".car");
  // Car 0 has no pack, so even its id field is 0. Car 3 below still loads at its own index: a
  // missing pack doesn't move the cars after it.
  for (int f = 0; f < 92; ++f) EXPECT_EQ(cars()->GetCarInfo(0, f), 0);
  EXPECT_STREQ(cars()->GetCarString(0, 1, 0), "");
  EXPECT_EQ(cars()->GetCarState(0), 0);
  EXPECT_EQ(cars()->GetCarInfo(3, 0), 4);
}

TEST_F(CarManagerTest, SubFileNumbersOutsideTheCatalogueGiveNoFile) {
  writeCarPack(CarFileNames[0], fieldsOf(0), textsOf(0));
  cars()->InitCarMng(nullptr, ".car");
  strova::io::IReadFile* attributes = cars()->GetPackFile(0, cars()->GetAttributeId());
  ASSERT_NE(attributes, nullptr);
  unsigned char byte = 0;
  EXPECT_EQ(attributes->read(&byte, 1), 1);
  // Car 0 has id 1 in field 0, so the attribute file starts with the low byte 1.
  EXPECT_EQ(byte, 1);
  // GetPackFile hands over a reference that the caller gives back with drop().
  attributes->drop();
  EXPECT_EQ(cars()->GetPackFile(0, 5), nullptr);
  EXPECT_EQ(cars()->GetPackFile(0, -1), nullptr);
  EXPECT_EQ(cars()->GetPackFile(42, 0), nullptr);

  PackFileWriter traffic;
  // Each sub-file holds a single byte, 10 plus its number, so the byte read tells which one was
  // opened: number 2 gives 12.
  for (int i = 0; i < 4; ++i) traffic.add({static_cast<uint8_t>(10 + i)});
  folder.write(TrafficCarFileNames[0], traffic.bytes());
  kestrtest::TrafficPackLayout catalogue;
  catalogue.InitCarMng(nullptr, ".traffic");
  ASSERT_EQ(catalogue.GetCarCount(), 9);
  EXPECT_STREQ(catalogue.GetPackFilename(8), "van.traffic");
  strova::io::IReadFile* object = catalogue.GetPackFile(0, 2);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->read(&byte, 1), 1);
  EXPECT_EQ(byte, 12);
  object->drop();
  EXPECT_EQ(catalogue.GetPackFile(0, 3), nullptr) << "the pack holds 4, the catalogue knows 3";
}

TEST_F(CarManagerTest, IndexesAndFieldsOutsideTheCatalogueReadZeroAndStoreNothing) {
  cars()->InitCarMng(nullptr, ".car");
  // Values just past each end and far beyond. A field of 1 << 30 times 4 bytes wraps to 0 in 32
  // bits, so a check made on the byte offset would let it through to field 0.
  const struct {
    int index, field;
  } outside[] = {{-1, 0}, {42, 0}, {1000000, 5}, {0, -1}, {0, 92}, {0, 1 << 30}};
  for (const auto& c : outside) {
    cars()->SetCarInfo(c.index, c.field, 77);
    EXPECT_EQ(cars()->GetCarInfo(c.index, c.field), 0);
    // The last three rows carry the valid index 0, so they do set the state of car 0. Its field 14
    // must still read 0 below, because the live state is kept apart from the info field it starts
    // from.
    cars()->SetCarState(c.index, 3);
  }
  EXPECT_EQ(cars()->GetCarState(-1), 0);
  EXPECT_EQ(cars()->GetCarState(42), 0);
  EXPECT_STREQ(cars()->GetCarString(0, 10, 0), "");
  EXPECT_STREQ(cars()->GetCarString(-3, 0, 0), "");
  EXPECT_STREQ(cars()->GetCarString(0, 0, 2), "");
  EXPECT_STREQ(cars()->GetPackFilename(42), "");
  for (int f = 0; f < 92; ++f) EXPECT_EQ(cars()->GetCarInfo(0, f), 0) << "nothing spilled into car 0";
  cars()->SetTuningLevel(0, 10, 2);  // kind 10 would be field 57, the stars needed
  EXPECT_EQ(cars()->GetCarInfo(0, 57), 0);
}

TEST_F(CarManagerTest, ACarIsBoughtOnlyWithMoreCashThanItsPrice) {
  cars()->InitCarMng(nullptr, ".car");
  PlayerProfile* profile = currentProfile();
  ASSERT_NE(profile, nullptr);
  // States 1 and 2 can both be bought, 0 and 3 can't whatever the cash. With a price of 5000, 5001
  // leaves 1 and 9000 leaves 4000.
  const struct {
    int state;
    unsigned cash;
    unsigned cashAfter;
    int stateAfter;
  } cases[] = {
      {1, 5000, 5000, 1},  // equal: not enough
      {1, 5001, 1, 3},
      {2, 9000, 4000, 3},
      {0, 9000, 9000, 0},  // locked
      {3, 9000, 9000, 3},  // owned
  };
  for (const auto& c : cases) {
    // Price, state and cash are all set again for each row, as a purchase changes two of them.
    cars()->SetCarInfo(4, 5, 5000);
    cars()->SetCarState(4, c.state);
    profile->m_cash = c.cash;
    cars()->BuyCar(4);
    EXPECT_EQ(profile->m_cash, c.cashAfter) << c.state << " " << c.cash;
    EXPECT_EQ(cars()->GetCarState(4), c.stateAfter) << c.state << " " << c.cash;
  }
}

TEST_F(CarManagerTest, ListsByClassAndOfOwnedCars) {
  for (int car = 0; car < 42; ++car) writeCarPack(CarFileNames[car], fieldsOf(car), {});
  cars()->InitCarMng(nullptr, ".car");
  // The leftover 99 shows that GetCarList replaces what the list held and doesn't append.
  std::vector<int> list = {99};
  cars()->GetCarList(-1, -1, list);
  ASSERT_EQ(list.size(), 42u);
  for (int car = 0; car < 42; ++car) EXPECT_EQ(list[static_cast<size_t>(car)], car + 1);
  // Both bounds are inclusive and -1 leaves that side open: {2, -1} takes classes 2 and 3, so the
  // ids start 3, 4, 7, 8.
  const struct {
    int low, high;
  } ranges[] = {{3, 3}, {1, 2}, {-1, 1}, {2, -1}};
  for (const auto& r : ranges) {
    cars()->GetCarList(r.low, r.high, list);
    std::vector<int> expected;
    for (int car = 0; car < 42; ++car) {
      const int c = car % 4;
      if ((r.low == -1 || c >= r.low) && (r.high == -1 || c <= r.high)) expected.push_back(car + 1);
    }
    EXPECT_EQ(list, expected) << r.low << " " << r.high;
  }
  for (int car = 0; car < 42; ++car) cars()->SetCarState(car, car == 5 || car == 40 ? 3 : 1);
  cars()->GetListOfOwnedCars(list);
  // This list holds indexes, while GetCarList gives ids. Feeding one into code that expects the
  // other is off by one car.
  EXPECT_EQ(list, (std::vector<int>{5, 40}));
  cars()->SetCarState(7, 0);
  // Unlocking lifts a locked car from 0 to 1 and leaves owned cars at 3.
  cars()->UnlockAllCars();
  EXPECT_EQ(cars()->GetCarState(7), 1);
  EXPECT_EQ(cars()->GetCarState(5), 3);
  // The reset goes back to info field 14 and so takes away ownership too: car 5 drops from 3 to 2.
  cars()->ResetAllCarsToDefaultState();
  for (int car = 0; car < 42; ++car) EXPECT_EQ(cars()->GetCarState(car), car % 3);
}

TEST_F(CarManagerTest, DecalsByGroupAndIndex) {
  cars()->InitCarMng(nullptr, ".car");
  // Six decals to a group, with the index counted from 1: group 2, index 4 is stored as 2 * 6 + 4
  // - 1 = 15. A negative group, or an index below 1, stores -1.
  const struct {
    int group, index, stored;
  } cases[] = {{2, 4, 15}, {1, 0, -1}, {-1, 3, -1}, {0, 1, 0}, {3, 6, 23}, {0, -5, -1}};
  for (const auto& c : cases) {
    cars()->SetCarDecal(2, c.group, c.index);
    EXPECT_EQ(cars()->GetCarInfo(2, 43), c.stored) << c.group << " " << c.index;
  }
  // The form with two arguments stores the decal number as it is, with no group arithmetic.
  cars()->SetCarDecal(2, 9);
  EXPECT_EQ(cars()->GetCarInfo(2, 43), 9);
  // Tuning levels start at field 47, so kind 3 lands in field 50.
  cars()->SetTuningLevel(2, 3, 2);
  EXPECT_EQ(cars()->GetCarInfo(2, 50), 2);
}

TEST_F(CarManagerTest, EngineSoundTables) {
  // No InitCarMng here: these answers depend on the engine type alone, not on a loaded car.
  CarManager* c = cars();
  const struct {
    int type;
    bool rumble;
    int clutch;
    bool limiter;
  } rows[] = {
      {0, true, 548, true},   {1, false, -1, false}, {2, true, 546, true},   {4, false, -1, false},
      {6, true, -1, true},    {8, true, 551, true},  {10, true, 550, true},  {12, true, 547, true},
      {14, true, 547, true},  {16, true, 545, true}, {18, false, 545, true}, {19, false, -1, false},
      {20, true, 549, true},  {21, false, -1, false}, {-2, false, -1, true},
  };
  // The three answers are separate and can't be derived from one another: type 6 has rumble and
  // limiter but no clutch sound (-1), type 18 only the clutch, and type -2 still has the limiter.
  for (const auto& r : rows) {
    EXPECT_EQ(c->HasRumble(r.type), r.rumble) << r.type;
    EXPECT_EQ(c->GetClutchSFX(r.type), r.clutch) << r.type;
    EXPECT_EQ(c->HasLimiterSFX(r.type), r.limiter) << r.type;
  }
  // -7 is not among the expected values, so an output left unwritten can't pass by chance.
  int sound = -7, s1 = -7, s2 = -7, s3 = -7;
  float f1 = -7, f2 = -7;
  c->GetRumbleInitParams(14, sound, s1, s2, s3, f1, f2);
  EXPECT_EQ(sound, 314);
  EXPECT_EQ(s1, 4300);
  EXPECT_EQ(s2, 2750);
  EXPECT_EQ(s3, 8000);
  EXPECT_FLOAT_EQ(f1, 0.25f);
  EXPECT_FLOAT_EQ(f2, 0.37f);
  sound = -7;
  c->GetRumbleInitParams(18, sound, s1, s2, s3, f1, f2);
  EXPECT_EQ(sound, -7) << "no parameters: the outputs are left alone";
}

TEST_F(CarManagerTest, TurboByCarId) {
  cars()->InitCarMng(nullptr, ".car");
  const int withTurbo[] = {16, 17, 19, 22, 26, 28, 31, 32, 37, 38, 39};
  // The range starts below the first listed id and ends above the last, so the gaps between them
  // are checked as well.
  for (int id = 10; id <= 45; ++id) {
    // One car takes every id in turn, which shows that the answer follows info field 0 at the time
    // of the call and not the index.
    cars()->SetCarInfo(0, 0, id);
    bool expected = false;
    for (int t : withTurbo) expected = expected || t == id;
    EXPECT_EQ(cars()->HasTurboByDefault(0), expected) << id;
  }
}

TEST_F(CarManagerTest, CrashCameraVariantsFollowThePython3ModelOfTheGenerator) {
  cars()->InitCarMng(nullptr, ".car");
  // Paired by position with the base sounds below. Groups 21, -1 and 7 share base 578, the answer
  // for groups without a sound of their own.
  const int groups[] = {0, 4, 10, 20, 21, -1, 7};
  const int base[] = {557, 563, 581, 575, 578, 578, 578};
  // The script starts from this same seed, so no draw may happen between here and the loop.
  CarManager::SetRandomSeed(0x1234567u);
  std::string draws;
  for (int i = 0; i < 1000; ++i) {
    const int g = i % 7;
    cars()->SetCarInfo(1, 8, groups[g]);
    const int sfx = cars()->GetCrashCamSFX(1);
    // The variant has to be 0 to 2. That also keeps every draw to one digit, so draw i is
    // character i of the string.
    ASSERT_GE(sfx - base[g], 0);
    ASSERT_LE(sfx - base[g], 2);
    draws += std::to_string(sfx - base[g]);
  }
  // The same generator in Python: two steps per draw, then the high bits modulo 3. Python integers
  // don't overflow, so % 2**32 stands in for the wrap of a 32-bit unsigned.
  folder.write("lcg.py",
               "import sys\n"
               "seed = 0x1234567\n"
               "out = ''\n"
               "for i in range(1000):\n"
               "    for _ in range(2):\n"
               "        seed = (seed * 1664525 + 1013904223) % 2**32\n"
               "    out += str((seed >> 16) % 3)\n"
               "sys.exit(0 if out == sys.argv[1] else 1)\n");
  EXPECT_EQ(runCommand("cd " + folder.path() + " && python3 " + folder.file("lcg.py") + " " + draws), 0) << draws.substr(0, 40);
}
