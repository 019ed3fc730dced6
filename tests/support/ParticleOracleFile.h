// The JSON file the particle oracle (particle_oracle.py) reads: named sections, each a list
// of objects with numbers, number lists and point lists (support/OracleJson.h).
#pragma once

#include "support/OracleJson.h"

namespace kestrtest {

class ParticleOracleFile : public OracleJson {
 public:
  // Writes the file and runs the oracle on it; true when the oracle agrees.
  bool check(const char* name) const { return OracleJson::check("particle_oracle.py", name); }
};

}  // namespace kestrtest
