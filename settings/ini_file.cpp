/*
 * Reads and edits settings files of sections and key=value lines while keeping their bytes as they
 * are. Loading keeps any byte-order mark apart from the raw body, records where each line starts
 * and indexes headers and keys by hashOf over their folded names. Lookups binary-search those
 * sorted hashes, then re-parse the candidate line to confirm the name. setValue rewrites a key's
 * line in place or inserts lines, shifts line starts and index entries, and records the change.
 * saveChanges replays those changes on a fresh load under a lock file, so values another program
 * saved meanwhile survive.
 */
#include "ini_file.h"

#include "atomic_file.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#include <algorithm>

namespace {

// The texts of this file, translated in the context "IniFile".
struct Tr {
    // Gives the helpers below a tr() whose context is IniFile.
    Q_DECLARE_TR_FUNCTIONS(IniFile)
};

QString describe(const QString& section, const QString& key, const QString& path) {
    return Tr::tr("Cannot save the setting \"%1\" of section [%2] in \"%3\"")
        .arg(key, section, QDir::toNativeSeparators(path));
}

// The message reads as the setting's description, a colon and the reason, e.g. Cannot save the
// setting "K" of section [S] in "path": the key name is not valid.
Failure failure(const QString& section, const QString& key, const QString& path,
                const QString& reason) {
    return Failure(describe(section, key, path) + QStringLiteral(": ") + reason);
}

// Drops every trailing CR and LF, so "a=1\r\n" gives "a=1"; what it removed is the line's own end,
// which callers keep or copy.
QString withoutLineEnd(const QString& line) {
    qsizetype n = line.size();
    while (n > 0 && (line[n - 1] == u'\n' || line[n - 1] == u'\r'))
        --n;
    return line.left(n);
}

QString unreadableReason(const QString& loadError) {
    return Tr::tr("the file cannot be read (%1), so nothing is written to it").arg(loadError);
}

QString tooBigReason() {
    return Tr::tr("the file would grow beyond %1 MiB, the most a settings file may hold")
        .arg(IniFile::maxFileBytes / (1024 * 1024));
}

} // namespace

// Only a file that was read and exists is parsed; otherwise the result has no lines, and
// loadError_ takes file.error().
IniFile IniFile::load(const QString& path) {
    const Result<WholeFile> file = readWholeFile(path, maxFileBytes, Tr::tr("a settings file"));
    if (file && file->exists)
        return fromBytes(path, file->bytes);
    IniFile ini;
    ini.path_ = path;
    ini.loadError_ = file.error();
    return ini;
}

IniFile IniFile::fromBytes(const QString& path, const QByteArray& bytes) {
    IniFile ini;
    ini.path_ = path;
    const Result<TextFileStart> read = textFileStart(bytes);
    // With loadError_ set and no lines, lookups give their fallbacks, and setValue and replaceFile
    // refuse to write.
    if (!read) {
        ini.loadError_ = read.error();
        return ini;
    }
    const TextFileStart& start = *read;
    ini.existed_ = true;
    ini.text_ = start.encoding;
    ini.bom_ = bytes.first(start.bomSize);
    // Line starts in starts_ count from the body, after the mark.
    ini.body_ = bytes.sliced(start.bomSize);
    ini.starts_ = lineStarts(ini.body_, ini.text_);
    // New lines follow the file's own line end.
    for (qsizetype i = 0; i < ini.lineCount(); ++i) {
        const QString line = ini.lineText(i);
        const QString end = line.mid(withoutLineEnd(line).size());
        if (!end.isEmpty()) {
            ini.eol_ = end;
            break;
        }
    }
    ini.index();
    return ini;
}

QString IniFile::loadErrorMessage() const {
    return Tr::tr("The settings file \"%1\" cannot be read: %2.")
        .arg(QDir::toNativeSeparators(path_), loadError_);
}

QString IniFile::lineText(qsizetype i) const {
    return decodeLine(QByteArrayView(body_).sliced(lineBegin(i), lineEnd(i) - lineBegin(i)), text_);
}

