// The player's hooks of the game: files through the engine's file system (a folder and
// zip archives), refused names, the font-file lookup per language (checked by fontTools on
// the file chosen) and the texture names the texture loader asks for.
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "game/career/TrackManager.h"
#include "menu/FlashDataBase.h"
#include "menu/StringManager.h"
#include "menu/flash/FlashPlayerHooks.h"
#include "menu/flash/Loading.h"
#include "platform/hub/Game.h"
#include "support/AssetSceneWriter.h"
#include "support/EngineLogCapture.h"
#include "support/FontFileSamples.h"
#include "support/MenuSamples.h"
#include "swfcore/movie/texture_substitution.h"
#include "video/ITexture.h"
#include "video/texture/CTextureManager.h"
#include "vivozu_fixture.h"

namespace vivozutest {
namespace {

class FlashHooks : public VivozuFixture {};

kestrtest::MenuMovieWriter TreeMovie() {
  kestrtest::MenuMovieWriter w(128, 128, 30);
  w.clip("panel", 0, 0, 20, 20);
  w.clip("panel.inner", 2, 2, 5, 5);
  w.button("panel.btnGo", 0, 40, 30, 10);
  w.text("panel", "txtName", "name");
  return w;
}

std::vector<std::string> FoundPaths(VivozuVE& movie, const std::vector<std::string>& paths) {
  std::vector<std::string> found;
  for (const std::string& path : paths) {
    swfcore::character* ch = movie.Find(path.c_str());
    found.push_back(path + (ch ? ":" + std::to_string(movie.GetFrameCount(ch)) : ":none"));
  }
  return found;
}

TEST_F(FlashHooks, ZippedMoviesLoadAsFromTheFolder) {
  kestrtest::MenuMovieWriter w = TreeMovie();
  ASSERT_TRUE(load(w));
  const std::vector<std::string> wanted = FoundPaths(*m_movie, w.instancePaths());
  for (const std::string& path : w.instancePaths()) ASSERT_NE(m_movie->Find(path.c_str()), nullptr) << path;
  m_data.write("zipped.swf", w.write(false));
  const std::string folder = m_data.path();
  ASSERT_EQ(kestrtest::runCommand("cd " + folder + " && zip -q -0 stored.zip zipped.swf && zip -q -9 deflated.zip "
                                  "zipped.swf && rm zipped.swf"),
            0);
  for (const char* archive : {"stored.zip", "deflated.zip"}) {
    strova::io::IFileSystem* files = m_device->getFileSystem();
    ASSERT_TRUE(files->addZipFileArchive(m_data.file(archive).c_str(), true, true, 1)) << archive;
    VivozuVE zipped;
    zipped.Load("zipped.swf", nullptr);
    ASSERT_NE(zipped.GetRoot(), nullptr) << archive;
    zipped.Update(34, false);
    EXPECT_EQ(FoundPaths(zipped, w.instancePaths()), wanted) << archive;
    EXPECT_TRUE(files->removeFileArchive(m_data.file(archive).c_str()));
  }
}

TEST_F(FlashHooks, NamesThatLeaveTheDataFolderAreRefused) {
  EXPECT_EQ(fs_open_func("../outside.swf", "rb"), nullptr);
  EXPECT_EQ(fs_open_func("/etc/passwd", "rb"), nullptr);
  EXPECT_EQ(fs_open_func("a/../../b", "rb"), nullptr);
  m_data.write("inside.bin", std::vector<unsigned char>{1, 2, 3, 4, 5});
  void* file = fs_open_func(m_data.file("inside.bin").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  unsigned char buffer[8] = {};
  EXPECT_EQ(fs_read_func(buffer, 3, file), 3);
  EXPECT_EQ(fs_tell_func(file), 3);
  EXPECT_FALSE(fs_get_eof_func(file));
  EXPECT_EQ(fs_write_func(buffer, 2, file), 0);
  EXPECT_EQ(fs_seek_to_end_func(file), 0);
  EXPECT_TRUE(fs_get_eof_func(file));
  EXPECT_EQ(fs_seek_func(1, file), 0);
  EXPECT_EQ(fs_read_func(buffer, 8, file), 4);
  EXPECT_EQ(buffer[0], 2);
  EXPECT_EQ(fs_close_func(file), 0);
  EXPECT_EQ(fs_open_func("missing.bin", "rb"), nullptr);
}

// Every language with the families the movies ask for: the file chosen is read by fontTools,
// whose family name and bold bit must be those of the row the rules pick.
TEST_F(FlashHooks, FontFilesFollowTheLanguage) {
  ASSERT_TRUE(kestrtest::writeMenuFontFiles(m_data.path()));
  StringManager::CreateStringManager();
  struct Ask {
    const char* family;
    bool bold;
  };
  const Ask asks[] = {{"Bitstream Vera Sans", false}, {"Bitstream Vera Sans", true},
                      {"Hemi Head FourTwentySix", true}, {"Hemi Head FourTwentySix", false}, {"Arial", false}};
  std::ostringstream json;
  json << "[";
  bool first = true;
  for (int language = 0; language <= 9; ++language) {
    StringManager::s_pStringManagerInstance->m_language = language;
    for (const Ask& ask : asks) {
      char buffer[256];
      ASSERT_TRUE(get_fontfile(ask.family, ask.bold, false, buffer, sizeof(buffer))) << language << ask.family;
      // The rows: Asian languages their own face; else the family's row, else the default.
      std::string family = "DejaVu Sans";
      bool bold = true;
      if (language == 6 || language == 8) {
        family = "WenQuanYi Zen Hei";
        bold = false;
      } else if (language == 9) {
        family = "NanumGothic";
        bold = false;
      } else if (std::string(ask.family) == "Bitstream Vera Sans") {
        family = "Bitstream Vera Sans";
        bold = ask.bold;
      } else if (std::string(ask.family) == "Hemi Head FourTwentySix" && !ask.bold) {
        family = "DejaVu Sans";  // the row itself: hemi_head_426.otf, a copy of DejaVu Sans Bold
      }
      json << (first ? "" : ",") << "{\"file\":\"" << m_data.file(buffer) << "\",\"family\":\"" << family
           << "\",\"bold\":" << (bold ? "true" : "false") << ",\"case\":\"" << language << " " << ask.family << "\"}";
      first = false;
    }
  }
  json << "]";
  // Korean asks for Vera and gets Nanum; French bold Hemi Head (no such row) the default's file.
  char buffer[256];
  StringManager::s_pStringManagerInstance->m_language = 9;
  ASSERT_TRUE(get_fontfile("Bitstream Vera Sans", false, false, buffer, sizeof(buffer)));
  EXPECT_STREQ(buffer, "NanumGothic.ttf");
  StringManager::s_pStringManagerInstance->m_language = 2;
  ASSERT_TRUE(get_fontfile("Hemi Head FourTwentySix", true, false, buffer, sizeof(buffer)));
  EXPECT_STREQ(buffer, "hemi_head_426.otf");
  // A file that does not open answers false; so does a buffer too small for the name.
  EXPECT_FALSE(get_fontfile("Bitstream Vera Sans", false, false, buffer, 4));
  StringManager::DestroyStringManager();

  m_data.write("fonts.json", json.str());
  const std::string command =
      "/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/menu/flash/font_oracle.py " + m_data.file("fonts.json");
  EXPECT_EQ(kestrtest::runCommand(command), 0) << command;
}

TEST_F(FlashHooks, AFontFileThatDoesNotOpenIsNoAnswer) {
  StringManager::CreateStringManager();
  StringManager::s_pStringManagerInstance->m_language = 1;
  char buffer[256];
  EXPECT_FALSE(get_fontfile("Bitstream Vera Sans", false, false, buffer, sizeof(buffer)));
  EXPECT_STREQ(buffer, "Vera.ttf");
  StringManager::DestroyStringManager();
}

class FlashTextureNames : public VivozuFixture {
 protected:
  void SetUp() override {
    VivozuFixture::SetUp();
    SetFlashTextureDriver(m_device->getVideoDriver());
    StringManager::CreateStringManager();
    // Plain names resolve in the data folder, as in the game.
    char directory[4096];
    if (getcwd(directory, sizeof(directory))) m_savedDirectory = directory;
    ASSERT_TRUE(m_device->getFileSystem()->changeWorkingDirectoryTo(m_data.path().c_str()));
  }
  void TearDown() override {
    if (!m_savedDirectory.empty() && chdir(m_savedDirectory.c_str()) != 0) ADD_FAILURE() << m_savedDirectory;
    StringManager::DestroyStringManager();
    SetFlashTextureDriver(nullptr);
    VivozuFixture::TearDown();
  }
  // The names asked, in order (misses from the engine's log, then the one found), and the
  // texture returned.
  std::string lookups(const char* name) {
    kestrtest::EngineLogCapture logs;
    strova::video::ITexture* texture = SwfTextureLoader(name, 0, 0);
    return misses(logs.all()) + "=> " + (texture ? texture->getName().c_str() : "null");
  }
  // The texture files the engine's log says it could not find, in order.
  static std::string misses(const std::string& log) {
    std::string out;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
      const std::string miss = "Could not find texture file: ";
      const size_t at = line.find(miss);
      if (at != std::string::npos) out += line.substr(at + miss.size()) + " ";
    }
    return out;
  }
  void image(const char* name) {
    const uint8_t grey[3] = {128, 128, 128};
    m_data.write(name, kestrtest::solidTga(grey));
  }
  std::string m_savedDirectory;
};

TEST_F(FlashTextureNames, HighResolutionVariantsAndTheirFallbacks) {
  for (const char* file : {"Hud.tga", "Garage_hires.tga", "Menu.tga", "CarSelect_new.tga", "Loading02.tga"})
    image(file);
  struct Case {
    int language;
    std::string name;
    std::string asked;
  };
  const std::string longName = std::string(140, 'x') + ".tga", longExtension = "a." + std::string(20, 'e');
  const std::vector<Case> cases = {
      {1, "Hud.tga", "=> Hud.tga"},                      // a low-resolution name: no variant
      {1, "Garage.tga", "=> Garage_hires.tga"},
      {1, "Menu.tga", "Menu_hires.tga => Menu.tga"},
      {1, "CarSelect_new.tga", "CarSelect_hires.tga => CarSelect_new.tga"},
      {8, "Loading02.tga", "Loading02_chinese_hires.tga => Loading02.tga"},
      {1, "Loading02.tga", "Loading02_hires.tga => Loading02.tga"},
      {8, "02.tga", "02_chinese_hires.tga 02.tga => null"},  // occurs within Loading02.tga
      // The chosen name is the requested one: asked for twice, as the fallback is.
      {1, "Career.tga", "Career.tga Career.tga => null"},
      {1, "eer.tga", "eer.tga eer.tga => null"},             // occurs within Career.tga
      {1, "Sponsors.tga", "Sponsors.tga Sponsors.tga => null"},
      {1, "noextension", "noextension => null"},             // no '.': the requested name only
      {1, longName, longName + " => null"},                  // past the 128-byte name
      {1, longExtension, longExtension + " => null"},        // past the 16-byte extension
  };
  for (const Case& c : cases) {
    StringManager::s_pStringManagerInstance->m_language = c.language;
    EXPECT_EQ(lookups(c.name.c_str()), c.asked) << c.name;
  }
}

// While a race's loading screen loads its movie, every named bitmap of the movie asks for
// the track's loading picture instead; a menu's loading screen and later lookups ask for
// the names themselves.
TEST_F(FlashTextureNames, RaceLoadsShowTheTracksLoadingPicture) {
  // The sample loading movie, whose one named bitmap is "Loading02".
  m_data.write(kestrtest::menuSampleFileName(9), kestrtest::menuSample(9)->write(true));
  FlashDataBase* db = Game::GetFlashDB();
  db->WriteToDB<double>(DB_TRACK_ID, 999);  // no track has it
  const swfcore::texture_loader_callback saved = swfcore::get_texture_loader_callback();
  swfcore::register_texture_loader_callback(&SwfTextureLoader);
  std::string race, menu;
  {
    kestrtest::EngineLogCapture logs;
    Loading::Start(true);
    race = misses(logs.all());
  }
  Loading::ResetForTests();
  {
    kestrtest::EngineLogCapture logs;
    Loading::Start(false);
    menu = misses(logs.all());
  }
  Loading::ResetForTests();
  swfcore::register_texture_loader_callback(saved);
  EXPECT_EQ(race, "_loading_hires.tga Loading02 ");
  EXPECT_EQ(menu, "Loading02 ");  // no extension: the requested name only
  EXPECT_EQ(lookups("Hud.tga"), "Hud.tga Hud.tga => null");
  FlashDataBase::ManageInstance(true);  // the next user gets a fresh data base
}

TEST_F(FlashTextureNames, TheDriverAndManagerStatesComeBack) {
  strova::video::IVideoDriver* driver = m_device->getVideoDriver();
  strova::video::CTextureManager* textures = driver->getTextureManager();
  driver->setOption(strova::video::IVideoDriver::EVDO_MIPMAPS, true);
  driver->setOption(strova::video::IVideoDriver::EVDO_FORCE_COMMIT_TEXTURES, false);
  textures->setCreationFlags(0x40);
  const uint32_t options = driver->getOptions();
  lookups("Garage.tga");
  EXPECT_EQ(driver->getOptions(), options);
  EXPECT_EQ(textures->getCreationFlags(), 0x40u);
}

}  // namespace
}  // namespace vivozutest
