// MovieClipLoader run as scripts: files of a temporary data folder (one written by ffmpeg)
// loaded into clips of the root's timeline, the events a listener records in their order
// with their arguments, frame by frame.
#include <deque>

#include "clip_movie.h"
#include "support/TempDataFolder.h"
#include "swfcore/player_hooks.h"

namespace {

using namespace swfcore;
using scripttest::traced;

// Files read whole from the disk and served from memory that outlives the test's movies.
std::deque<std::vector<unsigned char>>& served() {
  static std::deque<std::vector<unsigned char>> s_files;
  return s_files;
}
bx_file* open_from_disk(const char* path) {
  std::vector<unsigned char> bytes = kestrtest::readWholeFile(path);
  if (bytes.empty()) return nullptr;
  served().push_back(bytes);
  return new (swf::MEMHINT_DEFAULT)
      bx_file(bx_file::memory_buffer, static_cast<int>(served().back().size()), served().back().data());
}

const char* kRecorder = R"(
_root.stop();
function show(c) { if (c == null) { return 'null'; } return c._name; }
var rec = {};
rec.onLoadStart = function (c) { trace('start ' + c); };
rec.onLoadError = function (c, e) { trace('error ' + c + ' ' + e); };
rec.onLoadInit = function (c) { trace('init ' + show(c)); };
rec.onLoadProgress = function (c, a, b) { trace('progress ' + show(c) + ' ' + a + ' ' + b); };
rec.onLoadComplete = function (c, a, b) { trace('complete ' + show(c) + ' ' + a + ' ' + b); };
var l = new MovieClipLoader();
trace('listening ' + l.addListener(rec));
)";

class MovieClipLoader : public scripttest::ClipMovie {
 protected:
  void SetUp() override {
    ClipMovie::SetUp();
    register_file_opener_callback(&open_from_disk);
    kestrtest::SwfHeader header;
    header.frameCount = 2;
    loaded = kestrtest::writeSwfFile(header, {{1, {}}, {1, {}}, {0, {}}}, false);
    folder.write("loaded.swf", loaded);
    // A header that claims more bytes than the file holds: the load never completes.
    std::vector<unsigned char> cut = loaded;
    cut[4] = static_cast<unsigned char>(cut.size() + 100);
    folder.write("short.swf", cut);
    p->set_workdir(folder.path().c_str());
  }
  void TearDown() override {
    reset_player_hooks();
    ClipMovie::TearDown();
  }

  // What each of the next advances traced, lines joined by " | ".
  std::vector<std::string> frames(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
      traced().clear();
      stage->advance(1.0f / 30, false);
      std::string joined;
      for (const std::string& line : traced()) joined += (joined.empty() ? "" : " | ") + line;
      out.push_back(joined);
    }
    return out;
  }

  kestrtest::TempDataFolder folder;
  std::vector<unsigned char> loaded;
};

TEST_F(MovieClipLoader, AMissingFileReportsAnErrorAndNothingElse) {
  run_clips(std::string(kRecorder) + "trace(l.loadClip('missing.swf', mc)); trace(l.loadClip('loaded.swf'));");
  EXPECT_EQ(traced(), (std::vector<std::string>{"listening true", "error undefined URLNotFound", "false", "false"}));
  EXPECT_EQ(frames(2), (std::vector<std::string>{"", ""}));
}

// A url that climbs out of the data folder is refused before any file is opened.
TEST_F(MovieClipLoader, AUrlLeavingTheDataFolderIsRefused) {
  // Out of the folder and back into it: the file exists, the name still climbs.
  std::string base = folder.path().substr(0, folder.path().size() - 1);
  base = base.substr(base.rfind('/') + 1);
  run_clips(std::string(kRecorder) + "trace(l.loadClip('../" + base + "/loaded.swf', mc));");
  EXPECT_EQ(traced(), (std::vector<std::string>{"listening true", "error undefined URLNotFound", "false"}));
  EXPECT_TRUE(logged("refused: the name leaves the data folder"));
  EXPECT_EQ(frames(1), (std::vector<std::string>{""}));
}

TEST_F(MovieClipLoader, ALoadIntoANamedClipPlacesItOnTheNextAdvance) {
  run_clips(std::string(kRecorder) + "trace(l.loadClip('loaded.swf', mc));");
  EXPECT_EQ(traced(), (std::vector<std::string>{"listening true", "start undefined", "true"}));
  sprite_instance* before = clip("mc");
  const int depth = before->get_depth();
  const std::string n = std::to_string(loaded.size());
  EXPECT_EQ(frames(2), (std::vector<std::string>{"init mc | progress mc " + n + " " + n + " | complete mc " + n + " " + n,
                                                 ""}));
  sprite_instance* after = clip("mc");
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  EXPECT_EQ(after->get_depth(), depth);
  EXPECT_EQ(after->get_file_bytes(), static_cast<int>(loaded.size()));
  // The pass that found nothing pending took the loader off the root's list.
  EXPECT_EQ(stage->m_listener.size(), 0);
}

