#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAndroidOSDevice.h"
#include "CLogger.h"
#include "CStrovaFactory.h"
#include "DeviceServiceHooks.h"
#include "EngineInit.h"
#include "IEventReceiver.h"
#include "ITimer.h"
#include "core/ProcessBuffer.h"
#include "core/SSharedString.h"
#include "createDevice.h"
#include "io/IFileSystem.h"
#include "os/Printer.h"
#include "os/Timer.h"
#include "task/CCpuGraphicsTask.h"
#include "video/driver/IVideoDriver.h"

using strova::CAndroidOSDevice;
using strova::IDevice;
using strova::SEvent;

namespace {

// Stand-ins for the GUI environment and the scene manager, reached through the hooks.
struct SRecordingService {
  // Put before the key in each delivery entry, as in "gui:7".
  const char* name;
  bool consume;
  // Changed by the create, grab and drop hooks alone. Reaching 0 frees nothing, so a test can
  // still read it after the device is gone.
  int references;
};

// Points at the running fixture's list and is null between tests, so an event arriving outside a
// test is not recorded.
std::vector<std::string>* g_deliveries = nullptr;

SEvent keyEvent(int key) {
  SEvent event = SEvent();
  event.Kind = strova::EEK_KEY;
  event.KeyEvent.Char = 0;
  event.KeyEvent.Key = key;
  event.KeyEvent.PressedDown = true;
  event.KeyEvent.Shift = false;
  event.KeyEvent.Control = false;
  return event;
}

// The return value tells the device whether to stop here or to offer the event to the next
// service.
bool postToService(SRecordingService* service, const SEvent& event) {
  if (g_deliveries) g_deliveries->push_back(std::string(service->name) + ":" + std::to_string(event.KeyEvent.Key));
  return service->consume;
}

strova::gui::IGUIEnvironment* asGui(SRecordingService* s) { return reinterpret_cast<strova::gui::IGUIEnvironment*>(s); }
strova::scene::CSceneManager* asScene(SRecordingService* s) { return reinterpret_cast<strova::scene::CSceneManager*>(s); }
SRecordingService* fromGui(strova::gui::IGUIEnvironment* g) { return reinterpret_cast<SRecordingService*>(g); }
SRecordingService* fromScene(strova::scene::CSceneManager* m) { return reinterpret_cast<SRecordingService*>(m); }

SRecordingService g_gui = {"gui", false, 0};
SRecordingService g_scene = {"scene", false, 0};
strova::IEventReceiver* g_guiUserReceiver = nullptr;

// Must run before the device is created, because the device gets its GUI environment and scene
// manager from the create hooks. Each create hook starts the count at 1 for the device's own
// reference, which the matching drop hook takes back.
void installServiceHooks() {
  strova::detail::SDeviceServiceHooks& hooks = strova::detail::deviceServiceHooks();
  hooks.createGUIEnvironment = [](const boost::intrusive_ptr<strova::io::IFileSystem>&, strova::video::IVideoDriver*,
                                  strova::IOSOperator*) {
    g_gui.references = 1;
    return asGui(&g_gui);
  };
  hooks.createSceneManager = [](strova::video::IVideoDriver*, const boost::intrusive_ptr<strova::io::IFileSystem>&,
                                strova::gui::ICursorControl*, strova::gui::IGUIEnvironment*) {
    g_scene.references = 1;
    return asScene(&g_scene);
  };
  hooks.postEventToGUIEnvironment = [](strova::gui::IGUIEnvironment* g, const SEvent& e) {
    return postToService(fromGui(g), e);
  };
  hooks.postEventToSceneManager = [](strova::scene::CSceneManager* m, const SEvent& e) {
    return postToService(fromScene(m), e);
  };
  // Keeps the pointer so that a test can see that the device passes its user receiver on to the
  // GUI environment.
  hooks.setGUIUserEventReceiver = [](strova::gui::IGUIEnvironment*, strova::IEventReceiver* r) {
    g_guiUserReceiver = r;
  };
  hooks.dropGUIEnvironment = [](strova::gui::IGUIEnvironment* g) { --fromGui(g)->references; };
  hooks.grabSceneManager = [](strova::scene::CSceneManager* m) { ++fromScene(m)->references; };
  hooks.dropSceneManager = [](strova::scene::CSceneManager* m) { --fromScene(m)->references; };
}

class RecordingReceiver : public strova::IEventReceiver {
 public:
  // Log events are taken out first, since their data is the text and not a key. They count as
  // consumed and stay out of the delivery list, so log lines do not disturb the expected order of
  // keys.
  bool onEvent(const SEvent& event) override {
    if (event.Kind == strova::EEK_LOG) {
      logs.push_back(event.LogEvent.Text);
      return true;
    }
    if (g_deliveries) g_deliveries->push_back("receiver:" + std::to_string(event.KeyEvent.Key));
    // Queued, not delivered at once, so onEvent is not entered again from within itself.
    if (device && event.KeyEvent.Key == 1) device->postEventFromUser(keyEvent(99), true);
    return consumeKeys;
  }
  // Compares whole lines, so a message with anything added to it does not match.
  bool sawLog(const std::string& text) const {
    for (const std::string& line : logs)
      if (line == text) return true;
    return false;
  }

