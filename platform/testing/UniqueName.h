// Names of the user's shared objects (named blocks, say) that one test
// process makes: the test programs of two runs side by side make them at the
// same time, and must not meet in them.
#pragma once

#include <unistd.h>

#include <string>

namespace layer::testing {

inline std::string UniqueName(const std::string& name) { return name + "-" + std::to_string(getpid()); }

}  // namespace layer::testing
