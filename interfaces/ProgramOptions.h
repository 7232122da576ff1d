// The options that take a value on the command lines of the programs the
// viewer starts: the viewer writes the values that follow them so that the
// programs' readers take them back whole.
#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

inline constexpr const char* kOrderListValueOptions[] = {"DL", "PL", "DN", "DC", "TS"};
inline constexpr const char* kWhereUsedValueOptions[] = {"P", "D", "S", "MMF", "L", "M", "C"};

// Where name stands among names; -1 when it is none of them.
template <size_t N>
int OptionIndex(const char* const (&names)[N], std::string_view name) {
  const auto* found = std::find(std::begin(names), std::end(names), name);
  return found == std::end(names) ? -1 : static_cast<int>(found - std::begin(names));
}