  std::vector<std::string> logs;
  bool consumeKeys = false;
  IDevice* device = nullptr;  // when set, key 1 queues key 99 while it is delivered
};

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strova::detail::resetDeviceServiceHooks();
    g_deliveries = &deliveries;
    g_gui = {"gui", false, 0};
    g_scene = {"scene", false, 0};
    g_guiUserReceiver = nullptr;
    // An engine logger whose messages reach the receiver as log events.
    logger = new strova::CLogger(nullptr);
    strova::os::Printer::setLogger(logger);
  }
  void TearDown() override {
    // The printer is cleared before the drop, which may free the logger, so it is not left
    // pointing at a dead object.
    strova::os::Printer::setLogger(nullptr);
    logger->drop();
    g_deliveries = nullptr;
    strova::detail::resetDeviceServiceHooks();
  }

  // Takes the driver type as a plain int so that tests can also pass types for which no device can
  // be made.
  IDevice* create(int driverType, strova::IEventReceiver* receiver) {
    return strova::createDevice(static_cast<strova::video::E_DRIVER_TYPE>(driverType),
                                strova::core::dimension2d<int>(480, 320), 16, false, true, false, receiver);
  }

  strova::CLogger* logger = nullptr;
  std::vector<std::string> deliveries;
  RecordingReceiver receiver;
};

