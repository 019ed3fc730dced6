// Lookups under the read side of the kind's live controller, shared by the engine's files.
#pragma once

#include "engine/WumEngineInternal.h"

namespace wum {

template <typename F>
auto WumEngineInternal::WithEmitter(EmitterHandle& handle, F f, decltype(f(nullptr)) fallback) -> decltype(f(nullptr)) {
  m_liveEmitterAccess.GetReadAccess();
  EmitterObj* emitter = GetEmitterObject(handle);
  auto result = emitter ? f(emitter) : fallback;
  m_liveEmitterAccess.ReleaseReadAccess();
  return result;
}

template <typename F>
auto WumEngineInternal::WithData(DataHandle& handle, F f, decltype(f(nullptr)) fallback) -> decltype(f(nullptr)) {
  m_liveDataAccess.GetReadAccess();
  DataObj* data = GetDataObject(handle);
  auto result = data ? f(data) : fallback;
  m_liveDataAccess.ReleaseReadAccess();
  return result;
}

}  // namespace wum
