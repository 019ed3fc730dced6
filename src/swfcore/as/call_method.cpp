#include "swfcore/as/call_method.h"

#include <cstdint>

#include "base/bx_loadlib.h"
#include "base/bx_log.h"
#include "swfcore/as/action_buffer.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_function.h"
#include "swfcore/as/as_object.h"

namespace swfcore {

namespace {

bx_string text_of(const as_value& result) {
  if (result.is_string()) return bx_string(result.to_bx_string());
  return bx_string();
}

void shrink_stack(as_environment* env, int count) {
  int size = env->stack_size() - count;
  env->m_stack.resize(size > 0 ? size : 0);
}

}  // namespace

bx_string call_method(as_environment* env, as_object* this_object, const char* method_name, const as_value* args,
                      int nargs) {
  if (!env) return bx_string();
  if (!args) nargs = 0;
  for (int i = nargs - 1; i >= 0; --i) env->push(args[i]);
  with_stack empty;
  as_value method = env->get_variable(method_name ? method_name : "", empty);
  as_value this_value;
  this_value.set_as_object(this_object);
  as_value result = call_method(method, env, this_value, nargs, env->get_top_index(), method_name);
  shrink_stack(env, nargs);
  return text_of(result);
}

const char* call_method_parsed(as_environment* env, as_object* this_object, const char* method_name,
                               const char* format, va_list args) {
  static bx_string* s_result = new bx_string;  // kept to process exit
  *s_result = "";
  if (!env) return s_result->c_str();
  if (!method_name) method_name = "";
  if (!format) format = "";
  const int start = env->stack_size();
  for (const char* p = format; *p;) {
    const char c = *p;
    if (c == ' ' || c == '\t' || c == ',') {
      ++p;
      continue;
    }
    if (c != '%') {
      log_error("call_method_parsed('%s','%s') -- invalid char '%c'\n", method_name, format, c);
      ++p;
      continue;
    }
    const char kind = p[1];
    if (kind == 0) break;  // a trailing "%" ends the format
    if (kind == 'd') {
      env->push(as_value(va_arg(args, int)));
      p += 2;
    } else if (kind == 'f') {
      env->push(as_value(va_arg(args, double)));
      p += 2;
    } else if (kind == 's') {
      env->push(as_value(va_arg(args, const char*)));
      p += 2;
    } else if (kind == 'l') {
      const char next = p[2];
      if (next == 0) break;  // a trailing "%l" ends the format
      if (next == 's') {
        env->push(as_value(va_arg(args, const uint16_t*)));
      } else {
        log_error("call_method_parsed('%s','%s') -- invalid fmt '%%l%c'\n", method_name, format, next);
      }
      p += 3;
    } else {
      log_error("call_method_parsed('%s','%s') -- invalid fmt '%%%c'\n", method_name, format, kind);
      p += 2;
    }
  }
  with_stack empty;
  as_value method = env->get_variable(method_name, empty);
  const int count = env->stack_size() - start;
  for (int i = 0, j = env->stack_size() - 1; i < count / 2; ++i, --j) {
    as_value swap = env->m_stack[start + i];
    env->m_stack[start + i] = env->m_stack[j];
    env->m_stack[j] = swap;
  }
  as_value this_value;
  this_value.set_as_object(this_object);
  as_value result = call_method(method, env, this_value, count, env->get_top_index(), "???");
  shrink_stack(env, count);
  *s_result = text_of(result);
  return s_result->c_str();
}

const char* call_method_parsed(as_environment* env, as_object* this_object, const char* method_name,
                               const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = call_method_parsed(env, this_object, method_name, format, args);
  va_end(args);
  return text;
}

namespace {

hash<bx_string, bx_loadlib*, string_hash_functor>*& shared_libs() {
  static hash<bx_string, bx_loadlib*, string_hash_functor>* s_libs = nullptr;
  return s_libs;
}

}  // namespace

hash<bx_string, bx_loadlib*, string_hash_functor>* get_shared_libs() {
  if (!shared_libs()) shared_libs() = new hash<bx_string, bx_loadlib*, string_hash_functor>;
  return shared_libs();
}

void clear_shared_libs() {
  hash<bx_string, bx_loadlib*, string_hash_functor>* libs = shared_libs();
  if (!libs) return;
  for (auto it = libs->begin(); !it.at_end(); ++it) delete it->second;
  libs->clear();
}

}  // namespace swfcore
