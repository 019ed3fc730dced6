// One voice of the software mixer: a ring of borrowed PCM blocks that the mix reads in place,
// resampled for its rate and pitch, with 3 ms gain ramps, an end fade when it runs dry and,
// for mono voices, distance, cone, panning and Doppler. Per-sample work is Q14 integers.
#pragma once

#include <atomic>

#include "driver/DriverInterface.h"
#include "system/Mutex.h"

namespace wum {

class DriverCallbackSourceInterface : public DriverSourceInterface {
 public:
  static const int kUnity = 16384;  // 1.0 in Q14
  static const int kNotSet = 0x7fffffff;

  struct CallbackBuffer {
    const unsigned char* data;
    int size;          // bytes, shrunk by FreeDisposableData
    int uploadedSize;  // bytes as uploaded
    int fraction;      // Q14, 0..16383
    int framePos;      // read position in frames
    bool free;
  };

  DriverCallbackSourceInterface(const TrackParams* params, int bufferCount, unsigned id);
  ~DriverCallbackSourceInterface() override;

  void Play() override;
  void Stop() override;
  void Pause() override;
  void Reset() override;
  int GetState() override;
  int GetByteOffset() override;
  void SetByteOffset(int offset) override;
  bool NeedData() override;
  void UploadData(void* data, int bytes) override;
  void SetGain(float gain) override;
  void SetPitch(float pitch) override;
  float GetGain() override;
  float GetPitch() override;
  void Set3DParameter(int id, void* value) override;
  void Update(float seconds) override;
  bool AllowBufferReference() override { return true; }
  void FreeDisposableData(int wanted, int& freedSlots, int& freedBytes) override;
  int GetBufferCount() override { return m_bufferCount; }
  void Init() override;
  void Cleanup() override;

  // Adds this voice into n frames of interleaved 32-bit stereo accumulators.
  void FillBuffer(int* accumulators, int frames);

  unsigned GetSourceId() const { return m_sourceId; }
  int GetRampLength() const { return m_rampLength; }
  int GetSmoothedPeriod() const { return m_smoothedPeriod.load(); }

  // The 3D gains as the mix computes them (Q14), for the current class-wide listener.
  int GetDistanceGain();
  int GetDirectionalGain();
  void GetStereoPanning(int& left, int& right);
  int GetDopplerPitch();

  static void SetDriverSampleRate(int rate);
  static void SetDriverCallbackPeriod(float seconds);
  static void Set3DParameters(const ListenerParameters& listener, const Wum3DGeneralParameters& general);
  static int GetDriverSampleRate() { return s_driverSampleRate; }
  // Process-wide values back to their start (tests).
  static void ResetClassState();

  static void ReleaseWorkBuffer();

 protected:
  struct Ramp;

  void FreeAllBuffer();
  int GetNbAvailableSamples(int wanted);
  int GetWorkData(unsigned char* destination, int bytesWanted, long long advance);
  void SetupRamp(Ramp& ramp, int available, int frames, int targetLeft, int targetRight);
  void FillBufferMono16NoInter(int* acc, int frames, int targetLeft, int targetRight);
  void FillBufferStereo16NoInter(int* acc, int frames, int target);
  void FillBufferMono16(int* acc, int frames, int targetLeft, int targetRight);
  void FillBufferStereo16(int* acc, int frames, int target);
  void DirectFill(int* acc, int frames, int targetLeft, int targetRight, bool stereo);
  void ResampleFill(int* acc, int frames, int targetLeft, int targetRight, bool stereo);
  static unsigned char* GetWorkBuffer(int bytes);

  std::atomic<int> m_smoothedPeriod{540};
  Mutex m_mutex;
  int m_rateRatio = kUnity;
  int m_channels;
  int m_sampleRate;
  int m_bitsPerSample;
  int m_frames;
  int m_rampLength;
  bool m_rampStarted = false;
  int m_targetGain;
  int m_gainLeft = 0;
  int m_gainRight = 0;
  int m_targetPitch = kUnity;
  int m_pitch = kUnity;
  int m_pitchStep = 0;
  int m_step = kUnity;
  int m_bufferCount;
  int m_writeIndex = 0;
  int m_readIndex = 0;
  int m_state = 0;
  unsigned m_sourceId;
  int m_byteOffset = 0;
  int m_frameSize;
  WVector<CallbackBuffer> m_buffers;
  float m_position[3] = {0, 0, 0};
  float m_velocity[3] = {0, 0, 0};
  float m_direction[3] = {0, 0, 0};
  int m_relative = 0;
  float m_maxDistance;
  float m_referenceDistance = 1.0f;
  float m_rolloff = 1.0f;
  float m_innerCone = 360.0f;
  float m_outerCone = 360.0f;
  float m_outerConeGain = 0.0f;
  int m_dopplerPitch = kUnity;

  static ListenerParameters s_listenerParameters;
  static int s_distanceModel;
  static float s_dopplerFactor;
  static float s_alteredSpeedOfSound;
  static int s_driverSampleRate;
  static int s_driverCallbackPeriod;
};

}  // namespace wum
