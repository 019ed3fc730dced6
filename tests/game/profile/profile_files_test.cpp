// The profile files on real storage: every field through an independent python3 reader
// and writer, the sizes of the sample catalogues, the start-up with missing, damaged and
// old files and the repair from the backup, the catalogue transfers, and the reset.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "ProfileFixture.h"
#include "game/career/CarManager.h"
#include "game/career/CareerManager.h"
#include "game/career/DecalsManager.h"
#include "game/career/EventManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TrackManager.h"
#include "game/career/TuningManager.h"
#include "game/sound/SoundManager.h"
#include "menu/FlashDataBase.h"
#include "menu/ProfileNatives.h"
#include "support/ProfileFileWriter.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_function.h"
#include "swfcore/as/as_value.h"
#include "swfcore/as/builtin_methods.h"

using namespace kestrtest;

namespace {

// Compares the profile files with Python scripts and a separate sample writer, so that a mistake
// shared by the game's own reader and writer still shows. A save gathers the states from the
// career managers into the profile's arrays and then writes them; a load hands them back to those
// managers and passes the options to FlashDataBase and SoundManager. These managers outlive a
// single ProfileManager, so tests that start up repeatedly have to reset what an earlier round
// left in them. fill, expectedLines and the reader script belong together: a field added to the
// file has to be added to all three.
typedef PlayerProfile P;

// The python3 reader (tests/game/profile/profile_reader.py) prints every field of the file
// by the offset table, one line each, floats as their bits.
const char kReader[] = KESTR_SOURCE_DIR "/tests/game/profile/profile_reader.py";

std::string hex(const void* data, size_t size) {
  std::string s;
  // Two digits and the terminator that snprintf always writes.
  char two[3];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(two, sizeof(two), "%02x", static_cast<const uint8_t*>(data)[i]);
    s += two;
  }
  return s;
}

// Comparing bits instead of decimal text also tells -0.0 from 0.0 and shows a change in the last
// place. The number itself is printed, not its bytes in file order: 1.0 gives 3f800000.
std::string bits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  char text[9];
  std::snprintf(text, sizeof(text), "%08x", v);
  return text;
}

// What the reader must print for a profile, built from the record's fields.
std::string expectedLines(const P& p, size_t fileSize) {
  // Order, labels and spacing have to match the script's output exactly, since the two texts are
  // compared as a whole.
  std::ostringstream o;
  o << "version " << p.m_version << "\ncounts";
  for (unsigned c : p.m_stateCounts) o << ' ' << c;
  o << "\ncar " << p.m_selectedCar << " event " << p.m_nextCareerEvent << "\nname " << hex(p.m_name, 16) << "\n";
  // The three flag arrays follow each other in the file and are printed as one run of 166 + 10 + 4
  // = 180 bytes.
  std::vector<uint8_t> flags(p.m_vfxPlayed, p.m_vfxPlayed + 166);
  flags.insert(flags.end(), p.m_raceTypePlayed, p.m_raceTypePlayed + 10);
  flags.insert(flags.end(), p.m_controlSchemeUsed, p.m_controlSchemeUsed + 4);
  o << "flags " << hex(flags.data(), flags.size()) << "\noptions " << p.m_careerCompletionShown << ' ' << p.m_language
    << ' ' << p.m_speedUnit << ' ' << p.m_raceCamera << ' ' << p.m_controlType << "\nfloats";
  for (const auto& position : p.m_controlPositions) o << ' ' << bits(position[0]) << ' ' << bits(position[1]);
  for (float v : {p.m_controlSensitivity, p.m_masterVolume, p.m_musicVolume, p.m_coDriverVolume, p.m_effectsVolume,
                  p.m_engineVolume})
    o << ' ' << bits(v);
  o << "\nminimap " << int(p.m_minimapShown) << "\n";
  for (unsigned i = 0; i < p.m_stateCounts[0]; ++i) o << "track " << p.m_trackStates[i].id << ' ' << p.m_trackStates[i].state << "\n";
  for (unsigned i = 0; i < p.m_stateCounts[1]; ++i) {
    const P::CarStatus& c = p.m_carStates[i];
    o << "carstate " << c.id << ' ' << c.state << ' ' << c.colorIndex << ' ' << c.customColor[0] << ' '
      << c.customColor[1] << ' ' << c.customColor[2] << ' ' << c.decal << ' ';
    // The cast prints a level as a number; a one-byte integer sent to the stream would come out as
    // a character.
    for (int k = 0; k < 10; ++k) o << (k ? " " : "") << int(c.tuningLevels[k]);
    o << "\n";
  }
  for (unsigned i = 0; i < p.m_stateCounts[2]; ++i)
    o << "eventstate " << p.m_eventStates[i].id << ' ' << p.m_eventStates[i].state << ' ' << p.m_eventStates[i].stars << "\n";
  const char* kinds[] = {"cup", "sponsor", "kit", "decal"};
  // These four kinds share one record type and use counts 3 to 6, so the arrays, the labels and
  // the counts must stay in the same order.
  const P::ObjectState* arrays[] = {p.m_cupStates, p.m_sponsorStates, p.m_tuningStates, p.m_decalStates};
  for (int k = 0; k < 4; ++k)
    for (unsigned i = 0; i < p.m_stateCounts[3 + k]; ++i) o << kinds[k] << ' ' << arrays[k][i].id << ' ' << arrays[k][i].state << "\n";
  o << "stats " << p.m_racesFinished << ' ' << p.m_firstPlaces << ' ' << p.m_secondPlaces << ' ' << p.m_thirdPlaces
    << ' ' << p.m_cash << ' ' << p.m_totalTakedowns << ' ' << p.m_totalWrecks << "\nshortcuts "
    << hex(p.m_shortcutsTaken, 60) << "\nrecords " << bits(p.m_longestDrift) << ' ' << bits(p.m_longestJump) << ' '
    << p.m_bestRaceEarnings << ' ' << p.m_mostTakedowns << ' ' << p.m_mostWrecks << ' ' << p.m_trophies << ' '
    << p.m_winStreak << "\n";
  for (const P::TrackRecord& r : p.m_trackRecords) o << "lap " << r.trackId << ' ' << r.bestLapTime << ' ' << int(r.raced) << "\n";
  for (const P::GarageSlot& g : p.m_garage) o << "garage " << g.carId << ' ' << g.slot << "\n";
  o << "end " << fileSize << ' ' << fileSize << "\n";
  return o.str();
}

