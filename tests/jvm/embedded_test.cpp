// The JNI boundary in a JVM that this program embeds (JNI_CreateJavaVM, -Xcheck:jni), with
// the application's Java classes: so that LeakSanitizer watches the whole JNI path.
#include "ADevice.h"
#include "JavaCallbacks.h"
#include "nv_thread.h"
#include "platform/AppCallbacks.h"
#include "platform/Application.h"
#include "os/Timer.h"
#include "kestrbase/file/AFile.h"
#include "kestrbase/file/DataFolder.h"
#include "game/career/TrophyManager.h"
#include "game/profile/ProfileManager.h"
#include "game/sound/SoundManager.h"
#include "menu/FlashDataBase.h"
#include "menu/flash/Loading.h"
#include "platform/hub/Game.h"
#include "kestrbase/memory/CustomAlloc.h"
#include "platform/state/BaseState.h"
#include "platform/state/GS_Init.h"
#include "platform/state/MenuTable.h"
#include "platform/state/StateStack.h"

#include <gtest/gtest.h>
#include <jni.h>
#include <kestrhost/log_capture.h>

#include "support/Eventually.h"
#include "support/game/CameraScene.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Declared by hand because SetUp calls it directly with the embedded VM and keeps the version
// number it returns for OnLoadAnswersJni14.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*);

// The JVM handles SIGSEGV itself (its null checks and safepoints use it). The library's
// operator delete frees blocks that the standard library's string code made through the
// sanitizer's operator new: one C heap, so that pairing is not reported.
extern "C" const char* __asan_default_options() { return "handle_segv=0:alloc_dealloc_mismatch=0"; }

namespace {

// Everything the VM prints (the JNI checker's warnings among it).
std::mutex g_vmOutputLock;
// Grows for the whole life of the process and is never emptied, so a warning printed during one
// test also fails the tests that run after it. Read and append only under g_vmOutputLock.
std::string g_vmOutput;
// Stands in for the VM's own vfprintf. The VM may print from its own threads, hence the lock. Text
// beyond 2047 characters is cut both in the capture and in the echo, while the returned count is
// that of the full text, as vfprintf's callers expect.
jint JNICALL captureVmOutput(FILE* stream, const char* format, va_list args) {
  char text[2048];
  const int n = std::vsnprintf(text, sizeof(text), format, args);
  std::lock_guard<std::mutex> lock(g_vmOutputLock);
  g_vmOutput += text;
  std::fputs(text, stream);
  return n;
}

// Owns the one VM that the tests share. A process cannot create a second JVM after destroying the
// first, so the VM belongs to a global environment and not to a fixture; state left over between
// tests has to be reset by EmbeddedTest instead.
class EmbeddedJvm : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string classPath = std::string("-Djava.class.path=") + KESTR_HOST_CLASSES + ":" + KESTR_JVM_TEST_CLASSES;
    std::string libraryPath = std::string("-Djava.library.path=") + KESTR_BINARY_DIR + "/src:" + KESTR_BINARY_DIR + "/host";
    // The options only point into classPath and libraryPath, so both strings must live until
    // JNI_CreateJavaVM returns. The "vfprintf" entry is no flag: its second field carries the
    // hook's address.
    JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                              {const_cast<char*>(libraryPath.c_str()), nullptr},
                              {const_cast<char*>("-Xcheck:jni"), nullptr},
                              {const_cast<char*>("-Djava.awt.headless=true"), nullptr},
                              {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(captureVmOutput)}};
    JavaVMInitArgs args = {};
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof(options) / sizeof(options[0]);
    args.options = options;
    // With JNI_FALSE an option the VM does not know makes its creation fail, so a mistyped
    // -Xcheck:jni cannot be dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    // The creating thread becomes attached to the VM. The tests run on this same thread, which is
    // why EmbeddedTest::SetUp can simply ask GetEnv for its environment.
    ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
  }
  void TearDown() override {
    // vm is still null when creation failed. DestroyJavaVM waits for the remaining non-daemon Java
    // threads, so a thread that a test leaves running would hang the program here.
    if (vm != nullptr) vm->DestroyJavaVM();
    vm = nullptr;
  }
  static JavaVM* vm;
};
JavaVM* EmbeddedJvm::vm = nullptr;

// Nothing reads this constant: its initialiser registers the environment before main runs the
// tests. GoogleTest takes ownership of the object and deletes it.
const ::testing::Environment* const g_jvm = ::testing::AddGlobalTestEnvironment(new EmbeddedJvm);

