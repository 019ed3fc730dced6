#include <cmath>
#include <cstdint>

#include "swfcore/action/action_operands.h"
#include "swfcore/action/action_operator_groups.h"
#include "swfcore/number_to_int.h"

namespace swfcore {

namespace {

enum number_code {
  ADD = 0x0A, SUB = 0x0B, MUL = 0x0C, DIV = 0x0D, EQU = 0x0E, LT = 0x0F, AND = 0x10, OR = 0x11, NOT = 0x12,
  POP = 0x17, FLOOR = 0x18, MOD = 0x3F, EQ_T = 0x49, NUMBER = 0x4A, DUP = 0x4C, SWAP = 0x4D, INC = 0x50,
  DEC = 0x51, BIT_AND = 0x60, BIT_OR = 0x61, BIT_XOR = 0x62, SHL = 0x63, ASR = 0x64, LSR = 0x65,
  EQ_STRICT = 0x66
};

// number(second) op number(top) into second, then pop 1.
void arithmetic(as_environment* env, int code) {
  need_operands(env, 2);
  const double a = operand(env, 1).to_number();
  const double b = operand(env, 0).to_number();
  double r = 0;
  switch (code) {
    case ADD: r = a + b; break;
    case SUB: r = a - b; break;
    case MUL: r = a * b; break;
    default: r = a / b; break;  // IEEE: a zero divisor gives an infinity or NaN
  }
  operand(env, 1).set_double(r);
  drop_operands(env, 1);
}

// The remainder with the quotient truncated toward zero; undefined for a zero divisor.
void remainder(as_environment* env) {
  need_operands(env, 2);
  const double b = operand(env, 0).to_number();
  const double a = operand(env, 1).to_number();
  as_value& result = operand(env, 1);
  if (b == 0) result.set_undefined();
  else result.set_double(std::fmod(a, b));
  drop_operands(env, 1);
}

// Shifts use the low 8 bits of the count; 32 and more shift everything out.
int32_t shift(int code, double a_number, int32_t count) {
  const int n = count & 0xFF;
  if (code == LSR) {
    const uint32_t u = to_uint32(a_number);
    return n >= 32 ? 0 : static_cast<int32_t>(u >> n);
  }
  const int32_t a = to_int32(a_number);
  if (code == SHL) return n >= 32 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(a) << n);
  if (n >= 32) return a < 0 ? -1 : 0;
  return a >> n;  // arithmetic: the sign bit fills in
}

void bit_operation(as_environment* env, int code) {
  need_operands(env, 2);
  const double a_number = operand(env, 1).to_number();
  const int32_t b = to_int32(operand(env, 0).to_number());
  int32_t r = 0;
  switch (code) {
    case BIT_AND: r = to_int32(a_number) & b; break;
    case BIT_OR: r = to_int32(a_number) | b; break;
    case BIT_XOR: r = to_int32(a_number) ^ b; break;
    default: r = shift(code, a_number, b); break;
  }
  operand(env, 1).set_double(r);
  drop_operands(env, 1);
}

}  // namespace

bool execute_number_action(action_run& run) {
  as_environment* env = run.m_env;
  const int code = run.m_code;
  switch (code) {
    case ADD:
    case SUB:
    case MUL:
    case DIV:
      arithmetic(env, code);
      return true;
    case MOD:
      remainder(env);
      return true;
    case INC:
    case DEC: {
      need_operands(env, 1);
      const double n = operand(env, 0).to_number();
      operand(env, 0).set_double(code == INC ? n + 1 : n - 1);
      return true;
    }
    case FLOOR: {
      need_operands(env, 1);
      const double n = operand(env, 0).to_number();
      operand(env, 0).set_double(to_int32(std::floor(n)));
      return true;
    }
    case NUMBER: {
      need_operands(env, 1);
      const double n = operand(env, 0).to_number();
      operand(env, 0).set_double(n);
      return true;
    }
    case EQU:
    case EQ_T:
    case EQ_STRICT: {
      need_operands(env, 2);
      const bool equal = operand(env, 1) == operand(env, 0);
      boolean_into_second(env, equal);
      return true;
    }
    case LT: {
      need_operands(env, 2);
      const double a = operand(env, 1).to_number();
      const double b = operand(env, 0).to_number();
      boolean_into_second(env, a < b);
      return true;
    }
    case AND:
    case OR: {
      need_operands(env, 2);
      // The top is converted only when second does not decide the answer.
      const bool a = operand(env, 1).to_bool();
      bool r = a;
      if (code == AND ? a : !a) r = operand(env, 0).to_bool();
      boolean_into_second(env, r);
      return true;
    }
    case NOT: {
      need_operands(env, 1);
      const bool b = operand(env, 0).to_bool();
      operand(env, 0).set_bool(!b);
      return true;
    }
    case BIT_AND:
    case BIT_OR:
    case BIT_XOR:
    case SHL:
    case ASR:
    case LSR:
      bit_operation(env, code);
      return true;
    case POP:
      if (env->m_stack.size() > 0) drop_operands(env, 1);
      return true;
    case DUP:
      need_operands(env, 1);
      env->push(operand(env, 0));  // push copies before the stack may move
      return true;
    case SWAP: {
      need_operands(env, 2);
      as_value top(operand(env, 0));
      operand(env, 0) = operand(env, 1);
      operand(env, 1) = top;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace swfcore