TEST_F(DeviceTest, CreateDeviceFillsTheEngineDefaults) {
  IDevice* device = create(0, &receiver);
  ASSERT_NE(device, nullptr);
  const strova::SCreationParameters& p = device->getCreationParameters();
  EXPECT_EQ(p.driverType, strova::video::EDT_NULL);
  EXPECT_EQ(p.windowSize, strova::core::dimension2d<int>(480, 320));
  EXPECT_EQ(p.bits, 16);
  EXPECT_EQ(p.depthBits, 16);
  EXPECT_TRUE(p.stencilBuffer);
  EXPECT_EQ(p.reserved5, 262144);
  EXPECT_EQ(p.reserved11, -1);
  EXPECT_EQ(p.reserved12, -1);
  EXPECT_STREQ(p.versionText, "0.1.0.2");
  EXPECT_EQ(p.batchSize1, 2097152u);
  EXPECT_EQ(p.batchSize2, 262144u);
  EXPECT_EQ(p.appendVertexBytes, 65536u);
  EXPECT_EQ(p.appendIndexBytes, 8192u);
  EXPECT_FLOAT_EQ(p.reserved13, 1.0f);
  // The caller owns this one reference, so the drop at the end destroys the device.
  EXPECT_EQ(device->getReferenceCount(), 1);
  EXPECT_EQ(device->getEventReceiver(), &receiver);
  ASSERT_NE(device->getFileSystem(), nullptr);
  // The device's reference, its driver's texture manager's, its scene manager's, that
  // manager's binary scene file loader's and default node factory's, and the GUI
  // environment's.
  EXPECT_EQ(device->getFileSystem()->getReferenceCount(), 6);
  ASSERT_NE(device->getTimer(), nullptr);
  ASSERT_NE(device->getOSOperator(), nullptr);
  ASSERT_NE(device->getCursorControl(), nullptr);
  // The device picks up the logger installed in the printer and directs it to the receiver, which
  // is how the version line below gets there.
  EXPECT_EQ(device->getLogger(), logger);
  EXPECT_TRUE(receiver.sawLog("Strova Engine version 0.1.0.2"));
  EXPECT_FALSE(device->isFullscreen());
  EXPECT_EQ(device->getColorFormat(), strova::video::EPF_R5G6B5);
  EXPECT_EQ(device->getVideoModeList(), nullptr);
  EXPECT_TRUE(device->isWindowActive());
  EXPECT_TRUE(device->isWindowFocused());
  EXPECT_FALSE(device->isWindowMinimized());
  EXPECT_FALSE(device->isExitRequested());
  device->drop();
}

TEST_F(DeviceTest, DriverTypesThatCannotBeCreated) {
  struct SCase {
    int type;
    const char* message;
  } cases[] = {
      {5, "Unable to create video driver of unknown type."},
      {128, "This driver is not available in OSX. Try OpenGL or Software renderer."},
      {256, "This driver is not available in OSX. Try OpenGL or Software renderer."},
      {1, nullptr},  // no OpenGL ES 2 driver in this program: nothing logged, no device
  };
  for (const SCase& c : cases) {
    // Cleared per case, because two cases expect the same message and an earlier one would satisfy
    // the later check.
    receiver.logs.clear();
    EXPECT_EQ(create(c.type, &receiver), nullptr) << c.type;
    if (c.message) {
      EXPECT_TRUE(receiver.sawLog(c.message)) << c.type;
    }
  }
}

TEST_F(DeviceTest, NullDriverDeviceRunsAHundredFrames) {
  IDevice* device = create(0, &receiver);
  strova::video::IVideoDriver* driver = device->getVideoDriver();
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->getDriverType(), 0u);
  EXPECT_EQ(driver->getDevice(), device);
  EXPECT_EQ(driver->getFramebufferScreen()->getSize(), strova::core::dimension2d<int>(480, 320));
  const unsigned ticks = strova::os::Timer::getTickCount();
  const uint32_t frame = driver->getFrameNumber();
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(device->run());
    // The qualified name calls the IVideoDriver version directly, without virtual dispatch.
    driver->IVideoDriver::beginScene();
    driver->draw3DLine(strova::core::vector3d<float>(0, 0, 0), strova::core::vector3d<float>(1, 1, 1),
                       strova::video::SColor(255, 255, 255, 255));
    driver->endScene();
  }
  // The tick count goes up by one per pass here, so it can be compared exactly whatever time the
  // loop takes.
  EXPECT_EQ(strova::os::Timer::getTickCount(), ticks + 100);
  EXPECT_EQ(driver->getFrameNumber(), frame + 100);
  device->closeDevice();
  // Closing does not destroy the device: run() reports the end by returning false, and the
  // reference still has to be dropped.
  EXPECT_FALSE(device->run());
  device->drop();
}

