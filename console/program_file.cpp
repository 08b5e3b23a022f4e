#include "program_file.h"

#include "atomic_file.h"
#include "ini_file.h"

#include <QFile>
#include <QStringDecoder>

std::optional<QString> writeProgramFile(const QString& path, const QStringList& entries) {
    QByteArray bytes;
    for (const QString& entry : entries)
        bytes += entry.toUtf8() + "\r\n";
    return writeFileAtomically(path, bytes);
}

QStringList parseProgramText(const QString& text) {
    QStringList entries;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    const auto atLineEnd = [&](qsizetype i) {
        return text[i] == u'\r' || text[i] == u'\n';
    };
    // Moves past one line end (CR LF, LF or CR).
    const auto skipLineEnd = [&](qsizetype i) {
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            return i + 2;
        return i + 1;
    };
    while (pos < n) {
        while (pos < n && (text[pos] == u' ' || text[pos] == u'\t'))
            ++pos;
        QString field;
        if (pos < n && text[pos] == u'"') {
            const qsizetype close = text.indexOf(u'"', pos + 1);
            const qsizetype end = close < 0 ? n : close;
            field = text.mid(pos + 1, end - pos - 1);
            pos = close < 0 ? n : close + 1;
            // Whatever follows the closing quote up to the separator is not part of the field.
            while (pos < n && text[pos] != u',' && !atLineEnd(pos))
                ++pos;
        } else {
            const qsizetype start = pos;
            while (pos < n && text[pos] != u',' && !atLineEnd(pos))
                ++pos;
            field = text.mid(start, pos - start).trimmed();
        }
        if (field.isEmpty())
            break;
        entries.append(field);
        if (pos < n)
            pos = text[pos] == u',' ? pos + 1 : skipLineEnd(pos);
    }
    return entries;
}

ProgramFileRead readProgramFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = decodeWindows1252(bytes);
    return {parseProgramText(text), {}};
}
