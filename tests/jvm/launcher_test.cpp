// The JVM launcher as ./run.sh runs it: a real JVM under -Xcheck:jni loads the library,
// every class's nativeInit resolves its methods, the render thread draws headless frames
// on Mesa with a script of touches, keys, sensors, pause and resume.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

using LauncherTest = RunFolderTest;

// "frames=<n> mean_ms=<x.xx> worst_ms=<y.yy> states=...\n", one line; n in *frames.
// The launcher's closing host line: how often nativeCanInterrupt was asked and answered
// 1, and how many explicit swaps came through GameRenderer.swapEGLBuffers.
bool hostCounts(const std::string& err, int* asked, int* answeredOne, int* swaps) {
  const size_t at = err.find("nativeCanInterrupt answered 1 on ");
  if (at == std::string::npos) return false;
  return std::sscanf(err.c_str() + at, "nativeCanInterrupt answered 1 on %d of %d calls; %*d frames saved; %d explicit swaps",
                     answeredOne, asked, swaps) == 3;
}

// The line goes on with the states entered and their frame counts (" states=A,B
// state_frames=1,2"), checked by the shipped-run tests.
bool isSummary(const std::string& out, int* frames) {
  double mean = 0, worst = 0;
  char tail = 0;
  if (std::sscanf(out.c_str(), "frames=%d mean_ms=%lf worst_ms=%lf%c", frames, &mean, &worst, &tail) != 4) return false;
  char canonical[128];
  std::snprintf(canonical, sizeof(canonical), "frames=%d mean_ms=%.2f worst_ms=%.2f states=", *frames, mean, worst);
  return out.rfind(canonical, 0) == 0 && out.find('\n') == out.size() - 1 && out.find(" state_frames=") != std::string::npos;
}

bool pngSize(const std::string& path, unsigned* width, unsigned* height) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  *width = image.width;
  *height = image.height;
  png_image_free(&image);
  return true;
}

// Whether every colour byte of the image is 0 (the screen cleared to black).
bool pngAllBlack(const std::string& path) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
  for (unsigned char b : pixels)
    if (b != 0) return false;
  return !pixels.empty();
}

