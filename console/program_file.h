#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Card program files: one card name a line, each line ended by CR LF, no header.

// Writes the entries atomically, so that a failed save leaves the previous file as it was.
// Returns the reason of a failure, or nothing.
std::optional<QString> writeProgramFile(const QString& path, const QStringList& entries);

struct ProgramFileRead {
    QStringList entries;
    QString error; // empty when the file was read
};

// Reads a program file as a sequence of fields: a field ends at a comma or at the end of a
// line, blanks around it are dropped, a field in double quotation marks is taken without them
// (commas inside included), and reading stops at the first empty field.
ProgramFileRead readProgramFile(const QString& path);
QStringList parseProgramText(const QString& text);