// Gives each test the current thread's JNIEnv and the Java class EmbeddedDriver, through which
// tests start Java-side actions and read back what the native code called. SetUp resets both sides
// before the test, and TearDown turns a pending exception or a checker warning into a failure.
class EmbeddedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(EmbeddedJvm::vm, nullptr);
    ASSERT_EQ(EmbeddedJvm::vm->GetEnv(reinterpret_cast<void**>(&jni), JNI_VERSION_1_4), JNI_OK);
    // The library is already part of this program; as the Java side would, load it.
    onLoadAnswer = JNI_OnLoad(EmbeddedJvm::vm, nullptr);
    // Called from native code with no Java caller, FindClass uses the system class loader and so
    // searches the class path given to the VM. The local reference stays valid in the test body,
    // as no native method returns to Java in between.
    driver = jni->FindClass("com/kestrune/jvmtest/EmbeddedDriver");
    ASSERT_NE(driver, nullptr);
    // Every test starts from a freshly loaded library, as far as one process allows.
    AppCallbacksResetForTests();
    ApplicationResetForTests();
    JavaCallbacksResetForTests();
    // The count reaches 0 over the first rendered frames: TheRendererRunsFramesAndEndsCleanly
    // renders three and then expects 0. Without this store a later test would start with the count
    // already used up.
    mWaitForInit.store(3);
    callStatic("reset", "()V");
    callStatic("load", "()V");
    ASSERT_FALSE(pendingException());
  }
  void TearDown() override {
    EXPECT_FALSE(jni->ExceptionCheck()) << "a wrapper left a Java exception pending";
    // Cleared before the resets and before the next test, because most JNI functions must not be
    // called while an exception is pending.
    jni->ExceptionClear();
    AppCallbacksResetForTests();
    ApplicationResetForTests();
    JavaCallbacksResetForTests();
    std::lock_guard<std::mutex> lock(g_vmOutputLock);
    // The checker only prints its complaints and lets the call go on, so this search is what makes
    // them fail a test.
    EXPECT_EQ(g_vmOutput.find("WARNING"), std::string::npos) << g_vmOutput;
  }

  // ExceptionDescribe prints the exception and also clears it, so the environment is usable again
  // afterwards and a second call answers false for the same exception.
  bool pendingException() {
    if (!jni->ExceptionCheck()) return false;
    jni->ExceptionDescribe();
    return true;
  }
  // The signature must match the Java method exactly, return type included. EXPECT is used because
  // ASSERT cannot leave a function that returns a value.
  jmethodID method(const char* name, const char* sig) {
    jmethodID id = jni->GetStaticMethodID(driver, name, sig);
    EXPECT_NE(id, nullptr) << name;
    return id;
  }
  // The compiler does not check the variable arguments against sig: "(III)V" needs exactly three
  // ints, "(Ljava/lang/String;)V" one jstring. A wrong count or type would hand Java garbage.
  void callStatic(const char* name, const char* sig, ...) {
    va_list args;
    va_start(args, sig);
    jni->CallStaticVoidMethodV(driver, method(name, sig), args);
    va_end(args);
    EXPECT_FALSE(pendingException()) << name;
  }
  // The count runs on through a test, so callers compare with the running total or with a value
  // read beforehand, as the loading screen test does.
  int calls(const char* callback) {
    jstring s = jni->NewStringUTF(callback);
    const int n = jni->CallStaticIntMethod(driver, method("calls", "(Ljava/lang/String;)I"), s);
    EXPECT_FALSE(pendingException());
    jni->DeleteLocalRef(s);
    return n;
  }
  std::string trophies() {
    jstring s = static_cast<jstring>(jni->CallStaticObjectMethod(driver, method("trophies", "()Ljava/lang/String;")));
    if (pendingException() || s == nullptr) return "";
    // The characters belong to the VM until they are released, so they are copied into out first.
    const char* chars = jni->GetStringUTFChars(s, nullptr);
    std::string out = chars;
    jni->ReleaseStringUTFChars(s, chars);
    jni->DeleteLocalRef(s);
    return out;
  }
  // The names come oldest first with a space between them, as in "sendAppToBackground Exit".
  std::string lastCalls(int n) {
    jstring s = static_cast<jstring>(jni->CallStaticObjectMethod(driver, method("lastCalls", "(I)Ljava/lang/String;"), n));
    if (pendingException() || s == nullptr) return "";
    const char* chars = jni->GetStringUTFChars(s, nullptr);
    std::string out = chars;
    jni->ReleaseStringUTFChars(s, chars);
    jni->DeleteLocalRef(s);
    return out;
  }
  void setString(const char* name, const std::string& value) {
    jstring s = jni->NewStringUTF(value.c_str());
    callStatic(name, "(Ljava/lang/String;)V", s);
    jni->DeleteLocalRef(s);
  }
  void setWifiAnswers(std::vector<int> answers) {
    jintArray a = jni->NewIntArray(static_cast<jsize>(answers.size()));
    // Copies the values into the Java array, so the vector need not outlive the call.
    jni->SetIntArrayRegion(a, 0, static_cast<jsize>(answers.size()), answers.data());
    callStatic("setWifiAnswers", "([I)V", a);
    jni->DeleteLocalRef(a);
  }

  JNIEnv* jni = nullptr;
  jclass driver = nullptr;
  jint onLoadAnswer = 0;
};

