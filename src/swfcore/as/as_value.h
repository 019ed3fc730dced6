// The one value type of the ActionScript machine: undefined, a boolean, a number, a string
// (shared or owned), an object reference (null included) or a property bound to an object,
// with the member attribute flags that travel with every copy.
//
//   as_value v(3.0);  v.to_string(&buffer);  v == as_value(true);   // false: 3 is not 1
//   as_value p;  if (obj->get_member("x", &p)) p.to_number();      // a getter runs here
//
// Setters take the new reference before releasing the old one, so a value may be set from
// itself. Nothing is cached: reading a property calls its getter each time.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/bx_string.h"
#include "base/ref_counted.h"
#include "swfcore/as/as_object_interface.h"

namespace swfcore {

class as_object;
class as_function;
class as_property;
class as_string;
struct fn_call;

typedef void (*as_c_function_ptr)(const fn_call& fn);

class as_value {
 public:
  enum type { UNDEFINED = 0, BOOLEAN = 1, NUMBER = 2, SHARED_STRING = 3, OWNED_STRING = 4, OBJECT = 5, PROPERTY = 6 };
  enum flag_bits { DONT_ENUM = 1, DONT_DELETE = 2, READ_ONLY = 4 };

  as_value() : m_flags(0), m_type(UNDEFINED) {
    m_property.target = nullptr;
    m_property.property = nullptr;
  }
  as_value(bool b) : as_value() {  // NOLINT
    m_type = BOOLEAN;
    m_bool = b;
  }
  as_value(int n) : as_value(static_cast<double>(n)) {}    // NOLINT
  as_value(float n) : as_value(static_cast<double>(n)) {}  // NOLINT
  as_value(double n) : as_value() {                        // NOLINT
    m_type = NUMBER;
    m_number = n;
  }
  as_value(const char* text);    // NOLINT: an owned copy; null gives ""
  as_value(const uint16_t* wide);  // NOLINT: UTF-8 of the UCS-2 text
  explicit as_value(const bx_string& text);
  // Shares a permanent string; any other string is reported and copied.
  as_value(const bx_string* permanent);  // NOLINT
  as_value(as_object* object);   // NOLINT
  // Undefined, booleans and numbers are copied whole, everything read before anything is
  // written: a copy of a temporary then goes straight from registers. The rest by copy_parts().
  as_value(const as_value& other) {
    const int8_t kind = other.m_type;
    if (kind > NUMBER) {
      m_flags = 0;
      m_type = UNDEFINED;
      m_words[0] = 0;
      m_words[1] = 0;
      copy_parts(other.m_flags, kind, other.m_words[0], other.m_words[1]);
      return;
    }
    const uint8_t flags = kind == UNDEFINED ? 0 : other.m_flags;
    const uint64_t first = other.m_words[0];
    const uint64_t second = other.m_words[1];
    m_flags = flags;
    m_type = kind;
    m_words[0] = first;
    m_words[1] = second;
  }
  // What the value holds goes by its parts, as in drop_refs(): the value's own address is
  // handed to nothing, so a temporary can live in registers.
  ~as_value() {
    if (!holds_refs()) return;
    const int8_t kind = m_type;
    const uint64_t first = m_words[0];
    const uint64_t second = m_words[1];
    if (kind == PROPERTY) {
      m_words[0] = 0;
      m_words[1] = 0;
    }
    release_parts(kind, first, second);
  }

  // Undefined, booleans and numbers are copied here; the rest by assign().
  as_value& operator=(const as_value& other) {
    if (other.m_type > NUMBER || holds_refs()) return assign(other);
    m_type = other.m_type;
    if (m_type == UNDEFINED) {
      m_flags = 0;
    } else {
      m_flags = other.m_flags;
      if (m_type == BOOLEAN)
        m_bool = other.m_bool;
      else
        m_number = other.m_number;
    }
    return *this;
  }

  int get_type() const { return m_type; }
  uint8_t get_flags() const { return m_flags; }
  void set_flags(uint8_t flags) { m_flags = flags; }
  bool is_undefined() const { return m_type == UNDEFINED; }
  bool is_bool() const { return m_type == BOOLEAN; }
  bool is_number() const { return m_type == NUMBER; }
  bool is_string() const { return m_type == SHARED_STRING || m_type == OWNED_STRING; }
  bool is_object() const { return m_type == OBJECT; }
  bool is_property() const { return m_type == PROPERTY; }
  bool is_function() const;