// The receiver queues key 99 while it handles key 1. It lands behind key 2 and is still delivered
// by the same run(), which goes on until the queue is empty.
TEST_F(DeviceTest, RunDeliversQueuedEventsInOrderAlsoThoseQueuedMeanwhile) {
  IDevice* device = create(0, &receiver);
  receiver.device = device;
  EXPECT_TRUE(device->postEventFromUser(keyEvent(1), true));
  EXPECT_TRUE(device->postEventFromUser(keyEvent(2), true));
  EXPECT_EQ(device->getQueuedEventCount(), 2u);
  EXPECT_TRUE(deliveries.empty());
  device->run();
  EXPECT_EQ(deliveries, (std::vector<std::string>{"receiver:1", "receiver:2", "receiver:99"}));
  EXPECT_EQ(device->getQueuedEventCount(), 0u);
  device->drop();
}

TEST_F(DeviceTest, ImmediateDeliveryStopsAtTheFirstConsumer) {
  installServiceHooks();
  IDevice* device = create(0, &receiver);
  EXPECT_EQ(g_guiUserReceiver, &receiver);

  // Nobody consumes the event, so all three are asked and the result is false.
  EXPECT_FALSE(device->postEventFromUser(keyEvent(7), false));
  EXPECT_EQ(deliveries, (std::vector<std::string>{"receiver:7", "gui:7", "scene:7"}));

  deliveries.clear();
  // The consumers are switched on from the back of the chain to the front, so the path gets
  // shorter each time: key 8 reaches all three, key 9 stops at the GUI environment and key 10 at
  // the receiver.
  g_scene.consume = true;
  EXPECT_TRUE(device->postEventFromUser(keyEvent(8), false));
  g_gui.consume = true;
  EXPECT_TRUE(device->postEventFromUser(keyEvent(9), false));
  receiver.consumeKeys = true;
  EXPECT_TRUE(device->postEventFromUser(keyEvent(10), false));
  EXPECT_EQ(deliveries, (std::vector<std::string>{"receiver:8", "gui:8", "scene:8", "receiver:9", "gui:9",
                                                  "receiver:10"}));

  // Without a receiver the GUI environment comes first.
  deliveries.clear();
  g_gui.consume = false;
  device->setEventReceiver(nullptr);
  EXPECT_EQ(g_guiUserReceiver, nullptr);
  EXPECT_TRUE(device->postEventFromUser(keyEvent(11), false));
  EXPECT_EQ(deliveries, (std::vector<std::string>{"gui:11", "scene:11"}));

  device->drop();
  EXPECT_EQ(g_gui.references, 0);
  EXPECT_EQ(g_scene.references, 0);
}

// The corner of the screen area is subtracted from the position: 100 - 40 = 60 and 50 - 20 = 30.
// The caller's event itself is changed, before it goes into the queue.
TEST_F(DeviceTest, MouseEventsMoveIntoTheScreenArea) {
  IDevice* device = create(0, &receiver);
  device->getVideoDriver()->setFramebufferScreen(strova::core::rect<int>(40, 20, 440, 300));
  SEvent event = SEvent();
  event.Kind = strova::EEK_MOUSE;
  event.MouseEvent.X = 100;
  event.MouseEvent.Y = 50;
  event.MouseEvent.Wheel = 0.0f;
  event.MouseEvent.EventType = strova::EME_LEFT_DOWN;
  device->postMouseEventFromUser(event, true);
  EXPECT_EQ(event.MouseEvent.X, 60);
  EXPECT_EQ(event.MouseEvent.Y, 30);
  EXPECT_EQ(device->getQueuedEventCount(), 1u);
  device->drop();
}

