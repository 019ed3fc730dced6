// The JNI boundary without a Java VM: the load entry point against a VM stand-in, the
// natives that need no Java, and every wrapper answering null or 0 when Java is absent.
#include "platform/ShellFixture.h"

#include "ADevice.h"
#include "DeviceServiceHooks.h"
#include "FakeJavaVM.h"
#include "JniNames.h"
#include "JniSupport.h"
#include "OldSoundInterface.h"
#include "QZGameNatives.h"
#include "driver/DriverAndroid.h"
#include "menu/StringManager.h"
#include "nv_thread.h"
#include "kestrbase/file/PackageResources.h"

#include <gtest/gtest.h>

#include <thread>

extern "C" {
// These entry points are declared by hand and must match their definitions exactly. With C linkage
// the symbol carries no parameter types, so a changed signature would still link and then pass
// wrong arguments.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*);
JNIEXPORT jint JNICALL KESTR_JNI(QZGame, nativeCanInterrupt)(JNIEnv*, jclass);
JNIEXPORT void JNICALL KESTR_JNI(QZGame, nativeOrientation)(JNIEnv*, jclass, jfloat, jfloat, jfloat);
JNIEXPORT void JNICALL KESTR_JNI(QZGame, nativeAccelerometer)(JNIEnv*, jclass, jfloat, jfloat, jfloat);
JNIEXPORT jint JNICALL KESTR_JNI(QZMediaPlayer, nativeGetTotalSounds)(JNIEnv*, jclass);
JNIEXPORT jint JNICALL KESTR_JNI(QZMediaPlayer, nativeGetTotalSoundsOfSameInstance)(JNIEnv*, jclass);
JNIEXPORT void JNICALL KESTR_JNI(GameRenderer, nativeInit)(JNIEnv*, jclass, jint, jint, jint);
JNIEXPORT void JNICALL KESTR_JNI(GameRenderer, nativeDestroy)(JNIEnv*, jobject);
}

