#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Outcome of a write to the settings file. A failed write carries a message for the user that
// names the file and the reason.
struct WriteResult {
    bool ok = true;
    QString error;
    explicit operator bool() const { return ok; }
};

enum class IniEncoding { Utf8, Windows1252 };

// An INI file held as its lines, so that a write replaces one value and keeps every other byte.
//
// Reading follows the classic profile-string rules: section and key names match without regard
// to case, the first matching section and key win, blanks around a value are dropped, a value in
// a pair of matching quotation marks loses them, and a value is cut to its first 254 characters.
// The file is decoded as UTF-8 when it is valid UTF-8 and as Windows-1252 otherwise, and is
// written back in the encoding it was read in.
class IniFile {
public:
    static constexpr int maxValueLength = 254;

    // Loads the file; a missing or unreadable file gives an empty document.
    static IniFile load(const QString& path);

    const QString& path() const { return path_; }
    bool existed() const { return existed_; }
    IniEncoding encoding() const { return encoding_; }

    // The value as the profile-string reader returns it, or nothing when the section or the key
    // is missing. A key written with nothing after its equals sign gives the empty text.
    std::optional<QString> value(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& fallback) const;

    // Stores a value in place: an existing key keeps its line's position, a new key goes after
    // the last line of its section, a new section goes at the end of the file. Section names
    // with brackets or line breaks, key names with "=" or line breaks and values with line
    // breaks cannot be stored and are refused.
    WriteResult setValue(const QString& section, const QString& key, const QString& value);

    // Replaces the file atomically (temporary file, then rename).
    WriteResult save() const;
    // The same, giving only the reason of a failure.
    std::optional<QString> saveReason() const;

private:
    struct SectionIndex {
        int header = -1;          // line of the section header
        int lastContent = -1;     // last non-blank line belonging to the section
        QHash<QString, int> keys; // case-folded key -> line of its first occurrence
    };

    void reindex();
    static QString fold(const QString& s) { return s.toCaseFolded(); }

    QString path_;
    bool existed_ = false;
    IniEncoding encoding_ = IniEncoding::Utf8;
    bool bom_ = false;
    QString eol_ = QStringLiteral("\r\n");
    QStringList lines_;                     // each line with its own line ending, if it had one
    QHash<QString, SectionIndex> sections_; // case-folded name -> first section of that name
};

// The two access operations of the console: one value read with a fallback, one value written.
namespace OpenFile {
QString readIniValue(const QString& section, const QString& key, const QString& file,
                     const QString& defaultValue);
WriteResult writeIniValue(const QString& section, const QString& key, const QString& value,
                          const QString& file);
} // namespace OpenFile

// Windows-1252 conversion, kept lossless: the five bytes the code page leaves undefined map
// onto the C1 control characters of the same number and back.
QString decodeWindows1252(const QByteArray& bytes);
std::optional<QByteArray> encodeWindows1252(const QString& text);