// Reads until the pipe ends, because the output can exceed one buffer. A command that cannot be
// started gives an empty string, which then fails the caller's comparison.
std::string capture(const std::string& command) {
  std::string out;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// Every field away from its default, catalogue states among them.
void fill(P& p) {
  p.m_selectedCar = 42;
  p.m_nextCareerEvent = 3;
  // Exactly 15 characters, the longest name that fits beside its terminator.
  p.SetPlayerName("Kestrel 15 char");
  p.SetPlayedVFX(90);
  p.SetPlayedVFX(255);
  p.SetPlayedRaceType(9);
  p.SetControlSchemeUsed(3);
  p.m_careerCompletionShown = 37;
  p.m_language = 4;
  p.m_speedUnit = 1;
  p.m_raceCamera = 2;
  p.m_controlType = 3;
  for (int i = 0; i < 10; ++i) p.m_controlPositions[i][0] = 10.5f * i, p.m_controlPositions[i][1] = -2.25f * i;
  // Neighbouring fields get different values from here on, so that two fields swapped in the file
  // cannot go unnoticed.
  p.m_controlSensitivity = 42.5f;
  p.m_masterVolume = 11, p.m_musicVolume = 22, p.m_coDriverVolume = 33, p.m_effectsVolume = 44, p.m_engineVolume = 55;
  p.m_minimapShown = 0;
  p.m_longestDrift = 1234.5f;
  p.m_longestJump = 77.25f;
  p.m_bestRaceEarnings = 9000, p.m_mostTakedowns = 12, p.m_mostWrecks = 3, p.m_trophies = 0x2000A001u;
  // Negative, so that a reader taking the field as unsigned would print something else.
  p.m_winStreak = -2;
  // The record functions take a track's id, not its index, so the id is read from the record
  // itself.
  p.DoBestLapTime(p.m_trackRecords[5].trackId, 61234);
  p.SetRacedOnTrack(p.m_trackRecords[5].trackId);
  p.m_racesFinished = 50, p.m_firstPlaces = 20, p.m_secondPlaces = 10, p.m_thirdPlaces = 5;
  // Above 2147483647, so the cash has to be written and read as an unsigned number.
  p.m_cash = 4000000000u, p.m_totalTakedowns = 99, p.m_totalWrecks = 7;
  p.SetShortcutTaken(11, 4);
  p.m_garage[8] = P::GarageSlot{42, 9};
  // From here on the states are set in the managers, not in the profile's arrays. A save refreshes
  // the arrays from the managers, so values written straight into the arrays would be replaced.
  CarManager* cars = Game::GetCarMgr();
  cars->SetCarState(0, 2);
  cars->SetCarInfo(0, 42, 10);
  cars->SetCarInfo(0, 90, 0x123456);
  cars->SetCarDecal(0, 2, 4);
  cars->SetTuningLevel(0, 9, 2);
  Game::GetTrackMgr()->SetTrackState(3, 1);
  Game::GetEventMgr()->SetEventState(2, 4);
  Game::GetEventMgr()->SetEventStar(2, 3);
  Game::GetCareerMgr()->SetCupState(1, 2);
  Game::GetSponsorMng()->SetSponsor(6);
  Game::GetTuningManager()->IUL_SetState(29, 2);
  Game::GetDecalsManager()->IUL_SetState(23, 1);
}

class ProfileFiles : public ProfileTest {};

}  // namespace

