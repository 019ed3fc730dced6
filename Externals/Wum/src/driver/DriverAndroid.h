// The device's audio output: the software mixer pulled either by an OpenSL ES buffer-queue
// player (API level 9 and later) or by a thread of its own writing to a Java AudioTrack.
#pragma once

#include <SLES/OpenSLES.h>
#include <jni.h>
#include <pthread.h>

#include <atomic>

#include "driver/DriverCallback.h"
#include "system/WumStep.h"

extern "C" {
void WumSetJavaVM(JavaVM* vm);
void WumSetAndroidAPILevel(int level);
}

namespace wum {

class DriverAndroidSource : public DriverCallbackSourceInterface {
 public:
  DriverAndroidSource(const TrackParams* params, int bufferCount, unsigned id);
  void PrintDebug() override {}
};

class DriverAndroid : public DriverCallbackInterface {
 public:
  static const int kBlockFrames = 1010;
  static const int kBlockBytes = kBlockFrames * 4;

  DriverAndroid();
  ~DriverAndroid() override;

  void Init(void* params) override;
  void Shutdown() override;
  void Suspend() override;
  void Resume() override;
  void Update(float) override {}
  void PrintDebug() override {}
  DriverSourceInterface* CreateDriverSource(void* trackParams, void* driverParams, int priority) override;
  void DestroyDriverSource(DriverSourceInterface* source) override;

  int GetBackEnd() const { return m_backEnd; }
  int GetMinBufferFrames() const { return m_minBuffer; }
  int GetUpdateSize() const { return m_updateSize; }
  bool IsPaused() const { return m_paused.load(); }

  // Process-wide values back to their start (tests): no VM, API level 3.
  static void ResetProcessState();
  static JavaVM* GetJavaVM();
  static int GetAndroidAPILevel();

 private:
  void _InitAT();
  void _InitOSL();
  void _ShutdownAT();
  void _ShutdownOSL();
  void _UndoOSL();
  void DoCallbackOSL();
  void DoCallbackAT(JNIEnv* env);
  void RunWriter();
  static void CallbackOSL(SLBufferQueueItf queue, void* context);
  static void* UpdateThreadedAT(void* driver);
  bool CheckSL(SLresult result, const char* function, int line);

  int m_backEnd = 0;
  int m_minBuffer = 0;
  int m_updateSize = 0;
  std::atomic<bool> m_paused{false};
  jobject m_audioTrack = nullptr;
  pthread_t m_writer;
  bool m_hasWriter = false;
  SLObjectItf m_engineObject = nullptr;
  SLEngineItf m_engine = nullptr;
  SLObjectItf m_outputMix = nullptr;
  SLObjectItf m_player = nullptr;
  SLPlayItf m_play = nullptr;
  SLBufferQueueItf m_queue = nullptr;
  unsigned char* m_blocks[2] = {nullptr, nullptr};
  int m_blockSize = kBlockBytes;
  int m_nextBlock = 0;
  unsigned char* m_writeBlock = nullptr;  // the AudioTrack block, mixed here then copied to Java
  jbyteArray m_arrayForWrites = nullptr;
  // Stepped audio: the writer mixes by the stepped time, not by the track's blocking write.
  SteppedWriter m_stepWriter;
  bool m_stepped = false;
  long long m_stepWritten = 0;
};

}  // namespace wum
