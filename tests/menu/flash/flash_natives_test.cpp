// The nine natives as movies call them: strings split at the first ':', sounds, cursor
// objects, the language change, the data base and what a plain FlashFX answers.
#include <algorithm>
#include <string>

#include "flash_manager_fixture.h"
#include "game/sound/Audio.h"
#include "game/sound/SoundManager.h"
#include "menu/FlashDataBase.h"
#include "menu/StringManager.h"
#include "platform/state/BaseState.h"
#include "support/StringPackWriter.h"

using flashtest::FlashManagerTest;

namespace {

// A movie whose probe() calls the natives and keeps their answers on the root.
std::vector<unsigned char> probeMovie(const std::string& body) {
  // The body becomes the code of probe(), so a test can run any script against the natives. The
  // root and panel record onChangeLanguage, while panel.inner has no such function, so a language
  // change also meets a clip without a handler.
  kestrtest::MenuMovieWriter movie(480, 320, 30);
  movie.clip("panel", 10, 10, 50, 50);
  movie.clip("panel.inner", 5, 5, 20, 20);
  movie.function("onChangeLanguage", {"language"});
  movie.function("panel.onChangeLanguage", {"language"});
  movie.function("probe", {}, body);
  std::vector<unsigned char> bytes = movie.write(true);
  EXPECT_FALSE(bytes.empty()) << movie.error();
  return bytes;
}

// Adds string packs to the manager fixture, and helpers that run a script in a movie object the
// test owns, outside the manager's slots. Such an object must stay alive until its results are
// read.
class FlashNativesTest : public FlashManagerTest {
 protected:
  void SetUp() override {
    FlashManagerTest::SetUp();
    // The packs must be in the data folder before InitStrings asks for language 1, and the folder
    // becomes the working directory in the base SetUp.
    kestrtest::writeStringPackSamples(data.path());
    StringManager::s_pStringManagerInstance->InitStrings(1);
  }
  // The probe movie in a movie object of its own, probe() run once.
  void run(swfcore::FlashFX& movie, const std::string& body) {
    // Each run overwrites the same file, so a test can probe several scripts in turn. The bare
    // name resolves because the data folder is the working directory.
    data.write("probe.swf", probeMovie(body));
    movie.Load("probe.swf", nullptr);
    // A failure here leaves run() but not the test that called it.
    ASSERT_NE(movie.GetRoot(), nullptr);
    movie.Update(0, false);
    movie.InvokeASCallback("_root", "probe", nullptr, 0);
  }
  // Does for a plain FlashFX what variable() does for a movie of the manager. A name the script
  // never set reads as "undefined", which differs from an empty answer. The movie must be loaded,
  // since the root is not checked.
  std::string result(swfcore::FlashFX& movie, const char* name) {
    swfcore::sprite_instance* root = swfcore::cast_to<swfcore::sprite_instance>(movie.GetFlashRoot());
    swfcore::bx_string buffer;
    return root->get_environment()->get_variable(swfcore::bx_string(name), swfcore::with_stack()).to_string(&buffer).c_str();
  }
};

// With one or two arguments the last one is looked up, so the 'X' before the key changes nothing.
// No argument, three arguments or a text without a colon give an empty string.
TEST_F(FlashNativesTest, GetStringSplitsTheLastTextAtItsFirstColon) {
  const std::string table = kestrtest::kSampleStringTables[2];
  const std::string label = kestrtest::sampleString(0, 2, 5);
  const std::string text = kestrtest::sampleString(1, 2, 5);
  const std::string key = table + ":" + label;
  const std::string longTable(64, 'T');
  // The longest part that fits: 63 characters and the closing zero fill 64 bytes.
  const std::string tableFits(63, 'T');
  FlashFXHandler movie;
  run(movie, "_root.one = getString('" + key + "'); _root.two = getString('X', '" + key + "');" +
                 " _root.none = getString(); _root.three = getString('a', 'b', 'c');" +
                 " _root.nocolon = getString('" + table + label + "');" +
                 " _root.longtable = getString('" + longTable + ":" + label + "');" +
                 " _root.longlabel = getString('" + table + ":" + std::string(64, 'L') + "');" +
                 " _root.fits = getString('" + tableFits + ":" + label + "');");
  EXPECT_EQ(result(movie, "one"), text);
  EXPECT_EQ(result(movie, "two"), text);
  EXPECT_EQ(result(movie, "none"), "");
  EXPECT_EQ(result(movie, "three"), "");
  EXPECT_EQ(result(movie, "nocolon"), "");
  // Parts of 64 bytes or more would overrun the split buffers: they match nothing.
  EXPECT_EQ(result(movie, "longtable"), "");
  EXPECT_EQ(result(movie, "longlabel"), "");
  // 63 bytes fit and go to the string manager, which knows no such table.
  const char* unknown = StringManager::s_pStringManagerInstance->GetString(tableFits.c_str(), label.c_str());
  EXPECT_EQ(result(movie, "fits"), unknown ? unknown : "");
}

TEST_F(FlashNativesTest, SoundsCursorsKeysAndArgumentRules) {
  FlashFXHandler movie;
  // The handler holds the HUD sample first, so run() loads the probe into an object that has
  // already been used.
  movie.Load("main_menu_2d_hud.swf", nullptr);
  // The script covers each native with good and bad arguments in a single call of probe(), and the
  // checks below read the answers back one by one. The sound name comes from the audio table
  // itself, so it is certain to be known.
  run(movie, "_root.known = playSound('" + std::string(Audio::AUDIO_ID_NAME[609]) + "', 1, true);"
             " _root.unknown = playSound('no_such_sound', 1, true); _root.nothing = playSound();"
             " _root.stopped = stopSound(''); _root.stopall = stopSound();"
             " var a = getCursorState(1); var b = getCursorState(1); _root.same = (a == b);"
             " _root.x1 = a.x; _root.s1 = a.state; _root.outside = getCursorState(7); _root.negative = getCursorState(-1);"
             " _root.key = getKeyState(3, 4); _root.lang = setLanguage(); _root.lang2 = setLanguage('a', 'b');"
             " _root.set0 = setGameData(); _root.get0 = getGameData(); _root.glyphs = preloadGlyphs();");
  EXPECT_EQ(result(movie, "known"), "true");
  EXPECT_EQ(result(movie, "unknown"), "false");
  EXPECT_EQ(result(movie, "nothing"), "false");
  EXPECT_EQ(result(movie, "stopped"), "true");
  EXPECT_EQ(result(movie, "stopall"), "true");
  // Both calls for controller 1 gave the same object, not two with equal content.
  EXPECT_EQ(result(movie, "same"), "true");
  EXPECT_EQ(result(movie, "s1"), "0");
  // Four objects serve four controllers: any other number answers undefined.
  EXPECT_EQ(result(movie, "outside"), "undefined");
  EXPECT_EQ(result(movie, "negative"), "undefined");
  EXPECT_EQ(result(movie, "key"), "0");
  // setLanguage takes exactly one argument: none and two are both refused.
  EXPECT_EQ(result(movie, "lang"), "false");
  EXPECT_EQ(result(movie, "lang2"), "false");
  EXPECT_EQ(result(movie, "set0"), "false");
  EXPECT_EQ(result(movie, "get0"), "false");
  EXPECT_EQ(result(movie, "glyphs"), "true");

  // The same object, refreshed with the controller's current cursor at each call.
  VivozuVE::Cursor cursor;
  cursor.x = 120;
  cursor.y = 80;
  cursor.state = 1;
  // Hands the cursor to controller 1. The script object shows it after the next GetCursorState,
  // which copies position and state into its members.
  movie.UpdateCursor(cursor, 1);
  swfcore::as_object* first = movie.GetCursorState(1);
  swfcore::as_value x, state;
  first->get_member(swfcore::bx_stringi("x"), &x);
  first->get_member(swfcore::bx_stringi("state"), &state);
  EXPECT_EQ(x.to_number(), 120.0);
  EXPECT_EQ(state.to_number(), 1.0);
  EXPECT_EQ(movie.GetCursorState(1), first);
  movie.Unload();
  EXPECT_EQ(movie.GetCursorState(1), nullptr) << "made again after the next load";
}

// The natives can be called on the base class too, but they answer false or an empty string and
// leave the data base alone. The next test runs the same setGameData on a FlashFXHandler, where it
// does write.
TEST_F(FlashNativesTest, APlainFlashFXKeepsTheDefaults) {
  swfcore::FlashFX movie;
  run(movie, "_root.set = setGameData('buttonClick', {buttonClick: 'btn_back'});"
             " _root.text = getString('MENU_TEXTS:CAREER'); _root.sound = playSound('x');");
  EXPECT_EQ(result(movie, "set"), "false");
  EXPECT_EQ(result(movie, "text"), "");
  EXPECT_EQ(result(movie, "sound"), "false");
  EXPECT_STREQ(Game::GetFlashDB()->ReadFromDBString(DB_BUTTON_CLICK), "");
}

// The name appears twice, as the title of the data and as the member of the object that holds the
// value. The data base entry then reads "btn_back".
TEST_F(FlashNativesTest, SetGameDataWritesTheDataBase) {
  FlashFXHandler movie;
  run(movie, "_root.set = setGameData('buttonClick', {buttonClick: 'btn_back'});");
  EXPECT_EQ(result(movie, "set"), "true");
  EXPECT_STREQ(Game::GetFlashDB()->ReadFromDBString(DB_BUTTON_CLICK), "btn_back");
}

TEST_F(FlashNativesTest, SetLanguageReachesTheCallingMoviesSpritesTwice) {
  // Replaces the HUD sample before the menu is entered, because the file is read at that point.
  // The probe then runs in a movie the manager knows, which a language change from the manager can
  // reach.
  data.write("main_menu_2d_hud.swf", probeMovie("_root.done = setLanguage('french');"));
  enter(19);
  FlashFXHandler* hud = movieOf(FLASH_MAIN_MENU_2D_HUD);
  // Leaves out calls recorded during loading, which would spoil the counts below.
  calls(hud);
  hud->InvokeASCallback("_root", "probe", nullptr, 0);
  EXPECT_EQ(variable(hud, "done"), "true");
  EXPECT_EQ(StringManager::s_pStringManagerInstance->m_language, 2);
  // Counts the calls for the root and the panel apart, by the full recorded text with its path.
  int root = 0, panel = 0;
  for (const std::string& call : calls(hud)) {
    root += call == "onChangeLanguage(french)";
    panel += call == "panel.onChangeLanguage(french)";
  }
  // Once from the manager's language change, once from the native itself.
  EXPECT_EQ(root, 2);
  EXPECT_EQ(panel, 2);
}

}  // namespace

