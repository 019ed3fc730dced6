// Action lists from outside: the input is the body of a DoAction tag, read into a block,
// whose ConstantPool records are then decoded at each 0x88 as the interpreter meets them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/bx_file.h"
#include "support/SwfWriter.h"
#include "swfcore/as/action_buffer.h"
#include "swfcore/as/player.h"
#include "swfcore/stream.h"

using namespace swfcore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x10000) return 0;
  std::vector<unsigned char> bytes = kestrtest::tagHeader(12, static_cast<int>(size));
  bytes.insert(bytes.end(), data, data + size);
  bytes.push_back(0x00);  // beyond the tag: never part of the block
  bx_file file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data());
  stream in(&file, false);
  in.open_tag();
  action_buffer block;
  block.read(&in);
  in.close_tag();

  smart_ptr<player> owner(new (swf::MEMHINT_DEFAULT) player(nullptr));
  const unsigned char* code = block.get_bytes();
  const int length = block.get_length();
  for (int pc = 0; pc < length;) {
    const uint8_t op = code[pc];
    if (op == 0) break;
    int next = pc + 1;
    if (op >= 0x80) {
      if (pc + 3 > length) break;
      next = pc + 3 + (code[pc + 1] | (code[pc + 2] << 8));
    }
    if (op == 0x88) block.process_decl_dict(pc, next, owner.get_ptr());
    pc = next;
  }
  return 0;
}