// A folder of its own for one test, deleted with its contents when the object goes out of scope.
// The path has no trailing slash: users add one.
struct TempFolder {
  std::string path;
  TempFolder() {
    // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/kestr-embedded-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
  void write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk when write returns.
    std::ofstream(path + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(EmbeddedTest, OnLoadAnswersJni14) {
  // JNI keeps the major version in the upper 16 bits and the minor one in the lower: 1 and 4.
  EXPECT_EQ(onLoadAnswer, 0x00010004);
  // JNI_OnLoad has handed the VM on to the thread helper, which needs it to attach native threads
  // later.
  EXPECT_EQ(NVThreadGetVM(), EmbeddedJvm::vm);
}

TEST_F(EmbeddedTest, ByteArraysBecomeTerminatedHeapCopies) {
  setString("setVersion", "2.0.7");
  char* version = nativeGetVersion();
  ASSERT_NE(version, nullptr);
  EXPECT_STREQ(version, "2.0.7");
  // These wrappers return malloc'd copies that the caller must free, an empty answer included.
  std::free(version);

  // GetDoubleOptionText1 answers a zero-length array.
  char* empty = nativeGetDoubleOptionText1();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], '\0');
  std::free(empty);

  char* host = nativeGetHostName();
  ASSERT_NE(host, nullptr);
  std::ifstream hostnameFile("/proc/sys/kernel/hostname");
  std::string hostname;
  // getline drops the newline that ends the kernel's file, so the plain names can be compared.
  std::getline(hostnameFile, hostname);
  EXPECT_EQ(hostname, host);
  std::free(host);

  char small[4];
  ADevice::getGameVersion(small, sizeof(small));
  EXPECT_STREQ(small, "2.0") << "at most the buffer length minus one";
  char ua[255];
  ADevice::getUserAgent(ua);
  // The 16 characters compared reach up to and including the opening bracket; what follows it is
  // left unchecked.
  EXPECT_EQ(std::strncmp(ua, "KestrV9Q/2.0.7 (", 16), 0) << ua;
  EXPECT_EQ(calls("Device.f"), 1);
}

TEST_F(EmbeddedTest, AnEarnedTrophyReachesTheJavaSideOnce) {
  ProfileManager* profiles = Game::GetProfileManager();
  profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
  // Starts with no trophy held, so that the ones counted below are earned here.
  profiles->GetCurrentProfile()->m_trophies = 0;
  TrophyManager* trophyManager = Game::GetTrophyMgr();
  trophyManager->Clear();
  trophyManager->m_nitroPickups = 25;
  trophyManager->GenerateTrophies();
  trophyManager->GenerateTrophies();
  // Two trophies are reported by the first GenerateTrophies and none by the second; without the
  // memory of what was already earned the count would be 4.
  EXPECT_EQ(calls("NotifyTrophy"), 2);
  EXPECT_EQ(trophies(), "2 3");
  // Bit n stands for trophy n: (1 << 2) | (1 << 3) = 4 + 8 = 0xC.
  EXPECT_EQ(profiles->GetCurrentProfile()->m_trophies, 0xCu);
  TrophyManager::ManageInstance(true);
  ProfileManager::ManageInstance(true);
}

TEST_F(EmbeddedTest, WifiAddressIsAskedUntilItIsKnownThenNeverAgain) {
  // A zero counts as "not known yet" and is asked for again. The first other answer is kept, so
  // the call count climbs 1, 2, 3 and then stands still.
  setWifiAnswers({0, 0, 0x0100007f});
  EXPECT_EQ(GetWifiIP(), 0);
  EXPECT_EQ(calls("getWifiIP"), 1);
  EXPECT_EQ(GetWifiIP(), 0);
  EXPECT_EQ(calls("getWifiIP"), 2);
  EXPECT_EQ(GetWifiIP(), 0x0100007f);
  EXPECT_EQ(calls("getWifiIP"), 3);
  EXPECT_EQ(GetWifiIP(), 0x0100007f);
  EXPECT_EQ(GetWifiIP(), 0x0100007f);
  EXPECT_EQ(calls("getWifiIP"), 3);
}

TEST_F(EmbeddedTest, AJavaExceptionGivesZeroAndIsCleared) {
  callStatic("setWifiThrows", "()V");
  kestrhost::LogCapture log;
  EXPECT_EQ(GetWifiIP(), 0);
  EXPECT_FALSE(jni->ExceptionCheck());
  EXPECT_TRUE(log.contains("JNI", "QZGame.getWifiIP threw a Java exception"));
  setWifiAnswers({7});
  // The failed call's zero was not kept as the address either: this call goes to Java again.
  EXPECT_EQ(GetWifiIP(), 7) << "a later call works again";
}

TEST_F(EmbeddedTest, ExitSendsTheApplicationToTheBackgroundFirst) {
  nativeExit();
  EXPECT_EQ(lastCalls(2), "sendAppToBackground Exit");
}

TEST_F(EmbeddedTest, TheRendererRunsFramesAndEndsCleanly) {
  // The last argument is the language, which GetDeviceLanguage gives back below.
  callStatic("startRenderer", "(III)V", 480, 320, 1);
  ASSERT_NE(Application::GetInstance(), nullptr);
  EXPECT_EQ(GetDeviceLanguage(), 1);
  EXPECT_EQ(mbAppRunning.load(), 1);
  EXPECT_EQ(calls("getVersion"), 2) << "appInit and the application's version";
  // A second surface creation caches nothing again.
  callStatic("startRenderer", "(III)V", 480, 320, 1);
  EXPECT_EQ(calls("getVersion"), 2);

  callStatic("render", "(I)V", 3);
  EXPECT_EQ(mWaitForInit.load(), 0);
  // Key code 4 is Android's back key. isBackKeyPressed takes the press as it reports it: the first
  // call answers true, the next false.
  callStatic("keyDown", "(I)V", 4);
  callStatic("keyUp", "(I)V", 4);
  EXPECT_TRUE(isBackKeyPressed());
  EXPECT_FALSE(isBackKeyPressed());

  // Explicit swaps reach Java only while they are switched on.
  AndroidOS_callSwapBuffers();
  EXPECT_EQ(calls("swapEGLBuffers"), 0);
  mbIsEnableSwapBuffer.store(1);
  AndroidOS_callSwapBuffers();
  EXPECT_EQ(calls("swapEGLBuffers"), 1);
  // The switch is a global of the process, so it is put back for whatever follows.
  mbIsEnableSwapBuffer.store(0);

  AndroidOS_showKeyboard(1, "name", 0);
  EXPECT_EQ(AndroidOS_isKeyboardVisible(), 1);
  char* text = AndroidOS_getKeyboardText();
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "name");
  std::free(text);