TEST_F(LauncherTest, RunsThreeHundredHeadlessFramesWithAScript) {
  write("script.txt",
        "# slot event\n"
        "0 touch down 10 10 0\n"
        "4 touch down 100 120 0\n"
        "5 touch move 110 125 0\n"
        "6 touch up 110 125 0\n"
        "7 key down 4\n"
        "7 key up 4\n"
        "8 key down 82\n"
        "9 accel 0.5 -0.25 9.81\n"
        "9 orient 1 2 3\n"
        "20 pause\n"
        "30 resume\n"
        "40 text player one\n");
  // Paced frames: the loading screen paces itself on the real-time clock, so unpaced, a
  // quiet machine runs all 300 frames before the start has swapped even once more.
  const Outcome r = runCommand("'" + source + "/scripts/launch.sh' '" + build + "' --data '" + dir + "/data' --out '" +
                               dir + "/frames' --script '" + dir + "/script.txt' --width 320 --height 200" +
                               " --save-every 50 --frame-ms 16",
                           dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.err;

  // Exactly one line on standard output: the summary.
  int frames = 0;
  EXPECT_TRUE(isSummary(r.out, &frames)) << r.out;
  EXPECT_EQ(frames, 300);
  // The render thread had a real OpenGL ES context.
  EXPECT_NE(r.err.find("host: OpenGL: OpenGL ES"), std::string::npos) << r.err;
  // nativeCanInterrupt was asked before every frame slot and always said 1: at least the
  // 300 frames and the 10 slots of the pause; a busy machine adds slots while the front
  // end loads (the loading screen paces itself on the real-time clock).
  int asked = 0, answeredOne = 0, swaps = 0;
  ASSERT_TRUE(hostCounts(r.err, &asked, &answeredOne, &swaps)) << r.err;
  EXPECT_EQ(answeredOne, asked);
  EXPECT_GE(asked, 310);
  // Swaps through GameRenderer.swapEGLBuffers: the loading screen's start and its frames
  // while the front end loads (at least one), and the library's resume screen.
  EXPECT_GE(swaps, 3) << r.err;
  // No method lookup failed and the JNI checker found nothing.
  EXPECT_EQ(r.err.find("not found"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;

  // The game's device drew through the OpenGL ES 2 driver, and the screen it cleared at
  // start stays clear: nothing else draws yet.
  EXPECT_EQ(r.err.find("no OpenGL ES 2 driver"), std::string::npos) << r.err;
  for (int frame = 50; frame <= 300; frame += 50) {
    char name[64];
    std::snprintf(name, sizeof(name), "/frames/frame_%05d.png", frame);
    unsigned w = 0, h = 0;
    ASSERT_TRUE(pngSize(dir + name, &w, &h)) << name;
    EXPECT_EQ(w, 320u);
    EXPECT_EQ(h, 200u);
    EXPECT_TRUE(pngAllBlack(dir + name)) << name;
  }
}

// A figure of a step's log line ("host: step <name>: resident <n> kB, render thread
// allocated <m> bytes"): the number after the field's name, -1 if the line or field is missing.
long long stepFigure(const std::string& err, const std::string& name, const std::string& field) {
  const std::string key = "host: step " + name + ": ";
  const size_t at = err.find(key);
  if (at == std::string::npos) return -1;
  const std::string line = err.substr(at, err.find('\n', at) - at);
  const size_t f = line.find(" " + field + " ");
  return f == std::string::npos ? -1 : std::atoll(line.c_str() + f + field.size() + 2);
}

// The frame a step came at, from its standard output line ("step <name> state=... frame=<n>").
int stepFrame(const std::string& out, const std::string& name) {
  const size_t at = out.find("step " + name + " ");
  if (at == std::string::npos) return -1;
  const size_t f = out.find(" frame=", at);
  return f == std::string::npos ? -1 : std::atoi(out.c_str() + f + 7);
}

// Frames written as PNG files in the main menu: what the launcher's Java side makes for
// each saved frame is neither kept nor a fresh frame-sized image left for the collector,
// which would grow the heap's young generation (and the process) by megabytes a frame until
// the collector came round. So a run saving every fifth frame allocates on the render thread
// hardly more than the same run saving every tenth: the extra saved frames cost next to
// nothing each. The thread's allocation count is what the run does, not when the collector
// runs or how far it lets the heap grow: the machine's load moves neither. Both runs have
// saved a frame (and so made the encoder's buffers) before the first step.
TEST_F(LauncherTest, SavingFramesMakesNoFrameSizedGarbage) {
  write("script.txt",
        "20 step first GS_MenuMain 4 300\n"
        "450 step last GS_MenuMain 4 300\n");
  const int every[2] = {10, 5};
  long long allocated[2] = {0, 0};
  int saved[2] = {0, 0};
  for (int run = 0; run < 2; ++run) {
    const Outcome r = runCommand("'" + source + "/scripts/launch.sh' '" + build + "' --data '" + dir + "/data' --out '" +
                                     dir + "/frames' --script '" + dir + "/script.txt' --frames 460 --save-every " +
                                     std::to_string(every[run]) + " --frame-ms 16",
                                 dir + "/stderr.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const int first = stepFrame(r.out, "first"), last = stepFrame(r.out, "last");
    ASSERT_GE(first, every[0]) << r.out;
    ASSERT_GT(last, first) << r.out;
    const long long before = stepFigure(r.err, "first", "allocated"), after = stepFigure(r.err, "last", "allocated");
    ASSERT_GT(before, 0) << r.err;
    ASSERT_GE(after, before) << r.err;
    allocated[run] = after - before;
    // Each step's figure is taken after its frame was saved.
    saved[run] = last / every[run] - first / every[run];
  }
  const int extra = saved[1] - saved[0];
  ASSERT_GT(extra, 30);
  // Under a hundredth of an 800 x 480 frame's RGBA pixels for each saved frame.
  EXPECT_LT(static_cast<double>(allocated[1] - allocated[0]) / extra, 800 * 480 * 4 / 100.0)
      << allocated[1] << " bytes saving " << saved[1] << " frames, " << allocated[0] << " saving " << saved[0];
  unsigned width = 0, height = 0;
  EXPECT_TRUE(pngSize(dir + "/frames/frame_00450.png", &width, &height));
  EXPECT_EQ(width, 800u);
  EXPECT_EQ(height, 480u);
}

TEST_F(LauncherTest, ScriptedTouchesFromTheInputThreadAllReachTheTouchScreenInOrderAndAreLoggedOnlyWhenVerbose) {
  // Slots 0 to 2 are the frames whose input the library drops; then one touch of pointer 5
  // moves in bursts of several events per slot, interleaved with the frames.
  std::string script = "10 touch down 100 100 5\n";
  std::string expected = "V Touch: 0 (100, 100) controller 0\n";
  int x = 100;
  for (int slot = 11; slot < 40; ++slot) {
    for (int k = 0; k < 1 + slot % 4; ++k) {
      ++x;
      script += std::to_string(slot) + " touch move " + std::to_string(x) + " " + std::to_string(200 - x) + " 5\n";
      expected += "V Touch: 1 (" + std::to_string(x) + ", " + std::to_string(200 - x) + ") controller 0\n";
    }
  }
  script += "40 touch up " + std::to_string(x) + " 0 5\n";
  // The release reaches the game twice: in its frame and in the next, when the touch goes.
  const std::string release = "V Touch: 2 (" + std::to_string(x) + ", 0) controller 0\n";
  expected += release + release;
  write("script.txt", script);
  // The touch lines are verbose logging: a plain run leaves them out, --verbose writes them.
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "plain run");
    const Outcome r = runCommand("'" + source + "/scripts/launch.sh' '" + build + "' --frames 60 --save-every 0 --script '" +
                                     dir + "/script.txt' --data '" + dir + "/data'" + (verbose ? " --verbose" : ""),
                                 dir + "/stderr.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string touches;
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("V Touch: ", 0) == 0) touches += line + "\n";
    }
    EXPECT_EQ(touches, verbose ? expected : "");
  }
}

TEST_F(LauncherTest, ARelativeFrameFolderIsTheLaunchFoldersThoughTheLibraryMovesTheWorkingDirectory) {
  const Outcome r = runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                                   "' --frames 20 --save-every 10 --out frames --data data",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  unsigned w = 0, h = 0;
  EXPECT_TRUE(pngSize(dir + "/frames/frame_00020.png", &w, &h)) << r.err;
}

TEST_F(LauncherTest, RelativePathsAreTakenFromTheStartFolderForTheAudioScriptFramesAndData) {
  // The game moves the process into its data folder while it starts, before the sound
  // output opens its WAV file.
  // A step the boot always reaches: no input that a fast start could turn into a pause.
  write("script.txt", "0 step boot GS_Init - 60\n");
  // The shipped sample data, so the game starts its sound as ./run.sh does.
  ASSERT_EQ(std::system(("cp -r '" + build + "/data' '" + dir + "/data'").c_str()), 0);
  const Outcome r = runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                                   "' --frames 30 --save-every 30 --out frames --data data --script script.txt" +
                                   " --audio audio.wav",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("cannot write"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("step boot"), std::string::npos) << r.out;
  const std::string wav = readFile(dir + "/audio.wav");
  ASSERT_GE(wav.size(), 44u) << r.err;
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 4), "WAVE");
  unsigned w = 0, h = 0;
  // The run ends with its last step: the step's frame is in the relative frame folder.
  EXPECT_TRUE(pngSize(dir + "/frames/boot.png", &w, &h)) << r.err;
}

