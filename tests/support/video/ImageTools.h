// Outside image tools that tests take as oracles: ImageMagick, Python's PIL, libjpeg's
// cjpeg and djpeg, libpng's pngfix and the GPU vendor's PVRTC tool. Each is found once;
// a test that needs a missing one skips with the tool's name.
#pragma once

#include <string>
#include <vector>

namespace kestrtest {

// ImageMagick's convert (the real program, not a stand-in), or empty.
const std::string& imageMagickConvert();
// A Python 3 that imports PIL, or empty.
const std::string& pythonWithPil();
// A program on the PATH (cjpeg, djpeg, pngfix, ...), or empty.
std::string findProgram(const std::string& name);
// PVRTexToolCLI as scripts/setup.sh installs it below the source tree, or empty.
std::string pvrTexTool(const std::string& sourceDir);

// Runs a shell command and returns what it wrote to standard output; ok tells whether it
// exited with status 0.
std::vector<unsigned char> captureCommand(const std::string& command, bool* ok = nullptr);

// Pixels of an image file as ImageMagick decodes them: width x height x 4 bytes, R, G, B, A.
// options go after the input (TGA files need -auto-orient: ImageMagick keeps a bottom-first
// file's rows as they are and only records the orientation).
std::vector<unsigned char> decodeRgbaWithImageMagick(const std::string& path, int* width = nullptr,
                                                     int* height = nullptr, const std::string& options = "");

// Quotes a path for the shell.
std::string shellQuote(const std::string& text);

}  // namespace kestrtest
