// Action records from outside listed by the disassembler: the input is a run of records,
// each listed with the input's end as its bound, the next starting where its length says.
#include <cstddef>
#include <cstdint>

#include "base/bx_log.h"
#include "swfcore/avm2/swfcore_disasm.h"

using namespace swfcore;

namespace {

void quiet(bool, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x10000) return 0;
  register_log_callback(&quiet);
  const uint8_t* end = data + size;
  for (const uint8_t* p = data; p < end;) {
    log_disasm(p, end);
    size_t step = 1;
    if (*p >= 0x80) step = end - p >= 3 ? 3 + (p[1] | (p[2] << 8)) : 3;
    if (step > static_cast<size_t>(end - p)) break;
    p += step;
  }
  register_log_callback(nullptr);
  return 0;
}
