// The software mixer: keeps the voices and, whenever the platform output asks for a block,
// mixes every playing voice into one interleaved 16-bit stereo block.
#pragma once

#include <atomic>
#include <list>

#include "driver/DriverCallbackSource.h"

namespace wum {

class DriverCallbackInterface : public DriverInterface {
 public:
  DriverCallbackInterface();
  ~DriverCallbackInterface() override;

  void Init(void* params) override;
  void Set3DParameter(int id, void* value) override;
  void DestroyDriverSource(DriverSourceInterface* source) override;
  // Mixes n frames into the block while the output is active (takes the driver mutex).
  virtual void FillBuffer(short* output, int frames);

  void SetDefaultParameter();
  bool IsActive() const { return m_active.load(); }
  bool CanCreateSources() override { return m_active.load(); }
  int GetSourceCount();

 protected:
  // The caller holds the driver mutex.
  void _FillBuffer(short* output, int frames);
  void _Set3DParameter(int id, void* value);
  // Appends a voice made by the platform driver (the caller holds the driver mutex).
  void AddSource(DriverCallbackSourceInterface* source) { m_sources.push_back(source); }

  Mutex m_mutex;
  std::atomic<bool> m_active{false};
  int m_nextSourceId = 1;
  std::list<DriverCallbackSourceInterface*, WumStlAllocator<DriverCallbackSourceInterface*>> m_sources;
  float m_dopplerFactor = 1.0f;
  float m_speedOfSound = 34.029f;
  int m_distanceModel = 0;
  float m_listenerPosition[3] = {0, 0, 0};
  float m_listenerVelocity[3] = {0, 0, 0};
  float m_listenerOrientation[6] = {0, 0, -1, 0, 1, 0};

  struct MixingBuffer {
    int capacity;  // frames
    int* data;     // two accumulators per frame
  };
  static MixingBuffer m_sMixingBuffer;
};

}  // namespace wum
