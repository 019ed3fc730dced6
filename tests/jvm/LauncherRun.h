// What the launcher tests share: running a command with its standard error kept in a
// file, the environment a java run of the instrumented library needs, the step lines a
// run prints, reading the PNG frames and measuring the sound file the launcher writes.
#pragma once

#include <gtest/gtest.h>
#include <dirent.h>
#include <png.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace launcherrun {

// A java run of the instrumented library: the sanitizer runtime goes first, SIGSEGV is
// the JVM's, and LeakSanitizer's tracer faults inside the JVM at exit. The library's own
// operator new and delete (zeroed blocks from the C heap) bind inside it, while the
// standard library's string code in the process takes the sanitizer's operator new: a
// block made there and freed here is one heap either way, so that pairing is not a fault.
inline void prepareJavaEnvironment() {
#ifdef KESTR_LIBASAN
  setenv("LD_PRELOAD", KESTR_LIBASAN, 1);
  setenv("ASAN_OPTIONS", "handle_segv=0:detect_leaks=0:alloc_dealloc_mismatch=0", 1);
#endif
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The strings of a string-pack file: a 16-bit table count, fifteen 32-bit text sizes, then
// per table with text its 16-bit string count, 16-bit offsets and the zero-ended strings.
inline std::vector<std::vector<std::string>> readStringPack(const std::string& path) {
  const std::string bytes = readFile(path);
  std::vector<std::vector<std::string>> tables(15);
  auto u16 = [&](size_t at) { return at + 2 <= bytes.size() ? unsigned(uint8_t(bytes[at])) | unsigned(uint8_t(bytes[at + 1])) << 8 : 0u; };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  size_t at = 2 + 15 * 4;
  for (int t = 0; t < 15; ++t) {
    const unsigned size = u32(2 + size_t(t) * 4);
    if (size == 0) continue;
    const unsigned count = u16(at);
    const size_t text = at + 2 + count * 2;
    for (unsigned i = 0; i < count; ++i) {
      const size_t from = text + u16(at + 2 + i * 2);
      const size_t end = bytes.find('\0', from);
      if (from >= bytes.size() || end == std::string::npos) break;
      tables[t].push_back(bytes.substr(from, end - from));
    }
    at = text + size;
  }
  return tables;
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// The command's exit status and standard output; its standard error goes to errFile and
// is read back.
inline Outcome runCommand(const std::string& command, const std::string& errFile) {
  Outcome r;
  FILE* p = popen((command + " 2>" + errFile).c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), p)) > 0) r.out.append(buf, n);
  const int rc = pclose(p);
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.err = readFile(errFile);
  return r;
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The log lines in which a component says that what it calls was never registered or
// created for it ("no Wi-Fi address source registered: ...", "No scene manager creator:
// ..."): a run of the whole game has every one of them in place.
inline std::vector<std::string> unwiredLines(const std::string& log) {
  std::vector<std::string> out;
  for (const std::string& line : lines(log))
    if (line.find(" registered: ") != std::string::npos || line.find(" creator: ") != std::string::npos)
      out.push_back(line);
  return out;
}

// The run's first lines are its steps, one a line in the script's order, each
// "step <name> state=<state> page=<page> frame=<n>" with the given name and state text
// ("GS_Race page=24"), at non-decreasing frames; then the summary. lastFrame gets the
// last step's frame.
inline void expectStepLines(const std::vector<std::string>& out, const char* const (*expected)[2], size_t steps,
                            int* lastFrame = nullptr) {
  ASSERT_EQ(out.size(), steps + 1);
  int last = 0;
  for (size_t i = 0; i < steps; ++i) {
    const std::string head = std::string("step ") + expected[i][0] + " state=" + expected[i][1] + " frame=";
    ASSERT_EQ(out[i].rfind(head, 0), 0u) << out[i];
    const int frame = std::atoi(out[i].c_str() + head.size());
    EXPECT_GE(frame, last) << out[i];
    last = frame;
  }
  if (lastFrame) *lastFrame = last;
}

// What sox prints for the file (or a trimmed part of it) under the field's name ("RMS
// amplitude", "Length (seconds)"); -1 when it prints nothing there.
inline double soxStat(const std::string& wav, const std::string& effects, const char* field) {
  FILE* p = popen(("sox '" + wav + "' -n " + effects + " stat 2>&1").c_str(), "r");
  if (p == nullptr) return -1;
  std::string out;
  char buf[1024];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), p)) > 0) out.append(buf, n);
  pclose(p);
  const size_t at = out.find(field);
  return at == std::string::npos ? -1 : std::atof(out.c_str() + out.find(':', at) + 1);
}

// Tesseract reads on one thread: several launcher tests read frames side by side, and a
// reader spreading over every core each makes a loaded machine crawl.
inline const bool kOneReaderThread = setenv("OMP_THREAD_LIMIT", "1", 0) == 0;

// The text tesseract reads off a PNG (the whole page, scaled up three times by ImageMagick
// for the screens' small labels), lower-cased; empty when it reads nothing or cannot run.
inline std::string ocrText(const std::string& png, const std::string& errFile) {
  // Two readings of the enlarged frame: tesseract's page layout, and its sparse-text mode,
  // which finds the small labels scattered over a 3D screen that the layout pass skips.
  std::string text;
  for (const char* mode : {"", " --psm 11"}) {
    const Outcome r = runCommand("convert '" + png + "' -resize 300% png:- | tesseract - -" + std::string(mode) +
                                     " 2>/dev/null",
                                 errFile);
    if (r.status == 0) text += r.out + "\n";
  }
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

struct Rgb {
  std::vector<unsigned char> pixels;
  unsigned width = 0, height = 0;
  const unsigned char* at(unsigned x, unsigned y) const { return &pixels[(y * width + x) * 3]; }
};

inline bool readRgb(const std::string& path, Rgb* image) {
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  image->pixels.resize(PNG_IMAGE_SIZE(png));
  image->width = png.width;
  image->height = png.height;
  return png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr) != 0;
}

