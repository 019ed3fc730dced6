// The JSON files the python oracles of the particle tests read: named sections, each a list
// of objects (numbers, integers, texts, number and point lists) or of plain number rows, all
// numbers printed with 17 digits. A test fills it, then writes it and runs its oracle:
//
//   kestrtest::OracleJson json;
//   json.begin("domains");  json.number("radius", 2);  json.end();
//   EXPECT_TRUE(json.check("particle_oracle.py", "domains.json"));
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/vector3d.h"
#include "support/TempDataFolder.h"

namespace kestrtest {

class OracleJson {
 public:
  void begin(const char* section) {
    Section& s = find(section);
    if (!s.Text.empty()) s.Text += ",\n";
    s.Text += "{";
    Current = &s;
    First = true;
  }
  void number(const char* key, double v) {
    field(key);
    put(v);
  }
  void integer(const char* key, long value) {
    field(key);
    Current->Text += std::to_string(value);
  }
  void text(const char* key, const std::string& v) {
    field(key);
    Current->Text += "\"" + v + "\"";
  }
  void numbers(const char* key, const std::vector<double>& values) {
    field(key);
    list(values);
  }
  void points(const char* key, const std::vector<strova::core::vector3df>& ps) {
    field(key);
    Current->Text += "[";
    for (size_t i = 0; i < ps.size(); ++i) {
      if (i) Current->Text += ",";
      list({ps[i].X, ps[i].Y, ps[i].Z});
    }
    Current->Text += "]";
  }
  void end() { Current->Text += "}"; }
  // A plain row of numbers in the section (no object around it).
  void row(const char* section, const std::vector<double>& values) {
    Section& s = find(section);
    if (!s.Text.empty()) s.Text += ",\n";
    Current = &s;
    list(values);
  }

  std::string json() const {
    std::string out = "{";
    for (size_t i = 0; i < Sections.size(); ++i) {
      if (i) out += ",\n";
      out += "\"" + Sections[i].Name + "\": [" + Sections[i].Text + "]";
    }
    return out + "}\n";
  }
  // Writes the file and runs tests/engine/ps/<oracle> on it; true when the oracle agrees.
  bool check(const char* oracle, const char* name) const {
    TempDataFolder folder;
    const std::string path = folder.file(name);
    std::ofstream(path) << json();
    return runCommand(std::string("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/engine/ps/") + oracle + " '" + path +
                      "'") == 0;
  }

 protected:
  void field(const char* key) {
    if (!First) Current->Text += ",";
    First = false;
    Current->Text += std::string("\"") + key + "\":";
  }
  void list(const std::vector<double>& values) {
    Current->Text += "[";
    for (size_t i = 0; i < values.size(); ++i) {
      if (i) Current->Text += ",";
      put(values[i]);
    }
    Current->Text += "]";
  }
  void put(double v) {
    char text[40];
    std::snprintf(text, sizeof(text), "%.17g", v);
    Current->Text += text;
  }
  struct Section {
    std::string Name, Text;
  };
  Section* Current = nullptr;

 private:
  Section& find(const char* name) {
    for (Section& s : Sections)
      if (s.Name == name) return s;
    Sections.push_back({name, ""});
    return Sections.back();
  }
  std::vector<Section> Sections;
  bool First = true;
};

}  // namespace kestrtest
