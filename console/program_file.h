#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A card program file: one card name a line, each line ended by CR LF, in the system's code
// page.

// Reads a program file as a sequence of fields. A field ends at a comma or at the end of a
// line; blanks before a field are skipped; a field in double quotation marks is taken without
// them, commas included. Reading stops at the first empty field (an empty line, two commas in a
// row, the end of the file). A file that cannot be read gives nothing and a message in error.
std::optional<QStringList> readProgramFile(const QString& path, QString* error = nullptr);
