// The sample movie "script_sample.swf": one frame whose script calls every built-in global
// function and class member and traces each result, section by section (the sections of
// later classes go after these). Its Dates read the clock, so a run under a fixed clock and
// zone traces a fixed text.
#pragma once

#include <string>
#include <vector>

namespace kestrtest {

// The script text of the frame, every section in order.
std::string scriptSampleSource();
// The SWF file (version 8, one frame), or empty when the script does not compile.
std::vector<unsigned char> writeScriptSampleSwf();

}  // namespace kestrtest
