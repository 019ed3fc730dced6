// The wrapper's life cycle and its operations on characters, on menu movies loaded through
// the game's file callbacks.
#include <cmath>
#include <cstdio>
#include <cstring>

#include <android/log.h>
#include <kestrhost/log_capture.h>

#include "game/render/CustomSceneManager.h"
#include "swfcore/as/player.h"
#include "swfcore/player_context.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/bitmap_glyph_provider.h"
#include "swfcore/text/font_file.h"
#include "swfcore/text/glyph_texture_cache.h"
#include "vivozu_fixture.h"

namespace vivozutest {
namespace {

using swfcore::character;

// Each test writes a small movie in memory, loads it through the fixture and drives the wrapper by
// dotted paths. It then checks the outcome through the player's own characters, through script
// variables or through the captured log. Most tests start from the movie built here, and some add
// functions or frame scripts before loading it. The usual order is write, load, then one played
// frame, so that the stop() on the panel's first frame has run before anything is asserted. The
// writer counts frames from 1 and the player from 0, so the label "open" on frame 3 is reached as
// frame 2.
kestrtest::MenuMovieWriter PanelMovie() {
  kestrtest::MenuMovieWriter w(256, 256, 30);
  w.clip("panel", 10, 20, 40, 30, 0xFF0000);
  w.clip("panel.icon", 5, 5, 10, 10, 0x00FF00);
  w.frameLabel("panel", 3, "open");
  w.frameScript("panel", 1, "stop();");
  w.clip("single", 0, 0, 4, 4);
  w.text("panel", "txtTitle", "title");
  w.function("onShow", {"a", "b"});
  w.function("panel.who", {}, "_root.whoThis = this._name;");
  w.button("menu.btnOk", 0, 100, 50, 20);
  return w;
}

class VivozuMovie : public VivozuFixture {};

TEST_F(VivozuMovie, LoadSetsTheWorkDirectoryAndTheContext) {
  kestrtest::MenuMovieWriter w = PanelMovie();
  ASSERT_TRUE(load(w));
  const std::string folder = m_data.path();
  EXPECT_EQ(m_movie->GetPlayer()->get_workdir(), folder);
  EXPECT_EQ(m_movie->GetContext(), m_movie->GetFlashRoot());
  EXPECT_EQ(m_movie->GetPlayer()->m_userdata, m_movie.get());
  EXPECT_EQ(m_movie->GetPath(), m_data.file("menu.swf"));

  // A backslash separates too; no separator sets no work directory.
  struct Case {
    const char* path;
    const char* workdir;
  };
  // The work directory keeps its separator: "menus/main.swf" gives "menus/". It is set even though
  // no root comes out of these loads, so a work directory is no sign that a movie is there.
  const Case cases[] = {{"menus/main.swf", "menus/"}, {"a\\b.swf", "a\\"}, {"plain.swf", ""}};
  for (const Case& c : cases) {
    VivozuVE other;
    other.Load(c.path, nullptr);
    EXPECT_EQ(other.GetPlayer()->get_workdir(), std::string(c.workdir)) << c.path;
    EXPECT_EQ(other.GetRoot(), nullptr);
    EXPECT_EQ(other.GetContext(), nullptr);
  }
}

TEST_F(VivozuMovie, AMissingMovieLeavesEverythingEmptyAndHarmless) {
  m_movie->Load("missing.swf", nullptr);
  EXPECT_EQ(m_movie->GetRoot(), nullptr);
  EXPECT_EQ(m_movie->GetFlashRoot(), nullptr);
  // From here on no call has a root to work on. Those without an expectation check only that they
  // return normally; the lookups must answer null or false.
  m_movie->Update(33, false);
  m_movie->Render();
  m_movie->SetViewport(0, 0, 10, 10);
  m_movie->SetBounds(0, 0, 10, 10, swfcore::root::SCALE_FIT);
  EXPECT_EQ(m_movie->Find("_root"), nullptr);
  EXPECT_FALSE(m_movie->ReplaceTexture("x", nullptr));
  touch(1, 1, 1);
}

// A movie that cannot load says so in one error line of the game's log, naming its file;
// a whole movie says nothing.
TEST_F(VivozuMovie, AMovieThatCannotLoadGivesOneErrorLineNamingIt) {
  kestrtest::MenuMovieWriter w = PanelMovie();
  // The same movie in both stored forms, so that whole and truncated input is tried on the
  // compressed and on the plain reading path.
  const std::vector<unsigned char> compressed = w.write(true);
  const std::vector<unsigned char> plain = w.write(false);
  const struct {
    const char* name;
    std::vector<unsigned char> bytes;  // empty: no file
    int errorLines;
  } cases[] = {
      {"a whole compressed movie", compressed, 0},
      {"a whole plain movie", plain, 0},
      {"a compressed movie cut in half", {compressed.begin(), compressed.begin() + compressed.size() / 2}, 1},
      {"a plain movie cut in half", {plain.begin(), plain.begin() + plain.size() / 2}, 1},
      {"bytes that are no movie", std::vector<unsigned char>(plain.size(), 0x5A), 1},
      {"no file", {}, 1},
  };
  const std::string file = m_data.file("main_menu_2d_hud.swf");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file of the previous case has to go first. The "no file" case skips the write below, and
    // would otherwise load the bytes left by the case before it.
    std::remove(file.c_str());
    if (!c.bytes.empty()) m_data.write("main_menu_2d_hud.swf", c.bytes);
    // A new capture for each case, opened before the wrapper exists, so that the count starts at
    // zero and covers the whole load.
    kestrhost::LogCapture capture;
    VivozuVE movie;
    movie.Load(file.c_str(), nullptr);
    int errors = 0;
    for (const kestrhost::LogLine& line : capture.lines()) {
      // Android priorities rise with severity, so this passes over warnings and below and counts
      // fatal lines along with errors.
      if (line.prio < ANDROID_LOG_ERROR) continue;
      ++errors;
      EXPECT_NE(line.text.find("main_menu_2d_hud.swf"), std::string::npos) << line.text;
    }
    EXPECT_EQ(errors, c.errorLines);
  }
}

TEST_F(VivozuMovie, UpdateAdvancesByTheMillisecondsAndUnloadEmpties) {
  kestrtest::MenuMovieWriter w = PanelMovie();
  // Functions made by the writer record their calls in the script variable "calls". With the call
  // on both root frames, each frame the root plays adds one entry, whichever of the two it is.
  w.function("countFrame", {});
  w.frameScript("", 1, "countFrame();");
  w.frameScript("", 2, "countFrame();");
  ASSERT_TRUE(load(w));
  auto ticks = [&] {
    const std::string calls = variable("calls");
    int count = 0;
    // Counts the entries by searching again from one character past the last hit:
    // "countFrame(),countFrame()" gives 2. The text cannot overlap itself, so nothing is counted
    // twice.
    for (size_t at = calls.find("countFrame()"); at != std::string::npos; at = calls.find("countFrame()", at + 1)) ++count;
    return count;
  };
  m_movie->Update(0, false);  // the first call plays a frame: the remainder starts at 1 s
  EXPECT_EQ(ticks(), 1);
  m_movie->Update(5000, false);  // without catch-up one frame, the rest of the time dropped
  EXPECT_EQ(ticks(), 2);
  // 5000 ms at 30 frames a second is 5 * 30 = 150 frames, on top of the 2 already counted.
  m_movie->Update(5000, true);  // with it every due frame: 150 of 1/30 s
  EXPECT_GE(ticks(), 2 + 149);  // the remainder carried over may add one
  EXPECT_LE(ticks(), 2 + 151);

  // Gives the controller a current character, so that the null expected after Unload shows that it
  // was cleared and not that it was never set.
  m_movie->SetFocus("menu.btnOk", 0);
  ASSERT_NE(m_movie->GetCurrentCharacter(0), nullptr);
  m_movie->Unload();
  EXPECT_EQ(m_movie->GetRoot(), nullptr);
  EXPECT_EQ(m_movie->GetPlayer(), nullptr);
  EXPECT_EQ(m_movie->GetCurrentCharacter(0), nullptr);
  EXPECT_STREQ(m_movie->GetPath(), "");

  // The same wrapper must take another movie after Unload. Finding "other" but not "panel" shows
  // that nothing of the first movie is still searched.
  kestrtest::MenuMovieWriter second(128, 128, 30);
  second.clip("other", 0, 0);
  ASSERT_TRUE(load(second, "second.swf"));
  EXPECT_NE(m_movie->Find("other"), nullptr);
  EXPECT_EQ(m_movie->Find("panel"), nullptr);
}

TEST_F(VivozuMovie, InitializeRunsOnceAndTheDeprecatedFormsLog) {
  swfcore::player_context* first = VivozuVE::s_default_context;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_glyph_provider->m_glyph_cache, nullptr);  // sizes 0: no caches
  EXPECT_EQ(first->m_bitmap_glyph_provider->m_glyph_cache, nullptr);
  // The sizes differ from those of the existing context, yet a second Initialize must neither
  // replace it nor apply them: the pointer stays the same.
  VivozuVE::InitializationParameters other;
  other.glyphCacheWidth = other.glyphCacheHeight = 256;
  VivozuVE::Initialize(other);
  EXPECT_EQ(VivozuVE::s_default_context, first);

