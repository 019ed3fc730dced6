// The career part of the shipped sample data folder, written by tools/mkdata and by the
// tests that start the game on it: two car packs (the default car, id 42, owned from the
// start; car id 1, locked until 3 stars are earned), both with the sample race car's
// physics entries; the traffic pack "hatch.traffic" with the sample traffic car's; and the
// cup and event tables of CareerTablesWriter's sample.
#pragma once

#include <string>

namespace kestrtest {

// folder ends in '/'. False when a file cannot be written.
bool writeCareerSample(const std::string& folder);

}  // namespace kestrtest
