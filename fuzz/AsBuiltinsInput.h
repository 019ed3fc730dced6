// The input layout of the built-in classes' fuzz target, shared with its seed writer:
//
//   byte 0        the native: an index into kAsBuiltins (taken modulo its size)
//   then          the this value, the argument count (a byte, at most 12), the arguments
//
// A value starts with a kind byte (modulo kValueKinds); numbers carry 8 bytes, texts a
// length byte and their bytes (any bytes: malformed UTF-8 too), arrays a count and values.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace asfuzz {

struct NativeName {
  const char* where;  // "global", "math", "number", "boolean", "string", "array", "date", "net"
  const char* name;
};

const NativeName kAsBuiltins[] = {
    {"global", "trace"}, {"global", "getVersion"}, {"global", "getActiveController"}, {"global", "ASSetPropFlags"},
    {"global", "parseInt"}, {"global", "parseFloat"}, {"global", "isNaN"}, {"global", "Boolean"},
    {"global", "Number"}, {"global", "String"}, {"global", "Array"}, {"global", "Date"},
    {"global", "NetConnection"}, {"global", "NetStream"}, {"number", "toString"}, {"number", "valueOf"},
    {"boolean", "toString"}, {"boolean", "valueOf"}, {"string", "toString"}, {"string", "fromCharCode"},
    {"string", "charCodeAt"}, {"string", "concat"}, {"string", "indexOf"}, {"string", "lastIndexOf"},
    {"string", "slice"}, {"string", "split"}, {"string", "substring"}, {"string", "substr"},
    {"string", "toLowerCase"}, {"string", "toUpperCase"}, {"string", "charAt"}, {"string", "length"},
    {"array", "toString"}, {"array", "push"}, {"array", "pop"}, {"array", "concat"}, {"array", "join"},
    {"array", "reverse"}, {"array", "sort"}, {"array", "shift"}, {"array", "unshift"}, {"array", "slice"},
    {"array", "splice"}, {"array", "length"}, {"math", "abs"}, {"math", "acos"}, {"math", "asin"},
    {"math", "atan"}, {"math", "ceil"}, {"math", "cos"}, {"math", "exp"}, {"math", "floor"}, {"math", "log"},
    {"math", "random"}, {"math", "round"}, {"math", "sin"}, {"math", "sqrt"}, {"math", "tan"},
    {"math", "atan2"}, {"math", "max"}, {"math", "min"}, {"math", "pow"}, {"date", "getDate"},
    {"date", "getDay"}, {"date", "getFullYear"}, {"date", "getHours"}, {"date", "getMilliseconds"},
    {"date", "getMinutes"}, {"date", "getMonth"}, {"date", "getSeconds"}, {"date", "getTime"},
    {"date", "getYear"}, {"net", "connect"},
};
const int kAsBuiltinCount = sizeof kAsBuiltins / sizeof kAsBuiltins[0];

inline int native_index(const char* where, const char* name) {
  for (int i = 0; i < kAsBuiltinCount; ++i)
    if (std::strcmp(kAsBuiltins[i].where, where) == 0 && std::strcmp(kAsBuiltins[i].name, name) == 0) return i;
  return 0;
}

enum ValueKind : uint8_t {
  kUndefined, kNull, kTrue, kFalse, kNumber, kSpecial, kText, kLongText, kEmptyText, kArray,
  kComparator, kPushingComparator, kPlainObject, kDate, kNetConnection, kValueKinds
};

// Special numbers by index: NaN, ±0, ±infinity, huge, the 32-bit limits and beyond.
const double kSpecials[] = {0.0 / 0.0, 0.0, -0.0, 1.0 / 0.0, -1.0 / 0.0, 1e300, -1e300, 2147483647.0,
                            -2147483648.0, 4294967295.0, 4294967296.0, 1048577.0, 63999.0, 2.5, -2.5, 1.0, -1.0,
                            16.0, 36.0, 37.0};
const int kSpecialCount = sizeof kSpecials / sizeof kSpecials[0];

// Seed encoding helpers.
struct Writer {
  std::vector<uint8_t> bytes;
  Writer& native(const char* where, const char* name) {
    bytes.push_back(static_cast<uint8_t>(native_index(where, name)));
    return *this;
  }
  Writer& kind(ValueKind k) {
    bytes.push_back(k);
    return *this;
  }
  Writer& count(int n) {
    bytes.push_back(static_cast<uint8_t>(n));
    return *this;
  }
  Writer& number(double x) {
    bytes.push_back(kNumber);
    uint8_t raw[8];
    std::memcpy(raw, &x, 8);
    bytes.insert(bytes.end(), raw, raw + 8);
    return *this;
  }
  Writer& special(int index) {
    bytes.push_back(kSpecial);
    bytes.push_back(static_cast<uint8_t>(index));
    return *this;
  }
  Writer& longText(const std::string& piece) {
    bytes.push_back(kLongText);
    bytes.push_back(static_cast<uint8_t>(piece.size()));
    bytes.insert(bytes.end(), piece.begin(), piece.end());
    return *this;
  }
  Writer& object(const std::string& name, const std::string& value) {
    bytes.push_back(kPlainObject);
    bytes.push_back(static_cast<uint8_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.push_back(static_cast<uint8_t>(value.size()));
    bytes.insert(bytes.end(), value.begin(), value.end());
    return *this;
  }
  Writer& text(const std::string& s) {
    bytes.push_back(kText);
    bytes.push_back(static_cast<uint8_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
};

}  // namespace asfuzz
