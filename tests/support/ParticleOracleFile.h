// The JSON file the particle oracle (particle_oracle.py) reads: named sections, each a list
// of objects with numbers, number lists and point lists, all printed with 17 digits.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/vector3d.h"
#include "support/TempDataFolder.h"

namespace kestrtest {

class ParticleOracleFile {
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

  // Writes the file and runs the oracle on it; true when the oracle agrees.
  bool check(const char* name) const {
    kestrtest::TempDataFolder folder;
    const std::string path = folder.file(name);
    std::ofstream(path) << json();
    return kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/engine/ps/particle_oracle.py '" + path +
                                 "'") == 0;
  }

 private:
  struct Section {
    std::string Name, Text;
  };
  std::string json() const {
    std::string out = "{";
    for (size_t i = 0; i < Sections.size(); ++i) {
      if (i) out += ",\n";
      out += "\"" + Sections[i].Name + "\": [" + Sections[i].Text + "]";
    }
    return out + "}\n";
  }
  Section& find(const char* name) {
    for (Section& s : Sections)
      if (s.Name == name) return s;
    Sections.push_back({name, ""});
    return Sections.back();
  }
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
  std::vector<Section> Sections;
  Section* Current = nullptr;
  bool First = true;
};

}  // namespace kestrtest