// Within 8 of (r, g, b) in each channel.
inline bool near(const unsigned char* p, int r, int g, int b) {
  return std::abs(p[0] - r) <= 8 && std::abs(p[1] - g) <= 8 && std::abs(p[2] - b) <= 8;
}

// The step frames of a run's frame folder (name to pixel count) that show the engine's
// missing-texture colour (255, 0, 128) exactly: what a material draws in place of a texture
// it lacks, never a colour of the sample content. A frame that cannot be read counts -1.
inline std::map<std::string, long> missingTextureFrames(const std::string& folder) {
  std::map<std::string, long> out;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return out;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) continue;
    Rgb frame;
    if (!readRgb(folder + "/" + name, &frame)) {
      out[name] = -1;
      continue;
    }
    long count = 0;
    for (size_t i = 0; i + 2 < frame.pixels.size(); i += 3)
      count += frame.pixels[i] == 255 && frame.pixels[i + 1] == 0 && frame.pixels[i + 2] == 128;
    if (count != 0) out[name] = count;
  }
  closedir(dir);
  return out;
}

// Every step frame of the folder free of that colour; the failure lists the frames.
inline void expectNoMissingTexture(const std::string& folder) {
  std::string shown;
  for (const auto& frame : missingTextureFrames(folder))
    shown += " " + frame.first + " (" + std::to_string(frame.second) + ")";
  EXPECT_TRUE(shown.empty()) << "frames of " << folder << " showing the missing-texture colour:" << shown;
}

// A launcher test's own folder under /tmp, removed after the test, and the source and
// build folders the launcher runs from.
class RunFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kestr-run-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    prepareJavaEnvironment();
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  // A fresh copy of the shipped sample data folder, so that a run writes its saves there.
  void copyData(const std::string& name = "data") {
    ASSERT_EQ(std::system(("cp -r '" + build + "/data' '" + dir + "/" + name + "'").c_str()), 0);
  }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
  }

  std::string dir;
  const std::string source = KESTR_SOURCE_DIR;
  const std::string build = KESTR_BINARY_DIR;
};

// The frame of the named step's line among a run's lines, -1 when the run has none.
inline int stepFrame(const std::vector<std::string>& out, const std::string& name) {
  for (const std::string& line : out) {
    if (line.rfind("step " + name + " ", 0) != 0) continue;
    const size_t at = line.find(" frame=");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 7);
  }
  return -1;
}

// The frame at which the run's log (its standard error) shows the game entering the state's
// page ("host: frame N: state BaseState page 37"); -1 if never.
inline int enteredFrame(const std::string& log, const std::string& state, int page) {
  const std::string mark = ": state " + state + " page " + std::to_string(page) + "\n";
  const size_t at = log.find(mark);
  if (at == std::string::npos) return -1;
  const size_t start = log.rfind("frame ", at);
  return start == std::string::npos ? -1 : std::atoi(log.c_str() + start + 6);
}

// One launcher run of host/scripts/shipped_run.txt as ./run.sh plays it, on a fresh copy of
// the shipped sample data folder, shared by every test of a program (whose ctest entry runs
// the whole program): made on its first use, its folder removed at exit. The folder holds
// data/, frames/ (each step's frame and every 30th numbered one) and stderr.txt.
struct ShippedRun {
  std::string dir;
  Outcome outcome;
  std::vector<std::string> out;  // the standard output's lines
  bool launched = false;

  std::string step(const std::string& name) const { return dir + "/frames/" + name + ".png"; }
  std::string numbered(int frame) const {
    char name[32];
    std::snprintf(name, sizeof name, "/frames/frame_%05d.png", frame);
    return dir + name;
  }
  // The numbered frames saved from first up to (not including) end.
  std::vector<int> savedBetween(int first, int end) const {
    std::vector<int> frames;
    for (int n = (first + 29) / 30 * 30; n < end; n += 30) frames.push_back(n);
    return frames;
  }
};

inline const ShippedRun& shippedRun() {
  static ShippedRun* run = [] {
    ShippedRun* r = new ShippedRun;
    char pattern[] = "/tmp/kestr-shipped-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return r;
    r->dir = pattern;
    prepareJavaEnvironment();
    const std::string build = KESTR_BINARY_DIR, source = KESTR_SOURCE_DIR;
    if (std::system(("cp -r '" + build + "/data' '" + r->dir + "/data'").c_str()) != 0) return r;
    r->outcome = runCommand("cd '" + r->dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                                "' --data data --out frames --frame-ms 16 --frames 6000 --save-every 30 --script '" +
                                source + "/host/scripts/shipped_run.txt'",
                            r->dir + "/stderr.txt");
    r->out = lines(r->outcome.out);
    r->launched = r->outcome.status == 0;
    std::atexit([] { std::system(("rm -rf '" + shippedRun().dir + "'").c_str()); });
    return r;
  }();
  return *run;
}

}  // namespace launcherrun
