#include "orderlist/ProtocolCommandLine.h"

#include <iterator>
#include <string_view>

#include "foundation/OptionLineReader.h"
#include "interfaces/ProgramOptions.h"

namespace {

// The members in the order of the options' names.
constexpr std::optional<CString> ProtocolCommandLine::*kMembers[] = {
    &ProtocolCommandLine::dataLanguage, &ProtocolCommandLine::programLanguage, &ProtocolCommandLine::textsByNumber,
    &ProtocolCommandLine::textsByKey, &ProtocolCommandLine::partsMaster};
static_assert(std::size(kMembers) == std::size(kOrderListValueOptions));

}  // namespace

ProtocolCommandLine ProtocolCommandLine::Parse(const char* line) {
  ProtocolCommandLine result;
  auto takesValue = [](std::string_view name) { return OptionIndex(kOrderListValueOptions, name) >= 0; };
  for (const OptionLineReader::Option& option : OptionLineReader::ReadLine(line, takesValue)) {
    if (!option.value) continue;
    result.*kMembers[OptionIndex(kOrderListValueOptions, option.name)] =
        CString(option.value->data(), static_cast<int>(option.value->size()));
  }
  return result;
}
