// Folder names as people write them, for the tests of command lines that
// must carry them whole: each holds a blank, a quote or a character that a
// shell or a command line's reader treats specially. Windows-1252 text.
#pragma once

namespace layer::testing {

inline constexpr const char* kAwkwardFolderNames[] = {
    "O'Brien's Kataloge", "Say \"Hi\"", "100% & more", "#1 $HOME", "`date`; x", "Kataloge M\xFC" "ller",
    "O'Brien",            "it''s",      "'",           "''",       "trailing'", "%&#$`;\"",
};

}  // namespace layer::testing