  VivozuVE::InitializationParameters sized;
  // A cache needs both its sizes above zero. 256 by 256 makes the glyph cache, while 128 by 0
  // leaves the bitmap cache null.
  sized.glyphCacheWidth = 256;
  sized.glyphCacheHeight = 256;
  sized.bitmapGlyphCacheWidth = 128;
  sized.bitmapGlyphCacheHeight = 0;  // one size 0: no bitmap cache
  swfcore::player_context* context = VivozuVE::CreateContext(sized);
  EXPECT_NE(context->m_glyph_provider->m_glyph_cache, nullptr);
  EXPECT_EQ(context->m_bitmap_glyph_provider->m_glyph_cache, nullptr);
  VivozuVE::DestroyContext(context);
  VivozuVE::DestroyContext(nullptr);

  // Emptied so that the comparison sees just the two deprecation lines, in call order. Neither
  // call may touch the default context, which is checked after them.
  log().clear();
  VivozuVE::Initialize(static_cast<strova::video::IVideoDriver*>(nullptr));
  VivozuVE::InitializeGlyphTextureCache(1, 1);
  EXPECT_EQ(log(), (std::vector<std::string>{
                       "VivozuVE::Initialize(swfcore::video_driver* videoDriver) deprecated. Use "
                       "VivozuVE::Initialize(InitializationParameters& parameters) instead.",
                       "VivozuVE::InitializeGlyphTextureCache(int width, int height) deprecated. Use "
                       "VivozuVE::Initialize(InitializationParameters& parameters) instead."}));
  EXPECT_EQ(VivozuVE::s_default_context, first);
}