  callStatic("destroyRenderer", "()V");
  EXPECT_EQ(Application::GetInstance(), nullptr);
  EXPECT_EQ(AndroidOS_isKeyboardVisible(), 0) << "the renderer's methods are forgotten";
}

TEST_F(EmbeddedTest, TheLoadingScreensStartAsksJavaForOneSwap) {
  callStatic("startRenderer", "(III)V", 480, 320, 1);
  // Off beforehand, so the swap counted below shows that Loading::Start switches swapping on by
  // itself.
  mbIsEnableSwapBuffer.store(0);
  const int before = calls("swapEGLBuffers");
  Loading::Start(false);
  EXPECT_EQ(calls("swapEGLBuffers"), before + 1);
  EXPECT_EQ(mbIsEnableSwapBuffer.load(), 1);
  Loading::Stop();
  mbIsEnableSwapBuffer.store(0);
  callStatic("destroyRenderer", "()V");
}

TEST_F(EmbeddedTest, ResourcesComeFromTheResourceFolder) {
  TempFolder res;
  res.write("blob", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  setString("setResourceDir", res.path);

  EXPECT_EQ(GetNativeResourceLength("blob"), 10);
  EXPECT_EQ(GetNativeResourceLength("missing"), 0);
  // The file does not exist at that path either, so this checks the answer, a length of 0, for a
  // name that points out of the folder.
  EXPECT_EQ(GetNativeResourceLength("../blob"), 0) << "names stay inside the folder";
  int length = -1;
  unsigned char* full = GetNativeResourceFull("missing", &length);
  EXPECT_EQ(full, nullptr) << "Java answers null for a missing resource";
  EXPECT_EQ(length, 0);
  full = GetNativeResourceFull("blob", &length);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(length, 10);
  EXPECT_EQ(full[9], 10);
  std::free(full);

  // Past the end Java gives fewer bytes: only those are copied, the rest stays zero.
  unsigned char* part = GetNativeResourceBytes("blob", 6, 8);
  ASSERT_NE(part, nullptr);
  // The blob has ten bytes: from offset 6 only 7, 8, 9 and 10 are left, and the other four of the
  // eight requested stay zero.
  const unsigned char expected[8] = {7, 8, 9, 10, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(part, expected, 8), 0);
  std::free(part);
  EXPECT_EQ(GetNativeResourceBytes("missing", 0, 4), nullptr);

  // A name that is not modified UTF-8 never reaches the JNI checker.
  kestrhost::LogCapture log;
  // The byte 0xff never occurs in modified UTF-8. The wrapper refuses the name before it makes a
  // Java string of it, logs the refusal and answers 0 as for a missing resource.
  EXPECT_EQ(GetNativeResourceLength("bad\xff"), 0);
  EXPECT_TRUE(log.contains("JNI", "not valid modified UTF-8"));
}

TEST_F(EmbeddedTest, AChunkedResourceReadsThroughTheFileLayer) {
  TempFolder res;
  // Two full chunks and a short third one of 1000 bytes.
  std::vector<unsigned char> whole(2 * AFILE_CHUNK_SIZE + 1000);
  // i * 7 alone would repeat every 256 bytes. Adding i / 251 breaks that: byte 0 is 0 but byte 256
  // is 1, so data read from a wrong offset does not pass for the right data.
  for (size_t i = 0; i < whole.size(); ++i) whole[i] = static_cast<unsigned char>((i * 7 + i / 251) & 0xff);
  // A chunk's resource name is the file's path followed by a three-digit number counted from 000.
  res.write("N000", std::vector<unsigned char>(whole.begin(), whole.begin() + AFILE_CHUNK_SIZE));
  res.write("N001", std::vector<unsigned char>(whole.begin() + AFILE_CHUNK_SIZE, whole.begin() + 2 * AFILE_CHUNK_SIZE));
  res.write("N002", std::vector<unsigned char>(whole.begin() + 2 * AFILE_CHUNK_SIZE, whole.end()));
  setString("setResourceDir", res.path);

  AFILE* file = static_cast<AFILE*>(CustomAlloc(sizeof(AFILE)));
  ASSERT_NE(file, nullptr);
  // Only the path is filled in by hand; FCacheInfo works out the size and the chunk count from the
  // resources.
  std::memset(file, 0, sizeof(AFILE));
  std::strcpy(file->path, "N");
  FCacheInfo(file);
  EXPECT_EQ(file->size, static_cast<int>(whole.size()));
  EXPECT_EQ(file->chunkCount, 4) << "three chunks and the missing fourth that ends the list";

  std::vector<unsigned char> read(whole.size());
  size_t at = 0;
  while (at < read.size()) {
    // Reads are all or nothing: never ask past the end.
    const int want = static_cast<int>(std::min<size_t>(300000, read.size() - at));
    const int n = Fread(read.data() + at, 1, want, file);
    ASSERT_EQ(n, want) << "at " << at;
    at += static_cast<size_t>(n);
  }
  EXPECT_EQ(read, whole);
  EXPECT_EQ(calls("getResourceFull"), 3) << "each chunk fetched once, in turn";

  // Back across a chunk boundary.
  ASSERT_EQ(Fseek(file, AFILE_CHUNK_SIZE - 5, SEEK_SET), 0);
  unsigned char ten[10];
  // Five bytes come from the end of N000 and five from the start of N001, although the file last
  // stood at its end in N002.
  ASSERT_EQ(Fread(ten, 1, 10, file), 10);
  EXPECT_EQ(std::memcmp(ten, whole.data() + AFILE_CHUNK_SIZE - 5, 10), 0);
  Fclose(file);
}

TEST_F(EmbeddedTest, NativeThreadsAreAttachedOnceAndDetachedAtTheirEnd) {
  setString("setVersion", "3.1");
  std::string fromThread;
  int attachedWhileRunning = 0;
  // The worker writes only to locals of the test, which are read after join, so no lock is needed.
  std::thread worker([&] {
    char* v = nativeGetVersion();
    fromThread = v != nullptr ? v : "";
    std::free(v);
    std::free(nativeGetVersion());  // the cached environment serves the second call
    // A JNIEnv belongs to one thread: the fixture's jni must not be used here.
    JNIEnv* env = NVThreadGetCurrentJNIEnv();
    jclass threadClass = env->FindClass("java/lang/Thread");
    jmethodID current = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    jobject self = env->CallStaticObjectMethod(threadClass, current);
    // Leaving early keeps attachedWhileRunning at 0, which then fails the check on the main
    // thread.
    if (env->ExceptionCheck()) return;
    jmethodID getName = env->GetMethodID(threadClass, "getName", "()Ljava/lang/String;");
    jstring name = static_cast<jstring>(env->CallObjectMethod(self, getName));
    if (env->ExceptionCheck()) return;
    const char* chars = env->GetStringUTFChars(name, nullptr);
    attachedWhileRunning = std::strcmp(chars, "NVThread") == 0;
    env->ReleaseStringUTFChars(name, chars);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(self);
    env->DeleteLocalRef(threadClass);
  });
  worker.join();
  EXPECT_EQ(fromThread, "3.1");
  EXPECT_EQ(attachedWhileRunning, 1);
  jstring name = jni->NewStringUTF("NVThread");
  // join has returned, so the thread and its end-of-thread clean-up are over. A Java thread still
  // carrying the name would be one that was never detached.
  const int left = jni->CallStaticIntMethod(driver, method("threadsNamed", "(Ljava/lang/String;)I"), name);
  EXPECT_FALSE(pendingException());
  jni->DeleteLocalRef(name);
  EXPECT_EQ(left, 0) << "the thread was detached when it ended";
}

}  // namespace

