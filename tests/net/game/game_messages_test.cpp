// The sixteen game messages: their table, factories and payloads, and the per-file
// registration that gives every file the same ids.
#include "net/game/GameMessages.h"

#include "net/NetTestSupport.h"
#include "support/net/FakeMatching.h"

#include <gtest/gtest.h>

#include <memory>

// The registration results of game_messages_other_file.cpp's static initialiser.
const uint8_t* OtherFileRegistration();

namespace {

// Each test clears the message registry and registers the sixteen messages again, keeping the
// results of that run in m_results. This gives a third set of ids to compare with the two made by
// static initialisers.
class GameMessagesTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    CMessage::ResetRegistryForTests();
    net::RegisterGameMessages(m_results);
    m_matching.reset(new FakeMatching());
    m_matching->SetRoom(1, 1, {1, 17});
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp, so the fake goes before the base fixture does.
    m_matching.reset();
    NetTest::TearDown();
  }
  uint8_t m_results[net::GAME_MESSAGE_REGISTRATION_STEPS];
  std::unique_ptr<FakeMatching> m_matching;
};

}  // namespace

TEST_F(GameMessagesTest, EveryFileRegistersIdsZeroToFifteen) {
  const uint8_t* files[] = {messageCreationMap, OtherFileRegistration(), m_results};
  for (const uint8_t* results : files) {
    EXPECT_EQ(0, results[0]);
    // Ids are stored one place later than their value, since step 0 is not a message: id 3 is read
    // from results[4]. The steps at 0 and 17 enclose the sixteen messages and both hold 0.
    for (int id = 0; id < net::GAME_MESSAGE_COUNT; ++id) EXPECT_EQ(id, results[1 + id]);
    EXPECT_EQ(0, results[17]);
  }
}

TEST_F(GameMessagesTest, TableOfNamesSizesAndRouting) {
  struct Row {
    const char* name;
    uint32_t size;
    bool loopback;
  } rows[] = {{"MsgCarControl", 80, true},     {"MsgCarInput", 32, false},      {"MsgCarState", 36, false},
              {"MsgLoadRace", 40, true},       {"MsgLobbyReady", 28, false},    {"MsgGetLobbyUserInfo", 4, false},
              {"MsgLobbyUserInfo", 48, false}, {"MsgPauseGame", 4, false},      {"MsgQuitToLobby", 4, false},
              {"MsgResumeGame", 4, false},     {"MsgSkipTrackPreview", 1, false}, {"MsgStartRace", 4, false},
              {"MsgSyncPing", 4, false},       {"MsgTotalTime", 8, false},      {"MsgSetNitroLevel", 8, false},
              {"MsgSetLap", 8, false}};
  // The row position is the expected type id, so the order of the rows matters: MsgLoadRace is the
  // fourth row and must get id 3. A message registered in the middle shifts every later id.
  for (uint32_t id = 0; id < 16; ++id) {
    std::unique_ptr<CMessage> message(CMessage::CreateMessage(rows[id].name, true));
    ASSERT_NE(nullptr, message) << rows[id].name;
    EXPECT_EQ(id, message->GetTypeId());
    EXPECT_EQ(rows[id].name, message->GetTypeName());
    EXPECT_EQ(rows[id].size, message->GetDataSize());
    EXPECT_EQ(rows[id].loopback, message->IsLoopback()) << rows[id].name;
    EXPECT_EQ(uint32_t(CMessage::ROUTING_DESTINATIONS), message->GetRouting());
    EXPECT_TRUE(message->IsReliable());
    EXPECT_FALSE(message->IsUrgent());
    EXPECT_EQ(0u, message->GetLifetime());
    EXPECT_EQ(100u, message->GetPriority());
    // Duplicate returns a new object that the caller must delete, hence the second unique_ptr.
    std::unique_ptr<CMessage> copy(message->Duplicate());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(id, copy->GetTypeId());
  }
}

TEST_F(GameMessagesTest, LoadRaceFactoryStartsWithoutComputerCars) {
  // Dirties a block of the same size and frees it. If the allocator hands that block out again, a
  // zero aiCount can only come from the factory, not from memory that happened to be clear.
  void* block = CustomAlloc(sizeof(MsgLoadRace));
  std::memset(block, 0xAB, sizeof(MsgLoadRace));
  CustomFree(block);
  std::unique_ptr<CMessage> message(GetNewInstance<MsgLoadRace>(false));
  EXPECT_EQ(0, static_cast<MsgLoadRace*>(message.get())->m_data.aiCount);
  EXPECT_EQ(0, message->GetSerial());
}

// Pins the byte layout that both ends share. The car ids are four bytes each and start at 16, so
// index 5 lies at 16 + 5 * 4 = 36 and ends at 40, the size in the table above. Byte 36 is 0x0D
// because the lowest byte is stored first.
TEST_F(GameMessagesTest, PayloadFieldsLieAtTheirOffsets) {
  std::unique_ptr<MsgLoadRace> race(static_cast<MsgLoadRace*>(CMessage::CreateMessage("MsgLoadRace", true)));
  race->m_data.memberIds[0] = 17;
  race->m_data.grid[0] = 2;
  race->m_data.aiCount = 3;
  race->m_data.aiCarIds[5] = 0x0A0B0C0D;
  const uint8_t* bytes = static_cast<const uint8_t*>(race->GetDataPtr());
  EXPECT_EQ(17, bytes[0]);
  EXPECT_EQ(2, bytes[6]);
  EXPECT_EQ(3, bytes[12]);
  EXPECT_EQ(0x0D, bytes[36]);
  std::unique_ptr<MsgSetNitroLevel> nitro(static_cast<MsgSetNitroLevel*>(CMessage::CreateMessage("MsgSetNitroLevel", true)));
  nitro->Set(/*level*/ 7, /*car index*/ 2);
  EXPECT_EQ(7, static_cast<const uint8_t*>(nitro->GetDataPtr())[0]);
  EXPECT_EQ(2, static_cast<const uint8_t*>(nitro->GetDataPtr())[4]);
}

TEST_F(GameMessagesTest, PlayerNameIsCutAndPaddedToSixteenBytes) {
  std::unique_ptr<MsgLobbyUserInfo> info(static_cast<MsgLobbyUserInfo*>(CMessage::CreateMessage("MsgLobbyUserInfo", true)));
  struct Case {
    const char* name;
    std::string field;
  } cases[] = {{"Ann", std::string("Ann") + std::string(13, '\0')},
               {"SixteenLettersAB", "SixteenLettersAB"},
               {"SeventeenLettersX", "SeventeenLetters"}};
  // The field is compared over all sixteen bytes, zeros included. A name of sixteen letters fills
  // it and leaves no terminating zero, so a reader must stop at 16 by itself; the seventeenth
  // letter, X, is dropped.
  for (const Case& c : cases) {
    info->SetName(c.name);
    EXPECT_EQ(c.field, std::string(info->m_data.name, 16));
  }
}
