// Tables that a python3 script recomputes (builtins_oracle.py beside this file): the test
// writes one line per case, its inputs and what the script traced, tab-separated.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDataFolder.h"

namespace scripttest {

inline std::string hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// A script literal of any text: quotes and backslashes escaped.
inline std::string script_text(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

// A script expression of a double: a literal, or 0/0 and ±1/0.
inline std::string number_literal(double x) {
  if (x != x) return "(0/0)";
  if (x == 1.0 / 0.0) return "(1/0)";
  if (x == -1.0 / 0.0) return "(-1/0)";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "(%.17g)", x);
  return buffer;
}

inline std::string number_field(double x) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", x);
  return buffer;
}

// Writes the lines and runs the oracle of the mode over them; true when it agrees.
inline bool oracle_agrees(const std::string& mode, const std::vector<std::string>& lines) {
  kestrtest::TempDataFolder folder;
  const std::string table = folder.file(mode + ".txt");
  std::ofstream out(table, std::ios::binary);
  for (const std::string& line : lines) out << line << "\n";
  out.close();
  return kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/swfcore/as/classes/builtins_oracle.py " +
                               mode + " '" + table + "'") == 0;
}

}  // namespace scripttest
