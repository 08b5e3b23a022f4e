#include "ini_file.h"

#include "atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Characters of 0x80-0x9F in Windows-1252; the undefined ones keep their own number.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString describe(const QString& section, const QString& key, const QString& path) {
    return QStringLiteral("Cannot save the setting \"%1\" of section [%2] in \"%3\"")
        .arg(key, section, QDir::toNativeSeparators(path));
}

WriteResult failure(const QString& section, const QString& key, const QString& path,
                    const QString& reason) {
    return {false, describe(section, key, path) + QStringLiteral(": ") + reason};
}

QString withoutLineEnd(const QString& line) {
    qsizetype n = line.size();
    while (n > 0 && (line[n - 1] == u'\n' || line[n - 1] == u'\r'))
        --n;
    return line.left(n);
}

QString lineEnd(const QString& line) {
    return line.mid(withoutLineEnd(line).size());
}

// Section name of a header line, or nothing when the line is not a header.
std::optional<QString> headerName(const QString& trimmed) {
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

} // namespace

QString decodeWindows1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(cp1252High[b - 0x80]) : QChar(b));
    }
    return out;
}

std::optional<QByteArray> encodeWindows1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32; ++i) {
            if (cp1252High[i] == u) {
                found = i;
                break;
            }
        }
        if (found < 0)
            return std::nullopt;
        out.append(static_cast<char>(0x80 + found));
    }
    return out;
}

IniFile IniFile::load(const QString& path) {
    IniFile ini;
    ini.path_ = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ini.reindex();
        return ini;
    }
    ini.existed_ = true;
    QByteArray bytes = file.readAll();
    QString text;
    if (isValidUtf8(bytes)) {
        ini.encoding_ = IniEncoding::Utf8;
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            ini.bom_ = true;
            bytes.remove(0, 3);
        }
        text = QString::fromUtf8(bytes);
    } else {
        ini.encoding_ = IniEncoding::Windows1252;
        text = decodeWindows1252(bytes);
    }
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        end = end < 0 ? text.size() : end + 1;
        ini.lines_.append(text.mid(start, end - start));
        start = end;
    }
    // New lines follow the file's own line ending.
    for (const QString& line : std::as_const(ini.lines_)) {
        if (line.endsWith(u'\n')) {
            ini.eol_ = line.endsWith(QStringLiteral("\r\n")) ? QStringLiteral("\r\n")
                                                             : QStringLiteral("\n");
            break;
        }
    }
    ini.reindex();
    return ini;
}

void IniFile::reindex() {
    sections_.clear();
    SectionIndex* current = nullptr;
    for (int i = 0; i < lines_.size(); ++i) {
        const QString trimmed = withoutLineEnd(lines_[i]).trimmed();
        if (const auto name = headerName(trimmed)) {
            const QString folded = fold(*name);
            if (sections_.contains(folded)) {
                current = nullptr; // a repeated section is never reached by a lookup
            } else {
                current = &sections_[folded];
                current->header = i;
                current->lastContent = i;
            }
            continue;
        }
        if (!current || trimmed.isEmpty())
            continue;
        current->lastContent = i;
        const qsizetype eq = trimmed.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = fold(trimmed.left(eq).trimmed());
        if (!current->keys.contains(key))
            current->keys.insert(key, i);
    }
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const auto s = sections_.constFind(fold(section.trimmed()));
    if (s == sections_.cend())
        return std::nullopt;
    const auto k = s->keys.constFind(fold(key.trimmed()));
    if (k == s->keys.cend())
        return std::nullopt;
    const QString line = withoutLineEnd(lines_[*k]).trimmed();
    QString v = line.mid(line.indexOf(u'=') + 1).trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    if (v.size() > maxValueLength) {
        qsizetype cut = maxValueLength;
        if (v[cut - 1].isHighSurrogate())
            --cut; // never split a character in two
        v.truncate(cut);
    }
    return v;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
    return value(section, key).value_or(fallback);
}

WriteResult IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const auto hasBreak = [](const QString& s) {
        return s.contains(u'\n') || s.contains(u'\r') || s.contains(QChar(0));
    };
    if (hasBreak(section) || section.contains(u'[') || section.contains(u']') ||
        section.trimmed().isEmpty())
        return failure(section, key, path_, QStringLiteral("the section name is not valid"));
    if (hasBreak(key) || key.contains(u'=') || key.trimmed().isEmpty())
        return failure(section, key, path_, QStringLiteral("the key name is not valid"));
    if (hasBreak(value))
        return failure(section, key, path_, QStringLiteral("a value cannot hold a line break"));

    const QString entry = key.trimmed() + u'=' + value;
    const auto s = sections_.find(fold(section.trimmed()));
    if (s != sections_.end()) {
        const auto k = s->keys.constFind(fold(key.trimmed()));
        if (k != s->keys.cend()) {
            // Keep the key as the file spells it and the line's own ending.
            const QString& old = lines_[*k];
            const QString trimmed = withoutLineEnd(old).trimmed();
            lines_[*k] =
                trimmed.left(trimmed.indexOf(u'=')).trimmed() + u'=' + value + lineEnd(old);
            return {};
        }
        const int after = s->lastContent;
        if (!lines_[after].endsWith(u'\n'))
            lines_[after] += eol_;
        lines_.insert(after + 1, entry + eol_);
    } else {
        if (!lines_.isEmpty() && !lines_.last().endsWith(u'\n'))
            lines_.last() += eol_;
        lines_.append(u'[' + section.trimmed() + u']' + eol_);
        lines_.append(entry + eol_);
    }
    reindex();
    return {};
}

WriteResult IniFile::save() const {
    if (const auto reason = saveReason())
        return {
            false,
            QStringLiteral("Cannot save \"%1\": %2").arg(QDir::toNativeSeparators(path_), *reason)};
    return {};
}

std::optional<QString> IniFile::saveReason() const {
    const QString text = lines_.join(QString());
    QByteArray bytes;
    if (encoding_ == IniEncoding::Windows1252) {
        const auto encoded = encodeWindows1252(text);
        if (!encoded)
            return QStringLiteral("a value holds characters that the file's Windows-1252 "
                                  "encoding cannot store");
        bytes = *encoded;
    } else {
        bytes = (bom_ ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    }
    return writeFileAtomically(path_, bytes);
}

namespace OpenFile {

QString readIniValue(const QString& section, const QString& key, const QString& file,
                     const QString& defaultValue) {
    return IniFile::load(file).value(section, key, defaultValue);
}

WriteResult writeIniValue(const QString& section, const QString& key, const QString& value,
                          const QString& file) {
    IniFile ini = IniFile::load(file);
    if (WriteResult r = ini.setValue(section, key, value); !r)
        return r;
    if (const auto reason = ini.saveReason())
        return failure(section, key, file, *reason);
    return {};
}

} // namespace OpenFile