namespace {

// The engine clock of the frame loop: the test moves it on.
unsigned long long g_engineNowMs = 0;
// Splits milliseconds into seconds and microseconds: 5000040 gives 5000 s and 40000 us.
void engineClock(struct timeval* now) {
  now->tv_sec = static_cast<time_t>(g_engineNowMs / 1000);
  now->tv_usec = static_cast<suseconds_t>((g_engineNowMs % 1000) * 1000);
}

// A state that records what reaches it (render thread only).
class ProbeState : public BaseState {
 public:
  // Keeps the pointer and not a copy, so the name must outlive the state; the tests pass literals.
  explicit ProbeState(const char* name) : m_name(name) {}
  const char* GetName() override { return m_name; }
  void StateCreate() override { ++created; }
  bool StateUpdate(int) override { return true; }
  void StateRender() override {}
  void StateOnTouch(eTouchEvents kind, int x, int y, int id) override {
    // Stored as kind:x,y#id, for example "1:11,21#0" for the first move of the touch test.
    touches.push_back(std::to_string(kind) + ":" + std::to_string(x) + "," + std::to_string(y) + "#" + std::to_string(id));
  }
  int created = 0;
  std::vector<std::string> touches;

 private:
  const char* m_name;
};

// The menu table and registry of the game, as far as these runs need it: menu 1 runs the
// initialisation state (row 2), menu 4 the front end (row 3).
class BootMenus : public MenuTable {
 public:
  // Both stay null until a test sets them, which it must do before it starts the renderer.
  BaseState* first = nullptr;
  BaseState* frontEnd = nullptr;
  int aMenuData(int menu, int column) override {
    // Only column 1, the state's row, has an answer. An unknown menu gives row 0, for which
    // aStateInfoData returns null.
    if (column != 1) return 0;
    return menu == 1 ? 2 : menu == 4 ? 3 : 0;
  }
  BaseState* aStateInfoData(int row) override { return row == 2 ? first : row == 3 ? frontEnd : nullptr; }
};

// Runs the whole game hub on the embedded VM with a private data folder, a clock that moves only
// in frame(), and a menu table holding the test's own states. Tests fill in menus, start the
// renderer and then call frame() once per step.
class EmbeddedGameTest : public EmbeddedTest {
 protected:
  void SetUp() override {
    EmbeddedTest::SetUp();
    // The override gets a trailing slash, which TempFolder's path lacks.
    SetDataFolderOverride((data.path + "/").c_str());
    g_engineNowMs = 5000000;
    strova::os::Timer::setWallClock(engineClock);
    MenuTable::Install(&menus);
  }
  void TearDown() override {
    // The order matters: first the thread that sends input ends, then the renderer goes while the
    // menus, clock and folder it uses are still in place, and only then are those taken away. This
    // also tidies up after a test that stopped at a failed ASSERT.
    callStatic("joinTouchThread", "()V");
    if (Application::GetInstance() != nullptr) callStatic("destroyRenderer", "()V");
    MenuTable::Install(nullptr);
    strova::os::Timer::setWallClock(nullptr);
    SetDataFolderOverride(nullptr);
    EmbeddedTest::TearDown();
  }
  // One frame of the Java renderer, 40 ms after the last.
  void frame() {
    g_engineNowMs += 40;
    callStatic("render", "(I)V", 1);
  }
  bool markerWritten() {
    std::ifstream marker(data.path + "/filev9_int", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(marker)), std::istreambuf_iterator<char>());
    // A missing file and an empty one both count as not written.
    return marker.is_open() && bytes == std::string(1, '\0');
  }

