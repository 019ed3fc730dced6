// Compares two wide texts without regard to case: 0 when they are equal that way. Texts of
// different lengths give the difference of their lengths (first minus second); texts of
// one length give the number of positions whose characters differ beyond case.
#pragma once

namespace strova {
namespace core {

int wcsicmp(const wchar_t* a, const wchar_t* b);

}  // namespace core
}  // namespace strova