TEST_F(DeviceTest, InputReceivingSceneManagerTakesTheInput) {
  installServiceHooks();
  IDevice* device = create(0, nullptr);
  // Starts with one reference for the test itself, so 2 means that the device holds one as well.
  SRecordingService input = {"input", true, 1};
  device->setInputReceivingSceneManager(asScene(&input));
  EXPECT_EQ(input.references, 2);
  // Setting the same manager twice must leave the count at 2: an extra grab would never be paired
  // with a drop.
  device->setInputReceivingSceneManager(asScene(&input));  // the same one again
  EXPECT_EQ(input.references, 2);
  // The input manager stands in for the device's own scene manager and is not asked in addition to
  // it, so no "scene:3" appears.
  EXPECT_TRUE(device->postEventFromUser(keyEvent(3), false));
  EXPECT_EQ(deliveries, (std::vector<std::string>{"gui:3", "input:3"}));

  device->setInputReceivingSceneManager(nullptr);
  EXPECT_EQ(input.references, 1);
  deliveries.clear();
  device->postEventFromUser(keyEvent(4), false);
  EXPECT_EQ(deliveries, (std::vector<std::string>{"gui:4", "scene:4"}));

  device->setInputReceivingSceneManager(asScene(&input));
  // The manager is still set, so destroying the device has to give its reference back.
  device->drop();
  EXPECT_EQ(input.references, 1);
}

// A matching version logs nothing; a different one returns false and logs a warning, and the
// device stays usable.
TEST_F(DeviceTest, CheckVersion) {
  IDevice* device = create(0, &receiver);
  receiver.logs.clear();
  EXPECT_TRUE(device->checkVersion("0.1.0.2"));
  EXPECT_TRUE(receiver.logs.empty());
  EXPECT_FALSE(device->checkVersion("0.1.0.3"));
  EXPECT_TRUE(receiver.sawLog("Warning: The library version of the Strova Engine (0.1.0.2) does not match the "
                              "version the application was compiled with (0.1.0.3). This may cause problems."));
  device->drop();
}

// Uses the parameter structure directly, since the version text is not among the arguments that
// the fixture's create passes.
TEST_F(DeviceTest, MismatchedVersionAtCreationOnlyWarns) {
  strova::SCreationParameters params;
  params.eventReceiver = &receiver;
  params.versionText = "1.0";
  IDevice* device = strova::createDeviceEx(params);
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(receiver.logs.size(), 3u);  // engine version, the warning, then the kernel version
  EXPECT_EQ(receiver.logs[0], "Strova Engine version 0.1.0.2");
  EXPECT_NE(receiver.logs[1].find("(1.0). This may cause problems."), std::string::npos);
  device->drop();
}

TEST_F(DeviceTest, LoggerIsAdoptedAndReleasedWithTheDevice) {
  IDevice* device = create(0, &receiver);
  // One reference is the fixture's and one the device's; the printer holds the logger without
  // counting.
  EXPECT_EQ(logger->getReferenceCount(), 2);
  RecordingReceiver other;
  // Changing the device's receiver redirects the logger too, so later messages reach the new one.
  // The device is dropped before this local receiver goes out of scope.
  device->setEventReceiver(&other);
  strova::os::Printer::log("to the new receiver", strova::ELOG_WARNING);
  EXPECT_TRUE(other.sawLog("to the new receiver"));

  // When the device holds the last reference, the printer forgets the logger.
  strova::CLogger* kept = logger;
  // The count goes from 2 to 3 here, to 2 when the fixture's reference is dropped and to 1 with
  // the last drop of kept, so destroying the device frees the logger.
  kept->grab();
  logger->drop();  // the fixture's reference
  logger = nullptr;
  kept->drop();    // only the device's is left
  device->drop();
  EXPECT_EQ(strova::os::Printer::getLogger(), nullptr);
  logger = new strova::CLogger(nullptr);  // for TearDown
}

// The device adopts a logger but does not make one, so even the version line goes nowhere.
TEST_F(DeviceTest, WithoutAnInstalledLoggerTheDeviceHasNone) {
  strova::os::Printer::setLogger(nullptr);
  IDevice* device = create(0, &receiver);
  EXPECT_EQ(device->getLogger(), nullptr);
  EXPECT_TRUE(receiver.logs.empty());
  device->drop();
}

