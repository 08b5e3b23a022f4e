#pragma once

#include "atomic_file.h"
#include "result.h"
#include "text_codec.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QLockFile;

// The encoding a new line of the file gets.
enum class IniEncoding { Utf8, Windows1252, Utf16LE, Utf16BE };

// An INI file held as its bytes, so that a write replaces one value and keeps every other byte.
// A write that fails gives a message for the user that names the file and the reason. A file
// that exists but cannot be read is never written, so that nothing the console cannot see is
// lost.
//
// Reading follows the classic profile-string rules: section and key names match without regard
// to case, the first matching section and key win, blanks around a value are dropped, a value in
// a pair of matching quotation marks loses them, and a value is cut to its first 254 characters.
// Lines end with CR, LF or CR LF. The text follows text_codec.h: UTF-16 when the file begins with
// a UTF-16 byte-order mark, otherwise each line UTF-8 when it is valid UTF-8 and Windows-1252
// when not. A rewritten line keeps its line end and its encoding (UTF-8 when the new text cannot
// be written in Windows-1252); a new line gets the file's first line end and the encoding most
// of its lines have.
class IniFile {
public:
    static constexpr int maxValueLength = 254;
    static constexpr qint64 maxFileBytes = maxTextFileBytes;

    // Loads the file. A missing file gives an empty document that a save creates; a file that
    // cannot be read gives an empty document with loadError() set, which is never saved.
    static IniFile load(const QString& path);
    // A document of the given bytes, as load() would make of a file holding them.
    static IniFile fromBytes(const QString& path, const QByteArray& bytes);

    const QString& path() const { return path_; }
    // Whether the file was there and has been read.
    bool existed() const { return existed_; }
    // Why the file, which exists, could not be read; empty when it was read or is missing.
    const QString& loadError() const { return loadError_; }
    // The message for the user about loadError(): the file's path and the reason.
    QString loadErrorMessage() const;
    IniEncoding encoding() const { return encoding_; }
    // The file's bytes as a save writes them.
    QByteArray bytes() const { return bom_ + body_; }

    // The value as the profile-string reader returns it, or nothing when the section or the key
    // is missing. A key written with nothing after its equals sign gives the empty text.
    std::optional<QString> value(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& fallback) const;

    // Stores a value in place: an existing key keeps its line's position, a new key goes after
    // the last line of its section, a new section goes at the end of the file. Section names
    // with brackets or line breaks, key names with "=" or line breaks, values with line breaks
    // and text the file's encoding cannot hold are refused.
    Result<void> setValue(const QString& section, const QString& key, const QString& value);

    // Replaces the file atomically (see writeFileAtomically). A document whose file could not
    // be read is not saved.
    Result<void> save() const;
    // Writes the values set in this document into the file as it is now, under the file's lock
    // (IniFileLock): what another program saved since this document was loaded is kept. Gives
    // the stamp of the file saved.
    Result<FileStamp> saveChanges() const;
    // The same as save(), a failure giving only the reason.
    Result<void> replaceFile() const;

private:
    // A section header or a key line of the first section of its name. The hash is that of the
    // case-folded section name, or of the section and the key; owner is the line of the section's
    // header. Lines are counted from 0.
    struct Entry {
        size_t hash;
        quint32 line;
        quint32 owner;
        bool operator<(const Entry& o) const {
            return hash != o.hash ? hash < o.hash : line < o.line;
        }
    };
    struct ParsedLine {
        enum Kind { Other, Blank, Header, Key } kind = Other;
        QString text;     // the line with its end
        QStringView name; // section name or key, as written
        QStringView rest; // the value of a key line, untrimmed
    };

    void index();
    qsizetype lineCount() const { return static_cast<qsizetype>(starts_.size()); }
    qsizetype lineBegin(qsizetype i) const { return starts_[i]; }
    qsizetype lineEnd(qsizetype i) const {
        return i + 1 < lineCount() ? starts_[i + 1] : body_.size();
    }
    QString lineText(qsizetype i) const; // with its line end
    ParsedLine parse(qsizetype i) const;
    std::optional<quint32> findSection(const QString& folded, size_t hash) const;
    std::optional<quint32> findKey(const QString& section, const QString& key) const;
    std::optional<QByteArray> encode(const QString& text, qsizetype overLine) const;
    // Inserts whole lines (each with its end) after the given line (-1: at the start), with the
    // index entries of the new lines, numbered as they will be. A failure gives the reason.
    Result<void> insertLines(qsizetype after, const QStringList& lines,
                             const std::vector<Entry>& entries);

    static QString fold(QStringView s) { return s.toString().toCaseFolded(); }
    static size_t hashOf(const QString& foldedSection) { return qHash(foldedSection); }
    static size_t hashOf(const QString& foldedSection, const QString& foldedKey) {
        return qHashMulti(0, foldedSection, foldedKey);
    }

    struct Change {
        QString section;
        QString key;
        QString value;
    };

    QString path_;
    std::vector<Change> changes_; // the values set since the file was loaded, in order
    bool existed_ = false;
    QString loadError_;
    TextEncoding text_ = TextEncoding::Utf8; // Utf16LE, Utf16BE, or Utf8 for 8-bit lines
    IniEncoding encoding_ = IniEncoding::Utf8;
    QString eol_ = QStringLiteral("\r\n");
    QByteArray bom_;
    QByteArray body_;
    std::vector<quint32> starts_; // where each line of body_ starts
    std::vector<Entry> sections_; // sorted
    std::vector<Entry> keys_;     // sorted
};

// The lock of a settings file while one program reads, changes and saves it: a file beside it
// ("Ruvo Manager.ini.lock", beside the file a link points at), so that two consoles each saving
// a value lose neither. A lock whose process has ended, or that is older than staleLockMs, is
// taken over; another program's lock is waited for up to waitMs. A folder that cannot hold the
// lock file is no failure here: the save then says why it cannot write there.
class IniFileLock {
public:
    static constexpr int waitMs = 5000;
    static constexpr int staleLockMs = 30000;
    static constexpr int lockPollMs = 5;

    // Takes the lock of the file, held until the lock is destroyed; fails with the reason when
    // another program holds it for too long.
    static Result<IniFileLock> take(const QString& path);

    IniFileLock(IniFileLock&&) noexcept;
    IniFileLock& operator=(IniFileLock&&) noexcept;
    ~IniFileLock();

private:
    IniFileLock();

    std::unique_ptr<QLockFile> lock_;
};

// The two access operations of the console: one value read with a fallback, one value written
// (under the file's lock), which gives the stamp of the file saved.
namespace OpenFile {
QString readIniValue(const QString& section, const QString& key, const QString& file,
                     const QString& defaultValue);
Result<FileStamp> writeIniValue(const QString& section, const QString& key, const QString& value,
                                const QString& file);
} // namespace OpenFile
