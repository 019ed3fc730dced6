// The AudioTrack output in a JVM that this program embeds (JNI_CreateJavaVM, -Xcheck:jni),
// with the application's Java classes: API level 8, as JNI_OnLoad sets it. What the engine
// plays reaches the AudioTrack's WAV file, which sox reads back.
#include <gtest/gtest.h>
#include <jni.h>

#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <sys/stat.h>

#include <thread>
#include <vector>

#include "driver/DriverAndroid.h"
#include "engine/WumUtils.h"
#include "support/Eventually.h"
#include "support/TempDataFolder.h"
#include "system/Console.h"
#include "system/WumStep.h"

// The JVM handles SIGSEGV itself (its null checks and safepoints use it).
extern "C" const char* __asan_default_options() { return "handle_segv=0"; }

namespace {

std::mutex g_vmOutputLock;
std::string g_vmOutput;
jint JNICALL captureVmOutput(FILE* stream, const char* format, va_list args) {
  char text[2048];
  const int n = std::vsnprintf(text, sizeof(text), format, args);
  std::lock_guard<std::mutex> lock(g_vmOutputLock);
  g_vmOutput += text;
  std::fputs(text, stream);
  return n;
}

JavaVM* g_vm = nullptr;

class AudioJvm : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string classPath = std::string("-Djava.class.path=") + KESTR_HOST_CLASSES;
    JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                              {const_cast<char*>("-Xcheck:jni"), nullptr},
                              {const_cast<char*>("-Djava.awt.headless=true"), nullptr},
                              {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(captureVmOutput)}};
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof(options) / sizeof(options[0]);
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
  }
  void TearDown() override {
    if (g_vm) g_vm->DestroyJavaVM();
    g_vm = nullptr;
  }
};
::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new AudioJvm);

JNIEnv* env() {
  JNIEnv* e = nullptr;
  g_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_2);
  return e;
}

void setProperty(const char* key, const char* value) {
  JNIEnv* e = env();
  jclass system = e->FindClass("java/lang/System");
  jmethodID set = e->GetStaticMethodID(system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
  jstring k = e->NewStringUTF(key);
  jstring v = e->NewStringUTF(value);
  jobject old = e->CallStaticObjectMethod(system, set, k, v);
  if (e->ExceptionCheck()) e->ExceptionClear();
  if (old) e->DeleteLocalRef(old);
  e->DeleteLocalRef(k);
  e->DeleteLocalRef(v);
  e->DeleteLocalRef(system);
}

struct Captured {
  std::vector<std::string> lines;
  static void sink(int, const char* line, void* user) { static_cast<Captured*>(user)->lines.push_back(line); }
  bool contains(const std::string& text) {
    wum::Console::GetInstance()->Flush();
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

class AudioTrackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(g_vm, nullptr);
    wum::Console::GetInstance()->Flush();
    wum::Console::SetSink(&Captured::sink, &log);
    WumSetJavaVM(g_vm);
    WumSetAndroidAPILevel(8);
    setProperty("kestrv9q.audio.minBuffer", "16384");
    setProperty("kestrv9q.audio.file", "");
    setProperty("kestrv9q.audio.clock", "");
  }
  void TearDown() override {
    wum::WumEngine::DestroyWumEngine();
    wum::SetSteppedAudio(false);
    wum::Console::SetSink(nullptr, nullptr);
    wum::DriverAndroid::ResetProcessState();
    std::lock_guard<std::mutex> lock(g_vmOutputLock);
    EXPECT_EQ(g_vmOutput.find("WARNING"), std::string::npos) << g_vmOutput;
  }
  Captured log;
};

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

double numberAfter(const std::string& text, const std::string& label) {
  size_t at = text.find(label);
  if (at == std::string::npos) return -1.0;
  at = text.find(':', at);
  return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + 1);
}

