/*
 * Converts between Qt strings and the bytes or paths used elsewhere, with one branch for Windows
 * and one for other systems. The functions keep no state between calls.
 */
#include "app/kodovanie.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

#include <QFile>
#include <string>

namespace mirvano {

QString ZUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::filesystem::path CestaZTextu(const QString& text) {
#ifdef _WIN32
  return std::filesystem::path(text.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(text).toStdString());
#endif
}

QString TextZCesty(const std::filesystem::path& cesta) {
#ifdef _WIN32
  return QString::fromStdWString(cesta.native());
#else
  return QFile::decodeName(QByteArray::fromStdString(cesta.native()));
#endif
}

#ifdef _WIN32

QString ZWindows1250(std::string_view bajty) {
  // MultiByteToWideChar fails on a length of zero, so empty input returns early. Below, the first
  // call only measures and the second fills the buffer.
  if (bajty.empty()) return {};
  const int dlzka =
      MultiByteToWideChar(1250, 0, bajty.data(), static_cast<int>(bajty.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(dlzka), L'\0');
  MultiByteToWideChar(1250, 0, bajty.data(), static_cast<int>(bajty.size()), text.data(), dlzka);
  return QString::fromStdWString(text);
}

#else

QString ZWindows1250(std::string_view bajty) {
  const iconv_t prevod = iconv_open("UTF-8", "WINDOWS-1250");
  // Without a converter the bytes are read as Latin-1, so the text still shows, though some
  // letters differ.
  if (prevod == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(bajty);

  std::string utf8;
  utf8.reserve(bajty.size() * 2);
  char* vstup = const_cast<char*>(bajty.data());
  std::size_t zostava = bajty.size();
  char blok[1024];
  // Each pass fills the block from its start and appends what was written; a full block (E2BIG)
  // just means another pass. For bytes 41 81 42, iconv stops at 81 after A, the replacement is
  // added, and the next pass gives B.
  while (zostava > 0) {
    char* vystup = blok;
    std::size_t miesto = sizeof blok;
    const std::size_t vysledok = iconv(prevod, &vstup, &zostava, &vystup, &miesto);
    utf8.append(blok, static_cast<std::size_t>(vystup - blok));
    if (vysledok == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // A byte without a character in the code page: show a replacement
      // character and go on behind it.
      utf8 += "\xEF\xBF\xBD";
      // iconv leaves the pointer on the refused byte, so without this step the loop would never
      // end.
      ++vstup;
      --zostava;
    }
  }
  iconv_close(prevod);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

#endif

}  // namespace mirvano