TEST_F(VivozuMovie, FramesLabelsAndAnimationEnds) {
  kestrtest::MenuMovieWriter w = PanelMovie();
  ASSERT_TRUE(load(w));
  frames(1);
  // An unknown label must fail before the play state changes. The panel was stopped by its own
  // script, so a wrongly applied "play" argument would show as PLAY.
  EXPECT_FALSE(m_movie->GotoFrame("panel", "nowhere", true));
  EXPECT_EQ(clip("panel")->get_play_state(), character::STOP);  // left alone
  // "open" is the last of the panel's three frames, index 2, and standing on the last frame is
  // what counts as the animation being over.
  EXPECT_TRUE(m_movie->GotoFrame("panel", "open", false));
  EXPECT_EQ(frameOf("panel"), 2);
  EXPECT_TRUE(m_movie->IsAnimOver("panel"));
  EXPECT_TRUE(m_movie->GotoFrame("panel", 0, true));
  EXPECT_EQ(frameOf("panel"), 0);
  EXPECT_EQ(clip("panel")->get_play_state(), character::PLAY);
  EXPECT_FALSE(m_movie->IsAnimOver("panel"));
  EXPECT_TRUE(m_movie->PlayAnim("panel", "open"));
  EXPECT_EQ(clip("panel")->get_play_state(), character::PLAY);
  EXPECT_TRUE(m_movie->IsAnimOver("single"));  // one frame
  EXPECT_EQ(m_movie->GetFrameCount("panel"), 3);
  // A text field has no frames: its count is 0 and going to a frame fails. A path that finds
  // nothing is likewise reported as not over.
  EXPECT_EQ(m_movie->GetFrameCount("panel.txtTitle"), 0);
  EXPECT_FALSE(m_movie->GotoFrame("panel.txtTitle", 0, true));
  EXPECT_FALSE(m_movie->IsAnimOver("nothing"));
}

