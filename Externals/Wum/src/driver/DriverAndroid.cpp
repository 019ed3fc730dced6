/*
 * Plays the software mix on Android at 44100 Hz, stereo, 16-bit, so a frame is 4 bytes throughout.
 * Init picks the back end by API level: from 9 on, an OpenSL ES player calls back whenever a
 * queued block has finished; below that, a writer thread pushes blocks into a Java AudioTrack.
 * Both get their samples from _FillBuffer while holding m_mutex, which also guards the sources and
 * the player handles. m_backEnd records what Shutdown must undo: 0 nothing, 1 AudioTrack, 2 OpenSL
 * ES. The Java VM and API level must be set before a driver is constructed, because the
 * constructor already runs Init.
 */
#include "driver/DriverAndroid.h"

#include <unistd.h>

#include <cstring>

#include "system/Console.h"

namespace {

std::atomic<JavaVM*> s_javaVM{nullptr};
std::atomic<int> s_androidAPILevel{3};
// One flag for the process rather than one per driver. It keeps the writer loop in RunWriter
// going, and the stepped writer holds a pointer to it.
std::atomic<bool> m_running{false};

// android/media/AudioTrack and its methods, looked up once for the life of the process.
jclass cAudioTrack = nullptr;
// Usable only when cAudioTrack is set: _InitAT assigns the class last, after all seven lookups
// have succeeded.
jmethodID mAudioTrackInit = nullptr;
jmethodID mGetMinBufferSize = nullptr;
jmethodID mPlay = nullptr;
jmethodID mPause = nullptr;
jmethodID mStop = nullptr;
jmethodID mRelease = nullptr;
jmethodID mWrite = nullptr;

// JNI version 1.2, with the major number in the high half and the minor in the low half.
const jint kJni12 = 0x00010002;

// A pending Java exception is cleared and counts as a failure.
bool javaFailed(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  // JNI permits only a few calls while an exception is pending, so it has to go before the next
  // ordinary call.
  env->ExceptionClear();
  return true;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void WumSetJavaVM(JavaVM* vm) {
  s_javaVM.store(vm);
  wum::Console::GetInstance()->Print(5, "Got javaVM : %x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(vm)));
}

extern "C" __attribute__((visibility("default"))) void WumSetAndroidAPILevel(int level) { s_androidAPILevel.store(level); }

namespace wum {

// The output is already started when this returns, or has logged why it could not start. The
// caller owns the object.
DriverInterface* CreateDriver() { return new DriverAndroid(); }

DriverAndroidSource::DriverAndroidSource(const TrackParams* params, int bufferCount, unsigned id)
    : DriverCallbackSourceInterface(params, bufferCount, id) {
  Init();
}

DriverAndroid::DriverAndroid() { Init(nullptr); }

DriverAndroid::~DriverAndroid() {
  // The output has to stop first: until then the player or the writer thread may still use the
  // blocks freed below.
  Shutdown();
  MemFree(m_blocks[0]);
  MemFree(m_blocks[1]);
  MemFree(m_writeBlock);
}

void DriverAndroid::ResetProcessState() {
  // The cached AudioTrack class and its method IDs are kept; only the VM and the level go back.
  s_javaVM.store(nullptr);
  s_androidAPILevel.store(3);
}

JavaVM* DriverAndroid::GetJavaVM() { return s_javaVM.load(); }
int DriverAndroid::GetAndroidAPILevel() { return s_androidAPILevel.load(); }

// Returns whether the call succeeded, so that setup steps can be chained with || and stop at the
// first failure.
bool DriverAndroid::CheckSL(SLresult result, const char* function, int line) {
  if (result == SL_RESULT_SUCCESS) return true;
  Console::GetInstance()->Print(1, "%s:%s:%d : Error in driver : %d\n", "DriverAndroid.cpp", function, line,
                                static_cast<int>(result));
  return false;
}

void DriverAndroid::Init(void* params) {
  // Held until the back end is set up. A writer thread started by _InitAT waits for this mutex at
  // the top of RunWriter, so it cannot see a half-initialized driver.
  MutexLock lock(m_mutex);
  Console::GetInstance()->Print(5, "%s\n", "Init");
  DriverCallbackInterface::Init(params);
  SetDefaultParameter();
  if (s_androidAPILevel.load() < 9)
    _InitAT();
  else
    _InitOSL();
}

DriverSourceInterface* DriverAndroid::CreateDriverSource(void* trackParams, void* driverParams, int) {
  MutexLock lock(m_mutex);
  // On the AudioTrack path m_active turns true only once the writer thread has built its track, so
  // a call made before that gets nullptr.
  if (!m_active.load() || !trackParams) return nullptr;
  // driverParams, when given, points to an int with the buffer count; otherwise 3 buffers are
  // used.
  int buffers = driverParams ? *static_cast<const int*>(driverParams) : 3;
  DriverAndroidSource* source =
      new DriverAndroidSource(static_cast<const TrackParams*>(trackParams), buffers, static_cast<unsigned>(m_nextSourceId));
  if (!source) return nullptr;
  AddSource(source);
  ++m_nextSourceId;
  return source;
}

void DriverAndroid::DestroyDriverSource(DriverSourceInterface* source) { DriverCallbackInterface::DestroyDriverSource(source); }

void DriverAndroid::Suspend() {
  Console::GetInstance()->Print(5, "%s\n", "Suspend");
  if (m_backEnd == 2) {
    MutexLock lock(m_mutex);
    if (m_active.load() && m_play) CheckSL((*m_play)->SetPlayState(m_play, SL_PLAYSTATE_PAUSED), __func__, __LINE__);
  } else if (m_backEnd == 1) {
    Console::GetInstance()->Print(5, "%s\n", "_SuspendAT");
    MutexLock lock(m_mutex);
    JavaVM* vm = s_javaVM.load();
    JNIEnv* env = nullptr;
    // GetEnv does not attach a thread, so this takes effect only on a thread the VM already knows.
    // Otherwise neither the track nor m_paused changes.
    if (m_active.load() && m_audioTrack && vm && vm->GetEnv(reinterpret_cast<void**>(&env), kJni12) == JNI_OK) {
      env->CallVoidMethod(m_audioTrack, mPause);
      javaFailed(env);
      // The writer loop polls this flag and stops mixing while it is set.
      m_paused.store(true);
    }
  }
}

void DriverAndroid::Resume() {
  Console::GetInstance()->Print(5, "%s\n", "Resume");
  if (m_backEnd == 2) {
    MutexLock lock(m_mutex);
    if (m_active.load() && m_play) CheckSL((*m_play)->SetPlayState(m_play, SL_PLAYSTATE_PLAYING), __func__, __LINE__);
  } else if (m_backEnd == 1) {
    Console::GetInstance()->Print(5, "%s\n", "_ResumeAT");
    MutexLock lock(m_mutex);
    JavaVM* vm = s_javaVM.load();
    JNIEnv* env = nullptr;
    if (m_active.load() && m_audioTrack && vm && vm->GetEnv(reinterpret_cast<void**>(&env), kJni12) == JNI_OK) {
      env->CallVoidMethod(m_audioTrack, mPlay);
      javaFailed(env);
      m_paused.store(false);
    }
  }
}

void DriverAndroid::Shutdown() {
  Console::GetInstance()->Print(5, "%s\n", "Shutdown");
  // With m_backEnd at 0 there is nothing to do, so a second call, or one after a failed start, has
  // no effect.
  if (m_backEnd == 1)
    _ShutdownAT();
  else if (m_backEnd == 2)
    _ShutdownOSL();
}

// ---------------------------------------------------------------------------------------------
// OpenSL ES

void DriverAndroid::_UndoOSL() {
  // Destroyed in the reverse order of creation. The engine, play and queue interfaces belong to
  // these objects and die with them, so they are merely cleared.
  if (m_player) (*m_player)->Destroy(m_player);
  if (m_outputMix) (*m_outputMix)->Destroy(m_outputMix);
  if (m_engineObject) (*m_engineObject)->Destroy(m_engineObject);
  m_player = m_outputMix = m_engineObject = nullptr;
  m_engine = nullptr;
  m_play = nullptr;
  m_queue = nullptr;
  m_active.store(false);
}

// Builds the chain engine, output mix, player, then the player's interfaces. Each object must be
// realized before an interface can be fetched from it. Runs with m_mutex held by Init.
void DriverAndroid::_InitOSL() {
  Console* console = Console::GetInstance();
  console->Print(5, "%s\n", "_InitOSL");
  DriverCallbackSourceInterface::SetDriverSampleRate(44100);
  // A failed call leaves nothing to call into: everything made so far is undone and the
  // output stays inactive.
  if (!CheckSL(slCreateEngine(&m_engineObject, 0, nullptr, 0, nullptr, nullptr), __func__, __LINE__) ||
      !m_engineObject) {
    m_engineObject = nullptr;
    console->Print(1, "Failed to create object engine\n");
    return _UndoOSL();
  }
  if (!CheckSL((*m_engineObject)->Realize(m_engineObject, SL_BOOLEAN_FALSE), __func__, __LINE__)) return _UndoOSL();
  if (!CheckSL((*m_engineObject)->GetInterface(m_engineObject, SL_IID_ENGINE, &m_engine), __func__, __LINE__) ||
      !m_engine) {
    m_engine = nullptr;
    console->Print(1, "Failed to get engine interface\n");
    return _UndoOSL();
  }
  SLuint32 state = 0;
  if (CheckSL((*m_engineObject)->GetState(m_engineObject, &state), __func__, __LINE__))
    console->Print(5, "Engine object state: %d\n", static_cast<int>(state));
  if (!CheckSL((*m_engine)->CreateOutputMix(m_engine, &m_outputMix, 0, nullptr, nullptr), __func__, __LINE__) ||
      !m_outputMix) {
    m_outputMix = nullptr;
    console->Print(1, "Failed to create output mix\n");
    return _UndoOSL();
  }
  if (!CheckSL((*m_outputMix)->Realize(m_outputMix, SL_BOOLEAN_FALSE), __func__, __LINE__)) return _UndoOSL();
  if (CheckSL((*m_outputMix)->GetState(m_outputMix, &state), __func__, __LINE__))
    console->Print(5, "Engine output state: %d\n", static_cast<int>(state));

  // The queue length of 2 goes with the two entries of m_blocks and the limit in DoCallbackOSL;
  // all three have to change together.
  SLDataLocator_BufferQueue locator = {SL_DATALOCATOR_BUFFERQUEUE, 2};
  // Has to agree with the mixer's interleaved stereo shorts and with the 44100 set above. OpenSL
  // ES gives samplesPerSec in millihertz, so the log line below shows 44100000.
  SLDataFormat_PCM format = {SL_DATAFORMAT_PCM, 2, SL_SAMPLINGRATE_44_1, SL_PCMSAMPLEFORMAT_FIXED_16,
                             SL_PCMSAMPLEFORMAT_FIXED_16, SL_SPEAKER_FRONT_LEFT | SL_SPEAKER_FRONT_RIGHT,
                             SL_BYTEORDER_LITTLEENDIAN};
  console->Print(5, "%s: SLDataFormat_PCM: %d %d %d %d\n", __func__, static_cast<int>(format.numChannels),
                 static_cast<int>(format.samplesPerSec), static_cast<int>(format.bitsPerSample),
                 static_cast<int>(format.containerSize));
  SLDataSource source = {&locator, &format};
  SLDataLocator_OutputMix mixLocator = {SL_DATALOCATOR_OUTPUTMIX, m_outputMix};
  SLDataSink sink = {&mixLocator, nullptr};
  // The buffer queue has to be requested at creation, or GetInterface would not supply it later.
  const SLInterfaceID ids[1] = {SL_IID_BUFFERQUEUE};
  const SLboolean required[1] = {SL_BOOLEAN_TRUE};
  if (!CheckSL((*m_engine)->CreateAudioPlayer(m_engine, &m_player, &source, &sink, 1, ids, required), __func__,
               __LINE__) ||
      !m_player) {
    m_player = nullptr;
    return _UndoOSL();
  }
  if (!CheckSL((*m_player)->Realize(m_player, SL_BOOLEAN_FALSE), __func__, __LINE__) ||
      !CheckSL((*m_player)->GetInterface(m_player, SL_IID_PLAY, &m_play), __func__, __LINE__) ||
      !CheckSL((*m_player)->GetInterface(m_player, SL_IID_BUFFERQUEUE, &m_queue), __func__, __LINE__) ||
      !m_play || !m_queue ||
      !CheckSL((*m_queue)->RegisterCallback(m_queue, &DriverAndroid::CallbackOSL, this), __func__, __LINE__))
    return _UndoOSL();
  // Fills the queue before playback starts. Callbacks come only when a block finishes, so an empty
  // queue would never produce the first one.
  DoCallbackOSL();
  if (!CheckSL((*m_play)->SetPlayState(m_play, SL_PLAYSTATE_PLAYING), __func__, __LINE__)) return _UndoOSL();
  // Set last, so that a failed start leaves m_backEnd at 0 and Shutdown has nothing to undo twice.
  m_backEnd = 2;
  m_active.store(true);
}

// Tops the queue up to two blocks. The caller must hold m_mutex, as Init and CallbackOSL do. The
// default block is 1010 frames or 4040 bytes, about 23 ms of sound.
void DriverAndroid::DoCallbackOSL() {
  if (!m_queue || m_blockSize <= 0) return;
  // Allocated on the first call and kept until the destructor. Both or neither exist, so testing
  // the first is enough.
  if (!m_blocks[0]) {
    m_blocks[0] = static_cast<unsigned char*>(MemAlloc(static_cast<size_t>(m_blockSize)));
    m_blocks[1] = static_cast<unsigned char*>(MemAlloc(static_cast<size_t>(m_blockSize)));
    if (!m_blocks[0] || !m_blocks[1]) {
      MemFree(m_blocks[0]);
      MemFree(m_blocks[1]);
      m_blocks[0] = m_blocks[1] = nullptr;
      return;
    }
  }
  SLBufferQueueState state = {0, 0};
  if (!CheckSL((*m_queue)->GetState(m_queue, &state), __func__, __LINE__)) state.count = 0;
  // One attempt per missing block: a failed enqueue is logged and does not repeat forever.
  for (SLuint32 count = state.count; count < 2; ++count) {
    // The queue plays blocks in place and in order, so a block must stay untouched until it has
    // finished. Alternating the index always picks the one queued longest ago.
    unsigned char* block = m_blocks[m_nextBlock];
    // _FillBuffer writes nothing if it cannot get its mixing buffer; the block then plays as
    // silence instead of repeating old samples.
    std::memset(block, 0, static_cast<size_t>(m_blockSize));
    _FillBuffer(reinterpret_cast<short*>(block), m_blockSize / 4);
    CheckSL((*m_queue)->Enqueue(m_queue, block, static_cast<SLuint32>(m_blockSize)), __func__, __LINE__);
    m_nextBlock ^= 1;
  }
}

void DriverAndroid::CallbackOSL(SLBufferQueueItf, void* context) {
  if (!context) return;
  DriverAndroid* driver = static_cast<DriverAndroid*>(context);
  MutexLock lock(driver->m_mutex);
  driver->DoCallbackOSL();
}

void DriverAndroid::_ShutdownOSL() {
  SLObjectItf player;
  {
    MutexLock lock(m_mutex);
    // From here on CreateDriverSource, Suspend and Resume find the output inactive.
    m_active.store(false);
    if (m_play) CheckSL((*m_play)->SetPlayState(m_play, SL_PLAYSTATE_STOPPED), __func__, __LINE__);
    player = m_player;
    m_player = nullptr;
    m_play = nullptr;
    m_queue = nullptr;
  }
  // The player is destroyed outside the driver mutex: destruction waits for a completion
  // callback in flight, and that callback waits for the driver mutex (it then finds no queue).
  if (player) (*player)->Destroy(player);
  // Taken again for the rest. The mix and the engine go after the player, which was built on them.
  MutexLock lock(m_mutex);
  if (m_outputMix) (*m_outputMix)->Destroy(m_outputMix);
  m_outputMix = nullptr;
  if (m_engineObject) (*m_engineObject)->Destroy(m_engineObject);
  m_engineObject = nullptr;
  m_engine = nullptr;
  m_backEnd = 0;
}

// ---------------------------------------------------------------------------------------------
// AudioTrack

void DriverAndroid::_InitAT() {
  Console* console = Console::GetInstance();
  console->Print(5, "%s\n", "_InitAT");
  DriverCallbackSourceInterface::SetDriverSampleRate(44100);
  JavaVM* vm = s_javaVM.load();
  if (!vm) {
    console->Print(1, "%s\n", "Cannot initialize AutioTrack Driver without JavaVM");
    return;
  }
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), kJni12) != JNI_OK || !env) {
    console->Print(1, "%s\n", "Cannot initialize AudioTrack driver: no JNI environment on this thread");
    return;
  }
  if (!cAudioTrack) {
    jclass local = env->FindClass("android/media/AudioTrack");
    if (!local || javaFailed(env)) {
      console->Print(1, "%s:%d : Could not get class reference\n", __func__, __LINE__);
      return;
    }
    // A local reference is valid only in this thread and call, while the class is used later by
    // the writer thread and by other drivers.
    jclass global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    // Each lookup may leave an exception (no such method): checked before the next call.
    mAudioTrackInit = env->GetMethodID(global, "<init>", "(IIIIII)V");
    if (javaFailed(env)) mAudioTrackInit = nullptr;
    mGetMinBufferSize = mAudioTrackInit ? env->GetStaticMethodID(global, "getMinBufferSize", "(III)I") : nullptr;
    if (javaFailed(env)) mGetMinBufferSize = nullptr;
    mPlay = mGetMinBufferSize ? env->GetMethodID(global, "play", "()V") : nullptr;
    if (javaFailed(env)) mPlay = nullptr;
    mPause = mPlay ? env->GetMethodID(global, "pause", "()V") : nullptr;
    if (javaFailed(env)) mPause = nullptr;
    mStop = mPause ? env->GetMethodID(global, "stop", "()V") : nullptr;
    if (javaFailed(env)) mStop = nullptr;
    mRelease = mStop ? env->GetMethodID(global, "release", "()V") : nullptr;
    if (javaFailed(env)) mRelease = nullptr;
    mWrite = mRelease ? env->GetMethodID(global, "write", "([BII)I") : nullptr;
    if (javaFailed(env)) mWrite = nullptr;
    if (!mWrite) {
      env->DeleteGlobalRef(global);
      console->Print(1, "%s:%d : Could not get class reference\n", __func__, __LINE__);
      return;
    }
    cAudioTrack = global;
  }
  jint minBytes = env->CallStaticIntMethod(cAudioTrack, mGetMinBufferSize, 44100, 12, 2);
  // Error codes are caught as well: -2 / 4 is 0 in integer division.
  if (javaFailed(env) || minBytes / 4 <= 0) {
    // Without room for one frame every write would be of 0 bytes: the output does not start.
    console->Print(1, "Min buffer size for AudioTrack invalid : %d bytes\n", static_cast<int>(minBytes));
    return;
  }
  // From here on sizes are in frames. 7088 bytes give a minimum buffer of 1772 and an update of
  // 1024; 2000 bytes give 500 for both. The update never exceeds the minimum, so a block fits the
  // Java array of m_minBuffer * 4 bytes.
  m_minBuffer = minBytes / 4;
  m_updateSize = m_minBuffer < 1024 ? m_minBuffer : 1024;
  console->Print(5, "Min buffer size for AudioTrack : %d samples\n", m_minBuffer);
  console->Print(5, "Update buffer size for AudioTrack : %d samples\n", m_updateSize);
  MemFree(m_writeBlock);
  m_writeBlock = static_cast<unsigned char*>(MemAlloc(static_cast<size_t>(m_updateSize) * 4));
  if (!m_writeBlock) return;
  m_backEnd = 1;
  // Has to be true before the thread exists, or its loop would end at once.
  m_running.store(true);
  m_paused.store(false);
  m_stepped = IsSteppedAudio();
  m_stepWritten = 0;
  if (m_stepped) {
    m_stepWriter = SteppedWriter();
    m_stepWriter.bufferFrames = m_minBuffer;
    // The stepped writer keeps pointers into this driver, so every way out of the thread removes
    // it again.
    m_stepWriter.running = &m_running;
    m_stepWriter.paused = &m_paused;
    // Before the thread starts, so that the first step already waits for its first mix.
    AddSteppedWriter(&m_stepWriter);
  }
  m_hasWriter = pthread_create(&m_writer, nullptr, &DriverAndroid::UpdateThreadedAT, this) == 0;
  if (!m_hasWriter) {
    if (m_stepped) RemoveSteppedWriter(&m_stepWriter);
    m_running.store(false);
    m_backEnd = 0;
    console->Print(1, "Error in Creating thread\n\n");
  }
}

void* DriverAndroid::UpdateThreadedAT(void* driver) {
  if (!driver) {
    Console::GetInstance()->Print(1, "%s\n", "AudioTrack driver could not initialize : No caller reference");
    return nullptr;
  }
  static_cast<DriverAndroid*>(driver)->RunWriter();
  return nullptr;
}

// The whole life of the writer thread: attach to the VM, build the track and its byte array,
// publish the track, write blocks until m_running drops, then stop, release and detach. The first
// lock waits for Init to finish.
void DriverAndroid::RunWriter() {
  Console* console = Console::GetInstance();
  m_mutex.Lock();
  console->Print(5, "%s : Init\n", "UpdateThreadedAT");
  JavaVM* vm = s_javaVM.load();
  JNIEnv* env = nullptr;
  if (!vm || vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK || !env) {
    console->Print(1, "%s\n", "AudioTrack driver could not initialize : Could not attach thread to VM");
    if (m_stepped) RemoveSteppedWriter(&m_stepWriter);
    m_mutex.Unlock();
    return;
  }
  jbyteArray array = nullptr;
  jobject track = nullptr;
  // Room for two local references, the track and the array.
  if (env->PushLocalFrame(2) == JNI_OK) {
    track = env->NewObject(cAudioTrack, mAudioTrackInit, 1, 44100, 12, 2, m_minBuffer * 4, 1);
    if (javaFailed(env)) track = nullptr;
    if (track) {
      env->CallVoidMethod(track, mPlay);
      if (javaFailed(env)) track = nullptr;
    }
    if (track) {
      array = env->NewByteArray(m_minBuffer * 4);
      if (javaFailed(env)) array = nullptr;
    }
  } else {
    javaFailed(env);
  }
  if (!track || !array) {
    console->Print(1, "%s\n", "AudioTrack driver could not initialize");
    if (m_stepped) RemoveSteppedWriter(&m_stepWriter);
    env->PopLocalFrame(nullptr);
    vm->DetachCurrentThread();
    m_mutex.Unlock();
    return;
  }
  // Suspend and Resume call the track from the game thread: it needs a global reference.
  m_audioTrack = env->NewGlobalRef(track);
  // Set while the mutex is still held, so whoever sees the output active under that mutex also
  // sees m_audioTrack.
  m_active.store(true);
  m_mutex.Unlock();
  // 1024 frames last about 0.0232 s. It is the polling interval while paused, so a shutdown is
  // noticed within roughly one period.
  double period = static_cast<double>(m_updateSize) / 44100.0;
  console->Print(5, "Audio track update duration : %f s\n", period);
  jobject arrayRef = array;
  while (m_running.load()) {
    if (m_paused.load()) {
      usleep(static_cast<useconds_t>(period * 1000000.0));
      continue;
    }
    if (m_stepped) {
      AwaitWriteTurn(&m_stepWriter, m_stepWritten);
      // Shutdown or Suspend may have come during the wait, so both flags are read again before
      // mixing.
      if (!m_running.load() || m_paused.load()) continue;
    }
    // DoCallbackAT writes through the array kept in this frame.
    m_arrayForWrites = static_cast<jbyteArray>(arrayRef);
    DoCallbackAT(env);
    // Counts frames, not bytes, and advances even when DoCallbackAT dropped the block, so the
    // stepped time keeps moving.
    m_stepWritten += m_updateSize;
  }
  if (m_stepped) RemoveSteppedWriter(&m_stepWriter);
  console->Print(5, "%s : Shutdown\n", "UpdateThreadedAT");
  m_active.store(false);
  // Keeps Suspend and Resume from calling the track while it is stopped and released. They test
  // m_audioTrack under the same mutex.
  MutexLock lock(m_mutex);
  env->CallVoidMethod(m_audioTrack, mStop);
  javaFailed(env);
  env->CallVoidMethod(m_audioTrack, mRelease);
  javaFailed(env);
  env->DeleteGlobalRef(m_audioTrack);
  m_audioTrack = nullptr;
  env->PopLocalFrame(nullptr);
  // A thread attached to the VM has to detach before it exits.
  vm->DetachCurrentThread();
}

void DriverAndroid::DoCallbackAT(JNIEnv* env) {
  int bytes = m_updateSize * 4;
  // The mix goes into the driver's own block under the driver mutex; the Java array is
  // touched only afterwards, so no lock is awaited inside a JNI critical region.
  {
    MutexLock lock(m_mutex);
    std::memset(m_writeBlock, 0, static_cast<size_t>(bytes));
    _FillBuffer(reinterpret_cast<short*>(m_writeBlock), m_updateSize);
  }
  void* elements = env->GetPrimitiveArrayCritical(m_arrayForWrites, nullptr);
  if (!elements) {
    javaFailed(env);
    Console::GetInstance()->Print(2, "%s\n", "Failed to get pointer to array bytes");
    return;
  }
  std::memcpy(elements, m_writeBlock, static_cast<size_t>(bytes));
  // Mode 0 copies the bytes back if the VM handed out a copy, and ends the critical region. It
  // must come before the write, as no other JNI call may be made inside the region.
  env->ReleasePrimitiveArrayCritical(m_arrayForWrites, elements, 0);
  // Made without the driver mutex, so a write that blocks does not hold up source creation or
  // Suspend.
  env->CallIntMethod(m_audioTrack, mWrite, m_arrayForWrites, 0, bytes);
  javaFailed(env);
}

void DriverAndroid::_ShutdownAT() {
  Console::GetInstance()->Print(5, "%s\n", "_ShutdownAT");
  // The order matters: clear the flag, wake a writer waiting in AwaitWriteTurn so that it can see
  // it, then join. m_mutex must not be held here, because RunWriter takes it on its way out and
  // the join would never return.
  m_running.store(false);
  if (m_stepped) WakeSteppedWriters();
  if (m_hasWriter) {
    pthread_join(m_writer, nullptr);
    m_hasWriter = false;
  }
  m_backEnd = 0;
}

}  // namespace wum