// Sorts a line into blank, a header named by the text between '[' and the first ']', or a key
// split at the first '='. "  Speed = 12 " gives the name Speed and the rest " 12"; any other line
// keeps the default kind.
IniFile::ParsedLine IniFile::parse(qsizetype i) const {
    ParsedLine p;
    p.text = lineText(i);
    QStringView text(p.text);
    while (!text.isEmpty() && (text.back() == u'\n' || text.back() == u'\r'))
        text.chop(1);
    // Byte-order marks beyond the first stay in the file but do not hide the first line.
    if (i == 0) {
        while (!text.isEmpty() && text.front() == QChar(0xFEFF))
            text = text.sliced(1);
    }
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        p.kind = ParsedLine::Blank;
        return p;
    }
    // A '[' with no ']' is not a header, and the line may still be read as a key if it holds '='.
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        if (close >= 0) {
            p.kind = ParsedLine::Header;
            p.name = trimmed.sliced(1, close - 1).trimmed();
            return p;
        }
    }
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq >= 0) {
        p.kind = ParsedLine::Key;
        p.name = trimmed.first(eq).trimmed();
        p.rest = trimmed.sliced(eq + 1);
    }
    return p;
}

// Rebuilds both indexes. A header becomes a section entry whose line and owner are both its own
// line, and each key after it an entry owned by that header; keys before the first header are not
// indexed. For 8-bit files it also counts lines whose non-ASCII bytes nonAsciiEncoding8 reads as
// UTF-8 against those it reads as Windows-1252.
void IniFile::index() {
    sections_.clear();
    keys_.clear();
    qsizetype utf8Lines = 0;
    qsizetype windowsLines = 0;
    qint64 owner = -1;
    QString ownerName;
    for (qsizetype i = 0; i < lineCount(); ++i) {
        if (!isUtf16(text_)) {
            const auto used = nonAsciiEncoding8(
                QByteArrayView(body_).sliced(lineBegin(i), lineEnd(i) - lineBegin(i)));
            if (used)
                ++(*used == TextEncoding::Utf8 ? utf8Lines : windowsLines);
        }
        const ParsedLine p = parse(i);
        if (p.kind == ParsedLine::Header) {
            owner = i;
            ownerName = fold(p.name);
            sections_.push_back(
                {hashOf(ownerName), static_cast<quint32>(i), static_cast<quint32>(i)});
        } else if (p.kind == ParsedLine::Key && owner >= 0) {
            keys_.push_back({hashOf(ownerName, fold(p.name)), static_cast<quint32>(i),
                             static_cast<quint32>(owner)});
        }
    }
    // The lookups call lower_bound with Entry{hash, 0, 0}, so both lists must stay in Entry order.
    std::sort(sections_.begin(), sections_.end());
    std::sort(keys_.begin(), keys_.end());
    switch (text_) {
    case TextEncoding::Utf16LE:
        encoding_ = IniEncoding::Utf16LE;
        break;
    case TextEncoding::Utf16BE:
        encoding_ = IniEncoding::Utf16BE;
        break;
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252:
        // A tie, including a file with no non-ASCII byte, gives UTF-8.
        encoding_ = windowsLines > utf8Lines ? IniEncoding::Windows1252 : IniEncoding::Utf8;
        break;
    }
}

std::optional<quint32> IniFile::findSection(const QString& folded, size_t hash) const {
    // The first section of a name is the one every lookup reaches.
    for (auto it = std::lower_bound(sections_.begin(), sections_.end(), Entry{hash, 0, 0});
         it != sections_.end() && it->hash == hash; ++it) {
        // Different names can share a hash, so the header's own name must confirm the match.
        if (fold(parse(it->line).name) == folded)
            return it->line;
    }
    return std::nullopt;
}