TEST_F(VivozuMovie, PlacementAndColourOperations) {
  kestrtest::MenuMovieWriter w = PanelMovie();
  ASSERT_TRUE(load(w));
  frames(1);
  character* panel = find("panel");
  swfcore::matrix mirrored;
  // A negative horizontal scale is lost if a matrix is taken apart into scale and rotation and
  // built again. SetPosition may therefore change only the translation column.
  mirrored.set_scale_rotation(-2.0f, 0.5f, 0.0f);
  panel->set_matrix(mirrored);
  ASSERT_EQ(m_movie->SetPosition("panel", 12.5f, NAN), panel);
  const swfcore::matrix& m = panel->get_matrix();
  EXPECT_FLOAT_EQ(m.m_[0][0], -2.0f);  // the mirrored scale stays
  EXPECT_FLOAT_EQ(m.m_[1][1], 0.5f);
  // Positions go in as pixels and are stored in twips, 20 to the pixel: 12.5 * 20 = 250.
  EXPECT_FLOAT_EQ(m.m_[0][2], 250.0f);
  EXPECT_FLOAT_EQ(m.m_[1][2], 0.0f);  // not finite: 0

  m_movie->SetColorTransform("panel", 0x80FF4000u, 0x0A141E28u);
  const swfcore::cxform& cx = panel->get_cxform();
  // Both colours are read as alpha, red, green, blue from the top byte down, while the rows here
  // run red, green, blue, alpha. 0x80FF4000 multiplies by 255, 64, 0 and 128 over 255; 0x0A141E28
  // adds 20, 30, 40 and 10.
  const float wanted[4][2] = {{1.0f, 20}, {64 / 255.0f, 30}, {0, 40}, {128 / 255.0f, 10}};
  for (int c = 0; c < 4; ++c) {
    EXPECT_FLOAT_EQ(cx.m_[c][0], wanted[c][0]) << c;
    EXPECT_FLOAT_EQ(cx.m_[c][1], wanted[c][1]) << c;
  }
  // SetAlpha replaces the whole transform: the tint is gone.
  ASSERT_EQ(m_movie->SetAlpha("panel", 0.5f), panel);
  EXPECT_FLOAT_EQ(panel->get_cxform().m_[0][0], 1.0f);
  EXPECT_FLOAT_EQ(panel->get_cxform().m_[0][1], 0.0f);
  EXPECT_FLOAT_EQ(m_movie->GetAlpha(panel), 0.5f);
  EXPECT_FLOAT_EQ(m_movie->GetAlpha(nullptr), 0.0f);

  swfcore::effect fx;
  swfcore::filter shadow;
  shadow.m_id = swfcore::filter::DROP_SHADOW;
  swfcore::filter blur;
  blur.m_id = swfcore::filter::BLUR;
  fx.m_filters.push_back(shadow);
  fx.m_filters.push_back(blur);
  panel->get_or_make_custom()->m_effect = fx;
  // The effect pointer has to refer to the copy held in the character's custom data, not to the
  // local fx, since it is kept after this statement and is read through get_effect below.
  panel->set_const_effect(&panel->get_custom()->m_effect);
  // The byte order here is the reverse of SetColorTransform's: red is the lowest byte, so
  // 0x44332211 gives red 0x11, green 0x22, blue 0x33 and alpha 0x44.
  m_movie->SetColorFilter("panel", 0, 0x44332211u);
  m_movie->SetColorFilter("panel", 1, 0xFFFFFFFFu);  // a blur keeps its colour
  m_movie->SetColorFilter("panel", 2, 0xFFFFFFFFu);  // no such filter
  const swfcore::filter_color& shadowColour = panel->get_effect().m_filters[0].m_color;
  EXPECT_EQ(shadowColour.m_r, 0x11);
  EXPECT_EQ(shadowColour.m_g, 0x22);
  EXPECT_EQ(shadowColour.m_b, 0x33);
  EXPECT_EQ(shadowColour.m_a, 0x44);
  EXPECT_EQ(panel->get_effect().m_filters[1].m_color.m_a, 0);
  EXPECT_EQ(panel->get_effect().m_filters.size(), 2);

  // These setters return the character they changed, or null when the path finds none, so a caller
  // can tell a missing clip from a change.
  EXPECT_EQ(m_movie->SetVisible("panel.icon", false), find("panel.icon"));
  EXPECT_FALSE(find("panel.icon")->get_visible());
  EXPECT_EQ(m_movie->SetVisible("nothing", false), nullptr);
  EXPECT_EQ(m_movie->SetPosition("nothing", 1, 1), nullptr);
}

