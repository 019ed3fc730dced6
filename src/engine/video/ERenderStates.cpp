/*
 * Supplies the display names of the render state enumerations, one static table for each. The
 * overloads of getStringsInternal differ only in their pointer parameter, whose type picks the
 * table; its value is never read, so a null pointer of the right type is enough. The tables carry
 * no length: a reader walks to the null entry, or takes a name's position as its number.
 */
#include "video/ERenderStates.h"

namespace strova {
namespace video {

namespace {
// Positions count from 0, so "Source Alpha" is 4 and "Separate" is 15; a name inserted in the
// middle would shift each later one.
const char* const kBlendFactors[] = {"Zero",
                                     "One",
                                     "Source Color",
                                     "1 - Source Color",
                                     "Source Alpha",
                                     "1 - Source Alpha",
                                     "Destination Color",
                                     "1 - Destination Color",
                                     "Destination Alpha",
                                     "1 - Destination Alpha",
                                     "Constant Color",
                                     "1 - Constant Color",
                                     "Constant Alpha",
                                     "1 - Constant Alpha",
                                     "Source Alpha Saturate",
                                     "Separate",
                                     nullptr};
const char* const kBlendEquations[] = {"Add", "Subtract", "Reverse Subtract", "Min", "Max", "Separate", nullptr};
const char* const kFaceSides[] = {"Back", "Front", "Front and Back", nullptr};
const char* const kFaceWindings[] = {"Counterclockwise", "Clockwise", nullptr};
// The first eight positions combine as bits, with less 1, equal 2 and greater 4: "Less or Equal"
// is 3, "Not Equal" is 5 and "Always" is 7.
const char* const kCompareFuncs[] = {"Never",   "Less",      "Equal",            "Less or Equal", "Greater",
                                     "Not Equal", "Greater or Equal", "Always", "Separate",      nullptr};
const char* const kPolygonModes[] = {"Fill", "Line", "Point", nullptr};
const char* const kStencilOps[] = {"Keep",      "Zero",           "Replace", "Increment", "Increment Wrap",
                                   "Decrement", "Decrement Wrap", "Invert",  "Separate",  nullptr};
}  // namespace

const char* const* getStringsInternal(E_BLEND_FACTOR*) { return kBlendFactors; }
const char* const* getStringsInternal(E_BLEND_EQUATION*) { return kBlendEquations; }
const char* const* getStringsInternal(E_FACE_SIDE*) { return kFaceSides; }
const char* const* getStringsInternal(E_FACE_WINDING*) { return kFaceWindings; }
const char* const* getStringsInternal(E_COMPARE_FUNC*) { return kCompareFuncs; }
const char* const* getStringsInternal(E_POLYGON_MODE*) { return kPolygonModes; }
const char* const* getStringsInternal(E_STENCIL_OP*) { return kStencilOps; }

}  // namespace video
}  // namespace strova