TEST_F(ProfileFiles, Python3ReadsEveryFieldTheManagerWritesAndTheSizeFitsTheCatalogues) {
  manager()->m_currentSlot = ProfileManager::PROFILE_MAIN;
  P& p = *manager()->GetCurrentProfile();
  p.Init(false);
  fill(p);
  manager()->SaveCurrentProfile();
  // 364 bytes come before the states; then 12 tracks of 8 bytes, 42 cars of 36, 6 events of 12, 2
  // cups of 8, and 7 sponsors, 30 kits and 24 decals of 8; 332 bytes follow. Together that is
  // 2880.
  ASSERT_EQ(bytes("profile1.sav").size(), sampleFileSize());
  EXPECT_EQ(bytes("profile1.bak"), bytes("profile1.sav"));
  EXPECT_EQ(p.m_stateCounts[P::STATES_EVENTS], 6u);
  EXPECT_EQ(p.m_stateCounts[P::STATES_CUPS], 2u);
  EXPECT_EQ(p.m_carStates[0].decal, 15);
  const std::string read = capture(std::string("python3 ") + kReader + " " + folder.file("profile1.sav"));
  // The expected text can only be built after the save, because the save is what fills the counts
  // and state arrays it reads.
  EXPECT_EQ(read, expectedLines(p, sampleFileSize()));
  EXPECT_FALSE(exists("profile1.sav.tmp")) << "the replacement leaves nothing beside the file";
}