TEST_F(DeviceTest, RunDoesOneGraphicsTaskPass) {
  IDevice* device = create(0, nullptr);
  int runs = 0;
  struct SCount {
    int* runs;
    // Counts through a pointer, so a copy of this functor kept in a task still reaches the test's
    // own counter.
    void operator()() const { ++*runs; }
  };
  strova::task::CCpuGraphicsTask first(SCount{&runs}, false), second(SCount{&runs}, false);
  first.push();
  second.push();
  // One call of run() executes one of the two pushed tasks; the other waits for the next call.
  device->run();
  EXPECT_EQ(runs, 1);
  device->run();
  EXPECT_EQ(runs, 2);
  device->drop();
}

struct SSleepRecord {
  int calls = 0;
  long seconds = 0;
  long nanoseconds = 0;
  bool timerStoppedWhileSleeping = false;
};
SSleepRecord g_sleep;

// Takes the place of the system call: it notes the request and the timer's state at that moment,
// then returns 0 for success without waiting, so the test is quick.
int recordingNanosleep(const struct timespec* request, struct timespec*) {
  ++g_sleep.calls;
  g_sleep.seconds = static_cast<long>(request->tv_sec);
  g_sleep.nanoseconds = request->tv_nsec;
  g_sleep.timerStoppedWhileSleeping = strova::os::Timer::isStopped();
  return 0;
}

// 1500 milliseconds split into 1 second and 500 * 1000000 nanoseconds. The nanosecond part has to
// stay below one second, or the real nanosleep would reject it.
TEST_F(DeviceTest, SleepSplitsSecondsAndPausesTheTimerOnRequest) {
  strova::detail::deviceServiceHooks().nanosleep = &recordingNanosleep;
  IDevice* device = create(0, nullptr);
  // Cleared after creation, so the count below covers just the sleep under test.
  g_sleep = SSleepRecord();
  device->sleep(1500, true);
  EXPECT_EQ(g_sleep.calls, 1);
  EXPECT_EQ(g_sleep.seconds, 1);
  EXPECT_EQ(g_sleep.nanoseconds, 500000000L);
  EXPECT_TRUE(g_sleep.timerStoppedWhileSleeping);
  EXPECT_FALSE(strova::os::Timer::isStopped());

  device->sleep(20, false);
  EXPECT_FALSE(g_sleep.timerStoppedWhileSleeping);
  EXPECT_EQ(g_sleep.nanoseconds, 20000000L);

  // A timer that was already stopped stays stopped.
  device->getTimer()->stop();
  // Sleep has to remember that the timer was stopped before: restarting it regardless would undo
  // the caller's own stop.
  device->sleep(5, true);
  EXPECT_TRUE(g_sleep.timerStoppedWhileSleeping);
  EXPECT_TRUE(strova::os::Timer::isStopped());
  // The timer is shared by the whole process, so it must be running again for later tests.
  device->getTimer()->start();
  EXPECT_FALSE(strova::os::Timer::isStopped());
  device->drop();
}

int g_swaps = 0;

TEST_F(DeviceTest, FlushPresentsThroughTheApplicationsSwap) {
  IDevice* device = create(0, nullptr);
  // The cast gives access to flush() on the concrete class.
  CAndroidOSDevice* android = static_cast<CAndroidOSDevice*>(device);
  android->flush();  // no swap installed: nothing happens
  g_swaps = 0;
  strova::detail::deviceServiceHooks().swapBuffers = [] { ++g_swaps; };
  android->flush();
  EXPECT_EQ(g_swaps, 1);
  device->drop();
}