TEST_F(MovieClipLoader, ATargetThatIsNothingStillReportsWithNull) {
  run_clips(std::string(kRecorder) + "trace(l.loadClip('loaded.swf', 'nowhere'));");
  const std::string n = std::to_string(loaded.size());
  EXPECT_EQ(frames(1), (std::vector<std::string>{"init null | progress null " + n + " " + n + " | complete null " + n +
                                                 " " + n}));
  EXPECT_EQ(clip("mc")->get_file_bytes(), 0);
}

// One of the two is ffmpeg's own movie: its byte counts are the file's size as written.
TEST_F(MovieClipLoader, TwoLoadsInOneFrameCompleteInTheirOrder) {
  const int status = kestrtest::runCommand("cd '" + folder.path() +
                                           "' && ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=10 -frames:v 2 "
                                           "-c:v mjpeg ff.swf");
  if (status != 0) GTEST_SKIP() << "ffmpeg could not write the movie";
  const std::string f = std::to_string(folder.read("ff.swf").size());
  const std::string n = std::to_string(loaded.size());
  run_clips(std::string(kRecorder) + "l.loadClip('loaded.swf', mc); l.loadClip('ff.swf', other); trace('two');");
  EXPECT_EQ(frames(1), (std::vector<std::string>{"init mc | progress mc " + n + " " + n + " | complete mc " + n + " " + n +
                                                 " | init other | progress other " + f + " " + f +
                                                 " | complete other " + f + " " + f}));
  EXPECT_EQ(clip("other")->get_file_bytes(), std::stoi(f));
}

TEST_F(MovieClipLoader, ProgressUnloadAndALoaderWithoutListeners) {
  run_clips(
      "_root.stop(); var e = _root.createEmptyMovieClip('e', 5); var g = new MovieClipLoader();"
      "trace(g.getProgress(e).bytesLoaded + ' ' + g.getProgress(e).bytesTotal + ' ' + g.getProgress(5) + ' ' +"
      "g.getProgress());"
      "trace(g.addListener() + ' ' + g.removeListener() + ' ' + g.removeListener({}) + ' ' + g.unloadClip());"
      "trace(g.loadClip('loaded.swf', other));"
      "_root.later = function () { trace(g.getProgress(other).bytesTotal); trace(g.unloadClip(other) + ' ' + _root.other); };");
  EXPECT_EQ(traced(), (std::vector<std::string>{"0 0 null null", "false false true false", "true"}));
  frames(1);
  traced().clear();
  root_clip()->call_method("later", nullptr, 0);
  EXPECT_EQ(traced(), (std::vector<std::string>{std::to_string(loaded.size()), "true undefined"}));
}

// loadMovie goes through the environment's loader: the file replaces the clip at once.
TEST_F(MovieClipLoader, LoadMovieReplacesTheClipWithTheFile) {
  run_clips("_root.stop(); trace(mc.loadMovie('loaded.swf') + ' ' + mc.getBytesTotal()); other.loadMovie('missing.swf');"
            "trace(other.getBytesTotal());");
  EXPECT_EQ(traced(), (std::vector<std::string>{"undefined " + std::to_string(loaded.size()), "0"}));
  ASSERT_NE(clip("mc"), nullptr);
  EXPECT_EQ(clip("mc")->get_file_bytes(), static_cast<int>(loaded.size()));
}

// The placed clip was a plain pointer: a load that never completes kept reporting a clip
// that had been removed and freed. Held weakly, a gone clip reads as null.
TEST_F(MovieClipLoader, ALoadThatNeverCompletesOutlivesItsClip) {
  run_clips(std::string(kRecorder) + "trace(l.loadClip('short.swf', mc));"
            "_root.drop = function () { mc.removeMovieClip(); };");
  const std::string claimed = std::to_string(loaded.size() + 100);
  const std::vector<std::string> first = frames(2);
  ASSERT_NE(clip("mc"), nullptr);
  const std::string n = std::to_string(clip("mc")->get_loaded_bytes());
  EXPECT_LT(clip("mc")->get_loaded_bytes(), static_cast<int>(loaded.size()) + 100);
  EXPECT_EQ(first, (std::vector<std::string>{"init mc | progress mc " + n + " " + claimed,
                                             "progress mc " + n + " " + claimed}));
  root_clip()->call_method("drop", nullptr, 0);
  collect();
  EXPECT_EQ(frames(1), (std::vector<std::string>{"progress null " + n + " " + claimed}));
}

}  // namespace