TEST_F(VivozuMovie, EnablingPlaysItsLabelsUnlessAnimationsAreOff) {
  kestrtest::MenuMovieWriter w = PanelMovie();
  ASSERT_TRUE(load(w));
  frames(1);
  swfcore::sprite_instance* button = clip("menu.btnOk");
  m_movie->SetEnabled("menu.btnOk", false);
  EXPECT_EQ(frameOf("menu.btnOk"), button->get_frameid_from_label(swfcore::bx_stringi("disabled")));
  m_movie->SetEnabled("menu.btnOk", true);
  EXPECT_EQ(frameOf("menu.btnOk"), button->get_frameid_from_label(swfcore::bx_stringi("activated")));
  // No "activated" label: "focus_out".
  m_movie->SetEnabled("panel", false);
  m_movie->SetEnabled("panel", true);
  EXPECT_EQ(frameOf("panel"), 0);  // neither "disabled", "activated" nor "focus_out": untouched
  m_movie->SetInputBehavior(VivozuVE::INPUT_NO_ANIMATIONS);
  // Back to frame 0 first, so that a jump to "disabled" would be visible. Without animations the
  // frame must stay, while the button still stops taking mouse events.
  m_movie->GotoFrame(button, 0, false);
  EXPECT_EQ(m_movie->SetEnabled("menu.btnOk", false), button);
  EXPECT_EQ(frameOf("menu.btnOk"), 0);
  EXPECT_FALSE(VivozuVE::CanHandleMouseEvent(button));
  EXPECT_EQ(m_movie->SetEnabled("panel.txtTitle", false), nullptr);
}