// The engine's own init steps, in the order they must run.
TEST_F(DeviceTest, EngineInitStepsAreRegisteredHeapFirstThenSharedStrings) {
  // At least three, so further steps may follow; the first two positions are fixed. The
  // shared-string step comes after the heap step.
  ASSERT_GE(strova::detail::getInitStepCount(), 3);
  EXPECT_EQ(strova::detail::getInitStep(0), &strova::core::processBufferHeapInit);
  EXPECT_EQ(strova::detail::getInitStep(1), &strova::core::initSharedStringHeap);
  // Registering again adds nothing and returns the number the step already has. These numbers
  // count from 1, while getInitStep counts from 0.
  EXPECT_EQ(strova::core::registerSharedStringHeapInitStep(), 2);  // registers once
  EXPECT_EQ(strova::core::registerProcessBufferHeapInitStep(), 1);
}

// The init count follows the number of living devices. Creating the first builds the heap and the
// string table, dropping one of two changes nothing, and dropping the last gives the storage back.
TEST_F(DeviceTest, FirstDeviceRunsTheInitStepsAndTheLastOneTheExitSteps) {
  IDevice* first = create(0, nullptr);
  // The shared-string table exists while a device does.
  strova::core::SSharedString name("DynamicLight", true);
  EXPECT_STREQ(name.get(), "DynamicLight");
  // Lets go of the record while the table still exists; a handle kept past the last device would
  // be reported as left over.
  name = strova::core::SSharedString();
  EXPECT_EQ(strova::core::getProcessBufferHeap().getSize(), strova::core::DeviceThreadProcessBufferHeapSize);

  IDevice* second = create(0, nullptr);
  // This pair raises the count from 2 to 3 and brings it back to 2, so the two drops below still
  // balance.
  EXPECT_FALSE(strova::init());  // already initialised: no step runs
  EXPECT_FALSE(strova::exit());
  first->drop();
  EXPECT_EQ(strova::core::getProcessBufferHeap().getSize(), strova::core::DeviceThreadProcessBufferHeapSize);
  second->drop();
  EXPECT_EQ(strova::core::getProcessBufferHeap().getSize(), 0);
}

// Constructing any factory makes it the current instance, so declaring one of these is enough for
// createDevice to use it. The count is taken on the way, and the base class still makes a real
// file system.
class CountingFactory : public strova::CStrovaFactory {
 public:
  boost::intrusive_ptr<strova::io::IFileSystem> createFileSystem() override {
    ++fileSystems;
    return CStrovaFactory::createFileSystem();
  }
  int fileSystems = 0;
};

TEST_F(DeviceTest, TheLastConstructedFactoryIsTheInstance) {
  // Remembered so that the end of the scope can be checked: destroying the counting factory must
  // not leave the instance pointing at it.
  strova::CStrovaFactory* before = strova::CStrovaFactory::getInstance();
  {
    CountingFactory factory;
    EXPECT_EQ(strova::CStrovaFactory::getInstance(), &factory);
    IDevice* device = create(0, nullptr);
    EXPECT_EQ(factory.fileSystems, 1);
    device->drop();
  }
  // A factory that is gone leaves the default one in its place.
  EXPECT_EQ(strova::CStrovaFactory::getInstance(), before);
  // The default factory makes the engine's own scene manager through the hook.
  strova::detail::resetDeviceServiceHooks();
  strova::scene::CSceneManager* manager =
      strova::CStrovaFactory::getInstance()->createSceneManager(nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(manager, nullptr);
  // The test owns the manager it asked for, and gives it back through the same set of hooks that
  // made it.
  strova::detail::deviceServiceHooks().dropSceneManager(manager);
}

// Builds the Android device directly, with a 400 by 200 window and without the factory function.
// No logger or receiver is set up, as the cursor needs neither.
class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override { device = new CAndroidOSDevice(params()); }
  void TearDown() override { device->drop(); }
  static strova::SCreationParameters params() {
    strova::SCreationParameters p;
    p.windowSize = strova::core::dimension2d<int>(400, 200);
    return p;
  }
  strova::gui::ICursorControl& cursor() { return *device->getCursorControl(); }
  // Gives the concrete cursor control, whose reference rectangle cannot be read through
  // ICursorControl in these tests.
  CAndroidOSDevice::CCursorControl& android() {
    return static_cast<CAndroidOSDevice::CCursorControl&>(*device->getCursorControl());
  }
  CAndroidOSDevice* device = nullptr;
};

