/*
 * Mixes the driver's sources into interleaved 16-bit stereo and keeps the listener's 3D settings
 * they are mixed with. FillBuffer and Set3DParameter take m_mutex; their underscore twins do not
 * and are for callers that already hold it, such as a back end's Init or audio callback. The
 * 32-bit mixing buffer is static, shared by all drivers, and is dropped by Init and by the
 * destructor.
 */
#include "driver/DriverCallback.h"

#include <cstring>

#include "system/Console.h"

namespace wum {

// The capacity counts frames, and each frame takes two ints. A capacity of 0 makes the next
// _FillBuffer allocate.
DriverCallbackInterface::MixingBuffer DriverCallbackInterface::m_sMixingBuffer = {0, nullptr};


DriverCallbackInterface::DriverCallbackInterface() {}

DriverCallbackInterface::~DriverCallbackInterface() {
  MutexLock lock(m_mutex);
  MemFree(m_sMixingBuffer.data);
  m_sMixingBuffer = {0, nullptr};
  DriverCallbackSourceInterface::ReleaseWorkBuffer();
  // The nodes go; the voices were destroyed by the engine through DestroyDriverSource.
  m_sources.clear();
}

void DriverCallbackInterface::Init(void*) {
  MemFree(m_sMixingBuffer.data);
  m_sMixingBuffer = {0, nullptr};
  DriverCallbackSourceInterface::ReleaseWorkBuffer();
}

void DriverCallbackInterface::SetDefaultParameter() {
  Console::GetInstance()->Print(5, "%s\n", "Setting default parameter to callback driver");
  float doppler = 1.0f, speed = 34.029f;
  int model = 6;
  // The orientation holds the forward vector (0, 0, -1), then the up vector (0, 1, 0).
  float position[3] = {0, 0, 0}, velocity[3] = {0, 0, 0}, orientation[6] = {0, 0, -1, 0, 1, 0};
  _Set3DParameter(0, &doppler);
  _Set3DParameter(1, &speed);
  _Set3DParameter(2, &model);
  _Set3DParameter(3, position);
  _Set3DParameter(4, velocity);
  _Set3DParameter(5, orientation);
}

void DriverCallbackInterface::Set3DParameter(int id, void* value) {
  MutexLock lock(m_mutex);
  _Set3DParameter(id, value);
}

// The id decides what value points to: one float for 0 and 1, an int for 2, and float arrays for 3
// to 5, whose length is that of the member copied into.
void DriverCallbackInterface::_Set3DParameter(int id, void* value) {
  if (!value) return;
  Console* console = Console::GetInstance();
  const float* f = static_cast<const float*>(value);
  switch (id) {
    case 0:
      m_dopplerFactor = *f;
      console->Print(5, "Setting 'Doppler factor' to %f\n", static_cast<double>(*f));
      break;
    case 1:
      m_speedOfSound = *f;
      console->Print(5, "Setting 'Speed of sound' to %f\n", static_cast<double>(*f));
      break;
    case 2:
      m_distanceModel = *static_cast<const int*>(value);
      console->Print(5, "Setting 'Distance model' to %x\n", static_cast<unsigned>(m_distanceModel));
      break;
    case 3:
      std::memcpy(m_listenerPosition, f, sizeof m_listenerPosition);
      break;
    case 4:
      std::memcpy(m_listenerVelocity, f, sizeof m_listenerVelocity);
      break;
    case 5:
      std::memcpy(m_listenerOrientation, f, sizeof m_listenerOrientation);
      break;
    default:
      console->Print(4, "Driver doesn't support property %d\n", id);
      break;
  }
}

void DriverCallbackInterface::DestroyDriverSource(DriverSourceInterface* source) {
  if (!source) return;
  MutexLock lock(m_mutex);
  for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
    if (*it == source) {
      m_sources.erase(it);
      break;
    }
  }
  // Deleted with the mutex still held and after leaving the list, so a mix cannot run over a dead
  // source. A source not found in the list is deleted too.
  delete source;
}

int DriverCallbackInterface::GetSourceCount() {
  MutexLock lock(m_mutex);
  return static_cast<int>(m_sources.size());
}

void DriverCallbackInterface::FillBuffer(short* output, int frames) {
  MutexLock lock(m_mutex);
  if (m_active.load()) _FillBuffer(output, frames);
}

void DriverCallbackInterface::_FillBuffer(short* output, int frames) {
  if (!output || frames <= 0) return;
  ListenerParameters listener;
  std::memcpy(listener.position, m_listenerPosition, sizeof listener.position);
  std::memcpy(listener.velocity, m_listenerVelocity, sizeof listener.velocity);
  std::memcpy(listener.forward, m_listenerOrientation, sizeof listener.forward);
  std::memcpy(listener.up, m_listenerOrientation + 3, sizeof listener.up);
  // Handed over once per mix, so every source in this block is computed for the same listener.
  DriverCallbackSourceInterface::Set3DParameters(listener,
                                                 Wum3DGeneralParameters{m_dopplerFactor, m_speedOfSound, m_distanceModel});
  // The buffer only grows: 1010 frames allocate 8080 bytes, and a later call for 500 reuses them.
  // If the allocation fails, the output is left as the caller prepared it.
  if (m_sMixingBuffer.capacity < frames) {
    MemFree(m_sMixingBuffer.data);
    m_sMixingBuffer.data = static_cast<int*>(MemAlloc(static_cast<size_t>(frames) * 8));
    m_sMixingBuffer.capacity = m_sMixingBuffer.data ? frames : 0;
    if (!m_sMixingBuffer.data) return;
  }
  int* acc = m_sMixingBuffer.data;
  std::memset(acc, 0, static_cast<size_t>(frames) * 8);
  for (DriverCallbackSourceInterface* source : m_sources) source->FillBuffer(acc, frames);
  for (int i = 0; i < frames * 2; ++i) {
    int v = acc[i];
    // Clamped because several loud sources can exceed 16 bits: 30000 + 10000 becomes 32767, where
    // a plain cast would wrap to -25536.
    output[i] = static_cast<short>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
  }
}

}  // namespace wum