TEST_F(VivozuMovie, TextsMembersAndScriptCalls) {
  kestrtest::MenuMovieWriter w = PanelMovie();
  ASSERT_TRUE(load(w));
  frames(1);
  EXPECT_TRUE(m_movie->SetText("panel.txtTitle", "Career", false));
  EXPECT_STREQ(m_movie->GetText("panel.txtTitle"), "Career");
  EXPECT_EQ(variable("panel.title"), "Career");  // the bound variable takes it too
  EXPECT_TRUE(m_movie->SetText("panel.txtTitle", nullptr, false));
  EXPECT_STREQ(m_movie->GetText("panel.txtTitle"), "");
  // A clip is not a text field: setting fails and reading gives null, which differs from the empty
  // string of a field that holds no text.
  EXPECT_FALSE(m_movie->SetText("panel", "x", false));
  EXPECT_EQ(m_movie->GetText("panel"), nullptr);
  EXPECT_TRUE(m_movie->FormatText("panel.txtTitle", "%d laps of %s", 3, "Harbour"));
  EXPECT_STREQ(m_movie->GetText("panel.txtTitle"), "3 laps of Harbour");

  m_movie->SetMember("panel", "score", 42);
  m_movie->SetMember("panel", "label", "fast");
  EXPECT_EQ(variable("panel.score"), "42");
  EXPECT_EQ(variable("panel.label"), "fast");
  // A local variable goes into the clip's script environment, so it is read back from there with
  // the clip's scope stack and not through the fixture's variable lookup.
  m_movie->SetLocalVariable("panel", "local", 7);
  swfcore::bx_string text;
  EXPECT_STREQ(clip("panel")->get_environment()->get_variable(swfcore::bx_string("local"), swfcore::with_stack())
                   .to_string(&text)
                   .c_str(),
               "7");
  m_movie->SetMember("nothing", "x", 1);

  swfcore::as_value args[2] = {swfcore::as_value(1), swfcore::as_value("two")};
  EXPECT_TRUE(m_movie->InvokeASCallback("_root", "onShow", args, 2));
  // A text field calls in its parent's environment, with the field as this.
  EXPECT_TRUE(m_movie->InvokeASCallback("panel.txtTitle", "who", nullptr, 0));
  EXPECT_EQ(variable("whoThis"), "txtTitle");
  // True says that the target character was found, not that the function exists. The missing
  // function leaves no entry in "calls", whereas a missing target returns false.
  EXPECT_TRUE(m_movie->InvokeASCallback("panel", "noSuchFunction", nullptr, 0));
  EXPECT_FALSE(m_movie->InvokeASCallback("nothing", "onShow", nullptr, 0));
  EXPECT_EQ(variable("calls"), "onShow(1,two),panel.who()");
}

// A formatted text past the shared buffer is cut at its last byte (and said once); a
// plain vsnprintf into a smaller copy would have been the fault.
TEST_F(VivozuMovie, FormattedTextsAreCutToTheBuffer) {
  kestrtest::MenuMovieWriter w = PanelMovie();
  ASSERT_TRUE(load(w));
  frames(1);
  const std::string big(9000, 'x');
  log().clear();
  EXPECT_TRUE(m_movie->FormatText("panel.txtTitle", "%s", big.c_str()));
  EXPECT_TRUE(m_movie->FormatHTML("panel.txtTitle", "%s", big.c_str()));
  int cutLines = 0;
  // Each comparison adds 0 or 1. Both calls above overrun the limit, yet at most one line may
  // report it.
  for (const std::string& line : log()) cutLines += line.find("was cut to 8191") != std::string::npos;
  EXPECT_LE(cutLines, 1);
  EXPECT_LE(std::strlen(m_movie->GetText("panel.txtTitle")), 8191u);
}

TEST_F(VivozuMovie, ClearFontsEmptiesEveryTextOfTheContext) {
  kestrtest::MenuMovieWriter w = PanelMovie();
  ASSERT_TRUE(load(w));
  VivozuVE second;
  second.Load(m_data.file("menu.swf").c_str(), nullptr);
  frames(1);
  // The fixture's frames() does not drive this second wrapper, so it needs its own update. 34 ms
  // is just over one frame at 30 a second (33.3 ms).
  second.Update(34, false);
  m_movie->SetText("panel.txtTitle", "one", false);
  second.SetText("panel.txtTitle", "two", false);
  // Null stands for the default context here, the one both wrappers were loaded into, so one call
  // empties the texts of both movies.
  VivozuVE::ClearFonts(nullptr);
  EXPECT_STREQ(m_movie->GetText("panel.txtTitle"), "");
  EXPECT_STREQ(second.GetText("panel.txtTitle"), "");
  EXPECT_EQ(m_movie->PreloadGlyphs("", "Bitstream Vera Sans", 12, false, false, nullptr), 0);
}

