/*
 * Builds the whole table as one string in memory, header first, then passes it to the file writer
 * in one piece. Row lengths are not checked against the header.
 */
#include "text/Csv.h"

#include "text/FileSystem.h"

namespace hl {

// The field a"b becomes "a""b"; an empty field stays empty, without quotes.
std::string CsvField(std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(field);
    std::string quoted = "\"";
    for (char c : field) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    quoted += '"';
    return quoted;
}

namespace {

// An empty field list still gives a line holding only CR LF.
void AppendRecord(std::string& text, const std::vector<std::string>& fields)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            text += ',';
        text += CsvField(fields[i]);
    }
    text += "\r\n";
}

} // namespace

std::string CsvText(const CsvTable& table)
{
    std::string text;
    AppendRecord(text, table.header);
    for (const auto& row : table.rows)
        AppendRecord(text, row);
    return text;
}

void WriteCsvFile(const std::string& path, const CsvTable& table)
{
    WriteFileAtomically(path, CsvText(table));
}

} // namespace hl