TEST_F(ProfileFiles, APython3FileOfRandomValuesLoadsAndSavesByteIdentical) {
  // Every car and track with an id of its own, so that each record finds its entry.
  for (int i = 1; i + 1 < BaseCarManager::CAR_COUNT; ++i) {
    // The loop skips the first and the last car, whose packs stay as the fixture left them. The
    // others get ids from 101 upwards.
    std::vector<int32_t> info(92, 0);
    info[0] = 100 + i;
    writeCarPack(CarFileNames[i], info, {});
  }
  for (int i = 0; i < TrackManager::TRACK_COUNT; ++i) {
    std::vector<int32_t> info(37, 0);
    info[0] = i + 1;
    PackFileWriter pack;
    pack.add(packInfo(info));
    folder.write(TrackFileNames[i], pack.bytes());
  }
  // The fixture has already loaded the catalogues once, so they must be read again before the new
  // ids count.
  Game::GetCarMgr()->InitCarMng(nullptr, ".car");
  Game::GetTrackMgr()->Init();
  manager()->m_currentSlot = ProfileManager::PROFILE_MAIN;
  manager()->GetCurrentProfile()->Init(false);
  // This save is the template for the script, which takes the version, the counts, the ids and the
  // lowest allowed car states from it and replaces the rest.
  manager()->SaveCurrentProfile();
  // Random values everywhere but the ids; a car's state only rises (a load never lowers
  // it); names end in zeros; padding is zero.
  folder.write("random.py",
               "import random, struct, sys\n"
               "random.seed(int(sys.argv[2]))\n"
               "t = bytearray(open(sys.argv[1], 'rb').read())\n"
               "c = struct.unpack_from('<7I', t, 4)\n"
               "r = lambda a, b: random.randint(a, b)\n"
               "f = lambda: struct.pack('<f', random.uniform(-1e6, 1e6))\n"
               "b = bytearray(t[:4]) + t[4:32] + struct.pack('<ii', r(-9, 99), r(-9, 99))\n"
               "n = bytes(random.choice(b'abcXYZ 019') for _ in range(r(0, 15)))\n"
               "b += n + bytes(16 - len(n)) + bytes(r(0, 255) for _ in range(180))\n"
               "b += struct.pack('<5i', *[r(-5, 5) for _ in range(5)]) + b''.join(f() for _ in range(26))\n"
               "b += bytes([r(0, 255)]) + bytes(3)\n"
               "o = 364\n"
               "for i in range(c[0]):\n"
               "    b += t[o:o+4] + struct.pack('<h2x', r(-32768, 32767)); o += 8\n"
               "for i in range(c[1]):\n"
               "    old = struct.unpack_from('<h', t, o + 4)[0]\n"
               "    b += t[o:o+4] + struct.pack('<h2xh2x3ih', r(old, 32767), r(-32768, 32767), r(-2**31, 2**31-1), r(-2**31, 2**31-1), r(-2**31, 2**31-1), r(-32768, 32767))\n"
               "    b += struct.pack('<10b', *[r(-128, 127) for _ in range(10)]); o += 36\n"
               "for i in range(c[2]):\n"
               "    b += t[o:o+4] + struct.pack('<h2xh2x', r(-32768, 32767), r(-32768, 32767)); o += 12\n"
               "for i in range(sum(c[3:])):\n"
               "    b += t[o:o+4] + struct.pack('<h2x', r(-32768, 32767)); o += 8\n"
               "b += struct.pack('<7I', *[r(0, 2**32-1) for _ in range(7)]) + bytes(r(0, 255) for _ in range(60))\n"
               "b += f() + f() + struct.pack('<4Ii', *([r(0, 2**32-1) for _ in range(4)] + [r(-2**31, 2**31-1)]))\n"
               "for i in range(12): b += struct.pack('<iIB3x', r(-2**31, 2**31-1), r(0, 2**32-1), r(0, 255))\n"
               "for i in range(9): b += struct.pack('<ii', r(-2**31, 2**31-1), r(-2**31, 2**31-1))\n"
               "assert len(b) == len(t)\n"
               "open(sys.argv[3], 'wb').write(b)\n");
  for (int seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    // From the second seed on, profile1.sav is the save of the round before. Each car state is
    // then drawn from its last stored value upwards, which fits the value that the shared
    // CarManager still holds.
    ASSERT_EQ(runCommand("cd " + folder.path() + " && python3 random.py profile1.sav " + std::to_string(seed) +
                         " random.sav"),
              0);
    const std::vector<uint8_t> random = bytes("random.sav");
    folder.write("profile1.sav", std::vector<unsigned char>(random.begin(), random.end()));
    // A new manager has none of the earlier profile in memory, so what it saves must have come
    // from the file or from the shared catalogues.
    ProfileManager fresh;
    fresh.m_currentSlot = ProfileManager::PROFILE_MAIN;
    ASSERT_EQ(fresh.LoadProfile(ProfileManager::PROFILE_MAIN), 1);
    ASSERT_TRUE(fresh.SaveProfile(fresh.GetCurrentProfile(), ProfileManager::PROFILE_MAIN));
    const std::vector<uint8_t> saved = bytes("profile1.sav");
    // Has to stop the test on a difference, since the loop below indexes both files by the length
    // of one.
    ASSERT_EQ(saved.size(), random.size());
    // Searching for the first difference gives a byte offset that leads to the field; an offset
    // from 364 to 459, for example, lies in the track states.
    size_t first = 0;
    while (first < saved.size() && saved[first] == random[first]) ++first;
    EXPECT_EQ(first, saved.size()) << "the first byte that differs";
  }
}

