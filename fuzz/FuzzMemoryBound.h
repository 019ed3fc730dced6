// The peak of heap memory one fuzz input may hold. The sanitizer's allocation hooks keep a
// running count of the bytes allocated and not yet freed; a target opens a bound at the start
// of an input and closes it at the end, and an input whose peak rose above the bound ends the
// run with a report (the fuzzer keeps the input). Many small blocks count as much as one big
// one, which the fuzzer's own -malloc_limit_mb (one block at a time) does not see.
#pragma once

#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace fuzzmemory {

struct counters {
  std::atomic<long long> live{0};
  std::atomic<long long> peak{0};
};

inline counters& state() {
  static counters s_state;
  return s_state;
}

inline void on_malloc(const volatile void*, size_t size) {
  counters& s = state();
  const long long now = s.live.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
  long long seen = s.peak.load();
  while (now > seen && !s.peak.compare_exchange_weak(seen, now)) {
  }
}

inline void on_free(const volatile void* block) {
  if (!block) return;
  const size_t size = __sanitizer_get_allocated_size(const_cast<const void*>(block));
  state().live.fetch_sub(static_cast<long long>(size));
}

// Opens the bound of one input: its peak is counted from the bytes held now.
class input_bound {
 public:
  explicit input_bound(long long limit_mb) : m_limit(limit_mb << 20) {
    static const bool s_installed = __sanitizer_install_malloc_and_free_hooks(&on_malloc, &on_free) != 0;
    m_installed = s_installed;
    m_start = state().live.load();
    state().peak.store(m_start);
  }
  ~input_bound() {
    if (!m_installed) return;
    const long long rise = state().peak.load() - m_start;
    if (rise <= m_limit) return;
    std::fprintf(stderr, "==fuzz memory bound== this input held %lld MB at its peak, above the bound of %lld MB\n",
                 rise >> 20, m_limit >> 20);
    std::abort();
  }

 private:
  long long m_limit;
  long long m_start = 0;
  bool m_installed = false;
};

}  // namespace fuzzmemory