// The font file the device-font test's callback names (in the data folder, where the player
// opens fonts).
std::string& DeviceFontPath() {
  // The callback is a plain function and can capture nothing, so the test hands it the path
  // through this static. It must be set before the player first asks for a font.
  static std::string path;
  return path;
}
bool DeviceFont(const char*, bool, bool, char* path, int size) {
  std::snprintf(path, static_cast<size_t>(size), "%s", DeviceFontPath().c_str());
  return true;
}

// A code above U+FFFF has no glyph: cut to 16 bits, U+10041 would place "A" in the cache.
TEST_F(VivozuMovie, PreloadingACodeAboveU_FFFFPlacesNoGlyph) {
  m_data.write("DejaVuSans.ttf", kestrtest::readWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  DeviceFontPath() = m_data.file("DejaVuSans.ttf");
  swfcore::register_fontfile_callback(DeviceFont);
  VivozuVE::InitializationParameters sized;
  sized.videoDriver = driverForPlayer();
  sized.glyphCacheWidth = sized.glyphCacheHeight = 256;
  swfcore::player_context* context = VivozuVE::CreateContext(sized);
  kestrtest::MenuMovieWriter w = PanelMovie();
  std::vector<unsigned char> bytes = w.write(true);
  m_data.write("menu.swf", bytes);
  {
    // The inner block ends the movie's life before DestroyContext, because the movie was loaded
    // into that context and must not outlast it.
    VivozuVE movie;
    movie.Load(m_data.file("menu.swf").c_str(), context);
    ASSERT_NE(movie.GetRoot(), nullptr);
    swfcore::glyph_texture_cache* cache = context->m_glyph_provider->m_glyph_cache;
    ASSERT_NE(cache, nullptr);
    // 0x10041 cut to its low 16 bits is 0x41, the code of "A". The second call, with a real "A",
    // shows that font and cache do work, so the zero before it comes from the code being refused.
    movie.PreloadGlyphs("\xF0\x90\x81\x81", "Sans", 20, false, false, nullptr);  // U+10041
    EXPECT_EQ(cache->m_used_regions.size(), 0);
    movie.PreloadGlyphs("A", "Sans", 20, false, false, nullptr);
    EXPECT_EQ(cache->m_used_regions.size(), 1) << "the same font places \"A\" itself";
  }
  VivozuVE::DestroyContext(context);
}

TEST_F(VivozuMovie, TheHierarchyTraceHasItsThreeLineForms) {
  kestrtest::MenuMovieWriter w(64, 64, 30);
  w.clip("a", 0, 0, 4, 4);
  w.text("a", "t", "v");
  w.clip("hidden", 0, 0, 4, 4);
  ASSERT_TRUE(load(w));
  frames(1);
  m_movie->SetText("a.t", "hi", false);
  m_movie->SetVisible("hidden", false);
  log().clear();
  m_movie->TraceHierarchy(nullptr, VivozuVE::TRACE_VISIBLE_ONLY, 0);
  std::vector<std::string> shapes;
  for (std::string line : log()) {
    // Lines end in the character's address, which changes from run to run, so it is cut off before
    // comparing. The heading has none and stays whole.
    const size_t at = line.find(" @ 0x");
    if (at != std::string::npos) line = line.substr(0, at);
    shapes.push_back(line);
  }
  // The indent is 3 * depth + 1 spaces: 1 for the root, 4 for "a", 7 for what lies in it. The
  // unnamed "ch" is the clip's rectangle, and the hidden clip is absent.
  EXPECT_EQ(shapes, (std::vector<std::string>{"Hierarchy:", " sprite: '' f=0 PLAY", "    sprite: 'a' f=0 PLAY",
                                              "       ch: ''", "       edit: 't' text='hi'"}));
  // Flag 8: a character the player does not mark as active (needing advance) is skipped,
  // with what is below it.
  find("a")->set_need_advance(false);
  log().clear();
  m_movie->TraceHierarchy(nullptr, VivozuVE::TRACE_ACTIVE_ONLY | VivozuVE::TRACE_VISIBLE_ONLY, 0);
  // What remains is the heading and the root.
  EXPECT_EQ(log().size(), 2u);
}

// Below depth 85 the indent would pass its 256-byte buffer: it stops growing there.
TEST_F(VivozuMovie, DeepHierarchiesKeepTheIndentInItsBuffer) {
  kestrtest::MenuMovieWriter w(64, 64, 30);
  w.clip("top", 0, 0);
  ASSERT_TRUE(load(w));
  frames(1);
  character* deep = find("top");
  for (int level = 0; level < 100; ++level)
    deep = swfcore::cast_to<swfcore::sprite_instance>(deep)->add_empty_movieclip(swfcore::bx_string("n"), 1);
  log().clear();
  m_movie->TraceHierarchy(nullptr, 0, 0);
  // The heading, the root, "top" and the 100 nested clips, one line each.
  ASSERT_EQ(log().size(), 103u);
  size_t widest = 0;
  for (const std::string& line : log()) widest = std::max(widest, line.find_first_not_of(' '));
  // Depth 85 gives 3 * 85 + 1 = 256 spaces. The deepest clip, at depth 101, would need 304 if the
  // indent kept growing.
  EXPECT_EQ(widest, 3u * 85 + 1);
}

TEST_F(VivozuMovie, AContextThatLeavesTheStageBecomesTheRoot) {
  kestrtest::MenuMovieWriter w = PanelMovie();
  ASSERT_TRUE(load(w));
  frames(1);
  m_movie->SetContext(find("panel"));
  EXPECT_EQ(m_movie->GetContext(), find("panel"));
  swfcore::sprite_instance* root = swfcore::cast_to<swfcore::sprite_instance>(m_movie->GetFlashRoot());
  // Taking the context off the stage must not leave the wrapper holding a removed character: it
  // falls back to the root. Finding "menu.btnOk", which was never below the panel, shows that
  // searches start from the root again.
  root->remove_display_object(find("panel"));
  EXPECT_EQ(m_movie->GetContext(), m_movie->GetFlashRoot());
  EXPECT_NE(m_movie->Find("menu.btnOk"), nullptr);
}

// The player's handler finds the wrapper through the calling character's player.
TEST_F(VivozuMovie, FsCommandsReachTheListener) {
  kestrtest::MenuMovieWriter w(64, 64, 30);
  w.clip("a", 0, 0);
  ASSERT_TRUE(load(w));
  frames(1);
  swfcore::fscommand_callback handler = swfcore::get_fscommand_callback();
  ASSERT_NE(handler, nullptr);
  handler(find("a"), "quit", "now");
  // Without a calling character there is no player to lead to a wrapper, so this command is
  // dropped and the listener sees only "quit".
  handler(nullptr, "lost", "");
  EXPECT_EQ(seen(), (std::vector<std::string>{"fscommand:quit:now"}));
}

}  // namespace
}  // namespace vivozutest

namespace vivozutest {
namespace {

// The showcase car reads a movie's characters through the wrapper: their alpha, their
// visibility and the characters under them.
TEST_F(VivozuMovie, TheShowcaseCarReadsTheWrappersCharacters) {
  kestrtest::MenuMovieWriter w = PanelMovie();
  ASSERT_TRUE(load(w));
  // The showcase takes the wrapper as an untyped pointer, so it has to be exactly the VivozuVE
  // object's address.
  void* movie = m_movie.get();
  m_movie->Update(34, false);
  swfcore::character* panel = m_movie->Find("panel");
  ASSERT_NE(panel, nullptr);
  // A value other than the full alpha of an untouched clip, so that a reader returning a default
  // would not pass.
  m_movie->SetAlpha("panel", 0.25f);
  Showcase showcase;
  EXPECT_FLOAT_EQ(showcase.GetAlpha(movie, panel), 0.25f);
  EXPECT_TRUE(showcase.IsVisible(movie, panel));
  EXPECT_EQ(showcase.Find(movie, find("panel"), "txtTitle"), find("panel.txtTitle"));
}

}  // namespace
}  // namespace vivozutest