TEST_F(CursorTest, StartsVisibleAtTheOrigin) {
  EXPECT_TRUE(cursor().isVisible());
  EXPECT_EQ(cursor().getPosition(), strova::core::position2d<int>(0, 0));
  EXPECT_FALSE(android().isUsingReferenceRect());
  cursor().setVisible(false);
  EXPECT_FALSE(cursor().isVisible());
  // The device's reference, its scene manager's and that manager's default animator
  // factory's.
  EXPECT_EQ(cursor().getReferenceCount(), 3);
}

// Setting multiplies by the window size and cuts off the fraction: 0.999 * 200 = 199.8 becomes
// 199. Reading divides again, so 100 of 400 gives 0.25 and 100 of 200 gives 0.5.
TEST_F(CursorTest, RelativePositionsScaleByTheWindowAndTruncate) {
  cursor().setPosition(0.5f, 0.999f);
  EXPECT_EQ(cursor().getPosition(), strova::core::position2d<int>(200, 199));
  cursor().setPosition(strova::core::position2d<float>(0.25f, 0.5f));
  EXPECT_EQ(cursor().getPosition(), strova::core::position2d<int>(100, 100));
  strova::core::position2d<float> relative = cursor().getRelativePosition();
  EXPECT_FLOAT_EQ(relative.X, 0.25f);
  EXPECT_FLOAT_EQ(relative.Y, 0.5f);
}

// Width and height are treated separately. An extent of 0 grows to 1 and stays there, an odd one
// such as 5 or 7 grows by 1, and an even one is kept. The upper left corner does not move.
TEST_F(CursorTest, ReferenceRectangleGrowsEmptyAndOddExtents) {
  struct SCase {
    strova::core::rect<int> given, stored;
  } cases[] = {
      {{0, 0, 5, 5}, {0, 0, 6, 6}},
      {{0, 0, 4, 4}, {0, 0, 4, 4}},
      {{2, 2, 2, 2}, {2, 2, 3, 3}},
      {{0, 0, 4, 7}, {0, 0, 4, 8}},
  };
  for (SCase& c : cases) {
    cursor().setReferenceRect(&c.given);
    EXPECT_TRUE(android().isUsingReferenceRect());
    EXPECT_EQ(android().getReferenceRect(), c.stored);
  }
  strova::core::rect<int> r(10, 10, 110, 60);
  cursor().setReferenceRect(&r);
  // The rectangle is 100 by 50, so the position reads back as 50/100 and 25/50. Its corner at (10,
  // 10) is not subtracted.
  cursor().setPosition(50, 25);
  EXPECT_EQ(cursor().getPosition(), strova::core::position2d<int>(50, 25));  // stored unchanged
  strova::core::position2d<float> relative = cursor().getRelativePosition();
  EXPECT_FLOAT_EQ(relative.X, 0.5f);
  EXPECT_FLOAT_EQ(relative.Y, 0.5f);
  // Null switches back to the window size, so the same position now reads as 50/400 = 0.125.
  cursor().setReferenceRect(nullptr);
  EXPECT_FALSE(android().isUsingReferenceRect());
  EXPECT_FLOAT_EQ(cursor().getRelativePosition().X, 50.0f / 400.0f);
}

// With a window size of 0, dividing would give infinity, so the relative position is reported as 0
// although the stored one is (30, 40).
TEST(CursorControlSize, ZeroWindowGivesZeroRelativePositions) {
  CAndroidOSDevice* device = new CAndroidOSDevice(strova::SCreationParameters());
  device->getCursorControl()->setPosition(30, 40);
  EXPECT_EQ(device->getCursorControl()->getRelativePosition(), strova::core::position2d<float>(0.0f, 0.0f));
  device->drop();
}

}  // namespace
