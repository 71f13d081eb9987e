// Texts of the program's own files written in the Windows-1250 code page
// (the release notes), turned into text the window can show.
#pragma once

#include <QString>
#include <string_view>

namespace mirvano {

// Decodes Windows-1250 bytes. A byte that the code page leaves undefined
// becomes U+FFFD; nothing is dropped.
QString ZWindows1250(std::string_view bajty);

}  // namespace mirvano
