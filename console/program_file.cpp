#include "program_file.h"

#include <QDir>
#include <QFile>

namespace {

bool isLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

// Reads the field at pos and moves pos past it and the comma or line end that closes it.
QString nextField(const QString& text, qsizetype& pos) {
    const qsizetype size = text.size();
    while (pos < size && (text[pos] == u' ' || text[pos] == u'\t'))
        ++pos;
    QString field;
    if (pos < size && text[pos] == u'"') {
        const qsizetype close = text.indexOf(u'"', pos + 1);
        const qsizetype end = close < 0 ? size : close;
        field = text.mid(pos + 1, end - pos - 1);
        pos = end < size ? end + 1 : size;
        // Whatever follows the closing mark up to the comma or line end is dropped.
        while (pos < size && text[pos] != u',' && !isLineEnd(text[pos]))
            ++pos;
    } else {
        const qsizetype start = pos;
        while (pos < size && text[pos] != u',' && !isLineEnd(text[pos]))
            ++pos;
        field = text.mid(start, pos - start);
    }
    if (pos < size && text[pos] == u',') {
        ++pos;
    } else if (pos < size) {
        // A line end: CR LF counts as one.
        if (text[pos] == u'\r' && pos + 1 < size && text[pos + 1] == u'\n')
            ++pos;
        ++pos;
    }
    return field;
}

} // namespace

std::optional<QStringList> readProgramFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The program file \"%1\" cannot be read: %2.")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return std::nullopt;
    }
    const QString text = QString::fromLocal8Bit(file.readAll());
    QStringList entries;
    qsizetype pos = 0;
    for (QString field = nextField(text, pos); !field.isEmpty(); field = nextField(text, pos))
        entries.append(field);
    return entries;
}
