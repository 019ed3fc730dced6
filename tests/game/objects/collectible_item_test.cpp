// Collectible items: their lines, segments and lanes on navigation lines made for the test,
// taking only on the item's lap, release at the owner's next lap, the all-cars lap move,
// the standings gap, the forced update and the closest free item ahead of a car.
#include <string>

#include "game/objects/CollectibleItem.h"
#include "game/objects/ObjectsFixture.h"
#include "../world/NavLineTestLines.h"
#include "support/LevelObjectWriter.h"

using kestrtest::LevelObjectWriter;
using objtest::car;

namespace {

struct CollectorWorld : objtest::WorldDouble {
  Game::RaceInfo info;
  NavLineManager* lines = nullptr;
  std::vector<RaceCar*> standings;
  int place = -1, laps = 3;
  std::vector<std::string> sounds;
  NavLineManager* NavLines() override { return lines; }
  Game::RaceInfo* RaceInfo() override { return &info; }
  int LapCount() override { return laps; }
  std::vector<RaceCar*> SortCarsByCollectedItems(int& p) override {
    p = place;
    return standings;
  }
  int SoundId(const char*) override { return 12; }
  void Play2D(int id) override { sounds.push_back("2d " + std::to_string(id)); }
  void Play3D(int id, const vec&) override { sounds.push_back("3d " + std::to_string(id)); }
};

struct CollectorCars : objtest::CarsDouble {
  std::map<RaceCar*, int> laps, items;
  std::map<LogicCar*, int> lines;
  int distanceCalls = 0;
  int CurrentLap(RaceCar* c) override { return laps[c]; }
  int CollectedItems(RaceCar* c) override { return items[c]; }
  void SetCollectedItems(RaceCar* c, int n) override { items[c] = n; }
  int NavLine(LogicCar* c) override { return lines[c]; }
  // Along x: negative for an item ahead of the car.
  float DistanceWithPos(LogicCar* c, int, int, const vec& at) override {
    ++distanceCalls;
    return positions[reinterpret_cast<RaceCar*>(c)].X - at.X;
  }
};

LogicCar* logic(int index) { return reinterpret_cast<LogicCar*>(car(index)); }

class CollectibleTest : public objtest::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectWorld::Install(&race);
    ObjectCars::Install(&cars);
    race.raceType = 8;
    race.cars = 3;
    race.lines = &lines;
    // The centre route along x and a traffic line beside it, both at height 0.
    std::vector<navtest::vector3df> centre, side;
    for (int i = 0; i <= 10; ++i) {
      centre.push_back({1000.0f * static_cast<float>(i), 0, 0});
      side.push_back({1000.0f * static_cast<float>(i), 0, 800});
    }
    navtest::addLine(lines, 0, NAVLINE_CENTER_ROUTE, centre)->m_name = "CENTER_ROUTE";
    navtest::addLine(lines, 8, NAVLINE_TRAFFIC, side)->m_name = "traffic_a";
    lines.SetCollision(&collision);
    lines.NavLineInitPostCollInit();
  }
  void TearDown() override {
    ObjectsTest::TearDown();
    lines.Uninit();
  }
  // Items at the x positions given, on the lines named (each with a model and a sound).
  void place(const std::vector<std::pair<float, std::string>>& items) {
    LevelObjectWriter level;
    for (size_t i = 0; i < items.size(); ++i) {
      level.record(10, "item" + std::to_string(i), {items[i].first, 0, 60}).integer(0, 0).boolean(1, false).integer(2, -1)
          .text(3, "item.bdae");
      for (uint8_t a = 4; a <= 8; ++a) level.text(a, "");
      level.text(9, "pick").text(10, items[i].second);
    }
    load(level.bytes());
    manager->SceneObjects_Reset();
    items_ = static_cast<CollectibleItem*>(manager->GetObj(10));
  }
  void take(int record, int c) {
    items_->SceneObjGetItem(static_cast<unsigned>(record))->m_state = AOB_BEING_TAKEN;
    items_->SceneObjGetItem(static_cast<unsigned>(record))->m_hidden = true;
    items_->SceneObjDoResult(record, car(c));
  }

  NavLineManager lines;
  navtest::RecordingCollision collision;
  CollectorWorld race;
  CollectorCars cars;
  CollectibleItem* items_ = nullptr;
};

