// A run's intent to put the statements of one export in place: written as a
// hidden file into the output folder before the first of them is put there,
// made durable together with the statements' own files, and removed once the
// record of conversions holds the export. An intent that a later run finds
// and the record does not hold names statement files that no transaction
// recorded: the run stopped between.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/vysledok.h"
#include "conversion/evidencia.h"

namespace mirvano {

struct Zamer {
  // The record it belongs to (EvidenciaKonverzii::Identita): a run of
  // another record leaves it alone.
  std::string Evidencia;
  std::string PriecinokVstup;  // the run's input folder, UTF-8
  std::string Nazov;           // the export's name, UTF-8
  std::string Odtlacok;        // the export's fingerprint
  // Number, name and fingerprint of each statement, as it is to stand.
  std::vector<VypisVEvidencii> Vypisy;
};

// The intent as the text of its file: each field with its length in front,
// so that any name (a line break in it too) reads back as it was.
std::string TextZameru(const Zamer& zamer);
// Reads the text of an intent's file; fails for a text that TextZameru did
// not write whole (a file cut short).
Vysledok<Zamer> CitajZamer(std::string_view text);

// True for the name of an intent's file (".mirvano-<number>.zamer").
bool JeNazovZameru(std::string_view nazov);
// A path for a new intent's file in `priecinok` that no file takes yet.
std::filesystem::path NovyNazovZameru(const std::filesystem::path& priecinok);

}  // namespace mirvano