  // Declared before the menus and states, so the folder is deleted only after they are destroyed.
  TempFolder data;
  BootMenus menus;
  // The states outlive every frame of the test: the stack still holds one at the end.
  GS_Init init;
  ProbeState frontEnd{"GS_MenuMain"};
  ProbeState probe{"GS_Probe"};
};

TEST_F(EmbeddedGameTest, TheGameBootsThroughTheInitialisationStateIntoTheFrontEnd) {
  menus.first = &init;
  menus.frontEnd = &frontEnd;
  callStatic("startRenderer", "(III)V", 480, 320, 0);
  ASSERT_NE(Game::s_pInstance, nullptr);
  ASSERT_NE(GetGameDevice(), nullptr);

  // The updates see 0, 40 and 80 ms gone by, so the state must wait longer than 80 ms and no
  // longer than 120.
  for (int update = 1; update <= 3; ++update) {
    frame();
    EXPECT_EQ(Game::GetCurrentState(), &init) << "frame " << update;
    EXPECT_FALSE(markerWritten()) << "elapsed " << (update - 1) * 40 << " ms: not yet";
  }
  frame();  // the fourth update: 120 ms have passed before it
  EXPECT_TRUE(markerWritten()) << "the front end's marker: one zero byte";
  EXPECT_EQ(Game::GetCurrentState(), &init) << "the change waits for the next frame";
  // The request sits in m_targetMenu first; m_currentMenu follows in the next frame, when the
  // stack makes the change.
  EXPECT_EQ(Game::GetStateStack()->m_targetMenu, MENU_MAIN_FRONT_END);
  frame();
  EXPECT_EQ(Game::GetCurrentState(), &frontEnd);
  EXPECT_EQ(Game::GetStateStack()->m_currentMenu, MENU_MAIN_FRONT_END);
  EXPECT_EQ(frontEnd.created, 1);
  EXPECT_EQ(Game::GetStateStack()->GetDepth(), 1u) << "the initialisation state was replaced";
  callStatic("destroyRenderer", "()V");
  EXPECT_EQ(Game::s_pInstance, nullptr);
}

