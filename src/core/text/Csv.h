// Tables as comma-separated values for spreadsheets (RFC 4180): a header
// row, then one record per row, each ended by CR LF; a field that holds a
// comma, a double quote, a CR or an LF is put in double quotes with every
// double quote in it doubled. The bytes of the fields are written as they
// are (UTF-8).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hl {

struct CsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

std::string CsvField(std::string_view field);
std::string CsvText(const CsvTable& table);

// Writes the table to `path` as lists are written: a temporary file beside
// it, flushed, then renamed over it. Throws EngineError when that fails.
void WriteCsvFile(const std::string& path, const CsvTable& table);

} // namespace hl