// A key is looked for only under the first section of its name, so keys under a later header of
// the same name are never found.
std::optional<quint32> IniFile::findKey(const QString& section, const QString& key) const {
    const QString foldedSection = fold(section.trimmed());
    const auto owner = findSection(foldedSection, hashOf(foldedSection));
    if (!owner)
        return std::nullopt;
    const QString foldedKey = fold(key.trimmed());
    const size_t hash = hashOf(foldedSection, foldedKey);
    for (auto it = std::lower_bound(keys_.begin(), keys_.end(), Entry{hash, 0, 0});
         it != keys_.end() && it->hash == hash; ++it) {
        if (it->owner == *owner && fold(parse(it->line).name) == foldedKey)
            return it->line;
    }
    return std::nullopt;
}

// Takes the text after '=' with outer blanks trimmed, drops one pair of matching quotes ('abc' or
// "abc" gives abc), then limits the length to maxValueLength UTF-16 units.
std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const auto line = findKey(section, key);
    if (!line)
        return std::nullopt;
    const ParsedLine p = parse(*line);
    QString v = p.rest.trimmed().toString();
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

// UTF-16 files encode all text alike. In 8-bit files a rewritten line keeps the encoding its own
// non-ASCII bytes use, and any other text takes the file's prevailing one. An empty result is
// treated by callers as a character that cannot be written.
std::optional<QByteArray> IniFile::encode(const QString& text, qsizetype overLine) const {
    if (isUtf16(text_))
        return encodeUtf16(text, text_);
    TextEncoding preferred =
        encoding_ == IniEncoding::Windows1252 ? TextEncoding::Windows1252 : TextEncoding::Utf8;
    if (overLine >= 0) {
        const auto own = nonAsciiEncoding8(QByteArrayView(body_).sliced(
            lineBegin(overLine), lineEnd(overLine) - lineBegin(overLine)));
        preferred = own.value_or(preferred);
    }
    return encodeLine8(text, preferred);
}

// Inserts the lines after line after (-1 for the file's start), shifts the lines below, renumbers
// the index entries and merges in the new ones. The encoding and size checks both come before the
// body is touched, so a failure leaves the file unchanged.
Result<void> IniFile::insertLines(qsizetype after, const QStringList& lines,
                                  const std::vector<Entry>& entries) {
    // The line the new ones follow gets an end first if it has none; only the last line of the
    // file can lack one.
    QByteArray bytes;
    if (after >= 0) {
        const QString text = lineText(after);
        if (withoutLineEnd(text).size() == text.size())
            bytes = *encode(eol_, after);
    }
    std::vector<quint32> starts;
    for (const QString& line : lines) {
        const auto encoded = encode(line, -1);
        if (!encoded)
            return Failure(Tr::tr("the text holds a character that cannot be written"));
        starts.push_back(static_cast<quint32>(bytes.size()));
        bytes += *encoded;
    }
    if (body_.size() + bytes.size() > maxFileBytes)
        return Failure(tooBigReason());
    const qsizetype at = after + 1;
    const qsizetype pos = at < lineCount() ? lineBegin(at) : body_.size();
    body_.insert(pos, bytes);
    for (quint32& s : starts)
        s += static_cast<quint32>(pos);
    // starts_ still has its old size here, so only the old lines from at onward are shifted before
    // the new starts are spliced in.
    for (qsizetype i = at; i < lineCount(); ++i)
        starts_[i] += static_cast<quint32>(bytes.size());
    starts_.insert(starts_.begin() + at, starts.begin(), starts.end());

    const auto n = static_cast<quint32>(lines.size());
    const auto first = static_cast<quint32>(at);
    // Old entries are renumbered before the new ones, which already carry their final line
    // numbers, are merged in.
    for (std::vector<Entry>* list : {&sections_, &keys_}) {
        for (Entry& e : *list) {
            if (e.line >= first)
                e.line += n;
            if (e.owner >= first)
                e.owner += n;
        }
    }
    for (const Entry& e : entries) {
        std::vector<Entry>& list = e.line == e.owner ? sections_ : keys_;
        list.insert(std::upper_bound(list.begin(), list.end(), e), e);
    }
    return {};
}