namespace {

// Adds nothing to ShellFixture; it gives these tests a suite name of their own.
class JniBoundaryTest : public ShellFixture {};

TEST_F(JniBoundaryTest, OnLoadAnswersJni14AndArmsTheInputDelay) {
  FakeJavaVM fake;
  FakeJavaVM::markJavaThread();
  // Cleared first, so that the VM and API level read further down can only come from this load.
  wum::DriverAndroid::ResetProcessState();
  EXPECT_EQ(JNI_OnLoad(fake.vm(), nullptr), 0x00010004);
  EXPECT_EQ(mWaitForInit.load(), 3);
  EXPECT_EQ(NVThreadGetVM(), fake.vm());
  // The audio engine got the VM and level 8: its output will be the AudioTrack.
  EXPECT_EQ(wum::DriverAndroid::GetJavaVM(), fake.vm());
  EXPECT_EQ(wum::DriverAndroid::GetAndroidAPILevel(), 8);
  wum::DriverAndroid::ResetProcessState();
  NVThreadInit(nullptr);
}

TEST_F(JniBoundaryTest, OnLoadFailsWhenTheVmHasNoJni14Environment) {
  FakeJavaVM fake;
  // A new thread is needed because the attached mark is thread-local and outlives each FakeJavaVM.
  // Once an earlier test has marked the main thread, GetEnv would succeed there and the configured
  // failure would never be returned.
  std::thread([&] {
    fake.getEnvFailure = JNI_EVERSION;  // this thread is not attached: GetEnv fails
    EXPECT_EQ(JNI_OnLoad(fake.vm(), nullptr), -1);
  }).join();
  // A load that fails must leave the input delay unarmed: 0 here, against 3 after a load that
  // succeeds.
  EXPECT_EQ(mWaitForInit.load(), 0);
  NVThreadInit(nullptr);
}

// Null stands in for both the environment and the class, which works only as long as these natives
// never use either of them.
TEST_F(JniBoundaryTest, NativesThatNeedNoJava) {
  EXPECT_EQ(KESTR_JNI(QZGame, nativeCanInterrupt)(nullptr, nullptr), 1);
  KESTR_JNI(QZGame, nativeOrientation)(nullptr, nullptr, 1.0f, 2.0f, 3.0f);
  EXPECT_EQ(mOrientationX, 1.0f);
  // Orientation has its Y axis negated on the way in, so 2 is stored as -2, while X and Z pass
  // unchanged. The accelerometer values below keep their signs on all three axes.
  EXPECT_EQ(mOrientationY, -2.0f);
  EXPECT_EQ(mOrientationZ, 3.0f);
  KESTR_JNI(QZGame, nativeAccelerometer)(nullptr, nullptr, 4.0f, 5.0f, 6.0f);
  const SAccelerometerRecord a = LoadAccelerometer();
  EXPECT_EQ(a.mAccelerometerX, 4.0f);
  EXPECT_EQ(a.mAccelerometerY, 5.0f);
  EXPECT_EQ(a.mAccelerometerZ, 6.0f);
  EXPECT_EQ(KESTR_JNI(QZMediaPlayer, nativeGetTotalSounds)(nullptr, nullptr), 635);
  EXPECT_EQ(KESTR_JNI(QZMediaPlayer, nativeGetTotalSoundsOfSameInstance)(nullptr, nullptr), 2);
}

TEST_F(JniBoundaryTest, TheApplicationInstallsTheRenderersExplicitSwapAtStartUp) {
  // Another test of this process may already have run nativeInit and installed the hook. Clearing
  // it first makes sure the pointer found at the end comes from the call in this test.
  strova::detail::resetDeviceServiceHooks();
  EXPECT_EQ(strova::detail::deviceServiceHooks().swapBuffers, nullptr) << "nothing installed at library load";
  KESTR_JNI(GameRenderer, nativeInit)(nullptr, nullptr, 640, 360, 1);
  EXPECT_EQ(strova::detail::deviceServiceHooks().swapBuffers, &AndroidOS_callSwapBuffers);
}

TEST_F(JniBoundaryTest, TheRendererStartsTheApplicationOnlyOnce) {
  KESTR_JNI(GameRenderer, nativeInit)(nullptr, nullptr, 640, 360, 1);
  ASSERT_NE(Application::GetInstance(), nullptr);
  EXPECT_EQ(mbAppRunning.load(), 1);
  Application* first = Application::GetInstance();
  const Game* hub = Game::s_pInstance;
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  ASSERT_NE(strings, nullptr);
  // The surface is created again after a context loss: nothing new is created.
  KESTR_JNI(GameRenderer, nativeInit)(nullptr, nullptr, 320, 200, 3);
  EXPECT_EQ(Application::GetInstance(), first);
  EXPECT_EQ(Game::s_pInstance, hub) << "one game hub";
  EXPECT_EQ(StringManager::s_pStringManagerInstance, strings);
  // Still the width of the first call: the 320 passed the second time is not taken over.
  EXPECT_EQ(DEVICE_SCREEN_WIDTH, 640);
  // Destroying the renderer also ends the application, so the single instance is gone and does not
  // carry over into the next test.
  KESTR_JNI(GameRenderer, nativeDestroy)(nullptr, nullptr);
  EXPECT_EQ(Application::GetInstance(), nullptr);
}

// Relies on no VM being set: the tests above that load one finish with NVThreadInit(nullptr).
TEST_F(JniBoundaryTest, WithoutJavaEveryWrapperAnswersNullOrZero) {
  EXPECT_EQ(nativeGetVersion(), nullptr);
  EXPECT_EQ(nativeGetHostName(), nullptr);
  EXPECT_EQ(nativeGetDoubleOptionText1(), nullptr);
  EXPECT_EQ(nativeGetDoubleOptionText2(), nullptr);
  EXPECT_EQ(nativeGetDoubleOptionText3(), nullptr);
  EXPECT_EQ(AndroidOS_getKeyboardText(), nullptr);
  EXPECT_EQ(nativeIsWifiEnabled(), 0);
  EXPECT_EQ(AndroidOS_IsInternetAvaliable(), 0);
  EXPECT_EQ(nativeIsExternalMusicActive(), 0);
  EXPECT_EQ(nativeIsFirmwareBefore22(), 0);
  EXPECT_EQ(nativeIsDoubleOption(), 0);
  EXPECT_EQ(AndroidOS_isKeyboardVisible(), 0);
  EXPECT_EQ(GetWifiIP(), 0);
  EXPECT_EQ(GetNativeResourceLength("N000"), 0);
  // Starts at -1 so that the 0 expected afterwards proves the call wrote the length even though it
  // returned null.
  int length = -1;
  EXPECT_EQ(GetNativeResourceFull("N000", &length), nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(GetNativeResourceBytes("N000", 0, 16), nullptr);
  EXPECT_EQ(GetNativeResourceSoundRawLength(3), 0);
  EXPECT_EQ(GetNativeSoundRaw(3, &length), nullptr);
  EXPECT_EQ(GetPackageResourceSource(), nullptr) << "no source before QZResLoader.nativeInit";
  // The calls from here to the buffer checks have no result to compare; the test asks only that
  // they return when there is no Java to call.
  nativeSendAppBackground();
  nativeExit();
  nativeLaunchGetGames();
  nativeOpenBrowser("http://localhost/");
  nativeOpenVexnet(1);
  nativeNotifyTrophy(2);
  nativeIsEnhacerActive(1);
  nativeOpenQPX(1);
  nativeLoadMovie("intro.mp4");
  AndroidOS_showKeyboard(1, "text", 0);
  mbIsEnableSwapBuffer.store(1);
  AndroidOS_callSwapBuffers();
  // Seven letters and the terminator fill all 8 bytes, so an empty string afterwards can only mean
  // that the call wrote to the buffer.
  char buf[8] = "garbage";
  ADevice::getGameVersion(buf, sizeof(buf));
  EXPECT_STREQ(buf, "") << "the buffer is cleared even when Java gives nothing";
  ADevice::getIMEI(buf, 0);  // a zero-length buffer is left alone
  EXPECT_FALSE(ADevice::isWifiEnable());
}

// A fresh thread has no environment kept in its thread-local storage, so the null comes from the
// missing VM.
TEST_F(JniBoundaryTest, ANativeThreadWithoutAVmGetsNoEnvironment) {
  std::thread([] { EXPECT_EQ(nativeGetVersion(), nullptr); }).join();
}

TEST_F(JniBoundaryTest, DeviceTimeIsWallClockMilliseconds) {
  struct timeval now;
  gettimeofday(&now, nullptr);
  // Widened before multiplying, since seconds times 1000 overflows 32 bits. The division rounds
  // down: 12 s and 345678 us give 12345, so a device time taken within the same millisecond still
  // passes the check for not being earlier.
  const int64_t before = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
  const int64_t t = ADevice::currentTime();
  EXPECT_GE(t, before);
  // One minute leaves room for a stalled machine, yet a clock answering in microseconds would be
  // far beyond it.
  EXPECT_LT(t - before, 60000);
}

// JNI strings use modified UTF-8, which differs from the standard form in two ways tested here.
// NUL is written as two bytes, because a zero byte would end the C string, and a supplementary
// character is written as two three-byte surrogates, so the ordinary four-byte form must be
// refused.
TEST_F(JniBoundaryTest, OnlyModifiedUtf8ReachesJava) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"", true},
               {"N000", true},
               {"caf\xc3\xa9", true},
               {"\xe2\x82\xac", true},
               {"\xc0\x80", true},          // the encoded NUL
               {"\xed\xa0\x81\xed\xb0\x80", true},  // a supplementary character as two surrogates
               {"\xf0\x9f\x98\x80", false},  // four-byte form
               {"\x80", false},
               {"\xc3", false},              // cut short
               {"\xc1\xbf", false},          // overlong
               {"\xe0\x80\xaf", false},      // overlong
               {"\xc0\x81", false}};
  // The text is added to the message because all cases share this line and a failure would not
  // otherwise tell which one it was.
  for (const Case& c : cases) EXPECT_EQ(jnisupport::IsModifiedUtf8(c.text), c.ok) << c.text;
}

TEST_F(JniBoundaryTest, TheOldSoundInterfaceAnswersFixedValues) {
  EXPECT_EQ(nativeGetSoundReady(), 1);
  EXPECT_EQ(nativeStopVoice(0), 1);
  EXPECT_EQ(AndroidOS_GetEmitter(0), -1);
  EXPECT_EQ(nativePlayMusic(1, 1.0f, 0), 0);
  EXPECT_EQ(AndroidOS_playSound(1, 1.0f, 0, 1.0f), 0);
  EXPECT_EQ(nativeIsMediaPlaying(1), 0);
  EXPECT_EQ(AndroidOS_IsFinishLoadBackground(), 0);
}

}  // namespace