TEST_F(EmbeddedGameTest, TouchesFromASecondJavaThreadAllReachTheTouchScreenInOrder) {
  ProbeState& first = probe;
  menus.first = &first;
  callStatic("startRenderer", "(III)V", 480, 320, 0);
  for (int i = 0; i < 4; ++i) frame();  // past the frames that drop input
  ASSERT_EQ(Game::GetCurrentState(), &first);

  const int moves = 3000;
  callStatic("startTouchThread", "(I)V", moves);
  int frames = 0;
  jmethodID alive = method("touchThreadAlive", "()Z");
  // The frame loop runs while the input thread sends.
  while (true) {
    // Asked before each frame, so the loop can end with touches still queued; the extra frames
    // below deliver them.
    const bool sending = jni->CallStaticBooleanMethod(driver, alive);
    ASSERT_FALSE(pendingException());
    if (!sending) break;
    frame();
    ++frames;
  }
  callStatic("joinTouchThread", "()V");
  frame();  // what came in since the last frame
  frame();  // the release once more, as the touch goes

  std::vector<std::string> expected;
  expected.push_back("0:10,20#0");
  // The press is at 10,20, the last of the 3000 moves ends at 3010,3020, and the release comes
  // twice at that point: 3003 entries in all.
  for (int i = 1; i <= moves; ++i) expected.push_back("1:" + std::to_string(10 + i) + "," + std::to_string(20 + i) + "#0");
  const std::string release = "2:" + std::to_string(10 + moves) + "," + std::to_string(20 + moves) + "#0";
  expected.push_back(release);
  expected.push_back(release);
  // How many frames fall within the sending depends on the machine, so the number is recorded and
  // not checked.
  RecordProperty("frames_while_sending", frames);
  ASSERT_EQ(first.touches.size(), expected.size()) << "over " << frames << " frames";
  EXPECT_EQ(first.touches, expected);
}

}  // namespace

namespace {

// The error stream is merged in because sox prints its stat report there. If the command cannot be
// started the result is empty, which statValue turns into -1.
std::string runOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Finds the label, then the next colon, and reads the number behind it. The label must have sox's
// own column spacing, as in "RMS     amplitude". A missing label gives -1, which no RMS can be.
double statValue(const std::string& text, const std::string& label) {
  size_t at = text.find(label);
  if (at == std::string::npos) return -1.0;
  at = text.find(':', at);
  return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + 1);
}

}  // namespace