TEST_F(LauncherTest, AScriptThatEndsPausedEndsTheRun) {
  write("script.txt", "10 pause\n");
  const Outcome r = runCommand("'" + source + "/scripts/launch.sh' '" + build + "' --frames 300 --save-every 0 --script '" +
                               dir + "/script.txt'",
                           dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  int frames = 0;
  EXPECT_TRUE(isSummary(r.out, &frames)) << r.out;
  EXPECT_EQ(frames, 10);
  EXPECT_NE(r.err.find("the application stays paused"), std::string::npos) << r.err;
}

TEST_F(LauncherTest, ABadScriptLineIsReportedWithItsNumber) {
  write("script.txt", "0 touch down 1 2 0\n3 jump\n");
  const Outcome r = runCommand("'" + source + "/scripts/launch.sh' '" + build + "' --script '" + dir + "/script.txt'",
                           dir + "/stderr.txt");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("line 2: unknown event 'jump'"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
}

// Frames paced like a display's refresh: the game's clock advances with them, so the
// initialisation state hands over to the front end, which leaves its one-byte marker in
// the data folder.
TEST_F(LauncherTest, PacedFramesBootThroughTheInitialisationStateIntoTheFrontEnd) {
  const Outcome r = runCommand("'" + source + "/scripts/launch.sh' '" + build + "' --frames 100 --frame-ms 5" +
                                   " --save-every 0 --data '" + dir + "/data'",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  int frames = 0;
  EXPECT_TRUE(isSummary(r.out, &frames)) << r.out;
  EXPECT_EQ(frames, 100);
  EXPECT_EQ(readFile(dir + "/data/filev9_int"), std::string(1, '\0')) << r.err;
  EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
}

// Reads a PNG as RGB rows; false when it cannot.
bool readRgb(const std::string& path, std::vector<unsigned char>* pixels, unsigned* width, unsigned* height) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  pixels->resize(PNG_IMAGE_SIZE(image));
  *width = image.width;
  *height = image.height;
  return png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr) != 0;
}

// With the frame-statistics line asked for, every frame shows it on the shipped data
// folder: green (a light load) in the skin's default font "font_simple1.bmp", starting at
// (10, 10), over whatever the front end draws.
TEST_F(LauncherTest, TheFrameStatisticsLineShowsInTheDefaultFontWhenAskedFor) {
  ASSERT_EQ(std::system(("cp -r '" + build + "/data' '" + dir + "/data'").c_str()), 0);
  const Outcome r = runCommand("'" + source + "/scripts/launch.sh' '" + build + "' --show-fps --frames 60" +
                                   " --save-every 20 --width 320 --height 200 --data '" + dir + "/data' --out '" + dir +
                                   "/frames'",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("font_simple1.bmp"), std::string::npos) << r.err;  // no line about a missing font
  for (int frame = 20; frame <= 60; frame += 20) {
    char name[64];
    std::snprintf(name, sizeof(name), "/frames/frame_%05d.png", frame);
    std::vector<unsigned char> rgb;
    unsigned w = 0, h = 0;
    ASSERT_TRUE(readRgb(dir + name, &rgb, &w, &h)) << name;
    unsigned left = w, right = 0, top = h, bottom = 0, bright = 0;
    for (unsigned y = 0; y < h; ++y) {
      for (unsigned x = 0; x < w; ++x) {
        const unsigned char* p = &rgb[(y * w + x) * 3];
        // The glyphs' covered pixels are the line's pure green; the menus have none.
        if (!(p[1] > 200 && p[0] < 60 && p[2] < 60)) continue;
        ++bright;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    // The y axis of the image runs down the screen as the 2D coordinates do.
    EXPECT_GE(left, 10u) << name;
    EXPECT_LE(left, 12u) << name;
    EXPECT_GE(top, 10u) << name;
    EXPECT_LE(top, 14u) << name;
    EXPECT_LT(bottom, 30u) << name;
    // "FPS: n | DrawCalls3D: n | Tris: n" is some 30 glyphs wide.
    EXPECT_GT(right, 150u) << name;
    EXPECT_GT(bright, 80u) << name;
  }
}

// On the shipped data the post-effect chain and every state's fade are the game's own (no
// line says they are waiting); a pause and resume rebuilds the chain, and the frame after
// the resume screen is the frame before the pause again (ImageMagick's pixel count of
// differences).
TEST_F(LauncherTest, APauseAndResumeReloadsThePostEffectsAndTheScreenComesBack) {
  ASSERT_EQ(std::system(("cp -r '" + build + "/data' '" + dir + "/data'").c_str()), 0);
  write("script.txt", "20 pause\n30 resume\n");
  // Paced frames: the game clock, not the machine's speed, decides how far the start has
  // gone by frame 20 (unpaced, a fast machine is still on its first page there).
  const Outcome r = runCommand("'" + source + "/scripts/launch.sh' '" + build + "' --frames 40 --frame-ms 16 --save-every 1" +
                                   " --width 320 --height 200 --data '" + dir + "/data' --out '" + dir +
                                   "/frames' --script '" + dir + "/script.txt'",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(unwiredLines(r.err), std::vector<std::string>()) << r.err;
  EXPECT_EQ(r.err.find("no \"PostEffect.bdae\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("PostEffects: render target made again"), std::string::npos) << r.err;
  // The loading screen's start and its frames (at least one), and the resume screen.
  int asked = 0, answeredOne = 0, swaps = 0;
  ASSERT_TRUE(hostCounts(r.err, &asked, &answeredOne, &swaps)) << r.err;
  EXPECT_GE(swaps, 3) << r.err;
  // Frame 20 is the last before the pause; the resume screen's movie shows from frame 21
  // until the textures are back, some ten frames; frame 40 is the game's again.
  const Outcome same = runCommand("compare -metric AE '" + dir + "/frames/frame_00020.png' '" + dir +
                                      "/frames/frame_00040.png' null:",
                                  dir + "/compare.txt");
  EXPECT_EQ(same.err, "0") << same.out << same.err;  // the metric goes to standard error
}

// A Java class that lacks one of the methods the library calls back makes its nativeInit
// fail loudly: a log line and the Java exception, which ends the launcher.
TEST_F(LauncherTest, AMissingJavaMethodFailsTheStart) {
  const std::string java = KESTR_JAVA;
  const Outcome r = runCommand("'" + java + "' -Xcheck:jni -Djava.awt.headless=true -Djava.library.path='" + build +
                               "/src:" + build + "/host' -cp '" + std::string(KESTR_BROKEN_JAR) + ":" + KESTR_HOST_JAR +
                               "' com.kestrune.android.Vantel.KestrV9QPGame.host.HostMain --frames 3",
                           dir + "/stderr.txt");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("QZResLoader.nativeInit: static method getResourceLength(Ljava/lang/String;)I not found"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("java.lang.NoSuchMethodError"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("frames="), std::string::npos);
}

}  // namespace

// The Wi-Fi address for network play on one machine: four numbers 0 to 255, else the
// launcher refuses to start.
TEST_F(LauncherTest, AWifiAddressThatIsNotFourBytesIsRefused) {
  for (const char* bad : {"1.2.3", "1.2.3.256", "1.2.3.x", "1.2.3.4.5"}) {
    const Outcome r = runCommand("'" + source + "/scripts/launch.sh' '" + build + "' --wifi-ip " + bad + " --frames 1",
                                 dir + "/stderr.txt");
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find("--wifi-ip must be A.B.C.D"), std::string::npos) << r.err;
  }
}

// Without a script the shipped data shows the title screen, whose intro lets the game go
// on by itself, and then the main menu in the garage. Frames are told apart by the sample
// movies' pixels: the title screen's blue start button over the whole screen (its grey
// Korean-only clip stays hidden in the other languages); the main menu's heads-up movie with
// the page tag of its controller's state in the top left corner, over the garage's stand.
TEST_F(LauncherTest, WithoutAScriptTheTitleScreenLeadsToTheMainMenu) {
  ASSERT_EQ(std::system(("cp -r '" + build + "/data' '" + dir + "/data'").c_str()), 0);
  const Outcome r = runCommand("'" + source + "/scripts/launch.sh' '" + build + "' --frames 400 --frame-ms 16" +
                                   " --save-every 2 --data '" + dir + "/data' --out '" + dir + "/frames'",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  auto near = [](const unsigned char* p, int r, int g, int b) {
    return std::abs(p[0] - r) <= 8 && std::abs(p[1] - g) <= 8 && std::abs(p[2] - b) <= 8;
  };
  int firstTitle = -1, firstMenu = -1;
  for (int frame = 2; frame <= 400; frame += 2) {  // every other frame: the 1.5 s title is seen
    char name[64];
    std::snprintf(name, sizeof(name), "/frames/frame_%05d.png", frame);
    std::vector<unsigned char> rgb;
    unsigned w = 0, h = 0;
    ASSERT_TRUE(readRgb(dir + name, &rgb, &w, &h)) << name;
    auto at = [&](float mx, float my) {  // a point of the 480 x 320 movies on the frame
      const unsigned x = static_cast<unsigned>(mx * w / 480), y = static_cast<unsigned>(my * h / 320);
      return &rgb[(y * w + x) * 3];
    };
    const bool title = near(at(240, 160), 32, 96, 192) && near(at(440, 300), 32, 96, 192);
    const unsigned char* tag = at(3, 3);  // the page tag of one of the controller's four states
    const bool tagged = near(tag, 192, 48, 48) || near(tag, 48, 192, 48) || near(tag, 48, 48, 192) || near(tag, 192, 192, 48);
    const bool menu = tagged && near(at(420, 200), 40, 40, 45);
    if (title && firstTitle < 0) firstTitle = frame;
    if (menu && firstMenu < 0) firstMenu = frame;
  }
  ASSERT_GT(firstTitle, 0) << "no frame shows the title screen";
  ASSERT_GT(firstMenu, 0) << "no frame shows the main menu";
  EXPECT_LT(firstTitle, firstMenu);
}