TEST_F(AudioTrackTest, ATonePlayedAtPitchOneAndAHalfReachesTheTrackFile) {
  kestrtest::TempDataFolder folder;
  std::string tone = folder.file("tone.wav"), out = folder.file("out.wav");
  ASSERT_EQ(kestrtest::runCommand("sox -n -r 44100 -c 1 -b 16 '" + tone + "' synth 1.5 sine 440 vol 0.5"), 0);
  setProperty("kestrv9q.audio.file", out.c_str());
  wum::WumEngine* engine = wum::WumEngine::GetWumEngine();
  engine->Initialize();
  auto* driver = static_cast<wum::DriverAndroid*>(wum::WumEngineInternal::Get()->GetDriver());
  ASSERT_EQ(driver->GetBackEnd(), 1);
  ASSERT_TRUE(kestrtest::eventually([&] { return driver->IsActive(); }));
  EXPECT_EQ(driver->GetMinBufferFrames(), 4096);
  EXPECT_EQ(driver->GetUpdateSize(), 1024);
  {
    wum::DataHandle data = wum::WumUtils::LoadDataSourceFromFile(tone.c_str(), 1, 0);
    ASSERT_TRUE(engine->IsReady(data));
    wum::EmitterHandle e = engine->CreateEmitter(data, 0, nullptr);
    ASSERT_TRUE(engine->IsValid(e));
    engine->SetPitch(e, 1.5f, 0.0f);
    engine->Play(e, false, 0.5f);
    ASSERT_TRUE(kestrtest::eventually([&] { return engine->IsPlaying(e); }));
    ASSERT_TRUE(kestrtest::eventually([&] { return engine->IsDone(e); }));
  }
  engine->Shutdown();
  wum::WumEngine::DestroyWumEngine();  // the writer thread stops and releases the track

  std::string info = run("sox --i '" + out + "'");
  EXPECT_NE(info.find("Sample Rate    : 44100"), std::string::npos) << info;
  EXPECT_NE(info.find("Channels       : 2"), std::string::npos) << info;
  EXPECT_NE(info.find("Precision      : 16-bit"), std::string::npos) << info;
  // The left channel of the tone without the silence around it: about 660 Hz.
  std::string stat =
      run("sox '" + out + "' -n remix 1 silence 1 0.005 0.5% reverse silence 1 0.005 0.5% reverse stat");
  double hz = numberAfter(stat, "Rough   frequency");
  EXPECT_NEAR(hz, 660.0, 25.0) << stat;
  // A rising start: the first 50 ms are quieter than 50 ms after the fade-in.
  double early = numberAfter(run("sox '" + out + "' -n remix 1 silence 1 0.001 0.05% trim 0 0.05 stat"), "RMS     amplitude");
  double late = numberAfter(run("sox '" + out + "' -n remix 1 silence 1 0.001 0.05% trim 0.55 0.05 stat"), "RMS     amplitude");
  EXPECT_GT(early, 0.0);
  EXPECT_LT(early * 3.0, late) << early << " vs " << late;
}

long long framesInFile(const std::string& wav) {
  struct stat st;
  return stat(wav.c_str(), &st) == 0 && st.st_size >= 44 ? (st.st_size - 44) / 4 : -1;
}

// The writer mixes 1024-frame blocks while what it wrote is within the frames played by the
// stepped time plus the device buffer (4096).
long long steppedFrames(int steps) {
  const long long allowed = static_cast<long long>(steps * 0.016 * 44100) + 4096;
  return 1024 * (allowed / 1024 + 1);
}