// The start-up with the files in each state, and the transfers of a load and a save.
TEST_F(ProfileFiles, StartUpCasesAndTransfers) {
  // Asks for the manager at every call, because the instance is replaced between cases and a
  // pointer kept outside would go stale.
  const auto start = [this]() {
    ProfileManager* m = manager();
    m->SetCurrentProfile(ProfileManager::PROFILE_INIT);
    m->SetCurrentProfile(ProfileManager::PROFILE_MAIN);
  };
  // A good main profile and backup of known contents.
  const auto writeSaved = [this](uint32_t cash, const char* name, const std::string& file) {
    ProfileManager other;
    other.m_currentSlot = ProfileManager::PROFILE_MAIN;
    P& p = *other.GetCurrentProfile();
    p.Init(false);
    p.m_cash = cash;
    p.SetPlayerName(name);
    ASSERT_TRUE(other.SaveProfile(&p, other.m_currentSlot));
    // The save always goes to profile1.sav and is then copied to another name. A case that needs
    // two different files must therefore write the backup first and the main file second.
    if (file != "profile1.sav") {
      const std::vector<uint8_t> b = bytes("profile1.sav");
      folder.write(file, std::vector<unsigned char>(b.begin(), b.end()));
    }
  };
  // The version is the first int32 of the file. Only these four bytes change, so the rest stays a
  // well-formed profile and the version alone decides how the start treats it.
  const auto withVersion = [this](const std::string& file, int32_t version) {
    std::vector<unsigned char> b = folder.read(file);
    std::memcpy(b.data(), &version, 4);
    folder.write(file, b);
  };
  // A file as it was written, to compare with what a start keeps of it.
  std::map<std::string, std::vector<unsigned char>> written;
  // Must run after the last change to a file, since it records the bytes that the copy set aside
  // is compared with.
  const auto keep = [&](const std::string& file) { written[file] = folder.read(file); };
  // files prepares the folder before the start and check looks at the result after it. Both are
  // closures over the test, so they can use its helpers and the recorded bytes.
  struct Case {
    const char* name;
    std::function<void()> files;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"first start makes the three files",
       [] {},
       [&] {
         for (const char* f : {"profileInit.sav", "profile1.sav", "profile1.bak"}) {
           EXPECT_TRUE(exists(f)) << f;
           EXPECT_EQ(bytes(f).size(), sampleFileSize()) << f;
           // The version is stored low byte first, so the first byte alone is 28.
           EXPECT_EQ(bytes(f)[0], 28) << f;
         }
         EXPECT_EQ(manager()->GetCurrentSlot(), 1);
       }},
      {"version 27 beside a good backup is repaired from it",
       [&] {
         writeSaved(777, "backup", "profile1.bak");
         writeSaved(5, "main", "profile1.sav");
         withVersion("profile1.sav", 27);
         keep("profile1.sav");
       },
       [&] {
         EXPECT_EQ(manager()->GetCurrentProfile()->m_cash, 777u);
         EXPECT_STREQ(manager()->GetCurrentProfile()->m_name, "backup");
         EXPECT_EQ(bytes("profile1.sav"), bytes("profile1.bak"));
         // The suffix is the version found in the file. The copy must hold the old bytes, so it
         // has to be made before the repair overwrites the main file.
         EXPECT_EQ(folder.read("profile1.sav.v27"), written["profile1.sav"]) << "the old version is kept aside";
       }},
      {"a main file and backup of a newer version are kept aside before the defaults replace them",
       [&] {
         writeSaved(777, "newer", "profile1.bak");
         writeSaved(777, "newer", "profile1.sav");
         withVersion("profile1.sav", 29);
         withVersion("profile1.bak", 29);
         keep("profile1.sav");
         keep("profile1.bak");
       },
       [&] {
         EXPECT_EQ(manager()->GetCurrentProfile()->m_cash, 0u);
         EXPECT_EQ(bytes("profile1.sav")[0], 28);
         EXPECT_EQ(folder.read("profile1.sav.v29"), written["profile1.sav"]);
         EXPECT_EQ(folder.read("profile1.bak.v29"), written["profile1.bak"]);
         // The second start finds the default files of version 28 and has nothing to set aside, so
         // the copies from the first start must stay as they are.
         ProfileManager::ManageInstance(true);
         start();
         EXPECT_EQ(folder.read("profile1.sav.v29"), written["profile1.sav"]) << "a later start keeps them";
       }},
      {"both with a wrong version are rewritten with defaults",
       [&] {
         writeSaved(777, "backup", "profile1.bak");
         writeSaved(5, "main", "profile1.sav");
         withVersion("profile1.sav", 27);
         withVersion("profile1.bak", 29);
       },
       [&] {
         EXPECT_EQ(manager()->GetCurrentProfile()->m_cash, 0u);
         P main, backup;
         main.Init(false), backup.Init(false);
         ASSERT_TRUE(readsBack("profile1.sav", main));
         ASSERT_TRUE(readsBack("profile1.bak", backup));
         EXPECT_EQ(main.m_cash, 0u);
         EXPECT_STREQ(main.m_name, "") << "the host name (none without a Java side)";
         EXPECT_EQ(bytes("profile1.sav"), bytes("profile1.bak"));
       }},
      {"a short main file (a kill in an old in-place save) is repaired from the backup",
       [&] {
         writeSaved(777, "backup", "profile1.bak");
         writeSaved(5, "main", "profile1.sav");
         std::vector<unsigned char> b = folder.read("profile1.sav");
         // The cut falls inside the car states, which occupy bytes 460 to 1971 of 2880. Version
         // and counts are still intact, so only the length reveals the damage.
         b.resize(1000);
         folder.write("profile1.sav", b);
       },
       [&] {
         EXPECT_EQ(manager()->GetCurrentProfile()->m_cash, 777u);
         EXPECT_EQ(bytes("profile1.sav"), bytes("profile1.bak"));
       }},
      {"a missing main file is restored from its backup, not the backup overwritten",
       [&] { writeSaved(777, "backup", "profile1.bak"); },
       [&] {
         EXPECT_EQ(manager()->GetCurrentProfile()->m_cash, 777u);
         EXPECT_STREQ(manager()->GetCurrentProfile()->m_name, "backup");
         EXPECT_EQ(bytes("profile1.sav"), bytes("profile1.bak"));
       }},
      {"stale replacements beside the files are removed, and only those",
       [&] {
         writeSaved(5, "main", "profile1.sav");
         writeSaved(5, "main", "profile1.bak");
         // other.tmp is not the replacement of any profile file, so a clean-up that went by the
         // extension alone would fail the check.
         for (const char* f : {"profileInit.sav.tmp", "profile1.sav.tmp", "profile1.bak.tmp", "other.tmp"})
           folder.write(f, std::string("half a save"));
       },
       [&] {
         for (const char* f : {"profileInit.sav.tmp", "profile1.sav.tmp", "profile1.bak.tmp"}) EXPECT_FALSE(exists(f)) << f;
         EXPECT_TRUE(exists("other.tmp"));
         EXPECT_EQ(manager()->GetCurrentProfile()->m_cash, 5u);
       }},
      {"a car whose stored state is below its default keeps the default",
       [&] {
         SampleProfile s;
         CarManager* cars = Game::GetCarMgr();
         for (int i = 0; i < cars->GetCarCount(); ++i) {
           SampleCarStatus c;
           // A load matches records to cars by id, so the ids are taken from the catalogue now in
           // memory.
           c.id = cars->GetCarInfo(i, 0);
           // Lower than the default of 3 that car 42 has. The colour in the same record shows that
           // only the state is held back, not the whole record.
           c.state = 0;
           c.colorIndex = 4;
           s.cars.push_back(c);
         }
         s.cash = 31;
         const std::vector<uint8_t> b = writeProfileFile(s);
         for (const char* f : {"profile1.sav", "profile1.bak"}) folder.write(f, std::vector<unsigned char>(b.begin(), b.end()));
       },
       [&] {
         CarManager* cars = Game::GetCarMgr();
         const int tesla = cars->GetCarIdxFromId(42);
         EXPECT_EQ(manager()->GetCurrentProfile()->m_cash, 31u);
         EXPECT_EQ(cars->GetCarState(tesla), 3) << "owned by default, stored 0";
         EXPECT_EQ(cars->GetCarInfo(tesla, 42), 4) << "the colour is taken";
       }},
      {"stored counts above the catalogues are read and their surplus dropped",
       [&] {
         SampleProfile s;
         // The catalogue has 7 sponsors and the file 20. The surplus records carry state 5 and the
         // first seven state 1, so a surplus record applied to a real sponsor would show.
         for (int i = 0; i < 20; ++i) s.sponsors.push_back({i, static_cast<int16_t>(i < 7 ? 1 : 5)});
         s.cash = 64;
         const std::vector<uint8_t> b = writeProfileFile(s);
         for (const char* f : {"profile1.sav", "profile1.bak"}) folder.write(f, std::vector<unsigned char>(b.begin(), b.end()));
       },
       [&] {
         EXPECT_EQ(manager()->GetCurrentProfile()->m_cash, 64u);
         for (int i = 0; i < 7; ++i) EXPECT_EQ(Game::GetSponsorMng()->IUL_GetState(i), 1);
       }},
      {"counts that do not fit the size, or above 65,536, make a file damaged",
       [&] {
         writeSaved(777, "backup", "profile1.bak");
         SampleProfile s;
         s.counts = {70000, 0, 0, 0, 0, 0, 0};
         std::vector<uint8_t> b = writeProfileFile(s);
         // The length is made to agree with the count: 364 + 8 * 70000 + 332 = 560696 bytes. A
         // check of the size alone would accept the file, so the limit of 65,536 has to reject it.
         b.resize(364 + 8u * 70000 + 332);
         folder.write("profile1.sav", std::vector<unsigned char>(b.begin(), b.end()));
       },
       [&] { EXPECT_EQ(manager()->GetCurrentProfile()->m_cash, 777u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one folder, so whatever an earlier case created or set aside has to go
    // first.
    for (const char* f : {"profileInit.sav", "profile1.sav", "profile1.bak", "profile1.sav.v27", "profile1.sav.v29",
                          "profile1.bak.v29"})
      std::remove(folder.file(f).c_str());
    c.files();
    // A load never lowers a car's state, so a state raised in an earlier case would otherwise
    // carry over into this one.
    Game::GetCarMgr()->ResetAllCarsToDefaultState();
    // Drops the manager with its loaded profiles, so that the following start has to go to the
    // files again.
    ProfileManager::ManageInstance(true);
    start();
    c.check();
  }
}

TEST_F(ProfileFiles, ASaveThatCannotOpenItsFileStillRefreshesTheArrays) {
  manager()->m_currentSlot = ProfileManager::PROFILE_MAIN;
  P& p = *manager()->GetCurrentProfile();
  p.Init(false);
  Game::GetTrackMgr()->SetTrackState(2, 1);
  // Without write permission on the folder no new file can be created in it, and a save needs one
  // for its replacement. Reading and entering stay allowed.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0500), 0);
  const bool stored = manager()->SaveProfile(&p, ProfileManager::PROFILE_MAIN);
  // The permission comes back before any result is checked, so a failing check cannot leave a
  // folder that the fixture is unable to empty.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0700), 0);
  // Root is not bound by the permission bits, so its save may succeed. The array checks below hold
  // either way.
  if (::geteuid() != 0) {
    EXPECT_FALSE(stored);
  }
  EXPECT_EQ(p.m_trackStates[2].state, 1);
  EXPECT_EQ(p.m_trackStates[2].id, Game::GetTrackMgr()->GetTrackInfo(2, 0));
  EXPECT_EQ(p.m_stateCounts[P::STATES_TRACKS], 12u);
}

TEST_F(ProfileFiles, ResetKeepsVolumesAndLanguageAndClearsProgress) {
  ProfileManager* m = manager();
  m->SetCurrentProfile(ProfileManager::PROFILE_INIT);
  m->SetCurrentProfile(ProfileManager::PROFILE_MAIN);
  P& p = *m->GetCurrentProfile();
  p.m_language = 5, p.m_masterVolume = 12, p.m_engineVolume = 34;
  p.m_cash = 500, p.m_trophies = 7, p.m_trackRecords[0].bestLapTime = 100, p.m_garage[0] = P::GarageSlot{42, 1};
  CarManager* cars = Game::GetCarMgr();
  cars->SetCarState(0, 3);
  // Puts the progress on disk first. The cleared file read at the end can then only come from a
  // save made by the reset itself.
  m->SaveCurrentProfile();
  // The front end reaches the reset through its native.
  swfcore::standard_method_map_init();
  // The natives are looked up in the method map, so the map is set up before they register.
  RegisterProfileNatives();
  swfcore::as_value native;
  ASSERT_TRUE(swfcore::get_builtin(swfcore::BUILTIN_OBJECT_METHOD, "resetProfile", &native));
  swfcore::as_function* reset = native.to_function();
  ASSERT_NE(reset, nullptr);
  swfcore::as_value result;
  (*reset)(swfcore::fn_call(&result, nullptr, nullptr, nullptr, 0, 0, "resetProfile"));
  // Lets go of the function before the map is cleared, so that this value holds no reference
  // during the clean-up.
  native = swfcore::as_value();
  swfcore::clear_standard_method_map();
  // The profile is asked for again, so the checks apply to whatever object is current after the
  // reset.
  P& after = *m->GetCurrentProfile();
  EXPECT_EQ(m->GetCurrentSlot(), 1);
  EXPECT_EQ(after.m_language, 5);
  EXPECT_EQ(after.m_masterVolume, 12);
  EXPECT_EQ(after.m_engineVolume, 34);
  EXPECT_EQ(after.m_cash, 0u);
  EXPECT_EQ(after.m_trophies, 0u);
  EXPECT_EQ(after.m_trackRecords[0].bestLapTime, 0u);
  EXPECT_EQ(after.m_garage[0].carId, 0);
  EXPECT_EQ(cars->GetCarState(0), 0) << "every car back to its default";
  P onDisk;
  // Starts from a record with defaults, so the language of 5 below can only come from the file.
  onDisk.Init(false);
  ASSERT_TRUE(readsBack("profile1.sav", onDisk));
  EXPECT_EQ(onDisk.m_cash, 0u);
  EXPECT_EQ(onDisk.m_language, 5);
  EXPECT_EQ(bytes("profile1.sav"), bytes("profile1.bak"));
}

TEST_F(ProfileFiles, ALoadAppliesTheControlTypeAndTheVolumesToTheDataBase) {
  // One stored control type becomes two numbers in the database, one for steering and one for
  // throttle. Types 0 and 1 share the steering value and 0, 2 and 3 the throttle value, so both
  // have to be checked.
  const struct {
    int controlType;
    double steering, throttle;
  } rows[] = {{0, 1, 2}, {1, 1, 0}, {2, 2, 2}, {3, 0, 2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.controlType);
    SampleProfile s;
    s.controlType = row.controlType;
    // The file keeps the volumes as master, music, co-driver, effects and engine, but the database
    // labels put the co-driver last. The stored 30, 40 and 50 must therefore arrive under labels
    // 5, 3 and 4.
    s.volumes[1] = 10, s.volumes[2] = 20, s.volumes[3] = 30, s.volumes[4] = 40, s.volumes[5] = 50;
    const std::vector<uint8_t> b = writeProfileFile(s);
    folder.write("profile1.sav", std::vector<unsigned char>(b.begin(), b.end()));
    // master, music, effects, engine, co-driver; steering and throttle.
    const int labels[] = {1, 2, 3, 4, 5, 45, 48};
    FlashDataBase* db = FlashDataBase::ManageInstance(false);
    for (int label : labels) db->WriteToDB<double>(label, -7);  // no value a load writes
    // A new manager for each row makes the load read the file just written instead of relying on a
    // profile already in memory.
    ProfileManager fresh;
    fresh.m_currentSlot = ProfileManager::PROFILE_MAIN;
    ASSERT_EQ(fresh.LoadProfile(ProfileManager::PROFILE_MAIN), 1);
    std::map<int, double> numbers;
    for (int label : labels) numbers[label] = db->ReadFromDBDouble(label);
    EXPECT_EQ(numbers, (std::map<int, double>{{1, 10}, {2, 20}, {3, 40}, {4, 50}, {5, 30}, {45, row.steering},
                                                 {48, row.throttle}}));
  }
  FlashDataBase::ManageInstance(true);
}

// The first launch, with no save files, is heard and shown with the default options, as
// every later launch that loads them from the file it saved: master volume 70 (the
// mixer's master gain half of 0.7), the four other volumes 100.
TEST_F(ProfileFiles, TheFirstLaunchAppliesTheDefaultOptionsAsTheSecondLoadsThem) {
  FlashDataBase* db = FlashDataBase::ManageInstance(false);
  SoundManager* sound = Game::GetSoundManager();
  ASSERT_NE(sound, nullptr);
  const int labels[] = {1, 2, 3, 4, 5};  // master, music, effects, engine, co-driver
  for (int launch = 1; launch <= 2; ++launch) {
    SCOPED_TRACE(launch);
    // Separates the two paths: the first launch has no file and must create one, the second must
    // find the file that the first one saved.
    EXPECT_EQ(exists("profile1.sav"), launch == 2);
    for (int label : labels) db->WriteToDB<double>(label, -7);  // no value a launch writes
    // Neither 2.0 nor the 0.25 below is a value the defaults produce. Setting them before each
    // launch keeps the gains of the first from passing for the work of the second.
    sound->SetMasterVolume(2.0f);
    for (int group = 1; group <= 4; ++group) sound->SetVolume(group, 0.25f);
    // Each launch gets its own manager, so the profile can pass from the first launch to the
    // second only through the files.
    ProfileManager launched;
    launched.SetCurrentProfile(ProfileManager::PROFILE_INIT);
    launched.SetCurrentProfile(ProfileManager::PROFILE_MAIN);
    std::map<int, double> numbers;
    for (int label : labels) numbers[label] = db->ReadFromDBDouble(label);
    EXPECT_EQ(numbers, (std::map<int, double>{{1, 70}, {2, 100}, {3, 100}, {4, 100}, {5, 100}}));
    EXPECT_FLOAT_EQ(sound->GetMasterVolume(), 0.35f);
    for (int group = 1; group <= 4; ++group) EXPECT_FLOAT_EQ(sound->GetVolume(group), 1.0f) << group;
  }
  SoundManager::ManageInstance(true);
  FlashDataBase::ManageInstance(true);
}
