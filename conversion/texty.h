// The sentences the run, the readers and the hosts build from numbers and
// outside text: counts with the Slovak plural, sums in the Slovak way, a
// file name as a log shows it, and the suggestions that name a conversion or
// a profile. Plain functions on UTF-8 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirvano {

// A count with its noun in the nominative: "1 položka", "3 položky",
// "5 položiek" (jeden, dva, pat: the forms for 1, for 2 to 4, for the rest).
std::string Pocet(long long pocet, const char* jeden, const char* dva, const char* pat);
// Items in the accusative: "1 položku", "3 položky", "5 položiek".
std::string PocetPoloziek(int pocet);
// "17", "17 a 18", "17, 18 a 19"; "" for none.
std::string Vymenuj(const std::vector<std::string>& casti);

// Hundredths in the Slovak way: "1 234,56", "-0,05".
std::string SumaSlovensky(std::int64_t stotiny);

// A file name, or any text from outside (a reason quoting an export's cell,
// a mapping's name), as the log and a terminal show it: control characters
// (a line break, an escape, the C1 controls of UTF-8) and bytes that are not
// UTF-8 written as \n, \t or \xHH; a backslash stays. What it answers is
// answered again unchanged.
std::string CitatelnyNazov(std::string_view nazov);

// What follows the reason of a refused file that conversion `nazov` (as the
// settings list shows it) accepts.
std::string NavrhKonverzieSuboru(std::string_view nazov);
// The line after the "no files" line when the input folder holds files that
// conversion `nazov` accepts.
std::string NavrhKonverziePriecinka(std::string_view nazov);
// What follows the reason of a refused file that another profile of the same
// input folder (`profil`) takes, and the line after the "no files" line when
// the folder holds such files.
std::string ProfilSuboru(std::string_view profil);
std::string ProfilPriecinkaRiadok(std::string_view profil);
// The line for the files "ktoré …" that the log no more names one by one,
// with their count.
std::string NevypisaneSubory(std::string_view ktore, std::size_t pocet);

}  // namespace mirvano