// A frame-stepped run: the engine's passes and the writer move only with the steps, so the
// track holds what the step count says and a sound lasts as many steps as its length,
// however much wall time passes between them.
TEST_F(AudioTrackTest, SteppedOutputKeepsToTheStepsWhateverTheWallClockDoes) {
  kestrtest::TempDataFolder folder;
  std::string tone = folder.file("tone.wav"), out = folder.file("out.wav");
  ASSERT_EQ(kestrtest::runCommand("sox -n -r 44100 -c 1 -b 16 '" + tone + "' synth 0.5 sine 440 vol 0.5"), 0);
  setProperty("kestrv9q.audio.file", out.c_str());
  setProperty("kestrv9q.audio.clock", "frames");
  wum::SetSteppedAudio(true);
  wum::WumEngine* engine = wum::WumEngine::GetWumEngine();
  engine->Initialize();
  auto* driver = static_cast<wum::DriverAndroid*>(wum::WumEngineInternal::Get()->GetDriver());
  ASSERT_EQ(driver->GetBackEnd(), 1);
  wum::StepAudio(0.016);
  ASSERT_TRUE(driver->IsActive());
  EXPECT_EQ(framesInFile(out), steppedFrames(1));
  // Wall time alone moves nothing.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(framesInFile(out), steppedFrames(1));
  for (int i = 0; i < 2; ++i) wum::StepAudio(0.016);
  EXPECT_EQ(framesInFile(out), steppedFrames(3));

  wum::DataHandle data = wum::WumUtils::LoadDataSourceFromFile(tone.c_str(), 1, 0);
  ASSERT_TRUE(engine->IsReady(data));
  wum::EmitterHandle e = engine->CreateEmitter(data, 0, nullptr);
  engine->Play(e, false, 0.0f);
  int steps = 3;
  for (; steps < 23; ++steps) wum::StepAudio(0.016);
  EXPECT_TRUE(engine->IsPlaying(e));
  // Longer than the tone in wall time: it still plays, 20 steps into its half second.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  wum::StepAudio(0.016);
  ++steps;
  EXPECT_TRUE(engine->IsPlaying(e));
  EXPECT_EQ(framesInFile(out), steppedFrames(steps));
  for (; steps < 60; ++steps) wum::StepAudio(0.016);
  EXPECT_TRUE(engine->IsDone(e));
  EXPECT_EQ(framesInFile(out), steppedFrames(steps));
  engine->Shutdown();
  wum::WumEngine::DestroyWumEngine();
  wum::SetSteppedAudio(false);

  // The tone is in the track, at its pitch.
  std::string stat = run("sox '" + out + "' -n remix 1 silence 1 0.005 0.5% reverse silence 1 0.005 0.5% reverse stat");
  EXPECT_NEAR(numberAfter(stat, "Rough   frequency"), 440.0, 25.0) << stat;
}

