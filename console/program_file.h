#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Card program files: one card name a line, each line ended by CR LF, no header.

// The most entries a card program holds.
inline constexpr int maxProgramEntries = 32767;

// Writes the entries atomically, so that a failed save leaves the previous file as it was. A
// failure gives the reason.
Result<void> writeProgramFile(const QString& path, const QStringList& entries);

// The bytes of the file for the entries: each entry is written as it is, or in double quotation
// marks where reading would not give it back otherwise (a comma, a line break or blanks at its
// ends), in UTF-8. An entry that no file can give back (empty, or with a double quotation mark
// as well as something that needs them) is refused, and so is a program of more than
// maxProgramEntries entries.
Result<QByteArray> programFileBytes(const QStringList& entries);

// Reads a program file as a sequence of fields: a field ends at a comma or at the end of a
// line (CR, LF or CR LF), blanks around it are dropped, a field in double quotation marks is
// taken without them (commas inside included), and reading stops at the first empty field. The
// text is decoded as text_codec.h says. A file of more than 64 MiB or more than
// maxProgramEntries fields is refused. A failure gives the reason.
Result<QStringList> readProgramFile(const QString& path);
Result<QStringList> parseProgramBytes(const QByteArray& bytes);
// The fields of the text, at most maxProgramEntries + 1 of them.
QStringList parseProgramText(const QString& text);
