#include "swfcore/as/classes/as_global.h"

#include <cmath>

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/player_hooks.h"
#include "swfcore/display/root.h"
#include "swfcore/string_to_number.h"

namespace swfcore {

namespace {

const double kNaN = std::nan("");

// flags = (flags & ~clear) | set on one member value.
void change_flags(as_value* member, int set, int clear) {
  member->set_flags(static_cast<uint8_t>((member->get_flags() & ~clear) | set));
}

}  // namespace

void as_global_get_version(const fn_call& fn) { fn.result->set_string(get_swfcore_version()); }

void as_global_get_active_controller(const fn_call& fn) {
  root* r = fn.get_root();
  fn.result->set_double(r ? r->m_active_controller : 0);
}

void as_global_assetpropflags(const fn_call& fn) {
  root* r = fn.get_root();
  const int version = r ? r->get_movie_version() : 0;
  BX_ASSERT(fn.nargs == 3 || (fn.nargs == 4 && version != 5));
  as_object* object = fn.nargs > 0 ? fn.arg(0).to_object() : nullptr;
  if (!object) {
    log_error("error: assetpropflags for NULL object\n");
    return;
  }
  as_object* names = fn.arg(1).to_object();
  int set = int_arg(fn, 2) & 7;
  int clear = fn.nargs >= 4 ? int_arg(fn, 3) & 7 : (version == 5 ? 7 : 0);
  if (set == 0 && clear == 0) {
    names = nullptr;
    set = 1;
  }
  smart_ptr<as_object> hold(object);
  if (!names) {
    for (as_object::member_table::iterator it = object->m_members.begin(); !it.at_end(); ++it)
      change_flags(&it->second, set, clear);
    return;
  }
  for (as_object::member_table::iterator it = names->m_members.begin(); !it.at_end(); ++it) {
    if (!it->second.is_string()) continue;
    const int index = object->m_members.find_index(stringi_pointer(&it->second.to_bx_string()));
    if (index >= 0) change_flags(&object->m_members.E(index).second, set, clear);
  }
}

void as_global_parse_float(const fn_call& fn) {
  double value = 0;
  if (fn.nargs == 1 && string_to_number(&value, fn.arg(0).to_string())) fn.result->set_double(value);
  else fn.result->set_double(kNaN);
}

void as_global_parse_int(const fn_call& fn) {
  if (fn.nargs == 2) log_error("parseInt: radix is not yet supported\n");
  int value = 0;
  if (fn.nargs >= 1 && string_to_number(&value, fn.arg(0).to_string())) fn.result->set_double(value);
  else fn.result->set_double(kNaN);
}

void as_global_isnan(const fn_call& fn) {
  fn.result->set_bool(fn.nargs != 1 || std::isnan(fn.arg(0).to_number()));
}

void as_global_boolean_ctor(const fn_call& fn) { fn.result->set_bool(fn.nargs == 1 && fn.arg(0).to_bool()); }

void as_global_number_ctor(const fn_call& fn) { fn.result->set_double(fn.nargs == 1 ? fn.arg(0).to_number() : 0); }

bx_string number_to_radix(double x, int radix) {
  bx_string text;
  if (radix < 2 || radix > 36) return text;
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  int64_t n = to_int32(x);  // 64 bits: the magnitude of the lowest 32-bit value
  const bool negative = n < 0;
  if (negative) n = -n;
  char digits[40];
  int at = sizeof digits;
  digits[--at] = 0;
  do {
    digits[--at] = kDigits[n % radix];
    n /= radix;
  } while (n > 0);
  if (negative) digits[--at] = '-';
  text = digits + at;
  return text;
}

void as_number_to_string(const fn_call& fn) {
  const double x = fn.this_value ? fn.this_value->to_number() : kNaN;
  if (fn.nargs == 0) {
    char buffer[50];
    format_number(x, buffer, sizeof buffer);
    fn.result->set_string(buffer);
    return;
  }
  fn.result->set_bx_string(number_to_radix(x, int_arg(fn, 0)));
}

void as_number_valueof(const fn_call&) { BX_ASSERT(false); }

void as_boolean_to_string(const fn_call& fn) {
  fn.result->set_string(fn.this_value && fn.this_value->to_bool() ? "true" : "false");
}

void as_boolean_valueof(const fn_call&) { BX_ASSERT(false); }

void number_methods_init() {
  set_table_method(BUILTIN_NUMBER_METHOD, "toString", &as_number_to_string);
  set_table_method(BUILTIN_NUMBER_METHOD, "valueOf", &as_number_valueof);
  set_table_method(BUILTIN_BOOLEAN_METHOD, "toString", &as_boolean_to_string);
  set_table_method(BUILTIN_BOOLEAN_METHOD, "valueOf", &as_boolean_valueof);
}

}  // namespace swfcore
