/*
 * Converts between a list of card names and the bytes of a program file, in both directions.
 * Writing checks every entry, puts it in double quotation marks where reading would otherwise
 * change it, ends it with CR LF, encodes the whole text as UTF-8 and hands the bytes to an atomic
 * write. Reading runs the other way: whole file, then decoding, then parseProgramText, then the
 * count check. parseProgramText reads at most one field past the limit, so parseProgramBytes can
 * tell an oversized program apart without parsing all of it.
 */
#include "program_file.h"

#include "atomic_file.h"
#include "text_codec.h"

#include <QCoreApplication>

namespace {

// The texts of this file, translated in the context "ProgramFile".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ProgramFile)
};

bool isLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

// What comes before a field and around an unquoted one: the blanks that trimming drops.
bool isBlank(QChar c) {
    return c.isSpace() && !isLineEnd(c);
}

QString tooManyEntries() {
    // Ties the number written in the message to the constant: changing maxProgramEntries stops the
    // build until the text is changed too.
    static_assert(maxProgramEntries == 32767);
    return Tr::tr("it holds more than 32,767 cards, the most a program can hold");
}

} // namespace

Result<QByteArray> programFileBytes(const QStringList& entries) {
    if (entries.size() > maxProgramEntries)
        return Failure(tooManyEntries());
    QString text;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& entry = entries[i];
        const auto refuse = [&](const QString& why) {
            // The message counts entries from 1, so the third entry is reported as "entry 3".
            return Failure(Tr::tr("entry %1 %2").arg(i + 1).arg(why));
        };
        if (entry.isEmpty())
            return refuse(Tr::tr("is empty, and an empty line ends a program file"));
        if (!QStringView(entry).isValidUtf16())
            return refuse(Tr::tr("holds a character that cannot be written"));
        // Empty entries have been refused above, so front() and back() have a character to read.
        // "AV_10" is plain; " AV_10", "A,B" and "\"X" are not, since reading would trim, split or
        // unquote them.
        const bool plain = !isBlank(entry.front()) && !isBlank(entry.back()) &&
                           !entry.startsWith(u'"') && !entry.contains(u',') &&
                           !entry.contains(u'\r') && !entry.contains(u'\n');
        if (plain) {
            text += entry;
        } else if (!entry.contains(u'"')) {
            text += u'"' + entry + u'"';
        } else {
            return refuse(Tr::tr("holds a double quotation mark as well as a comma, a line "
                                 "break or blanks at its ends, which a program file "
                                 "cannot give back"));
        }
        // Every entry, the last one included, ends with CR LF.
        text += QStringLiteral("\r\n");
    }
    QByteArray bytes = text.toUtf8();
    // Reading drops one byte-order mark: a first entry that begins with one keeps it.
    if (bytes.startsWith(utf8Bom))
        bytes.prepend(utf8Bom.data(), utf8Bom.size());
    return bytes;
}

Result<void> writeProgramFile(const QString& path, const QStringList& entries) {
    const Result<QByteArray> bytes = programFileBytes(entries);
    if (!bytes)
        return Failure(bytes.error());
    return writeFileAtomically(path, *bytes);
}

QStringList parseProgramText(const QString& text) {
    QStringList entries;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    // Moves past one line end (CR LF, LF or CR).
    const auto skipLineEnd = [&](qsizetype i) {
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            return i + 2;
        return i + 1;
    };
    // The limit allows maxProgramEntries + 1 fields, one more than a program holds, so the caller
    // sees the excess without the rest of a large text being parsed.
    while (pos < n && entries.size() <= maxProgramEntries) {
        while (pos < n && isBlank(text[pos]))
            ++pos;
        QString field;
        if (pos < n && text[pos] == u'"') {
            // A quoted field ends at the next double quotation mark; with none, it runs to the end
            // of the text.
            const qsizetype close = text.indexOf(u'"', pos + 1);
            const qsizetype end = close < 0 ? n : close;
            field = text.mid(pos + 1, end - pos - 1);
            // For "\"A,B\"x,C", the field is A,B, the x after the closing quote is skipped, and
            // the comma starts the next field, C.
            pos = close < 0 ? n : close + 1;
            // Whatever follows the closing quote up to the separator is not part of the field.
            while (pos < n && text[pos] != u',' && !isLineEnd(text[pos]))
                ++pos;
        } else {
            const qsizetype start = pos;
            while (pos < n && text[pos] != u',' && !isLineEnd(text[pos]))
                ++pos;
            // The scan stops at a line end, so trimming only drops blanks.
            field = text.mid(start, pos - start).trimmed();
        }
        // An empty line, two separators in a row, or an empty quoted field all end the reading
        // here.
        if (field.isEmpty())
            break;
        entries.append(field);
        if (pos < n)
            pos = text[pos] == u',' ? pos + 1 : skipLineEnd(pos);
    }
    return entries;
}

Result<QStringList> parseProgramBytes(const QByteArray& bytes) {
    const Result<QString> text = decodeTextFile(bytes);
    if (!text)
        return Failure(text.error());
    QStringList entries = parseProgramText(*text);
    if (entries.size() > maxProgramEntries)
        return Failure(tooManyEntries());
    return entries;
}

Result<QStringList> readProgramFile(const QString& path) {
    // A missing file is not a failure of readWholeFile; its exists flag reports it, and the next
    // check turns it into a reason.
    const Result<WholeFile> file = readWholeFile(path, maxTextFileBytes, Tr::tr("a program file"));
    if (!file)
        return Failure(file.error());
    if (!file->exists)
        return Failure(Tr::tr("the file does not exist"));
    return parseProgramBytes(file->bytes);
}
