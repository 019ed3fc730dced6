// The hub with the career's managers: made on first use by their getters, built by
// Game::Init on the sample data, read by the race set-up and freed
// by the teardown; the car catalogue's pack paths for the resource lists.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "CareerHubFixture.h"
#include "game/career/CarManager.h"
#include "game/career/CareerManager.h"
#include "game/career/DecalsManager.h"
#include "game/career/EventManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TrackManager.h"
#include "game/career/TuningManager.h"
#include "game/profile/IOManager.h"
#include "game/profile/ProfileManager.h"
#include "game/race/RaceManager.h"
#include "support/CareerSample.h"

using namespace kestrtest;

namespace {

using CareerHub = CareerHubTest;

}  // namespace

TEST_F(CareerHub, GameInitBuildsTheCataloguesInOrderOnTheSampleData) {
  // Init reads the tables and packs from the data folder, so the sample has to be written first.
  ASSERT_TRUE(writeCareerSample(folder.path()));
  EXPECT_NE(IOManager::PeekInstance(), nullptr) << "the hub makes the I/O and profile managers";
  EXPECT_NE(ProfileManager::PeekInstance(), nullptr);
  EXPECT_EQ(CarManager::PeekInstance(), nullptr) << "the catalogues wait for their getters or Init";
  ASSERT_TRUE(Game::s_pInstance->Init());
  CarManager* cars = Game::GetCarMgr();
  ASSERT_EQ(cars->GetCarCount(), 42);
  // Looked up by id, since the id and the index differ by one in this catalogue.
  const int tesla = cars->GetCarIdxFromId(42);
  EXPECT_EQ(tesla, 41);
  EXPECT_EQ(cars->GetCarState(tesla), 3);
  EXPECT_STREQ(cars->GetCarString(tesla, 1, 1), "Roadster");
  EXPECT_EQ(cars->GetCarInfo(0, 57), 1) << "the car unlocked by stars";
  EXPECT_EQ(cars->GetCarState(0), 0);
  EXPECT_EQ(Game::GetEventMgr()->GetEventCount(), 6);
  EXPECT_EQ(Game::GetCareerMgr()->GetCupCount(), 2);
  EXPECT_EQ(Game::GetSponsorMng()->IUL_GetCount(), 7);
  EXPECT_EQ(Game::GetTuningManager()->IUL_GetCount(), 30);
  EXPECT_EQ(Game::GetDecalsManager()->IUL_GetCount(), 24);
  EXPECT_EQ(Game::GetTrackMgr(), TrackManager::PeekInstance());

  // The race set-up takes the first event's parameters: a takedown race, one takedown
  // needed, 20 seconds.
  Game::s_pInstance->SetRaceType(eRaceType(5), 0);
  EXPECT_EQ(Game::s_pInstance->m_raceInfo.takedownObjective, 1);
  EXPECT_EQ(Game::s_pInstance->m_raceInfo.timeLimit, 20);
  // The second argument picks the event: event 1 is a drift race, and its target of 1000000 ends
  // up in the drift objective.
  Game::s_pInstance->SetRaceType(eRaceType(9), 1);
  EXPECT_EQ(Game::s_pInstance->m_raceInfo.driftObjective, 1000000);
  EXPECT_EQ(Game::s_pInstance->m_laps, 1);

  // Destroying the hub has to free the managers made by Init as well as those made by getters.
  Game::DestroyGame();
  // PeekInstance only looks. Asking through the Game getters here would make a new manager and
  // hide whether the old one was freed.
  for (bool alive : {IOManager::PeekInstance() != nullptr, ProfileManager::PeekInstance() != nullptr,
                     CarManager::PeekInstance() != nullptr, EventManager::PeekInstance() != nullptr,
                     CareerManager::PeekInstance() != nullptr, SponsorMng::PeekInstance() != nullptr,
                     TuningManager::PeekInstance() != nullptr, DecalsManager::PeekInstance() != nullptr,
                     TrackManager::PeekInstance() != nullptr}) {
    EXPECT_FALSE(alive);
  }
}

TEST_F(CareerHub, GettersMakeTheManagersOnceWithTheirConstructorOnly) {
  // No table is written in this test, and a getter runs no Init either, so every count below has
  // to be 0 until the caller loads the data.
  EventManager* events = Game::GetEventMgr();
  EXPECT_EQ(Game::GetEventMgr(), events);
  EXPECT_EQ(events->GetEventCount(), 0) << "no table read";
  EXPECT_EQ(Game::GetSponsorMng()->IUL_GetCount(), 0) << "no IUL_Init";
  EXPECT_EQ(Game::GetCarMgr()->GetCarCount(), 0);
  EXPECT_EQ(EventManager::PeekInstance(), events);
  // Making the other managers must not bring the career manager with it, as its own getter hasn't
  // been called.
  EXPECT_EQ(CareerManager::PeekInstance(), nullptr);
}

TEST_F(CareerHub, TheRaceManagerIsMadeOnFirstUseAndDeletedWithTheHub) {
  EXPECT_EQ(RaceManager::PeekInstance(), nullptr) << "not made by the constructor";
  RaceManager* races = Game::GetRaceManager();
  ASSERT_NE(races, nullptr);
  // A second call returns the same object; a new one each time would lose the state of the race.
  EXPECT_EQ(Game::GetRaceManager(), races);
  EXPECT_EQ(RaceManager::PeekInstance(), races);
  Game::DestroyGame();
  EXPECT_EQ(RaceManager::PeekInstance(), nullptr);
}

TEST_F(CareerHub, TheCarResourceListNamesEveryCataloguePack) {
  // The folder stays empty, yet 42 names come back: the list is built from the catalogue's names
  // and not from what is on disk.
  ASSERT_EQ(::mkdir(folder.file("Car").c_str(), 0755), 0);
  const auto list = Game::GetResourceFileList("Car", const_cast<char*>(".car"));
  ASSERT_EQ(list.size(), 42u);
  // Each pack lies in a folder of its own name, so the name appears twice in the path. The order
  // is that of the catalogue, with index 41 last.
  EXPECT_STREQ(list[0].c_str(), "Car/AstonMartin_DBSVolante_2010/AstonMartin_DBSVolante_2010.car");
  EXPECT_STREQ(list[41].c_str(), "Car/Tesla_Roadster_2010/Tesla_Roadster_2010.car");
}