TEST_F(CollectibleTest, EachItemKeepsItsLineClosestSegmentAndLane) {
  place({{2300, "CENTER_ROUTE"}, {5600, ""}, {4100, "traffic_a"}, {3000, "no_such_line"}});
  EXPECT_EQ(items_->m_itemNavLines, (std::vector<int>{0, 0, 8, -1}));
  const float xs[3] = {2300, 5600, 4100};
  for (int i = 0; i < 3; ++i) {
    const int line = items_->m_itemNavLines[static_cast<size_t>(i)];
    const navtest::vector3df at(xs[i], 0, 60);
    const int segment = lines.GetClosestSegmentToPos(line, at).first;
    EXPECT_EQ(items_->m_itemSegments[static_cast<size_t>(i)], segment) << i;
    EXPECT_EQ(items_->m_itemLanes[static_cast<size_t>(i)], lines.GetClosestLane(line, segment, at)) << i;
  }
  // An item on no line asks no line anything.
  EXPECT_EQ(items_->m_itemSegments[3], -1);
  EXPECT_EQ(items_->m_itemLanes[3], -1);
  EXPECT_EQ(items_->m_itemLaps, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(items_->SceneObjGetAnimIndex(AOB_APPEARING), 4);
  EXPECT_EQ(items_->SceneObjGetAnimIndex(AOB_TAKEN), 7);
}

TEST_F(CollectibleTest, ItemsAreTakenOnTheirLapReleasedAtTheOwnersNextLapAndMovedWhenAllHavePassed) {
  place({{1000, ""}, {2000, ""}, {3000, ""}, {4000, ""}});
  cars.laps[car(0)] = 1;
  cars.laps[car(1)] = 2;
  cars.positions[car(1)] = {1000, 0, 60};
  sAnimatedObjectItem* first = items_->SceneObjGetItem(0);
  first->m_state = AOB_AVAILABLE;
  EXPECT_FALSE(items_->SceneObjItemUpdate(0, 16, first, car(1))) << "an opponent on lap 2, the item on lap 1";
  EXPECT_EQ(first->m_state, AOB_AVAILABLE);
  cars.positions[car(0)] = {1000, 0, 60};
  EXPECT_TRUE(items_->SceneObjItemUpdate(0, 16, first, car(0)));
  for (int i = 0; i < 3; ++i) take(i, 0);
  EXPECT_EQ(cars.items[car(0)], 3);
  EXPECT_EQ(items_->GetItemOwner(2), car(0));
  EXPECT_EQ(items_->GetItemOwner(3), nullptr);
  // The player's new lap brings its three back, ownerless, for lap 2.
  cars.laps[car(0)] = 2;
  items_->ReleaseCollectedItems(car(0));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items_->GetItemOwner(i), nullptr);
    EXPECT_EQ(items_->GetItemLap(i), 2);
    EXPECT_FALSE(items_->SceneObjGetItem(static_cast<unsigned>(i))->m_hidden);
    EXPECT_EQ(items_->SceneObjGetItem(static_cast<unsigned>(i))->m_state, AOB_APPEARING);
  }
  EXPECT_EQ(items_->m_owners.size(), 3u) << "the owner entries stay, ownerless";
  EXPECT_EQ(items_->GetItemLap(3), 1) << "nobody took it";
  items_->OnAllCarsCompletedLap(1);
  EXPECT_EQ(items_->m_itemLaps, (std::vector<int>{2, 2, 2, 2}));
  items_->OnAllCarsCompletedLap(2);
  EXPECT_EQ(items_->m_itemLaps, (std::vector<int>{3, 3, 3, 3}));
  // Past the last lap nothing is released.
  take(0, 1);
  cars.laps[car(1)] = 4;
  items_->ReleaseCollectedItems(car(1));
  EXPECT_EQ(items_->GetItemOwner(0), car(1));
  // A reset puts every item back on lap 1 without owners.
  manager->SceneObjects_Reset();
  EXPECT_TRUE(items_->m_owners.empty());
  EXPECT_EQ(items_->m_itemLaps, (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(CollectibleTest, TheGapIsTheLeadOrThePlayersDeficit) {
  place({{1000, ""}});
  const struct {
    std::vector<int> counts;  // of the standings, best first; car 0 is the player
    std::vector<int> order;
    int place;
    int gap;
  } cases[] = {
      {{5, 3}, {0, 1}, 1, 2},   // leading 5 against 3
      {{5, 3}, {1, 0}, 2, 2},   // second with 3 against 5
      {{6, 4, 3}, {1, 2, 0}, 3, 3},
      {{4}, {0}, 1, 4},         // alone: its own count
      {{5, 3}, {1, 2}, -1, 4},  // the player absent: unchanged
  };
  for (const auto& c : cases) {
    race.standings.clear();
    for (size_t i = 0; i < c.order.size(); ++i) {
      race.standings.push_back(car(c.order[i]));
      cars.items[car(c.order[i])] = c.counts[i];
    }
    race.place = c.place;
    // The car taking the item is already counted among the standings.
    cars.items[car(9)] = 0;
    items_->SceneObjDoResult(0, car(9));
    EXPECT_EQ(race.info.m_collectorGap, c.gap) << c.place;
  }
  // An opponent's pickup is heard, in 3D at the item; the player's is the base update's.
  race.sounds.clear();
  items_->SceneObjDoResult(0, car(1));
  items_->SceneObjDoResult(0, car(0));
  EXPECT_EQ(race.sounds, std::vector<std::string>{"3d 12"});
}

TEST_F(CollectibleTest, OutsideTheCollectorRaceNothingIsTakenOrReleased) {
  race.raceType = 0;
  place({{1000, ""}});
  cars.laps[car(0)] = 1;
  cars.positions[car(0)] = {1000, 0, 60};
  sAnimatedObjectItem* item = items_->SceneObjGetItem(0);
  item->m_state = AOB_AVAILABLE;
  EXPECT_FALSE(items_->SceneObjItemUpdate(0, 16, item, car(0)));
  items_->SceneObjDoResult(0, car(0));
  EXPECT_EQ(items_->GetItemOwner(0), nullptr);
  EXPECT_EQ(cars.items[car(0)], 0);
  item->m_culled = true;
  items_->ForceUpdate();
  EXPECT_TRUE(item->m_culled);
  race.raceType = 8;
  items_->ForceUpdate();
  EXPECT_FALSE(item->m_culled) << "a visible item is updated whatever its distance";
  item->m_culled = true;
  item->m_hidden = true;
  items_->ForceUpdate();
  EXPECT_TRUE(item->m_culled) << "a hidden one is not";
}

TEST_F(CollectibleTest, TheClosestFreeItemOnTheCarsLineWinsStrictlyAheadOnlyWhenAsked) {
  // Items at 3000 and 1000 are equally far from a car at 2000; 2500 is owned; 2100 on the
  // traffic line; 1800 on no line.
  place({{3000, ""}, {1000, ""}, {2500, ""}, {2100, "traffic_a"}, {1800, "no_such_line"}});
  take(2, 1);
  cars.positions[car(0)] = {2000, 0, 0};
  float distance = 0;
  EXPECT_EQ(items_->GetClosestItemToPlayer(logic(0), distance, false), 0) << "the first of equally close items";
  EXPECT_FLOAT_EQ(distance, 1000);
  EXPECT_EQ(items_->GetClosestItemToPlayer(logic(0), distance, true), 0);
  cars.positions[car(0)] = {2900, 0, 0};
  EXPECT_EQ(items_->GetClosestItemToPlayer(logic(0), distance, true), 0) << "ahead by 100";
  cars.positions[car(0)] = {3010, 0, 0};
  EXPECT_EQ(items_->GetClosestItemToPlayer(logic(0), distance, true), -1) << "all behind";
  EXPECT_EQ(distance, 3.4028235e38f);
  EXPECT_EQ(items_->GetClosestItemToPlayer(logic(0), distance, false), 0);
  cars.lines[logic(0)] = 8;
  EXPECT_EQ(items_->GetClosestItemToPlayer(logic(0), distance, false), 3);
  EXPECT_EQ(items_->GetClosestItemToPlayer(nullptr, distance, false), -1);
  // A car between lines (-1) is never sent to the item on no line.
  cars.lines[logic(0)] = -1;
  cars.distanceCalls = 0;
  EXPECT_EQ(items_->GetClosestItemToPlayer(logic(0), distance, false), -1);
  EXPECT_EQ(cars.distanceCalls, 0);
}

}  // namespace