TEST_F(EmbeddedGameTest, MusicAndASoundToOneSideReachTheAudioTrackFile) {
  ASSERT_EQ(std::system(("cp -r '" KESTR_BINARY_DIR "/data/Audio' '" + data.path + "/'").c_str()), 0);
  const std::string out = data.path + "/out.wav";
  {
    jclass system = jni->FindClass("java/lang/System");
    jmethodID set = jni->GetStaticMethodID(system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    jstring k = jni->NewStringUTF("kestrv9q.audio.file");
    jstring v = jni->NewStringUTF(out.c_str());
    // The audio output takes its file name from this property, so it is set before startRenderer
    // brings up the sound engine. setProperty returns the previous value or null, hence the check
    // before the reference is deleted.
    jobject old = jni->CallStaticObjectMethod(system, set, k, v);
    ASSERT_FALSE(pendingException());
    if (old) jni->DeleteLocalRef(old);
    jni->DeleteLocalRef(k);
    jni->DeleteLocalRef(v);
    jni->DeleteLocalRef(system);
  }
  // A camera looking along +Z from the origin.
  kestrtest::CameraView camera;
  camera.Look({0, 0, 0}, {0, 0, 100}, {0, 1, 0});
  menus.first = &probe;
  callStatic("startRenderer", "(III)V", 480, 320, 0);
  SoundManager* sound = SoundManager::PeekInstance();
  ASSERT_NE(sound, nullptr) << "the hub made the sound manager";
  // The scene is lent from a local of this test, so it is taken back before the renderer is
  // destroyed.
  Game::s_pInstance->SetScene(&camera.scene);

  // The data base holds per cent and GetVolume a factor: 50 becomes 0.5.
  Game::GetFlashDB()->WriteToDB<double>(DB_SOUND_MUSIC, 50.0);  // the music at half its level
  sound->SetMusicTrack(602);
  EXPECT_FLOAT_EQ(sound->GetVolume(1), 0.5f);
  ASSERT_TRUE(kestrtest::eventually([&] { return sound->IsSoundPlaying(602, 0) == 1; }));
  // Half a second of the music alone.
  wum::EmitterHandle music = sound->GetEntry(602).kept;
  wum::WumEngine* engine = wum::WumEngine::GetWumEngine();
  // The cursor follows real playback and not the test's clock, so it is polled. The half second
  // leaves room for the 0.4 s of music measured later.
  ASSERT_TRUE(kestrtest::eventually([&] { return engine->GetPlayCursor(music) > 0.5f; }));
  frame();
  // The side axis is forward x up; 50 units along it, 30 ahead.
  const strova::core::vector3d<float> side = strova::core::vector3d<float>(0, 0, 1).crossProduct({0, 1, 0});
  // (0,0,1) x (0,1,0) is (-1,0,0), which puts the sound at (-50, 0, 30).
  sound->Play3D(634, side * 50.0f + strova::core::vector3d<float>(0, 0, 30), false, 1.0f);
  ASSERT_TRUE(kestrtest::eventually([&] { return sound->IsSoundPlaying(634, -1) == 1; }));
  // Waiting for the start first is needed: "not playing" would also be true before the sound has
  // begun.
  ASSERT_TRUE(kestrtest::eventually([&] { return sound->IsSoundPlaying(634, -1) == 0; }));
  // Read now, because the sound manager is gone once the renderer is destroyed.
  const float master = sound->GetMasterVolume();
  Game::s_pInstance->SetScene(nullptr);
  callStatic("destroyRenderer", "()V");  // the engine goes with the hub and releases the track
  // Drops the data base with its 50 % music level, which would otherwise reach the next test,
  // whose music must play at 100 %.
  FlashDataBase::ManageInstance(true);
  EXPECT_EQ(SoundManager::PeekInstance(), nullptr);

  const std::string info = runOutput("sox --i '" + out + "'");
  ASSERT_NE(info.find("Channels       : 2"), std::string::npos) << info;
  // The title music alone at the start: its peak at half the file's (the data base's 50 %).
  const std::string musicOnly = runOutput("sox '" + out + "' -n remix 1 silence 1 0.001 0.05% trim 0 0.4 stat");
  const std::string source = runOutput("sox '" + data.path + "/Audio/m_title.wav' -n remix 1 trim 0 0.4 stat");
  const double expected = statValue(source, "Maximum amplitude") * 0.5 * master;
  // With a source peak of 0.8 and a master volume of 1, 0.4 is expected and 0.34 to 0.46 accepted.
  EXPECT_NEAR(statValue(musicOnly, "Maximum amplitude"), expected, expected * 0.15) << musicOnly;
  // The countdown voice sounds on its side only: that channel carries more.
  const double left = statValue(runOutput("sox '" + out + "' -n remix 1 stat"), "RMS     amplitude");
  const double right = statValue(runOutput("sox '" + out + "' -n remix 2 stat"), "RMS     amplitude");
  // The RMS covers the whole file, music included, so a voice on one side lifts that channel only
  // in part: a tenth more is enough.
  EXPECT_GT(right, left * 1.1) << "left " << left << " right " << right;
}

TEST_F(EmbeddedGameTest, MusicStartedBeforeTheFlashDataBaseExistsIsHeard) {
  // No data base yet: the music level is the one a new data base starts with (100 %).
  ASSERT_EQ(std::system(("cp -r '" KESTR_BINARY_DIR "/data/Audio' '" + data.path + "/'").c_str()), 0);
  const std::string out = data.path + "/music.wav";
  {
    jclass system = jni->FindClass("java/lang/System");
    jmethodID set = jni->GetStaticMethodID(system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    jstring k = jni->NewStringUTF("kestrv9q.audio.file");
    jstring v = jni->NewStringUTF(out.c_str());
    jobject old = jni->CallStaticObjectMethod(system, set, k, v);
    ASSERT_FALSE(pendingException());
    if (old) jni->DeleteLocalRef(old);
    jni->DeleteLocalRef(k);
    jni->DeleteLocalRef(v);
    jni->DeleteLocalRef(system);
  }
  menus.first = &probe;
  callStatic("startRenderer", "(III)V", 480, 320, 0);
  SoundManager* sound = SoundManager::PeekInstance();
  ASSERT_NE(sound, nullptr);
  sound->SetMusicTrack(602);
  EXPECT_FLOAT_EQ(sound->GetVolume(1), 1.0f);
  ASSERT_TRUE(kestrtest::eventually([&] { return sound->IsSoundPlaying(602, 0) == 1; }));
  wum::EmitterHandle music = sound->GetEntry(602).kept;
  wum::WumEngine* engine = wum::WumEngine::GetWumEngine();
  ASSERT_TRUE(kestrtest::eventually([&] { return engine->GetPlayCursor(music) > 0.3f; }));
  // The file is measured only after the engine has gone and released its track.
  callStatic("destroyRenderer", "()V");
  const double rms = statValue(runOutput("sox '" + out + "' -n stat"), "RMS     amplitude");
  // The level is averaged over the whole file, so the bound is low: it only tells music from
  // silence. A failed sox run gives -1 and fails as well.
  EXPECT_GT(rms, 0.001) << runOutput("sox '" + out + "' -n stat");
}