// Section names may not hold brackets and key names may not hold '=', since parse would read the
// written line differently. Each successful edit is also recorded for saveChanges.
Result<void> IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const auto hasBreak = [](const QString& s) {
        return s.contains(u'\n') || s.contains(u'\r') || s.contains(QChar(0));
    };
    if (hasBreak(section) || section.contains(u'[') || section.contains(u']') ||
        section.trimmed().isEmpty())
        return failure(section, key, path_, Tr::tr("the section name is not valid"));
    if (hasBreak(key) || key.contains(u'=') || key.trimmed().isEmpty())
        return failure(section, key, path_, Tr::tr("the key name is not valid"));
    if (hasBreak(value))
        return failure(section, key, path_, Tr::tr("a value cannot hold a line break"));
    // A file that could not be read is never overwritten, since its content would be lost.
    if (!loadError_.isEmpty())
        return failure(section, key, path_, unreadableReason(loadError_));
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    if (const auto line = findKey(sectionName, keyName)) {
        // Keep the key as the file spells it, the line's own end and its encoding.
        const QString old = lineText(*line);
        const QString end = old.mid(withoutLineEnd(old).size());
        const ParsedLine p = parse(*line);
        const auto encoded = encode(p.name.toString() + u'=' + value, *line);
        if (!encoded)
            return failure(section, key, path_,
                           Tr::tr("the value holds a character that cannot be written"));
        const QByteArray endBytes = *encode(end, *line);
        const qsizetype begin = lineBegin(*line);
        // Only the line's text is replaced and its end bytes stay: in "Speed=1\r\n" just "Speed=1"
        // changes.
        const qsizetype length = lineEnd(*line) - begin - endBytes.size();
        const qsizetype delta = encoded->size() - length;
        if (body_.size() + delta > maxFileBytes)
            return failure(section, key, path_, tooBigReason());
        body_.replace(begin, length, *encoded);
        // The line count is unchanged, so only the byte starts of later lines move and the index
        // entries keep their numbers.
        for (qsizetype i = *line + 1; i < lineCount(); ++i)
            starts_[i] = static_cast<quint32>(starts_[i] + delta);
        changes_.push_back({section, key, value});
        return {};
    }

    // A new key goes after the last line of its section, a new section at the end of the file.
    const QString entry = keyName + u'=' + value + eol_;
    const QString foldedSection = fold(sectionName);
    const size_t sectionHash = hashOf(foldedSection);
    const size_t keyHash = hashOf(foldedSection, fold(keyName));
    Result<void> inserted;
    if (const auto header = findSection(foldedSection, sectionHash)) {
        // last moves to each non-blank line before the next header, so trailing blank lines stay
        // below the new key; a section with no key lines gets it right after its header.
        qsizetype last = *header;
        for (qsizetype i = *header + 1; i < lineCount(); ++i) {
            const ParsedLine p = parse(i);
            if (p.kind == ParsedLine::Header)
                break;
            if (p.kind != ParsedLine::Blank)
                last = i;
        }
        const auto at = static_cast<quint32>(last + 1);
        inserted = insertLines(last, {entry}, {{keyHash, at, *header}});
    } else {
        const auto at = static_cast<quint32>(lineCount());
        // For an empty file lineCount() - 1 is -1, and insertLines then writes at the start.
        inserted = insertLines(lineCount() - 1, {u'[' + sectionName + u']' + eol_, entry},
                               {{sectionHash, at, at}, {keyHash, at + 1, at}});
    }
    if (!inserted)
        return failure(section, key, path_, inserted.error());
    changes_.push_back({section, key, value});
    return {};
}

Result<void> IniFile::save() const {
    if (const Result<void> replaced = replaceFile(); !replaced)
        return Failure(Tr::tr("Cannot save \"%1\": %2")
                           .arg(QDir::toNativeSeparators(path_), replaced.error()));
    return {};
}