  void set_undefined() {
    if (holds_refs()) drop_refs();
    m_type = UNDEFINED;
  }
  void set_bool(bool b) {
    if (holds_refs()) drop_refs();
    m_type = BOOLEAN;
    m_bool = b;
  }
  void set_double(double n) {
    if (holds_refs()) drop_refs();
    m_type = NUMBER;
    m_number = n;
  }
  void set_as_object(as_object* object);
  void set_as_c_function(as_c_function_ptr callback);
  void set_string(as_string* shared);
  void set_string(const char* text);
  void set_bx_string(const bx_string& text);
  // Becomes an owned string holding text, a string allocated for this value alone: a text
  // built in place is handed over without a copy.
  void set_owned_string(bx_string* text);
  void set_property(as_property* property);  // an unbound property value
  as_value& operator+=(double x);

  // Releases what the payload holds; the type is left for the caller to overwrite.
  void drop_refs();
  // An object value (its object not null) becomes undefined with its flags kept, then lets
  // go of the object: the collector's cut of a reference (defined with as_object).
  inline void cut_object();

  // Converted text: a string value's own text (buffer untouched) or the text written into buffer.
  const bx_string& to_string(bx_string* buffer) const;
  // Raw text: a string value's text, else "" (converts nothing, allocates nothing).
  const char* to_string() const;
  const bx_string& to_bx_string() const;
  const char* to_xstring() const;
  double to_number() const { return m_type == NUMBER ? m_number : convert_to_number(); }
  bool to_bool() const;
  const char* _typeof() const;
  as_object* to_object() const { return m_type == OBJECT ? m_object : nullptr; }
  as_function* to_function() const;
  bool is_instance_of(const as_function* f) const;

  bool operator==(const as_value& other) const;
  bool operator!=(const as_value& other) const { return !(*this == other); }

  // Members of primitives (built-in kinds 2, 3, 4) and of objects.
  bool get_member(const bx_string& name, as_value* result) const;

  as_property* to_property() const { return m_type == PROPERTY ? m_property.property : nullptr; }
  as_object* get_property_target() const { return m_type == PROPERTY ? m_property.target : nullptr; }
  void set_property_target(as_object* target);
  void get_property(as_value* result) const;
  void get_property(const as_value& this_value, as_value* result) const;
  void set_property(const as_value& value);

 private:
  // Strings, objects and properties hold references; the other kinds hold none.
  bool holds_refs() const { return m_type >= SHARED_STRING; }
  as_value& assign(const as_value& other);
  // The copy from the source's parts, read out by the caller: a copy constructor hands on
  // no address of its source, so a temporary source can stay in registers.
  void copy_parts(uint8_t flags, int8_t kind, uint64_t first, uint64_t second);
  static void release_parts(int8_t kind, uint64_t first, uint64_t second);
  double convert_to_number() const;
  void set_owned_copy(const char* text, int length, const bx_string* hash_source);

  uint8_t m_flags;
  int8_t m_type;
  union {
    bool m_bool;
    double m_number;
    struct {
      bx_string* text;
      as_string* owner;  // null for a permanent string
    } m_shared;
    bx_string* m_owned;
    as_object* m_object;
    struct {
      as_object* target;
      as_property* property;
    } m_property;
    uint64_t m_words[2];  // the payload's bytes, for copies that need no kind
  };
};

// Undefined, boolean and number values hold nothing to release: a cut of the script
// stack passes over them without a call.
template <>
struct array_element_traits<as_value> {
  static constexpr bool knows_plain = true;
  static bool is_plain(const as_value& value) { return value.get_type() <= as_value::NUMBER; }
};

// A getter and setter pair stored as a member value.
class as_property : public ref_counted {
 public:
  as_property(const as_value& getter, const as_value& setter);
  ~as_property() override;

  void get(as_object* target, as_value* result) const;
  void get(const as_value& this_value, as_value* result) const;
  void set(as_object* target, const as_value& value);

  smart_ptr<as_function> m_getter;
  smart_ptr<as_function> m_setter;
};

// Shared "%.14g" number text ("NaN" for NaN) into a buffer of at least 50 bytes.
void format_number(double n, char* buffer, int size);

}  // namespace swfcore
