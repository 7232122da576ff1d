#include "whereused/WhereUsedCommandLine.h"

#include <cstdlib>
#include <iterator>
#include <string_view>

#include "foundation/OptionLineReader.h"
#include "interfaces/ProgramOptions.h"

void WhereUsedCommandLine::Parse(const char* line) {
  // The texts in the order of the options' names; the last name, C, is the column's.
  CString WhereUsedCommandLine::*const texts[] = {&WhereUsedCommandLine::ini,      &WhereUsedCommandLine::data,
                                                  &WhereUsedCommandLine::section,  &WhereUsedCommandLine::block,
                                                  &WhereUsedCommandLine::language, &WhereUsedCommandLine::message};
  static_assert(std::size(texts) + 1 == std::size(kWhereUsedValueOptions));
  auto takesValue = [](std::string_view name) { return OptionIndex(kWhereUsedValueOptions, name) >= 0; };
  for (const OptionLineReader::Option& option : OptionLineReader::ReadLine(line, takesValue)) {
    if (option.name == "GK") caseSensitive = TRUE;
    if (!option.value) continue;
    const CString value(option.value->data(), static_cast<int>(option.value->size()));
    const size_t index = static_cast<size_t>(OptionIndex(kWhereUsedValueOptions, option.name));
    if (index < std::size(texts)) this->*texts[index] = value;
    else column = std::atoi(value);
  }
}

const char* WhereUsedCommandLine::MissingOption() const {
  if (ini.IsEmpty()) return "V4VNW.EXE -P varno4.ini !";
  if (language.IsEmpty()) return "V4VNW.EXE -L lang !";
  if (message.IsEmpty()) return "V4VNW.EXE -M msg !";
  if (section.IsEmpty()) return "V4VNW.EXE -S section !";
  if (data.IsEmpty()) return "V4VNW.EXE -D vnw.bin !";
  return nullptr;
}
