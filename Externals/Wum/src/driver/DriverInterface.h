// The output driver as the engine core sees it: one object that turns driver sources into the
// device's output, and the sources themselves, one per playing emitter.
#pragma once

#include "decoder/DecoderInterface.h"
#include "system/WumMemory.h"

namespace wum {

enum WumOutputMode : int { WUM_OUTPUT_MODE_DEFAULT = 1 };

struct WumVector3f {
  float x, y, z;
};

// Doppler factor, speed of sound and distance model (general parameter ids 0, 1, 2).
struct Wum3DGeneralParameters {
  float dopplerFactor;
  float speedOfSound;
  int distanceModel;
};

struct ListenerParameters {
  float position[3];
  float velocity[3];
  float forward[3];
  float up[3];
};

class DriverSourceInterface;

class DriverInterface : public WumObject {
 public:
  virtual ~DriverInterface() {}
  virtual void Init(void* params) = 0;
  virtual void Shutdown() = 0;
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  virtual void RampOut() {}
  virtual void RampIn() {}
  virtual void Update(float) {}
  virtual void Set3DParameter(int id, void* value) = 0;
  virtual void SetDSPParameter(int, void*) {}
  virtual void SetStaticBusRouting(char*) {}
  virtual void SetDynamicBusRouting(char*) {}
  virtual void SetSFXPresetActive(int, bool, float) {}
  virtual int SetOutputMode(WumOutputMode) { return 0; }
  virtual WumOutputMode GetOutputMode() { return WUM_OUTPUT_MODE_DEFAULT; }
  virtual void PrintDebug() = 0;
  // Whether CreateDriverSource() can make a voice now: false while the platform output is
  // not up.
  virtual bool CanCreateSources() { return true; }
  virtual DriverSourceInterface* CreateDriverSource(void* trackParams, void* driverParams, int priority) = 0;
  virtual void DestroyDriverSource(DriverSourceInterface* source) = 0;
};

class DriverSourceInterface : public WumObject {
 public:
  virtual ~DriverSourceInterface() {}
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Reset() = 0;
  virtual int GetState() = 0;
  virtual int GetByteOffset() = 0;
  virtual void SetByteOffset(int offset) = 0;
  virtual bool NeedData() = 0;
  virtual void UploadData(void* data, int bytes) = 0;
  virtual void SetGain(float gain) = 0;
  virtual void SetPitch(float pitch) = 0;
  virtual float GetGain() = 0;
  virtual float GetPitch() = 0;
  virtual void Set3DParameter(int id, void* value) = 0;
  virtual void SetDSPParameter(int, void*) {}
  virtual void Update(float) {}
  virtual bool AllowBufferReference() { return false; }
  // Drops queued data not played yet; leaves both counts untouched here.
  virtual void FreeDisposableData(int, int&, int&) {}
  virtual void PrintDebug() = 0;
  virtual int GetBufferCount() = 0;
  virtual void Init() = 0;
  virtual void Cleanup() = 0;
};

// Made by the platform's output (the one driver of this system).
DriverInterface* CreateDriver();

}  // namespace wum
