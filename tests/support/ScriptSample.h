// The sample movie "script_sample.swf": one frame whose script calls every built-in global
// function and class member and traces each result, section by section; its timers and its
// loader (of "script_loaded.swf") report on the frames after. Its Dates read the clock, so a run under a fixed clock and
// zone traces a fixed text.
#pragma once

#include <string>
#include <vector>

namespace kestrtest {

// The script text of the frame, every section in order.
std::string scriptSampleSource();
// The SWF file (version 8, one frame), or empty when the script does not compile.
std::vector<unsigned char> writeScriptSampleSwf();
// "script_loaded.swf", the movie the sample loads into a clip: one frame that traces.
std::vector<unsigned char> writeScriptLoadedSwf();

}  // namespace kestrtest
