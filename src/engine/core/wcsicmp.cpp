/*
 * Counts mismatching positions instead of stopping at the first one, so the result separates equal
 * from different but gives no alphabetical order.
 */
#include "core/wcsicmp.h"

#include <cwchar>
#include <cwctype>

namespace strova {
namespace core {

int wcsicmp(const wchar_t* a, const wchar_t* b) {
  // Null counts as empty text, so two nulls are equal.
  if (!a) a = L"";
  if (!b) b = L"";
  const std::size_t la = std::wcslen(a), lb = std::wcslen(b);
  // Subtracted as signed numbers, since unsigned lengths would wrap when b is longer.
  if (la != lb) return static_cast<int>(static_cast<long long>(la) - static_cast<long long>(lb));
  int differing = 0;
  for (std::size_t i = 0; i < la; ++i) {
    if (a[i] == b[i]) continue;
    if (std::towlower(static_cast<wint_t>(a[i])) == std::towlower(static_cast<wint_t>(b[i]))) continue;
    ++differing;
  }
  return differing;
}

}  // namespace core
}  // namespace strova
