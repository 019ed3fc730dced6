// The action record and method body listings, and the u30 decoder.
#include "swfcore/avm2/swfcore_disasm.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "base/hash.h"
#include "swfcore/avm2/as_3_function.h"
#include "swfcore/movie/abc_def.h"

namespace swfcore {

namespace {

const char kAssertFile[] = "src/swfcore/swfcore_disasm";

// One row of the action listing. format is the case number log_payload() switches on; 0 stands for
// a record without payload.
struct action_row {
  int opcode;
  const char* name;
  int format;
};

// Rows below 0x80 have format 0 because those records are a single byte; the rows from 0x81 up
// name a payload layout. The last row is an ordinary entry to the search in log_disasm(), so
// action code 0 is listed with its name.
const action_row s_instruction_table[] = {
    {0x04, "next_frame", 0},      {0x05, "prev_frame", 0},      {0x06, "play", 0},
    {0x07, "stop", 0},            {0x08, "toggle_qlty", 0},     {0x09, "stop_sounds", 0},
    {0x0A, "add", 0},             {0x0B, "sub", 0},             {0x0C, "mul", 0},
    {0x0D, "div", 0},             {0x0E, "equ", 0},             {0x0F, "lt", 0},
    {0x10, "and", 0},             {0x11, "or", 0},              {0x12, "not", 0},
    {0x13, "str_eq", 0},          {0x14, "str_len", 0},         {0x15, "substr", 0},
    {0x17, "pop", 0},             {0x18, "floor", 0},           {0x1C, "get_var", 0},
    {0x1D, "set_var", 0},         {0x20, "set_target_exp", 0},  {0x21, "str_cat", 0},
    {0x22, "get_prop", 0},        {0x23, "set_prop", 0},        {0x24, "dup_sprite", 0},
    {0x25, "rem_sprite", 0},      {0x26, "trace", 0},           {0x27, "start_drag", 0},
    {0x28, "stop_drag", 0},       {0x29, "str_lt", 0},          {0x2B, "cast_object", 0},
    {0x30, "random", 0},          {0x31, "mb_length", 0},       {0x32, "ord", 0},
    {0x33, "chr", 0},             {0x34, "get_timer", 0},       {0x35, "substr_mb", 0},
    {0x36, "ord_mb", 0},          {0x37, "chr_mb", 0},          {0x3A, "delete", 0},
    {0x3B, "delete_all", 0},      {0x3C, "set_local", 0},       {0x3D, "call_func", 0},
    {0x3E, "return", 0},          {0x3F, "mod", 0},             {0x40, "swfnew", 0},
    {0x41, "decl_local", 0},      {0x42, "decl_array", 0},      {0x43, "decl_obj", 0},
    {0x44, "type_of", 0},         {0x45, "get_target", 0},      {0x46, "enumerate", 0},
    {0x47, "add_t", 0},           {0x48, "lt_t", 0},            {0x49, "eq_t", 0},
    {0x4A, "number", 0},          {0x4B, "string", 0},          {0x4C, "dup", 0},
    {0x4D, "swap", 0},            {0x4E, "get_member", 0},      {0x4F, "set_member", 0},
    {0x50, "inc", 0},             {0x51, "dec", 0},             {0x52, "call_method", 0},
    {0x53, "new_method", 0},      {0x54, "is_inst_of", 0},      {0x55, "enum_object", 0},
    {0x60, "bit_and", 0},         {0x61, "bit_or", 0},          {0x62, "bit_xor", 0},
    {0x63, "shl", 0},             {0x64, "asr", 0},             {0x65, "lsr", 0},
    {0x66, "eq_strict", 0},       {0x67, "gt_t", 0},            {0x68, "gt_str", 0},
    {0x69, "extends", 0},         {0x81, "goto_frame", 4},      {0x83, "get_url", 1},
    {0x87, "store_register", 3},  {0x88, "decl_dict", 7},       {0x8A, "wait_for_frame", 2},
    {0x8B, "set_target", 1},      {0x8C, "goto_frame_lbl", 1},  {0x8D, "wait_for_fr_exp", 2},
    {0x8E, "function2", 8},       {0x94, "with", 4},            {0x96, "push_data", 6},
    {0x99, "goto", 5},            {0x9A, "get_url2", 2},        {0x9B, "func", 2},
    {0x9D, "branch_if_true", 5},  {0x9E, "call_frame", 2},      {0x9F, "goto_frame_exp", 2},
    {0, "<end>", 0},
};

// Bytes of one record payload: reads past its end give zeros and mark the cursor short.
struct cursor {
  const uint8_t* p;
  const uint8_t* end;

