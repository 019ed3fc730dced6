// Diagnostic listings of bytecode into the player's log: one ActionScript 1/2 action record
// (log_disasm), or a whole ActionScript 3 method body (log_disasm_avm2) with its pool indexes
// resolved through the block. Every listing stays inside the bytes it is given. Also the
// u30 decoder of ActionScript 3 operands.
//
//   log_disasm(record, record + size);      // "stop           \n"
//   log_disasm_avm2(f->code, abc);          // ":\tpushbyte\n" on standard output, operands logged
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/bx_string.h"
#include "base/membuf.h"

namespace swfcore {

class abc_def;

// 7 value bits a byte, lowest group first, bit 7 set when another byte follows, five bytes
// at most (the fifth gives the top four bits); the value is stored after each byte. Returns
// the bytes read.
int read_vu30(int& result, const uint8_t* in);
// The same within [in, end): 0, with result untouched, when the value runs past end.
int read_vu30(int& result, const uint8_t* in, const uint8_t* end);

// One action record starting at start (code, and from 0x80 a u16 length and the payload);
// nothing at or past end is read.
void log_disasm(const uint8_t* start, const uint8_t* end);

enum arg_format_avm2 {
  ARG_NONE = 0,
  ARG_MULTINAME = 1,
  ARG_NAMESPACE = 2,
  ARG_BYTE = 3,
  ARG_U30 = 4,
  ARG_INT = 5,
  ARG_UINT = 6,
  ARG_DOUBLE = 7,
  ARG_STRING = 8,
  ARG_COUNT = 9,
  ARG_CLASS = 10,
  ARG_FUNCTION = 11,
  ARG_EXCEPTION = 12,
  ARG_REGISTER = 13,
  ARG_SLOT = 14,
  ARG_OFFSET = 15,
  ARG_CASES = 16,
};

class inst_info_avm2 {
 public:
  // The name, then the operand formats, ended by ARG_NONE.
  inst_info_avm2(const char* name, ...);
  // Prints one line per operand of the instruction at op; returns its length (1 plus the
  // operand bytes), never past end.
  int process(abc_def* abc, const uint8_t* op, const uint8_t* end) const;

  bx_string m_name;
  array<arg_format_avm2> m_arg_formats;
};

// Lists every instruction of the body.
void log_disasm_avm2(const membuf& code, abc_def* abc);
// Frees the instruction table; the next listing builds it again.
void clear_disasm();

}  // namespace swfcore