// A step the writer cannot catch up with in time: the track keeps to the wall clock (no
// "frames" clock), so eight seconds of sound take it about eight seconds, and the step goes
// on after its five seconds of patience. The step says so at once, in the log, and the
// frames that follow start and stop sounds and run the engine's passes while the writer is
// still mixing, as an unstepped writer always does (a ThreadSanitizer build of this test
// watches that overlap).
TEST_F(AudioTrackTest, AStepTheWriterMissesGoesOnAndSaysSoAtOnce) {
  kestrtest::TempDataFolder folder;
  std::string tone = folder.file("tone.wav"), out = folder.file("out.wav");
  ASSERT_EQ(kestrtest::runCommand("sox -n -r 44100 -c 1 -b 16 '" + tone + "' synth 0.3 sine 440 vol 0.5"), 0);
  setProperty("kestrv9q.audio.file", out.c_str());
  wum::SetSteppedAudio(true);
  wum::WumEngine* engine = wum::WumEngine::GetWumEngine();
  engine->Initialize();
  auto* driver = static_cast<wum::DriverAndroid*>(wum::WumEngineInternal::Get()->GetDriver());
  ASSERT_EQ(driver->GetBackEnd(), 1);
  wum::StepAudio(0.016);
  ASSERT_TRUE(driver->IsActive());
  wum::DataHandle data = wum::WumUtils::LoadDataSourceFromFile(tone.c_str(), 1, 0);
  ASSERT_TRUE(engine->IsReady(data));

  const std::string late = "[WUM W2] Stepped audio: the output writer did not catch up with the step";
  auto said = [&] {
    int n = 0;
    for (const std::string& l : log.lines) n += l.rfind(late, 0) == 0 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(wum::LateAudioSteps(), 0);
  const auto start = std::chrono::steady_clock::now();
  wum::StepAudio(8.0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // Written without waiting for an assertion report's flush, and counted (a run's digest
  // shows it).
  EXPECT_EQ(said(), 1);
  EXPECT_EQ(wum::LateAudioSteps(), 1);
  const long long behind = framesInFile(out);
  EXPECT_LT(behind, static_cast<long long>(8.0 * 44100));

  // A long frame while the writer mixes its way to the stepped time (a block every 23 ms,
  // for about three seconds more): sounds started, turned and stopped over half a second.
  std::vector<wum::EmitterHandle> kept;
  for (int i = 0; i < 100; ++i) {
    wum::EmitterHandle e = engine->CreateEmitter(data, 0, nullptr);
    ASSERT_TRUE(engine->IsValid(e)) << i;
    engine->Play(e, false, 0.0f);
    engine->SetGain(e, 0.3f, 0.0f);
    if (i % 25 == 0)
      kept.push_back(e);
    else
      engine->KillEmitter(e);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The next steps run the passes while the writer still mixes, then wait for it.
  int steps = 0;
  for (; steps < 40 && !engine->IsDone(kept.back()); ++steps) wum::StepAudio(0.016);
  // Started while the writer was behind, the tone is mixed as it catches up.
  EXPECT_TRUE(engine->IsDone(kept.back())) << steps << " steps";
  EXPECT_EQ(said(), 1);
  engine->Shutdown();
  wum::WumEngine::DestroyWumEngine();
  wum::SetSteppedAudio(false);

  // The writer did catch up, and the tone is in the track after what it had written when
  // the late step gave up on it.
  EXPECT_GE(framesInFile(out), static_cast<long long>(8.0 * 44100));
  std::string stat = run("sox '" + out + "' -n remix 1 trim " + std::to_string(behind) +
                         "s silence 1 0.005 0.5% reverse silence 1 0.005 0.5% reverse stat");
  EXPECT_NEAR(numberAfter(stat, "Rough   frequency"), 440.0, 25.0) << stat;
}

TEST_F(AudioTrackTest, MinimumBufferGivesTheWriteSize) {
  const std::vector<std::pair<const char*, int>> cases = {{"2048", 512}, {"16384", 1024}};
  for (auto c : cases) {
    setProperty("kestrv9q.audio.minBuffer", c.first);
    std::unique_ptr<wum::DriverAndroid> driver(new wum::DriverAndroid());
    EXPECT_EQ(driver->GetBackEnd(), 1);
    EXPECT_EQ(driver->GetUpdateSize(), c.second) << c.first;
    EXPECT_TRUE(kestrtest::eventually([&] { return driver->IsActive(); }));
    // Suspended, the writer sleeps one write period at a time and mixes nothing.
    driver->Suspend();
    EXPECT_TRUE(driver->IsPaused());
    driver->Resume();
    EXPECT_FALSE(driver->IsPaused());
  }
}

TEST_F(AudioTrackTest, FailedStartsLeaveTheOutputInactive) {
  // Without a VM: the Part's log, and no sources.
  wum::DriverAndroid::ResetProcessState();
  WumSetAndroidAPILevel(8);
  {
    wum::DriverAndroid driver;
    EXPECT_TRUE(log.contains("[WUM W1] Cannot initialize AutioTrack Driver without JavaVM"));
    EXPECT_FALSE(driver.IsActive());
    wum::TrackParams mono{1, 44100, 16, 100};
    EXPECT_EQ(driver.CreateDriverSource(&mono, nullptr, 0), nullptr);
  }
  WumSetJavaVM(g_vm);
  // A minimum buffer of 0 would make every write 0 bytes; a throwing query leaves an
  // exception: both are failed starts, logged, the exception cleared.
  for (const char* value : {"0", "-8", "broken"}) {
    setProperty("kestrv9q.audio.minBuffer", value);
    wum::DriverAndroid driver;
    EXPECT_FALSE(driver.IsActive()) << value;
    EXPECT_EQ(driver.GetBackEnd(), 0) << value;
    EXPECT_FALSE(env()->ExceptionCheck()) << value;
  }
  EXPECT_TRUE(log.contains("Min buffer size for AudioTrack invalid"));
  // A thread without a JNI environment cannot start the output.
  setProperty("kestrv9q.audio.minBuffer", "16384");
  std::thread([&] {
    wum::DriverAndroid driver;
    EXPECT_FALSE(driver.IsActive());
    EXPECT_EQ(driver.GetBackEnd(), 0);
  }).join();
  EXPECT_TRUE(log.contains("no JNI environment on this thread"));
}

}  // namespace
