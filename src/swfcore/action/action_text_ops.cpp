#include <cstdint>
#include <cstring>

#include "base/bx_log.h"
#include "swfcore/action/action_operands.h"
#include "swfcore/action/action_operator_groups.h"
#include "swfcore/number_to_int.h"

namespace swfcore {

namespace {

enum text_code {
  STR_EQ = 0x13, STR_LEN = 0x14, SUBSTR = 0x15, STR_CAT = 0x21, STR_LT = 0x29, ORD = 0x32, CHR = 0x33,
  TYPE_OF = 0x44, ADD_T = 0x47, LT_T = 0x48, STRING = 0x4B, GT_T = 0x67, GT_STR = 0x68
};

// The longest text a concatenation makes. A few bytes of script that double a text in a
// loop would otherwise ask for gigabytes; longer results are refused and give "".
const int kMaxJoinedText = 1 << 20;

// head followed by tail into the scratch string, or "" with a log line past the limit.
void join_texts(const bx_string& head, const char* tail, bx_string* scratch) {
  const int64_t length = static_cast<int64_t>(head.size()) + static_cast<int64_t>(std::strlen(tail));
  if (length > kMaxJoinedText) {
    log_error("text of %lld bytes refused: longer than %d\n", static_cast<long long>(length), kMaxJoinedText);
    *scratch = "";
    return;
  }
  if (&head != scratch) *scratch = head;
  *scratch += tail;
}

// Raw texts as zero-terminated bytes compared as unsigned values (strcmp's order): case
// matters and UTF-8 text orders by code point.
int compare_raw(const as_value& a, const as_value& b) {
  const bx_string& x = a.to_bx_string();
  const bx_string& y = b.to_bx_string();
  if (&x == &y) return 0;
  return std::strcmp(x.c_str(), y.c_str());
}

// Only second's type chooses the text comparison; otherwise the numbers compare.
bool typed_compare(as_environment* env, bool greater) {
  const as_value& second = operand(env, 1);
  if (second.is_string()) {
    const int c = compare_raw(second, operand(env, 0));
    return greater ? c > 0 : c < 0;
  }
  const double a = second.to_number();
  const double b = operand(env, 0).to_number();
  return greater ? a > b : a < b;
}

// A string value's text gives an owned copy of it; the scratch string holds the text
// while the value's old payload is released.
void set_owned_text(as_value& v, const bx_string& text, bx_string* scratch) {
  if (&text != scratch) *scratch = text;
  v.set_string(scratch->c_str());
}

void typed_add(as_environment* env, bx_string* scratch) {
  as_value& second = operand(env, 1);
  const as_value& top = operand(env, 0);
  if (second.is_string() || top.is_string()) {
    const bx_string& head = second.to_string(scratch);
    bx_string tail_buffer;
    join_texts(head, top.to_string(&tail_buffer).c_str(), scratch);
    operand(env, 1).set_string(scratch->c_str());
  } else {
    const double b = top.to_number();
    operand(env, 1) += b;
  }
  drop_operands(env, 1);
}

// c bytes of third's raw text from byte s, counting from 1; both clamped to the text.
void substring(as_environment* env, bx_string* scratch) {
  need_operands(env, 3);
  const int64_t count = to_int32(operand(env, 0).to_number());
  const int64_t start = static_cast<int64_t>(to_int32(operand(env, 1).to_number())) - 1;
  const bx_string& text = operand(env, 2).to_bx_string();
  const int64_t length = text.size();
  const int64_t s = start < 0 ? 0 : (start > length ? length : start);
  int64_t c = count > length - s ? length - s : count;
  if (c < 0) c = 0;  // a negative count gives the empty text
  scratch->resize(static_cast<int>(c));
  const char* bytes = text.c_str() + s;
  for (int i = 0; i < static_cast<int>(c); ++i) (*scratch)[i] = bytes[i];
  operand(env, 2).set_string(scratch->c_str());
  drop_operands(env, 2);
}

}  // namespace

bool execute_text_action(action_run& run) {
  as_environment* env = run.m_env;
  bx_string* scratch = &run.m_scratch;
  switch (run.m_code) {
    case STR_CAT: {
      need_operands(env, 2);
      // Non-string operands add nothing.
      join_texts(operand(env, 1).to_bx_string(), operand(env, 0).to_string(), scratch);
      operand(env, 1).set_string(scratch->c_str());
      drop_operands(env, 1);
      return true;
    }
    case STR_EQ:
      need_operands(env, 2);
      boolean_into_second(env, compare_raw(operand(env, 1), operand(env, 0)) == 0);
      return true;
    case STR_LT:
    case GT_STR: {
      need_operands(env, 2);
      const int c = compare_raw(operand(env, 1), operand(env, 0));
      boolean_into_second(env, run.m_code == STR_LT ? c < 0 : c > 0);
      return true;
    }
    case LT_T:
    case GT_T: {
      need_operands(env, 2);
      const bool r = typed_compare(env, run.m_code == GT_T);
      boolean_into_second(env, r);
      return true;
    }
    case ADD_T:
      need_operands(env, 2);
      typed_add(env, scratch);
      return true;
    case STR_LEN: {
      need_operands(env, 1);
      const int count = operand(env, 0).to_bx_string().utf8_length();
      operand(env, 0).set_double(count);
      return true;
    }
    case SUBSTR:
      substring(env, scratch);
      return true;
    case ORD: {
      need_operands(env, 1);
      bx_string buffer;
      const bx_string& text = operand(env, 0).to_string(&buffer);
      const int code = static_cast<int8_t>(static_cast<unsigned char>(text.c_str()[0]));
      operand(env, 0).set_double(code);
      return true;
    }
    case CHR: {
      need_operands(env, 1);
      const char text[2] = {static_cast<char>(to_int32(operand(env, 0).to_number()) & 0xFF), 0};
      operand(env, 0).set_string(text);  // code 0 is the empty text
      return true;
    }
    case STRING: {
      need_operands(env, 1);
      as_value& top = operand(env, 0);
      set_owned_text(top, top.to_string(scratch), scratch);
      return true;
    }
    case TYPE_OF: {
      need_operands(env, 1);
      as_value& top = operand(env, 0);
      const char* name = top._typeof();
      *scratch = name ? name : "";
      top.set_string(scratch->c_str());
      return true;
    }
    default:
      return false;
  }
}

}  // namespace swfcore
