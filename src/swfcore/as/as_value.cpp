/*
 * Stores, copies, converts and compares script values, each a kind, flags and a two-word payload.
 * SHARED_STRING points at a counted as_string or, with no owner, at a permanent string;
 * OWNED_STRING has a heap string of its own. Setters that take a counted reference take it before
 * dropping the old one, then write kind and payload together. A PROPERTY is read through
 * get_property, which runs the getter by way of as_property, so converting or comparing a value
 * can run script. Copying a property bound to a target stores what the getter yields, not the
 * property.
 */
#include "swfcore/as/as_value.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bx_assert.h"
#include "swfcore/as/as_c_function.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_function.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/as_string.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/as/player.h"
#include "swfcore/string_to_number.h"

namespace swfcore {

namespace {

// Allocated once and not deleted, so references handed out by to_bx_string stay valid even while
// static objects are being destroyed.
const bx_string& shared_empty() {
  static const bx_string* s_empty = new bx_string();  // lives to process exit
  return *s_empty;
}

}  // namespace

// Fourteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3, and 1e14 prints as
// 1e+14 because its exponent reaches the precision. NaN is written by hand since the C library's
// spelling of it varies.
void format_number(double n, char* buffer, int size) {
  if (std::isnan(n)) {
    std::snprintf(buffer, static_cast<size_t>(size), "NaN");
    return;
  }
  std::snprintf(buffer, static_cast<size_t>(size), "%.14g", n);
}

as_value::as_value(const char* text) : as_value() { set_string(text); }

// A null pointer gives an owned empty string, not undefined. The delegated constructor runs first,
// so there is nothing to release here.
as_value::as_value(const uint16_t* wide) : as_value() {
  bx_string* owned = new (swf::MEMHINT_DEFAULT) bx_string();
  if (wide) bx_string::encode_utf8_from_wchar(owned, wide);
  m_type = OWNED_STRING;
  m_owned = owned;
}

as_value::as_value(const bx_string& text) : as_value() { set_bx_string(text); }

// The string is referenced, not copied, if it is permanent; set_bx_string tests that again and
// copies any other.
as_value::as_value(const bx_string* permanent) : as_value() {
  if (!permanent) {
    set_string("");
    return;
  }
  BX_ASSERT(permanent->is_permanent());
  set_bx_string(*permanent);
}

// A null object still makes the kind OBJECT. That is how script null is stored, and it stays
// distinct from UNDEFINED.
as_value::as_value(as_object* object) : as_value() {
  m_type = OBJECT;
  m_object = object;
  if (object) object->add_ref();
}

// Releases what the value holds but leaves m_type as it was, so the caller must set a new kind and
// payload right after. A permanent string has no owner and needs no release.
void as_value::drop_refs() {
  switch (m_type) {
    case SHARED_STRING:
      if (m_shared.owner) m_shared.owner->drop_ref();
      m_shared.owner = nullptr;
      m_shared.text = nullptr;
      break;
    case OWNED_STRING:
      delete m_owned;
      m_owned = nullptr;
      break;
    case OBJECT:
      if (m_object) m_object->drop_ref();
      m_object = nullptr;
      break;
    case PROPERTY: {
      as_property* property = m_property.property;
      as_object* target = m_property.target;
      // Both pointers leave the value before either count drops, so code run by a destructor does
      // not find them here.
      m_property.property = nullptr;
      m_property.target = nullptr;
      if (property) property->drop_ref();
      if (target) target->drop_ref();
      break;
    }
    default:
      break;
  }
}

namespace {

// A value's two payload words, read as what its kind holds.
union ValueParts {
  // The words are copied raw out of a value, so the members below must match the layout of
  // as_value's own payload. Storing through words and reading another member is type punning
  // through a union, which GCC and Clang define.
  uint64_t words[2];
  bool boolean;
  double number;
  struct {
    bx_string* text;
    as_string* owner;
  } shared;
  bx_string* owned;
  as_object* object;
  struct {
    as_object* target;
    as_property* property;
  } bound;
};

ValueParts PartsOf(uint64_t first, uint64_t second) {
  ValueParts parts;
  parts.words[0] = first;
  parts.words[1] = second;
  return parts;
}

}  // namespace

// The same releases as drop_refs, but made from copied words, so the value they came from may
// already hold something else. The words must own their reference, and they are spent afterwards.
void as_value::release_parts(int8_t kind, uint64_t first, uint64_t second) {
  const ValueParts held = PartsOf(first, second);
  switch (kind) {
    case SHARED_STRING:
      if (held.shared.owner) held.shared.owner->drop_ref();
      break;
    case OWNED_STRING:
      delete held.owned;
      break;
    case OBJECT:
      if (held.object) held.object->drop_ref();
      break;
    case PROPERTY:
      if (held.bound.property) held.bound.property->drop_ref();
      if (held.bound.target) held.bound.target->drop_ref();
      break;
    default:
      break;
  }
}

void as_value::set_as_object(as_object* object) {
  if (m_type == OBJECT && m_object == object) return;
  // Counted before the old content is dropped: the old object may hold the last reference to the
  // new one, and releasing it first would destroy both.
  if (object) object->add_ref();
  if (holds_refs()) drop_refs();
  m_type = OBJECT;
  m_object = object;
}

void as_value::set_as_c_function(as_c_function_ptr callback) {
  set_as_object(new (swf::MEMHINT_DEFAULT) as_c_function(nullptr, callback));
}

void as_value::set_string(as_string* shared) {
  BX_ASSERT(shared);
  if (!shared) return;
  // Taking the reference first also covers a value that already holds this very string with the
  // only count on it.
  shared->add_ref();
  if (holds_refs()) drop_refs();
  m_type = SHARED_STRING;
  m_shared.text = &shared->m_string;
  m_shared.owner = shared;
}

// Null is stored as an empty string. A value that already owns a string reuses it instead of
// allocating another.
void as_value::set_string(const char* text) {
  if (!text) text = "";
  if (m_type == OWNED_STRING) {
    BX_ASSERT(m_owned);
    if (m_owned) {
      bx_string copy(text);  // the text may be this value's own
      *m_owned = copy;
      return;
    }
  }
  if (holds_refs()) drop_refs();
  m_type = OWNED_STRING;
  m_owned = new (swf::MEMHINT_DEFAULT) bx_string(text);
}

// A permanent string is only pointed at, with a null owner; other text is copied. Because the
// owned string itself returns at once, the in-place assignment further down works on two different
// strings.
void as_value::set_bx_string(const bx_string& text) {
  if (m_type == OWNED_STRING && m_owned == &text) return;
  if (text.is_permanent()) {
    if (holds_refs()) drop_refs();
    m_type = SHARED_STRING;
    m_shared.text = const_cast<bx_string*>(&text);
    m_shared.owner = nullptr;
    return;
  }
  if (m_type == OWNED_STRING && m_owned) {
    *m_owned = text;  // text and cached hash, into the string this value already owns
    return;
  }
  // Copied before the release, since text may live inside the shared string this value is about to
  // let go.
  bx_string* copy = new (swf::MEMHINT_DEFAULT) bx_string(text);  // text and cached hash
  if (holds_refs()) drop_refs();
  m_type = OWNED_STRING;
  m_owned = copy;
}

// Takes ownership: text must come from new and have no other owner, because drop_refs deletes it.
// Null leaves the value unchanged.
void as_value::set_owned_string(bx_string* text) {
  BX_ASSERT(text);
  if (!text || (m_type == OWNED_STRING && m_owned == text)) return;
  if (holds_refs()) drop_refs();
  m_type = OWNED_STRING;
  m_owned = text;
}

// The property starts without a target, and copies of it stay properties until set_property_target
// binds one.
void as_value::set_property(as_property* property) {
  if (property) property->add_ref();
  if (holds_refs()) drop_refs();
  m_type = PROPERTY;
  m_property.property = property;
  m_property.target = nullptr;
}

// Numeric addition whatever the kind: true += 2 gives 3, and undefined gives NaN. String
// concatenation does not happen here.
as_value& as_value::operator+=(double x) {
  set_double(to_number() + x);
  return *this;
}

as_value& as_value::assign(const as_value& other) {
  // Assigning a bound property to itself would run its getter and replace the property with the
  // result, so this case changes nothing.
  if (this == &other && other.m_type == PROPERTY) return *this;
  copy_parts(other.m_flags, other.m_type, other.m_words[0], other.m_words[1]);
  return *this;
}

// Takes the flags along with the value, except that undefined clears them. The source words are
// only borrowed; the setters below take references or copies of their own.
void as_value::copy_parts(uint8_t flags, int8_t kind, uint64_t first, uint64_t second) {
  const ValueParts source = PartsOf(first, second);
  m_flags = flags;
  switch (kind) {
    case UNDEFINED:
      m_flags = 0;
      set_undefined();
      break;
    case BOOLEAN:
      set_bool(source.boolean);
      break;
    case NUMBER:
      set_double(source.number);
      break;
    case SHARED_STRING:
      if (source.shared.owner)
        set_string(source.shared.owner);
      else if (source.shared.text)
        set_bx_string(*source.shared.text);
      break;
    case OWNED_STRING:
      BX_ASSERT(source.owned);
      if (source.owned) set_bx_string(*source.owned);
      break;
    case OBJECT:
      set_as_object(source.object);
      break;
    case PROPERTY: {
      if (source.bound.target) {
        // Hold the source's parts: the getter may overwrite whatever holds the source.
        smart_ptr<as_property> property(source.bound.property);
        smart_ptr<as_object> target(source.bound.target);
        // Cleared first, so a property without a getter leaves undefined instead of the old
        // content. With a getter that returns 7, the copy holds the number 7 and no longer refers
        // to the property.
        set_undefined();
        if (property) property->get(target.get_ptr(), this);
      } else {
        uint8_t kept = m_flags;
        set_property(source.bound.property);
        m_flags = kept;
      }
      break;
    }
    default:
      BX_ASSERT(false);
      break;
  }
}

bool as_value::is_function() const { return to_function() != nullptr; }

// Goes by the class id the object answers, so null and objects of other classes both give a null
// pointer.
as_function* as_value::to_function() const {
  if (m_type != OBJECT) return nullptr;
  return cast_to<as_function>(m_object);
}

// Returns the value's own string when it has one and otherwise fills *buffer, so the reference
// lasts only while the value stays unchanged and the buffer lives. The buffer must not be null for
// the other kinds.
const bx_string& as_value::to_string(bx_string* buffer) const {
  switch (m_type) {
    case SHARED_STRING:
      BX_ASSERT(m_shared.text);
      return m_shared.text ? *m_shared.text : *buffer;
    case OWNED_STRING:
      BX_ASSERT(m_owned);
      return m_owned ? *m_owned : *buffer;
    case UNDEFINED:
      *buffer = "undefined";
      return *buffer;
    case BOOLEAN:
      *buffer = m_bool ? "true" : "false";
      return *buffer;
    case NUMBER: {
      // The longest text from %.14g has a sign, 14 digits, a point and an exponent such as e-308:
      // 21 characters.
      char text[50];
      format_number(m_number, text, sizeof text);
      *buffer = text;
      return *buffer;
    }
    case OBJECT: {
      if (!m_object) {
        *buffer = "null";
        return *buffer;
      }
      // to_string may run script that overwrites this value, so the object is held until its text
      // has been copied.
      smart_ptr<as_object> hold(m_object);
      const char* text = m_object->to_string();
      if (text) *buffer = text;
      return *buffer;
    }
    case PROPERTY: {
      as_value got;
      get_property(&got);
      bx_string inner;
      const bx_string& text = got.to_string(&inner);
      // The text may belong to got or inner, which both end with this block, so it has to be
      // copied out to the caller's buffer.
      bx_string copy(text);
      *buffer = copy;
      return *buffer;
    }
    default:
      BX_ASSERT(false);
      *buffer = "";
      return *buffer;
  }
}

// Converts nothing: a number or an object gives an empty text and no script runs. The pointer
// belongs to the stored string and ends with it.
const char* as_value::to_string() const {
  if (m_type == SHARED_STRING) return m_shared.text ? m_shared.text->c_str() : "";
  if (m_type == OWNED_STRING) return m_owned ? m_owned->c_str() : "";
  return "";
}

// Like the overload above it makes no conversion; other kinds share one empty string, so a
// reference always comes back.
const bx_string& as_value::to_bx_string() const {
  if (m_type == SHARED_STRING && m_shared.text) return *m_shared.text;
  if (m_type == OWNED_STRING && m_owned) return *m_owned;
  return shared_empty();
}

const char* as_value::to_xstring() const {
  if (is_string()) return to_string();
  if (m_type == OBJECT) {
    // "0x" + "%p"'s own text of any pointer width, with room to spare.
    static char s_address[8 + 4 * sizeof(void*)];
    std::snprintf(s_address, sizeof s_address, "0x%p", static_cast<void*>(m_object));
    return s_address;
  }
  return "";
}

// Undefined, null and text that does not parse become NaN, which then equals no number in
// operator==.
double as_value::convert_to_number() const {
  switch (m_type) {
    case UNDEFINED:
      return NAN;
    case BOOLEAN:
      return m_bool ? 1.0 : 0.0;
    case NUMBER:
      return m_number;
    case SHARED_STRING:
    case OWNED_STRING: {
      double n = 0;
      if (string_to_number(&n, to_string())) return n;
      return NAN;
    }
    case OBJECT: {
      if (!m_object) return NAN;
      smart_ptr<as_object> hold(m_object);
      return m_object->to_number();
    }
    case PROPERTY: {
      as_value got;
      get_property(&got);
      // got starts undefined, so a property that yields nothing converts to NaN.
      return got.to_number();
    }
    default:
      return 0;
  }
}

bool as_value::to_bool() const {
  switch (m_type) {
    case UNDEFINED:
      return false;
    case BOOLEAN:
      return m_bool;
    case NUMBER:
      return !(m_number == 0);
    case SHARED_STRING:
    case OWNED_STRING:
      // Only emptiness counts, so the texts "0" and "false" are both true.
      return to_string()[0] != 0;
    case OBJECT: {
      if (!m_object) return false;
      smart_ptr<as_object> hold(m_object);
      return m_object->to_bool();
    }
    case PROPERTY: {
      as_value got;
      get_property(&got);
      return got.to_bool();
    }
    default:
      BX_ASSERT(false);
      return false;
  }
}

const char* as_value::_typeof() const {
  switch (m_type) {
    case UNDEFINED:
      return "undefined";
    case BOOLEAN:
      return "boolean";
    case NUMBER:
      return "number";
    case SHARED_STRING:
    case OWNED_STRING:
      return "string";
    case OBJECT:
      return m_object ? m_object->_typeof() : "null";
    case PROPERTY: {
      as_value got;
      get_property(&got);
      // got dies here, but the returned pointer does not point into it.
      return got._typeof();  // type names are static texts
    }
    default:
      BX_ASSERT(false);
      return nullptr;
  }
}

// Primitives have no constructor link, so the native callback behind f is compared instead: a
// number matches the Number and Object constructors and no other. Two function objects around the
// same callback count as the same constructor.
bool as_value::is_instance_of(const as_function* f) const {
  switch (m_type) {
    case BOOLEAN:
    case NUMBER:
    case SHARED_STRING:
    case OWNED_STRING: {
      const as_c_function* native = cast_to<as_c_function>(f);
      if (!native || !native->m_callback) return false;
      if (native->m_callback == &as_global_object_ctor) return true;
      as_c_function_ptr own = nullptr;
      if (m_type == BOOLEAN) own = &as_global_boolean_ctor;
      if (m_type == NUMBER) own = &as_global_number_ctor;
      if (is_string()) own = &as_global_string_ctor;
      return own && native->m_callback == own;  // an absent constructor matches nothing
    }
    case OBJECT:
      return m_object && m_object->is_instance_of(f);
    default:
      return false;
  }
}

bool as_value::operator==(const as_value& v) const {
  switch (m_type) {
    case UNDEFINED:
      if (v.m_type == UNDEFINED) return true;
      // Undefined equals null, which is an OBJECT holding no pointer; the OBJECT case mirrors
      // this.
      return v.m_type == OBJECT && !v.m_object;
    case BOOLEAN:
      if (v.m_type == BOOLEAN) return m_bool == v.m_bool;
      if (v.m_type == NUMBER) return m_bool == v.to_bool();
      if (v.is_string()) return (m_bool ? 1.0 : 0.0) == v.to_number();
      return false;
    case NUMBER:
      if (v.m_type == BOOLEAN) return m_number == (v.m_bool ? 1.0 : 0.0);
      if (v.m_type == NUMBER) return m_number == v.m_number;
      // The string is converted, so 5 equals "5", while text that does not parse turns into NaN
      // and is unequal.
      if (v.is_string()) return m_number == v.to_number();
      return false;
    case SHARED_STRING:
    case OWNED_STRING:
      if (v.m_type == BOOLEAN) return to_number() == (v.m_bool ? 1.0 : 0.0);
      if (v.m_type == NUMBER) return to_number() == v.m_number;
      if (v.is_string()) {
        const bx_string& a = to_bx_string();
        const bx_string& b = v.to_bx_string();
        // Compares bytes, so case matters; the pointer test spares the scan when both values share
        // one string.
        return &a == &b || std::strcmp(a.c_str(), b.c_str()) == 0;
      }
      return false;
    case OBJECT:
      if (v.m_type == UNDEFINED) return !m_object;
      // Identity, not content: two separate objects with equal members differ.
      if (v.m_type == OBJECT) return m_object == v.m_object;
      return false;
    case PROPERTY: {
      as_value got;
      get_property(&got);
      return got == v;
    }
    default:
      BX_ASSERT(false);
      return false;
  }
}

// Primitives find only the built-in methods of their kind, since they store no members. Null,
// undefined and properties return false and leave *result alone.
bool as_value::get_member(const bx_string& name, as_value* result) const {
  switch (m_type) {
    case BOOLEAN:
      return get_builtin(BUILTIN_BOOLEAN_METHOD, bx_stringi(name), result);
    case NUMBER:
      return get_builtin(BUILTIN_NUMBER_METHOD, bx_stringi(name), result);
    case SHARED_STRING:
    case OWNED_STRING:
      return get_builtin(BUILTIN_STRING_METHOD, bx_stringi(name), result);
    case OBJECT:
      if (!m_object) return false;
      return m_object->get_member(bx_stringi(name), result);
    default:
      return false;
  }
}

void as_value::set_property_target(as_object* target) {
  BX_ASSERT(m_type == PROPERTY);
  if (m_type != PROPERTY) return;
  // Counted before the old target is released, so binding the same target again cannot destroy it.
  if (target) target->add_ref();
  as_object* old = m_property.target;
  m_property.target = target;
  if (old) old->drop_ref();
}

void as_value::get_property(as_value* result) const {
  BX_ASSERT(m_type == PROPERTY);
  if (m_type != PROPERTY || !m_property.property) return;
  // The getter may overwrite the very value that holds the property; this reference keeps the
  // property alive until the call returns.
  smart_ptr<as_property> hold(m_property.property);
  hold->get(m_property.target, result);
}

// Runs the getter with the given this value instead of the bound target, which is ignored here.
void as_value::get_property(const as_value& this_value, as_value* result) const {
  BX_ASSERT(m_type == PROPERTY);
  if (m_type != PROPERTY || !m_property.property) return;
  smart_ptr<as_property> hold(m_property.property);
  hold->get(this_value, result);
}

void as_value::set_property(const as_value& value) {
  BX_ASSERT(m_type == PROPERTY);
  if (m_type != PROPERTY || !m_property.property) return;
  smart_ptr<as_property> hold(m_property.property);
  hold->set(m_property.target, value);
}

// as_property

as_property::as_property(const as_value& getter, const as_value& setter)
    : m_getter(getter.to_function()), m_setter(setter.to_function()) {}

// Lets go of the setter, then the getter. Calls in progress hold their own reference to the
// accessor they run.
as_property::~as_property() {
  m_setter = nullptr;
  m_getter = nullptr;
}

void as_property::get(as_object* target, as_value* result) const {
  BX_ASSERT(target);
  if (!target) return;  // a getter never runs without its object
  as_environment env(target->get_player());
  // A property without a getter leaves *result as the caller set it.
  if (!m_getter) return;
  // The getter is script and may drop the last reference to its object or to itself, so both are
  // held across the call.
  smart_ptr<as_object> hold(target);
  smart_ptr<as_function> getter(m_getter);
  as_value this_value(target);
  as_value scratch;
  // No arguments are passed, and scratch takes the result when the caller does not want one.
  fn_call fn(result ? result : &scratch, target, &this_value, &env, 0, 0, "get");
  (*getter)(fn);
}

// this_ptr is null here for a primitive, and the getter then learns its subject from this_value
// alone. No environment is passed.
void as_property::get(const as_value& this_value, as_value* result) const {
  if (!m_getter) return;
  smart_ptr<as_function> getter(m_getter);
  as_value scratch;
  fn_call fn(result ? result : &scratch, this_value.to_object(), &this_value, nullptr, 0, 0, "get");
  (*getter)(fn);
}

void as_property::set(as_object* target, const as_value& value) {
  BX_ASSERT(target);
  if (!target) return;
  as_environment env(target->get_player());
  // The setter's single argument travels on this private stack: the call passes a count of 1 and
  // the top index, where the value sits.
  env.push(value);
  // Without a setter the write is dropped silently.
  if (!m_setter) return;
  smart_ptr<as_object> hold(target);
  smart_ptr<as_function> setter(m_setter);
  as_value this_value(target);
  // What the setter returns is thrown away, but the call still needs somewhere to put it.
  as_value discarded;
  fn_call fn(&discarded, target, &this_value, &env, 1, env.get_top_index(), "set");
  (*setter)(fn);
}

}  // namespace swfcore
