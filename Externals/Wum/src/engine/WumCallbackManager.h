// Queued notifications: each is sent once, then destroyed.
#pragma once

#include "system/WumMemory.h"

namespace wum {

class WumCallback : public WumObject {
 public:
  // Virtual because the manager deletes callbacks through this base type.
  virtual ~WumCallback() {}
  virtual void Send() = 0;
};

class WumCallbackManager {
 public:
  // Callbacks still queued are destroyed unsent.
  ~WumCallbackManager() {
    for (WumCallback* callback : m_callbacks) delete callback;
  }
  void Add(WumCallback* callback) {
    if (callback) m_callbacks.push_back(callback);
  }
  void SendAll() {
    while (!m_callbacks.empty()) {
      // The callback leaves the queue before Send runs, so Send may queue another, which then goes
      // out in this same call.
      WumCallback* callback = m_callbacks.front();
      m_callbacks.erase(m_callbacks.begin());
      callback->Send();
      delete callback;
    }
  }
  int Count() const { return static_cast<int>(m_callbacks.size()); }

 private:
  WVector<WumCallback*> m_callbacks;
};

}  // namespace wum
