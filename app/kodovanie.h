// Texts as the window shows them, from the bytes the rest of the program
// keeps: UTF-8 text, paths of the file system, and the program's own files
// written in the Windows-1250 code page (the release notes).
#pragma once

#include <QString>
#include <filesystem>
#include <string_view>

namespace mirvano {

// Decodes Windows-1250 bytes. A byte that the code page leaves undefined
// becomes U+FFFD; nothing is dropped.
QString ZWindows1250(std::string_view bajty);

// UTF-8 bytes as text; a byte that is not UTF-8 becomes U+FFFD.
QString ZUtf8(std::string_view text);
// A path typed or chosen in the window, and a path as the window shows it,
// in the file system's own encoding.
std::filesystem::path CestaZTextu(const QString& text);
QString TextZCesty(const std::filesystem::path& cesta);

}  // namespace mirvano
