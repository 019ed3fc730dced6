// The built-in classes' natives called on values from outside: the input picks a native,
// a this value and an argument list of mixed values (long, malformed UTF-8 and empty
// texts, NaN, ±0, huge numbers, arrays, comparators that answer from the input or push
// onto the array, objects, Dates); see AsBuiltinsInput.h for the layout.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "AsBuiltinsInput.h"
#include "FuzzInputReader.h"
#include "SwfFuzzPlayer.h"
#include "swfcore/as/classes/as_date.h"
#include "swfcore/as/classes/as_netconnection.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_c_function.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/call_method.h"
#include "swfcore/as/player.h"

using namespace swfcore;

namespace {

// The comparators' answers come from a small ring the input filled.
double g_answers[8] = {1, -1, 0, 1, 2, 0.0 / 0.0, 1.5, -1};
// Runs on past 8 and is taken modulo 8 at each use, so the ninth call of an input gets the first
// answer again.
unsigned g_answer_at = 0;
// Ignores the two values it is asked to compare, so the order it reports can contradict itself,
// for example 1 for a against b and 1 again for b against a.
void answering(const fn_call& fn) { fn.result->set_double(g_answers[g_answer_at++ % 8]); }

// A plain pointer that owns nothing: it is set while values are read and cleared before the heap
// is collected.
as_array* g_target = nullptr;
// When a native calls this in the middle of a walk, the array changes under it. An array of 5 goes
// to 6 and back to 5 with a new first element; an empty one grows to 1, then 2, and stays at 2,
// since the removal needs more than 2 elements.
void pushing(const fn_call& fn) {
  if (g_target && g_target->size() < 4096) g_target->push(as_value(7));
  if (g_target && g_target->size() > 2) g_target->m_values.remove(0);
  fn.result->set_double(g_answers[g_answer_at++ % 8]);
}

// Bytes are consumed in the order the values are built, so moving a read changes what stored
// inputs mean. The depth is 0 for the this value and the arguments and grows by one inside an
// array.
as_value read_value(FuzzInputReader* in, player* p, const fn_call* maker, int depth) {
  switch (in->byte() % asfuzz::kValueKinds) {
    case asfuzz::kUndefined: return as_value();
    case asfuzz::kNull: return as_value(static_cast<as_object*>(nullptr));
    case asfuzz::kTrue: return as_value(true);
    case asfuzz::kFalse: return as_value(false);
    case asfuzz::kNumber: return as_value(in->number());
    case asfuzz::kSpecial: return as_value(asfuzz::kSpecials[in->byte() % asfuzz::kSpecialCount]);
    case asfuzz::kText: return as_value(in->text().c_str());
    case asfuzz::kLongText: {
      const std::string piece = in->text();
      std::string s;
      // Five bytes of text become 1500; an empty piece ends the loop at once and gives an empty
      // text.
      for (int i = 0; i < 300 && !piece.empty(); ++i) s += piece;
      return as_value(s.c_str());
    }
    case asfuzz::kEmptyText: return as_value("");
    case asfuzz::kArray: {
      smart_ptr<as_array> a(new (swf::MEMHINT_DEFAULT) as_array(p));
      const int n = in->byte() % 24;
      // Arrays at depth 0 and 1 read their elements, while one at depth 2 holds plain indices, so
      // nesting stops at three levels and counts of up to 23 cannot multiply further.
      for (int i = 0; i < n && in->more(); ++i) a->push(depth < 2 ? read_value(in, p, maker, depth + 1) : as_value(i));
      // Runs after the elements are read, so when the first array contains another, the inner one
      // becomes the target.
      if (!g_target) g_target = a.get_ptr();
      return as_value(a.get_ptr());
    }
    case asfuzz::kComparator: {
      as_value f;
      f.set_as_c_function(&answering);
      // A signed byte halved gives -64 to 63.5, so 0xFF becomes -0.5. The ring is shared: the last
      // comparator read sets the answers for the others too, the pushing one included.
      for (double& a : g_answers) a = static_cast<int8_t>(in->byte()) / 2.0;
      return f;
    }
    case asfuzz::kPushingComparator: {
      as_value f;
      f.set_as_c_function(&pushing);
      return f;
    }
    case asfuzz::kPlainObject: {
      smart_ptr<as_object> o(new (swf::MEMHINT_DEFAULT) as_object(p));
      o->set_member(bx_stringi(in->text().c_str()), as_value(in->text().c_str()));
      o->set_member(bx_stringi("a"), as_value(1));
      return as_value(o.get_ptr());
    }
    case asfuzz::kDate: return as_value(new (swf::MEMHINT_DEFAULT) as_date(*maker));
    default: return as_value(new (swf::MEMHINT_DEFAULT) as_netconnection(p));
  }
}

builtin_object table_of(const char* where) {
  if (std::strcmp(where, "number") == 0) return BUILTIN_NUMBER_METHOD;
  if (std::strcmp(where, "boolean") == 0) return BUILTIN_BOOLEAN_METHOD;
  if (std::strcmp(where, "string") == 0) return BUILTIN_STRING_METHOD;
  return BUILTIN_ARRAY_METHOD;
}

// The native's function value; a getter property gives its getter.
as_value find_native(player* p, const asfuzz::NativeName& n, const fn_call& maker) {
  as_value v;
  const std::string where = n.where;
  if (where == "global") {
    p->get_global()->get_member(bx_stringi(n.name), &v);
  } else if (where == "math") {
    as_value math;
    if (p->get_global()->get_member(bx_stringi("math"), &math) && math.to_object())
      math.to_object()->get_member(bx_stringi(n.name), &v);
  } else if (where == "date") {
    smart_ptr<as_date> d(new (swf::MEMHINT_DEFAULT) as_date(maker));
    d->get_member(bx_stringi(n.name), &v);
  } else if (where == "net") {
    smart_ptr<as_netconnection> c(new (swf::MEMHINT_DEFAULT) as_netconnection(p));
    c->get_member(bx_stringi(n.name), &v);
  } else {
    get_builtin(table_of(n.where), bx_stringi(n.name), &v);
  }
  if (v.is_property() && v.to_property() && v.to_property()->m_getter) v = as_value(v.to_property()->m_getter.get_ptr());
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  static player* s_player = [] {
    standard_method_map_init();
    return fuzz_player();
  }();
  {
    // This block closes before the collection, so the environment, the arguments and the result
    // are gone by then.
    FuzzInputReader in(data, size);
    as_environment env(s_player);
    as_value unused;
    const fn_call maker(&unused, nullptr, nullptr, &env, 0, -1, "Date");
    const asfuzz::NativeName& name = asfuzz::kAsBuiltins[in.byte() % asfuzz::kAsBuiltinCount];
    const as_value native = find_native(s_player, name, maker);
    // Must come before the values are read, because read_value sets the target only while it is
    // null.
    g_target = nullptr;
    g_answer_at = 0;
    const as_value this_value = read_value(&in, s_player, &maker, 0);
    const int nargs = in.byte() % 13;
    std::vector<as_value> args;
    for (int i = 0; i < nargs; ++i) args.push_back(read_value(&in, s_player, &maker, 0));
    // Pushed last to first, so argument 0 ends up at the top index handed to call_method. With 3
    // arguments the pushes are 2, 1, 0.
    for (int i = nargs - 1; i >= 0; --i) env.push(args[static_cast<size_t>(i)]);
    as_value result = call_method(native, &env, this_value, nargs, env.get_top_index(), name.name);
    bx_string text;
    result.to_string(&text);
    env.m_stack.resize(0);
    g_target = nullptr;
  }
  // The player's heap holds every object an input made until a collection.
  s_player->clear_unused_instances();
  s_player->set_as_garbage();
  s_player->clear_garbage();
  return 0;
}