// Reloads the file under the lock and replays each recorded change in order before saving, so only
// the keys changed here overwrite what is on disk. The lock stays held until lock goes out of
// scope at return.
Result<FileStamp> IniFile::saveChanges() const {
    const Result<IniFileLock> lock = IniFileLock::take(path_);
    if (!lock)
        return Failure(
            Tr::tr("Cannot save \"%1\": %2").arg(QDir::toNativeSeparators(path_), lock.error()));
    IniFile now = load(path_);
    for (const Change& c : changes_) {
        if (Result<void> r = now.setValue(c.section, c.key, c.value); !r)
            return Failure(r.error());
    }
    if (Result<void> saved = now.save(); !saved)
        return Failure(saved.error());
    return fileStamp(path_);
}

Result<void> IniFile::replaceFile() const {
    if (!loadError_.isEmpty())
        return Failure(unreadableReason(loadError_));
    return writeFileAtomically(path_, bytes());
}

IniFileLock::IniFileLock() = default;
IniFileLock::IniFileLock(IniFileLock&&) noexcept = default;
IniFileLock& IniFileLock::operator=(IniFileLock&&) noexcept = default;
IniFileLock::~IniFileLock() = default;

// When followLinks gives no target, an empty lock is returned as success. Otherwise the lock file
// sits beside the final target, so saves through different links to one file share it.
Result<IniFileLock> IniFileLock::take(const QString& path) {
    IniFileLock held;
    const std::optional<QString> target = followLinks(path);
    if (!target)
        return held; // the save says that the links go round
    held.lock_ = std::make_unique<QLockFile>(*target + QStringLiteral(".lock"));
    QLockFile& lock = *held.lock_;
    lock.setStaleLockTime(staleLockMs);
    // Tried again every few milliseconds: QLockFile's own wait doubles its pauses (0.1 s,
    // 0.2 s, 0.4 s...), so another console saving value after value could hold the lock at each
    // of its few tries and make this save fail though the file was free most of the time.
    const QDeadlineTimer deadline(waitMs);
    bool locked = lock.tryLock(0);
    while (!locked && lock.error() == QLockFile::LockFailedError && !deadline.hasExpired()) {
        QThread::msleep(lockPollMs);
        locked = lock.tryLock(0);
    }
    // Only LockFailedError past the deadline counts as failure; a lock that was taken, or any
    // other lock error, returns held.
    if (locked || lock.error() != QLockFile::LockFailedError)
        return held;
    qint64 pid = 0;
    QString host;
    QString program;
    const QString lockPath = QDir::toNativeSeparators(lock.fileName());
    if (lock.getLockInfo(&pid, &host, &program))
        return Failure(Tr::tr("another program (%1, process %2 on %3) has been saving the "
                              "file for more than %4 seconds; its lock \"%5\" is taken "
                              "over after %6 seconds, or at once when that program ends")
                           .arg(QFileInfo(program).fileName())
                           .arg(pid)
                           .arg(host)
                           .arg(waitMs / 1000)
                           .arg(lockPath)
                           .arg(staleLockMs / 1000));
    return Failure(Tr::tr("another program has been saving the file for more than %1 "
                          "seconds (its lock \"%2\")")
                       .arg(waitMs / 1000)
                       .arg(lockPath));
}

namespace OpenFile {

// Loads the whole file on each call; a missing or unreadable file, or an absent key, gives
// defaultValue.
QString readIniValue(const QString& section, const QString& key, const QString& file,
                     const QString& defaultValue) {
    return IniFile::load(file).value(section, key, defaultValue);
}

Result<FileStamp> writeIniValue(const QString& section, const QString& key, const QString& value,
                                const QString& file) {
    // Read, change and save under the lock: another console's value saved meanwhile is kept.
    const Result<IniFileLock> lock = IniFileLock::take(file);
    if (!lock)
        return failure(section, key, file, lock.error());
    IniFile ini = IniFile::load(file);
    if (Result<void> r = ini.setValue(section, key, value); !r)
        return Failure(r.error());
    if (Result<void> replaced = ini.replaceFile(); !replaced)
        return failure(section, key, file, replaced.error());
    return fileStamp(file);
}

} // namespace OpenFile