  // Compares the distance that is left, so no pointer beyond end is formed for a large n.
  bool has(int n) const { return end - p >= n; }
  uint8_t u8() { return has(1) ? *p++ : 0; }
  // Little-endian: 0x34 0x12 gives 0x1234. The low byte is read in a statement of its own because
  // C++ does not fix the order of two calls inside one expression.
  uint16_t u16() {
    const uint16_t lo = u8();
    return static_cast<uint16_t>(lo | (u8() << 8));
  }
  // Built from two u16 reads, low half first, with the same care for the order of the calls.
  uint32_t u32() {
    const uint32_t lo = u16();
    return lo | (static_cast<uint32_t>(u16()) << 16);
  }
  // The characters up to the zero byte (consumed) or the end.
  void text(bx_string* out) {
    *out = "";
    // Text without a zero byte ends at the end of the payload, and the characters read so far are
    // kept.
    while (has(1)) {
      const char c = static_cast<char>(*p++);
      if (c == 0) return;
      *out += c;
    }
  }
};

void log_chars(const bx_string& text) {
  for (int i = 0; i < text.size(); ++i) log_msg("%c", text.c_str()[i]);
}

// The payload is a run of items, each a type byte followed by a value whose size depends on the
// type. There is no item count; the list ends when the bytes do. The cursor is a copy, so the
// caller's position does not move.
void log_push_items(cursor c) {
  log_msg("\n");
  while (c.has(1)) {
    log_msg("\t\t");
    const uint8_t type = c.u8();
    bx_string text;
    switch (type) {
      case 0:
        c.text(&text);
        log_msg("\"");
        log_chars(text);
        log_msg("\"\n");
        break;
      case 1: {
        const uint32_t bits = c.u32();
        float f;
        // Copies the bit pattern instead of converting the number: 0x3F800000 prints as 1.000000.
        // A pointer cast would break the aliasing rules.
        std::memcpy(&f, &bits, 4);
        log_msg("(float) %f\n", f);
        break;
      }
      case 2:
        log_msg("NULL\n");
        break;
      case 3:
        log_msg("undef\n");
        break;
      case 4:
        log_msg("reg[%d]\n", c.u8());
        break;
      case 5:
        log_msg("bool(%d)\n", c.u8());
        break;
      case 6: {
        // Two little-endian 32-bit words, the high word first.
        const uint64_t high = c.u32();
        // high was read in the statement before, which fixes the order. The value 1.0 is stored as
        // 00 00 F0 3F 00 00 00 00: the first word gives 0x3FF00000, the second 0.
        const uint64_t bits = (high << 32) | c.u32();
        double d;
        std::memcpy(&d, &bits, 8);
        log_msg("(double) %f\n", d);
        break;
      }
      case 7:
        // The cast makes the value signed, so 0xFFFFFFFF prints as -1.
        log_msg("(int) %d\n", static_cast<int32_t>(c.u32()));
        break;
      case 8:
        log_msg("dict_lookup[%d]\n", c.u8());
        break;
      case 9:
        log_msg("dict_lookup_lg[%d]\n", c.u16());
        break;
      default:
        break;
    }
  }
}

// The payload is a u16 count and that many zero-terminated strings. The listing prints one entry
// per counted string even when the bytes run out. With a count of 3 and one string present, entry
// 0 prints its text, entry 1 meets the end and prints the message, and entry 2 repeats the message
// without reading.
void log_constant_pool(cursor c) {
  const int count = c.u16();
  log_msg(" [%d]\n", count);
  const char kExceeded[] = "<disasm error -- length exceeded>\n";
  bool exceeded = false;
  for (int i = 0; i < count; ++i) {
    log_msg("\t\t\"");
    if (exceeded) {
      log_msg("%s\"\n", kExceeded);
      continue;
    }
    for (;;) {
      if (!c.has(1)) {
        log_msg("%s", kExceeded);
        // Stays set for the rest of the pool, so later entries take the short branch above.
        exceeded = true;
        break;
      }
      const char ch = static_cast<char>(*c.p++);
      if (ch == 0) break;
      log_msg("%c", ch);
    }
    log_msg("\"\n");
  }
}

// Reads the function header in stored order: name, u16 argument count, u8 register count, u16
// flags, then a register byte and a name per argument, and last the u16 length. Each read starts
// where the one before ended, so none can be left out even if its value is not printed.
void log_function2(cursor c) {
  bx_string name;
  c.text(&name);
  const int args = c.u16();
  const int regs = c.u8();
  const int flags = c.u16();
  log_msg("\n\t\tname = '%s', arg_count = %d, reg_count = %d\n", name.c_str(), args, regs);
  // The nine flags are printed from bit 8 down to bit 0, in the order of the labels. A flags value
  // of 0x101 shows pg = 1 and pt = 1 and zeros between them.
  log_msg(
      "\t\t        pg = %d\n\t\t        pp = %d\n\t\t        pr = %d\n\t\tss = %d, ps = %d\n\t\tsa = %d, pa = "
      "%d\n\t\tst = %d, pt = %d\n",
      (flags >> 8) & 1, (flags >> 7) & 1, (flags >> 6) & 1, (flags >> 5) & 1, (flags >> 4) & 1, (flags >> 3) & 1,
      (flags >> 2) & 1, (flags >> 1) & 1, flags & 1);
  // The end check keeps a large argument count from printing thousands of empty rows when the
  // payload is short.
  for (int i = 0; i < args && c.has(1); ++i) {
    const int reg = c.u8();
    bx_string arg;
    c.text(&arg);
    log_msg("\t\targ[%d] - reg[%d] - '%s'\n", i, reg, arg.c_str());
  }
  log_msg("\t\tfunction length = %d\n", c.u16());
}

// format comes from action_row, or is 2 for an opcode without a row. The cursor covers just this
// record's payload, so the cases that loop until it is empty stop at the record's end.
void log_payload(int format, cursor c) {
  switch (format) {
    case 1:
      log_msg(" \"");
      while (c.has(1)) log_msg("%c", static_cast<char>(*c.p++));
      log_msg("\"\n");
      break;
    case 2:
      while (c.has(1)) log_msg(" 0x%02X", *c.p++);
      log_msg("\n");
      break;
    case 3:
      log_msg(" %d\n", c.u8());
      break;
    case 4:
      log_msg(" %d\n", c.u16());
      break;
    case 5:
      // Branch distances are signed, so a backward jump prints as negative: FB FF is 0xFFFB, shown
      // as -5.
      log_msg(" %d\n", static_cast<int16_t>(c.u16()));
      break;
    case 6:
      log_push_items(c);
      break;
    case 7:
      log_constant_pool(c);
      break;
    case 8:
      log_function2(c);
      break;
    default:
      break;
  }
}

// Entries by value: the table's own destruction at exit frees them too.
typedef hash<int, inst_info_avm2, fixed_size_hash<int> > instruction_table;
// Filled by the first log_disasm_avm2() call and emptied by clear_disasm(). A size of 0 is the
// sign that it has to be built.
instruction_table s_instr;

void add(int opcode, const inst_info_avm2& info) { s_instr.add(opcode, info); }

// Maps each method body opcode to its name and operand formats. The formats must stand in the
// order the operands have in the code, since process() walks them to find the instruction's
// length; a wrong one would put the listing out of step. Each row must end in ARG_NONE, even
// without operands, because the constructor reads its arguments up to that mark.
void build_instruction_table() {
  add(0x03, inst_info_avm2("throw", ARG_NONE));
  add(0x04, inst_info_avm2("getsuper", ARG_MULTINAME, ARG_NONE));
  add(0x05, inst_info_avm2("setsuper", ARG_NONE));
  add(0x06, inst_info_avm2("dxns", ARG_NONE));
  add(0x07, inst_info_avm2("dxnslate", ARG_NONE));
  add(0x08, inst_info_avm2("kill", ARG_REGISTER, ARG_NONE));
  add(0x09, inst_info_avm2("label", ARG_NONE));
  static const char* const kBranches[] = {"ifnlt", "ifnle",  "ifngt", "ifnge", "jump",       "iftrue",
                                          "iffalse", "ifeq", "ifne",  "iflt",  "ifle",       "ifgt",
                                          "ifge",  "ifstricteq", "ifstrictne"};
  // The names stand in opcode order, as the position gives the code: "jump" at index 4 becomes
  // 0x10, and the last, at 14, becomes 0x1A. Inserting a name would shift all those after it.
  for (int i = 0; i < 15; ++i) add(0x0C + i, inst_info_avm2(kBranches[i], ARG_OFFSET, ARG_NONE));
  // ARG_CASES is one format for the whole variable-length operand: the default offset, the case
  // count and the case offsets.
  add(0x1B, inst_info_avm2("lookupswitch", ARG_CASES, ARG_NONE));
  add(0x1C, inst_info_avm2("pushwith", ARG_NONE));
  add(0x1D, inst_info_avm2("popscope", ARG_NONE));
  add(0x1E, inst_info_avm2("nextname", ARG_NONE));
  add(0x1F, inst_info_avm2("hasnext", ARG_NONE));
  add(0x20, inst_info_avm2("pushnull", ARG_NONE));
  add(0x21, inst_info_avm2("pushundefined", ARG_NONE));
  add(0x23, inst_info_avm2("nextvalue", ARG_NONE));
  add(0x24, inst_info_avm2("pushbyte", ARG_BYTE, ARG_NONE));
  add(0x25, inst_info_avm2("pushshort", ARG_U30, ARG_NONE));
  add(0x26, inst_info_avm2("pushtrue", ARG_NONE));
  add(0x27, inst_info_avm2("pushfalse", ARG_NONE));
  add(0x28, inst_info_avm2("pushnan", ARG_NONE));
  add(0x29, inst_info_avm2("pop", ARG_NONE));
  add(0x2A, inst_info_avm2("dup", ARG_NONE));
  add(0x2B, inst_info_avm2("swap", ARG_NONE));
  add(0x2C, inst_info_avm2("pushstring", ARG_STRING, ARG_NONE));
  add(0x2D, inst_info_avm2("pushint", ARG_INT, ARG_NONE));
  add(0x2E, inst_info_avm2("pushuint", ARG_UINT, ARG_NONE));
  add(0x2F, inst_info_avm2("pushdouble", ARG_DOUBLE, ARG_NONE));
  add(0x30, inst_info_avm2("pushscope", ARG_NONE));
  add(0x31, inst_info_avm2("pushnamespace", ARG_NAMESPACE, ARG_NONE));
  add(0x32, inst_info_avm2("hasnext2", ARG_REGISTER, ARG_REGISTER, ARG_NONE));
  add(0x40, inst_info_avm2("newfunction", ARG_FUNCTION, ARG_NONE));
  add(0x41, inst_info_avm2("call", ARG_COUNT, ARG_NONE));
  add(0x42, inst_info_avm2("construct", ARG_COUNT, ARG_NONE));
  add(0x43, inst_info_avm2("callmethod", ARG_U30, ARG_COUNT, ARG_NONE));
  add(0x44, inst_info_avm2("callstatic", ARG_FUNCTION, ARG_COUNT, ARG_NONE));
  add(0x45, inst_info_avm2("callsuper", ARG_MULTINAME, ARG_COUNT, ARG_NONE));
  add(0x46, inst_info_avm2("callproperty", ARG_MULTINAME, ARG_COUNT, ARG_NONE));
  add(0x47, inst_info_avm2("returnvoid", ARG_NONE));
  add(0x48, inst_info_avm2("returnvalue", ARG_NONE));
  add(0x49, inst_info_avm2("constructsuper", ARG_COUNT, ARG_NONE));
  add(0x4A, inst_info_avm2("constructprop", ARG_MULTINAME, ARG_COUNT, ARG_NONE));
  add(0x4C, inst_info_avm2("callproplex", ARG_MULTINAME, ARG_COUNT, ARG_NONE));
  add(0x4E, inst_info_avm2("callsupervoid", ARG_MULTINAME, ARG_COUNT, ARG_NONE));
  add(0x4F, inst_info_avm2("callpropvoid", ARG_MULTINAME, ARG_COUNT, ARG_NONE));
  add(0x55, inst_info_avm2("newobject", ARG_COUNT, ARG_NONE));
  add(0x56, inst_info_avm2("newarray", ARG_COUNT, ARG_NONE));
  add(0x57, inst_info_avm2("newactivation", ARG_NONE));
  add(0x58, inst_info_avm2("newclass", ARG_CLASS, ARG_NONE));
  add(0x59, inst_info_avm2("getdescendants", ARG_MULTINAME, ARG_NONE));
  add(0x5A, inst_info_avm2("newcatch", ARG_EXCEPTION, ARG_NONE));
  add(0x5D, inst_info_avm2("findpropstrict", ARG_MULTINAME, ARG_NONE));
  add(0x5E, inst_info_avm2("findproperty", ARG_MULTINAME, ARG_NONE));
  add(0x60, inst_info_avm2("getlex", ARG_MULTINAME, ARG_NONE));
  add(0x61, inst_info_avm2("setproperty", ARG_MULTINAME, ARG_NONE));
  add(0x62, inst_info_avm2("getlocal", ARG_REGISTER, ARG_NONE));
  add(0x63, inst_info_avm2("setlocal", ARG_REGISTER, ARG_NONE));
  add(0x64, inst_info_avm2("getglobalscope", ARG_NONE));
  add(0x65, inst_info_avm2("getscopeobject", ARG_BYTE, ARG_NONE));
  add(0x66, inst_info_avm2("getproperty", ARG_MULTINAME, ARG_NONE));
  add(0x68, inst_info_avm2("initproperty", ARG_MULTINAME, ARG_NONE));
  add(0x6A, inst_info_avm2("deleteproperty", ARG_MULTINAME, ARG_NONE));
  add(0x6C, inst_info_avm2("getslot", ARG_SLOT, ARG_NONE));
  add(0x6D, inst_info_avm2("setslot", ARG_SLOT, ARG_NONE));
  add(0x6E, inst_info_avm2("getglobalslot", ARG_SLOT, ARG_NONE));
  add(0x6F, inst_info_avm2("setglobalslot", ARG_SLOT, ARG_NONE));
  static const char* const kPlain70[] = {"convert_s", "esc_xelem", "esc_xattr", "convert_i", "convert_u",
                                         "convert_d", "convert_b", "convert_o", "checkfilter"};
  // Index 0 is 0x70 and index 8 is 0x78; none of the nine takes an operand.
  for (int i = 0; i < 9; ++i) add(0x70 + i, inst_info_avm2(kPlain70[i], ARG_NONE));
  add(0x80, inst_info_avm2("coerce", ARG_MULTINAME, ARG_NONE));
  add(0x82, inst_info_avm2("coerce_a", ARG_NONE));
  add(0x85, inst_info_avm2("coerce_s", ARG_NONE));
  add(0x86, inst_info_avm2("astype", ARG_MULTINAME, ARG_NONE));
  add(0x87, inst_info_avm2("astypelate", ARG_MULTINAME, ARG_NONE));
  add(0x90, inst_info_avm2("negate", ARG_NONE));
  add(0x91, inst_info_avm2("increment", ARG_NONE));
  add(0x92, inst_info_avm2("inclocal", ARG_REGISTER, ARG_NONE));
  add(0x93, inst_info_avm2("decrement", ARG_NONE));
  add(0x94, inst_info_avm2("declocal", ARG_REGISTER, ARG_NONE));
  add(0x95, inst_info_avm2("typeof", ARG_NONE));
  add(0x96, inst_info_avm2("not", ARG_NONE));
  add(0x97, inst_info_avm2("bitnot", ARG_NONE));
  static const char* const kPlainA0[] = {"add",    "subtract", "multiply", "divide",        "modulo",
                                         "lshift", "rshift",   "urshift",  "bitand",        "bitor",
                                         "bitxor", "equals",   "strictequals", "lessthan", "lessequals",
                                         "greaterequals"};
  // Covers 0xA0 to 0xAF. The loop bound has to match the number of names in the array.
  for (int i = 0; i < 16; ++i) add(0xA0 + i, inst_info_avm2(kPlainA0[i], ARG_NONE));
  add(0xB1, inst_info_avm2("instanceof", ARG_NONE));
  add(0xB2, inst_info_avm2("istype", ARG_MULTINAME, ARG_NONE));
  add(0xB3, inst_info_avm2("istypelate", ARG_NONE));
  add(0xB4, inst_info_avm2("in", ARG_NONE));
  add(0xC0, inst_info_avm2("increment_i", ARG_NONE));
  add(0xC1, inst_info_avm2("decrement_i", ARG_NONE));
  add(0xC2, inst_info_avm2("inclocal_i", ARG_REGISTER, ARG_NONE));
  add(0xC3, inst_info_avm2("declocal_i", ARG_REGISTER, ARG_NONE));
  add(0xC4, inst_info_avm2("negate_i", ARG_NONE));
  add(0xC5, inst_info_avm2("add_i", ARG_NONE));
  add(0xC6, inst_info_avm2("subtract_i", ARG_NONE));
  add(0xC7, inst_info_avm2("multiply_i", ARG_NONE));
  static const char* const kLocals[] = {"getlocal_0", "getlocal_1", "getlocal_2", "getlocal_3",
                                        "setlocal_0", "setlocal_1", "setlocal_2", "setlocal_3"};
  // The register number is part of the opcode, so there is no operand: 0xD0 to 0xD3 read registers
  // 0 to 3 and 0xD4 to 0xD7 write them.
  for (int i = 0; i < 8; ++i) add(0xD0 + i, inst_info_avm2(kLocals[i], ARG_NONE));
  // The longest operand list in the table: a raw byte, a string index, another raw byte and a u30.
  add(0xEF, inst_info_avm2("debug", ARG_BYTE, ARG_STRING, ARG_BYTE, ARG_U30, ARG_NONE));
  add(0xF0, inst_info_avm2("debugline", ARG_U30, ARG_NONE));
  add(0xF1, inst_info_avm2("debugfile", ARG_STRING, ARG_NONE));
}

// A signed 24-bit little-endian value; false past the end.
bool read_s24(const uint8_t** p, const uint8_t* end, int* value) {
  // On failure neither the position nor the value is changed.
  if (end - *p < 3) return false;
  const uint8_t* b = *p;
  uint32_t v = b[0] | (b[1] << 8) | (static_cast<uint32_t>(b[2]) << 16);
  // Copies the sign bit, bit 23, into the top byte: FB FF FF gives 0xFFFFFB, which becomes
  // 0xFFFFFFFB, or -5.
  if (v & 0x800000) v |= 0xFF000000u;
  *value = static_cast<int32_t>(v);
  *p += 3;
  return true;
}

// Gives an empty string when there is no abc block or no such entry, so the result can go straight
// to a %s.
const char* pool_text(abc_def* abc, int index) {
  const bx_string* text = abc ? abc->get_string(index) : nullptr;
  BX_ASSERT(text);
  return text ? text->c_str() : "";
}

}  // namespace

// Decodes seven bits per byte, lowest group first, and returns the number of bytes used. Bit 7 of
// a byte says that another follows. For AC 02, v is 0xAC with bit 7 set; clearing that bit leaves
// 0x2C, and 2 << 7 adds 0x100, giving 300 in two bytes. There is no end check here, so the caller
// must know that the whole value is present.
int read_vu30(int& result, const uint8_t* in) {
  uint32_t v = in[0];
  result = static_cast<int>(v);
  if (!(v & 0x80)) return 1;
  v = (v & 0x7F) | (static_cast<uint32_t>(in[1]) << 7);
  result = static_cast<int>(v);
  // Bit 7 of the second byte lands on bit 14 after the shift. The later tests follow the same
  // pattern, at bit 21 for the third byte and bit 28 for the fourth; each mask then clears that
  // bit before the next byte is merged in.
  if (!(v & 0x4000)) return 2;
  v = (v & 0x3FFF) | (static_cast<uint32_t>(in[2]) << 14);
  result = static_cast<int>(v);
  if (!(v & 0x200000)) return 3;
  v = (v & 0x1FFFFF) | (static_cast<uint32_t>(in[3]) << 21);
  result = static_cast<int>(v);
  if (!(v & 0x10000000)) return 4;
  // Only the low four bits of the fifth byte fit into 32 bits. They can set bit 31 and make the
  // result negative, which is why users of an index also test for v >= 0.
  v = (v & 0x0FFFFFFF) | (static_cast<uint32_t>(in[4]) << 28);
  result = static_cast<int>(v);
  return 5;
}

// Finds the length first and then hands over to the unchecked decoder, which therefore stays
// inside the buffer. Returns 0, with result untouched, when the value is cut off.
int read_vu30(int& result, const uint8_t* in, const uint8_t* end) {
  // The value's length: up to the first byte without bit 7, five at most.
  int length = 0;
  // Must stop where the decoder stops, at five bytes or the first byte without bit 7. If 80 80 are
  // the last two bytes, the third step reaches end and gives 0.
  while (length < 5) {
    if (in + length >= end) return 0;
    if (!(in[length++] & 0x80)) break;
  }
  return read_vu30(result, in);
}

// Lists one action record: the opcode byte and, from 0x80 up, a u16 payload length and the
// payload. The table supplies the name and the layout, and log_payload() prints the contents.
void log_disasm(const uint8_t* start, const uint8_t* end) {
  if (!start || start >= end) return;
  const int code = start[0];
  const action_row* row = nullptr;
  for (const action_row& r : s_instruction_table) {
    if (r.opcode != code) continue;
    row = &r;
    break;
  }
  // An opcode without a row keeps this format, so its payload is still shown as plain hex bytes.
  int format = 2;
  if (row) {
    log_msg("%-15s", row->name);
    format = row->format;
  } else {
    log_msg("<unknown>[0x%02X]", code);
  }
  // Records below 0x80 have no length field; reading one would take bytes of the next action.
  if (code < 0x80) {
    log_msg("\n");
    return;
  }
  // No row from 0x80 up has format 0 now, so this is reached only if one is added without a
  // payload layout.
  if (format == 0) {
    assert_failed(kAssertFile, "log_disasm", 600);
    return;
  }
  cursor header = {start + 1, end};
  const int length = header.u16();
  // A record of one or two bytes would put the payload start beyond end; it is held at end, which
  // gives an empty payload.
  const uint8_t* payload = start + 3 < end ? start + 3 : end;
  // The stored length is trusted only as far as there are bytes. With a length of 10 and 4 bytes
  // left, the payload ends at end.
  const uint8_t* payload_end = end - payload > length ? payload + length : end;
  log_payload(format, cursor{payload, payload_end});
}

// Collects the formats up to ARG_NONE, which is not stored. The mark is required: without it
// va_arg would read beyond the arguments passed. The values are fetched as int, the type in which
// the enumerators pass through the ellipsis.
inst_info_avm2::inst_info_avm2(const char* name, ...) : m_name(name) {
  va_list args;
  va_start(args, name);
  for (;;) {
    const int format = va_arg(args, int);
    if (format == ARG_NONE) break;
    m_arg_formats.push_back(static_cast<arg_format_avm2>(format));
  }
  va_end(args);
}

// Prints the operands of the instruction at op and returns its whole length, opcode byte included,
// by which the caller moves on. An operand that is cut off returns all the bytes left, which ends
// the caller's loop.
int inst_info_avm2::process(abc_def* abc, const uint8_t* op, const uint8_t* end) const {
  const uint8_t* p = op + 1;
  for (int f = 0; f < m_arg_formats.size(); ++f) {
    int v = 0;
    const arg_format_avm2 format = m_arg_formats[f];
    if (format == ARG_BYTE) {
      if (p >= end) return static_cast<int>(end - op);
      log_msg("\t\tvalue: %i\n", *p++);
      continue;
    }
    // Offsets are fixed three-byte values, so they are handled before the u30 read that the
    // remaining formats share.
    if (format == ARG_OFFSET || format == ARG_CASES) {
      if (!read_s24(&p, end, &v)) return static_cast<int>(end - op);
      if (format == ARG_OFFSET) {
        log_msg("\t\toffset: %i\n", v);
        continue;
      }
      log_msg("\t\tdefault offset: %i\n", v);
      int cases = 0;
      // The stored count is one less than the number of case offsets: a count of 2 is followed by
      // three of them.
      const int n = read_vu30(cases, p, end);
      if (n == 0) return static_cast<int>(end - op);
      p += n;
      // c + 1 case offsets, never past the end of the code.
      for (int64_t i = 0; i <= static_cast<int64_t>(static_cast<uint32_t>(cases)); ++i) {
        if (!read_s24(&p, end, &v)) return static_cast<int>(end - op);
        log_msg("\t\toffset %i: %i\n", static_cast<int>(i), v);
      }
      continue;
    }
    // From here on each operand is one u30 and the format decides only how it is shown. p moves
    // before the switch, so a bad index does not put the listing out of step.
    const int n = read_vu30(v, p, end);
    if (n == 0) return static_cast<int>(end - op);
    p += n;
    switch (format) {
      case ARG_MULTINAME:
        // An index outside the pool is printed as a number, without the assertion that the other
        // pools make.
        if (abc && v >= 0 && v < abc->multiname_pool.size()) {
          log_msg("\t\tmultiname: %s\n", pool_text(abc, abc->multiname_pool[v].name));
        } else {
          log_msg("\t\tmultiname: runtime %i\n", v);
        }
        break;
      case ARG_NAMESPACE: {
        // The same pattern serves the other pools: the entry is read only when known is true, and
        // otherwise an empty name or zero is printed.
        const bool known = abc && v >= 0 && v < abc->namespace_pool.size();
        BX_ASSERT(known);
        log_msg("\t\tnamespace: %s\n", known ? pool_text(abc, abc->namespace_pool[v].name) : "");
        break;
      }
      case ARG_U30:
        log_msg("\t\tvalue: %i\n", v);
        break;
      case ARG_INT: {
        const bool known = abc && v >= 0 && v < abc->int_pool.size();
        BX_ASSERT(known);
        log_msg("\t\tvalue: %i\n", known ? abc->int_pool[v] : 0);
        break;
      }
      case ARG_UINT: {
        const bool known = abc && v >= 0 && v < abc->uint_pool.size();
        BX_ASSERT(known);
        log_msg("\t\tvalue: %ui\n", known ? abc->uint_pool[v] : 0u);
        break;
      }
      case ARG_DOUBLE: {
        const bool known = abc && v >= 0 && v < abc->double_pool.size();
        BX_ASSERT(known);
        log_msg("\t\tvalue: %.17g\n", known ? abc->double_pool[v] : 0.0);
        break;
      }
      case ARG_STRING:
        log_msg("\t\tstring: %s\n", pool_text(abc, v));
        break;
      case ARG_COUNT:
        log_msg("\t\tcount: %i\n", v);
        break;
      case ARG_CLASS:
        log_msg("\t\tclass: %i\n", v);
        break;
      case ARG_FUNCTION: {
        // The entry itself is tested too, because the name is read through the pointer it holds.
        const bool known = abc && v >= 0 && v < abc->methods.size() && abc->methods[v];
        BX_ASSERT(known);
        log_msg("\t\tfunction: %s\n", known ? pool_text(abc, abc->methods[v]->name) : "");
        break;
      }
      case ARG_EXCEPTION:
        log_msg("\t\texception: %i\n", v);
        break;
      case ARG_REGISTER:
        log_msg("\t\tregister: %i\n", v);
        break;
      case ARG_SLOT:
        log_msg("\t\tslot index: %i\n", v);
        break;
      default:
        break;
    }
  }
  // The bytes from the opcode to the end of the last operand: 4F 05 01 has two one-byte operands
  // and gives 3.
  return static_cast<int>(p - op);
}

// Goes through the code from start to end without following jumps, so bytes that no branch reaches
// are listed too. abc supplies the names and constants and may be null, in which case process()
// prints indices or empty values.
void log_disasm_avm2(const membuf& code, abc_def* abc) {
  // Has to come before the first find_index(); it also rebuilds the table after clear_disasm().
  if (s_instr.size() == 0) build_instruction_table();
  if (code.size() == 0) {
    assert_failed(kAssertFile, "log_disasm_avm2", 406);
    return;
  }
  const uint8_t* begin = static_cast<const uint8_t*>(code.data());
  const uint8_t* end = begin + code.size();
  int ip = 0;
  while (ip < code.size()) {
    const int opcode = begin[ip];
    const int slot = s_instr.find_index(opcode);
    if (slot < 0) {
      log_msg(":\tunknown opcode 0x%02X\n", opcode);
      // The length of an unknown instruction cannot be known, so one byte is skipped and the next
      // is tried as an opcode. If the unknown one had operands, their bytes are listed as
      // instructions.
      ++ip;
      continue;
    }
    const inst_info_avm2& info = s_instr.E(slot).second;
    std::printf(":\t%s\n", info.m_name.c_str());
    std::fflush(stdout);
    // Without operands the instruction is its opcode byte alone.
    if (info.m_arg_formats.size() == 0) {
      ++ip;
      continue;
    }
    const int length = info.process(abc, begin + ip, end);
    // A step of at least one byte guarantees that the loop ends.
    ip += length > 0 ? length : 1;
  }
}

// Empties the table early, before its own destruction at exit. Listing may go on afterwards, as
// the next log_disasm_avm2() call finds a size of 0 and fills it again.
void clear_disasm() { s_instr.clear(); }

}  // namespace swfcore
