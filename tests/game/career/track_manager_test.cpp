// The track catalogue over its packs: info fields and states, far clips per device type,
// music by track id, path names and the sub-file range of its packs.
#include <gtest/gtest.h>

#include <vector>

#include "CareerHubFixture.h"
#include "game/career/TrackManager.h"
#include "io/IReadFile.h"

using namespace kestrtest;

namespace {

// Cases write packs with writeTrack, let Init load them, and read the values back through the
// manager. Init has to follow the writes, because the info fields come from what it loaded; the
// sub-file case alone goes straight to GetPackFile.
class TrackManagerTest : public CareerHubTest {
 protected:
  // Fills the 37 fields with index * 100 + position, so a value read back names its pack and
  // field: field 7 of track 5 is 507. Fields 0, 10 and 20 + farClipField are overwritten
  // afterwards and leave that pattern. farClipField must lie in 0 to 16 to stay inside the vector.
  void writeTrack(int index, int id, int state, int farClipField, int farClip) {
    std::vector<int32_t> info(37, 0);
    for (int f = 0; f < 37; ++f) info[static_cast<size_t>(f)] = index * 100 + f;
    info[0] = id;
    info[10] = state;
    info[20 + farClipField] = farClip;
    PackFileWriter pack;
    pack.add(packInfo(info));
    // A second sub-file of one byte, which GetPackFile(2, 1) reads back below.
    pack.add({0x51});
    folder.write(TrackFileNames[index], pack.bytes());
  }
  TrackManager* tracks() { return Game::GetTrackMgr(); }
};

}  // namespace

TEST_F(TrackManagerTest, InfoStatesAndIdsFromThePacks) {
  EXPECT_EQ(tracks(), TrackManager::GetInstance());
  writeTrack(0, 1, 0x30001, 0, 250);
  writeTrack(5, 6, 0, 0, 250);
  tracks()->Init();
  EXPECT_EQ(tracks()->GetTrackCount(), 12);
  EXPECT_EQ(tracks()->GetTrackState(0), 1) << "the low 16 bits of field 10";
  EXPECT_EQ(tracks()->GetTrackInfo(0, 36), 36);
  EXPECT_EQ(tracks()->GetTrackInfo(5, 7), 507);
  // The row is found by the id stored in field 0, here 6 in row 5, not by the position of the
  // pack.
  EXPECT_EQ(tracks()->GetTrackIdxFromId(6), 5);
  EXPECT_EQ(tracks()->GetTrackIdxFromId(13), -1);
  EXPECT_EQ(tracks()->GetTrackInfo(3, 0), 0) << "a missing pack keeps zeros";
  EXPECT_EQ(tracks()->GetTrackState(3), 0);
  // The two indexes just outside 0 to 11: the write must be ignored and the reads give 0.
  for (int index : {-1, 12}) {
    EXPECT_EQ(tracks()->GetTrackInfo(index, 0), 0);
    tracks()->SetTrackState(index, 1);
    EXPECT_EQ(tracks()->GetTrackState(index), 0);
  }
  EXPECT_EQ(tracks()->GetTrackInfo(0, 37), 0);
  EXPECT_EQ(tracks()->GetTrackInfo(0, -1), 0);
  // Just rows 0 and 5 have a pack here, yet all 12 must come out in state 1.
  tracks()->UnlockAll();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(tracks()->GetTrackState(i), 1);
  tracks()->SetTrackState(2, 0x10004);
  EXPECT_EQ(tracks()->GetTrackState(2), 4) << "stored in 16 bits";
  EXPECT_TRUE(tracks()->TestTrackState(2, 4));
}

TEST_F(TrackManagerTest, FarClipsPerDeviceType) {
  DeviceConfig::s_GameplayFarClip = 400.0f;
  const struct {
    int deviceType, field;
    // The record's clip is capped at the gameplay value of 400, and -1 falls back to 400 as well,
    // which a plain minimum would not give.
    float clip;
  } cases[] = {{3, 250, 250.0f}, {3, 600, 400.0f}, {3, -1, 400.0f}, {10, 250, 250.0f}, {0, 399, 399.0f}};
  for (const auto& c : cases) {
    DeviceConfig::s_DeviceType = c.deviceType;
    // The clip goes into the field of the current device type. The neighbouring fields of row 1
    // hold 120 to 136, so a read from the wrong field would show.
    writeTrack(1, 2, 1, c.deviceType, c.field);
    tracks()->Init();
    EXPECT_EQ(tracks()->GetTrackFarClipAttribute(), 20 + c.deviceType);
    EXPECT_FLOAT_EQ(tracks()->GetGameplayFarClip(1), c.clip) << c.deviceType << " " << c.field;
  }
  // Device types 0 to 10 have a field, so these are the nearest values on either side.
  for (int type : {-1, 11}) {
    DeviceConfig::s_DeviceType = type;
    EXPECT_EQ(tracks()->GetTrackFarClipAttribute(), -1);
    EXPECT_FLOAT_EQ(tracks()->GetGameplayFarClip(1), 400.0f);
  }
  // No race yet (row -1) or a row past the catalogue: the device's far clip, never the 0 of
  // a missing record.
  DeviceConfig::s_DeviceType = 3;
  for (int row : {-1, static_cast<int>(TrackManager::TRACK_COUNT)}) EXPECT_FLOAT_EQ(tracks()->GetGameplayFarClip(row), 400.0f) << row;
}

TEST_F(TrackManagerTest, MusicByTrackIdAndPathNames) {
  const int music[13] = {-1, 102, 109, 101, 104, 106, 103, 105, 108, 112, 111, 107, 110};
  for (int id = 0; id <= 13; ++id) {
    // The row stays 4 while the id changes, which shows that the music follows the id.
    writeTrack(4, id, 1, 0, 0);
    tracks()->Init();
    EXPECT_EQ(tracks()->GetMapAudioID(4), id <= 12 ? music[id] : -1) << id;
  }
  EXPECT_EQ(tracks()->GetWelcomeAudioID(4), -1);
  const struct {
    int index;
    const char* path;
  } names[] = {{0, "Alps"}, {8, "NewOrleans"}, {11, "Tokyo"}, {-1, ""}, {12, ""}};
  for (const auto& n : names) EXPECT_EQ(tracks()->GetTrackPathname(n.index), n.path) << n.index;
  EXPECT_STREQ(tracks()->GetTrackFileName(0), "Alps.track");
}

TEST_F(TrackManagerTest, PackSubFilesAreCheckedAgainstTheDirectory) {
  writeTrack(2, 3, 1, 0, 0);
  strova::io::IReadFile* file = tracks()->GetPackFile(2, 1);
  ASSERT_NE(file, nullptr);
  unsigned char byte = 0;
  EXPECT_EQ(file->read(&byte, 1), 1);
  EXPECT_EQ(byte, 0x51);
  // The test gives up its reference once the byte is read; the pointer must not be used after
  // this.
  file->drop();
  EXPECT_EQ(tracks()->GetPackFile(2, 2), nullptr) << "the pack holds two";
  EXPECT_EQ(tracks()->GetPackFile(2, -1), nullptr);
  EXPECT_EQ(tracks()->GetPackFile(12, 0), nullptr);
  EXPECT_EQ(tracks()->GetPackFile(3, 0), nullptr) << "no pack";
}
