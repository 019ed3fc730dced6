// A series of samples stamped by the processor clock (clock(), microsecond ticks here),
// oldest dropped beyond a maximum count.
#pragma once

#include "net/core/NetLocks.h"

#include <ctime>
#include <map>

template <typename T>
class CDataStats {
 public:
  explicit CDataStats(size_t maximum = 500) : m_maximum(maximum) {}

  void Add(T value) { Add(std::clock(), value); }
  void Add(std::clock_t stamp, T value) {
    m_lock.LockWrite();
    m_samples.emplace(stamp, value);
    while (m_samples.size() > m_maximum) m_samples.erase(m_samples.begin());
    m_lock.UnlockWrite();
  }
  // The integer average of the samples from the newest back to the first stamped more
  // than window ticks before now (that one excluded); 0 without any.
  T AverageSince(std::clock_t now, std::clock_t window) {
    m_lock.LockRead();
    long long sum = 0;
    long long count = 0;
    for (auto sample = m_samples.rbegin(); sample != m_samples.rend(); ++sample) {
      if (now - sample->first > window) break;
      sum += sample->second;
      ++count;
    }
    m_lock.UnlockRead();
    return count == 0 ? T() : static_cast<T>(sum / count);
  }
  size_t GetCount() const { return m_samples.size(); }

 private:
  size_t m_maximum;
  CReadWriteLock m_lock;
  std::multimap<std::clock_t, T> m_samples;
};