namespace {

// The current game state of the test: it notes the movie's events and data titles in
// order, and may consume every event.
class TapState : public BaseState {
 public:
  void StateCreate() override {}
  void StateDestroy(bool) override {}
  void StateOnFlashEvent(VivozuVEEvent& event) override {
    // The event is noted before it is consumed, so seen is complete in both modes.
    seen.push_back("event " + std::to_string(event.type));
    if (consume) event.handled = true;
  }
  // Just the title is kept. Events and data go into the same list, which is what lets a test
  // compare their order.
  void StateOnSetGameData(const char* name, swfcore::FlashFXData&) override { seen.push_back(std::string("data ") + name); }
  std::vector<std::string> seen;
  bool consume = false;
};

// Puts the recording state on the stack and enters menu 19, whose HUD has the button to tap.
class TapTest : public FlashManagerTest {
 protected:
  void SetUp() override {
    FlashManagerTest::SetUp();
    Game::GetStateStack()->PushState(&state);
    enter(19);
  }
  void TearDown() override {
    // The stack was given the address of a fixture member, so it is emptied before the base class
    // takes the game down.
    Game::GetStateStack()->PopAllStates();
    FlashManagerTest::TearDown();
  }
  // A tap on "btn_joystick_stand" (428, 220, 44 x 40) of the 2D HUD, which the garage walk
  // shows, one frame down and one up.
  void tap() {
    // The point is the middle of the button: 428 + 44 / 2 = 450 and 220 + 40 / 2 = 240.
    swf()->SWFDispatchTouchEvent(TOUCH_EVENT_PRESS, 450, 240, 0);
    // The press needs a frame of its own, since the movie learns of touches in the update. The ten
    // frames after the release, 340 ms, give the button's script time to run.
    swf()->SWFUpdate(34);
    swf()->SWFDispatchTouchEvent(TOUCH_EVENT_RELEASE, 450, 240, 0);
    for (int i = 0; i < 10; ++i) swf()->SWFUpdate(34);
  }
  TapState state;
};

// The button's script calls setGameData, so "data buttonClick" in the list marks the moment the
// movie handled the tap.
TEST_F(TapTest, TheGameStateSeesATapBeforeTheMoviesHandler) {
  tap();
  const auto data = std::find(state.seen.begin(), state.seen.end(), "data buttonClick");
  ASSERT_NE(data, state.seen.end());
  // The search stops at the data entry, so a release noted after it does not count. Getting data
  // back means that none came before.
  EXPECT_NE(std::find(state.seen.begin(), data, "event " + std::to_string(VivozuVE::EVENT_RELEASE)), data)
      << "the release reached the state first";
  EXPECT_STREQ(Game::GetFlashDB()->ReadFromDBString(DB_BUTTON_CLICK), "btn_joystick_stand");
}

// The state notes the tap but marks each event as handled, so the button's script does not run and
// no data title follows.
TEST_F(TapTest, AnEventTheStateConsumesNeverReachesTheMovie) {
  state.consume = true;
  tap();
  // Shows that the tap did arrive. Without this, a tap that missed everything would pass the check
  // below.
  EXPECT_FALSE(state.seen.empty());
  EXPECT_EQ(std::find(state.seen.begin(), state.seen.end(), "data buttonClick"), state.seen.end());
}

}  // namespace
