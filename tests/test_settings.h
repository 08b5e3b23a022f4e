#pragma once

#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <utility>

// A settings file in a temporary folder, holding all 91 cards with distinct codes, their signed
// nominal steps, reverse cards, texts and media names, and running time 0. Tests change what
// they need with set().
class TestSettings {
public:
    struct Entry {
        QString section;
        QString key;
        QString value;
    };

    TestSettings();
    explicit TestSettings(std::initializer_list<Entry> changes);

    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }

    void set(const QString& section, const QString& key, const QString& value);
    QString get(const QString& section, const QString& key, const QString& fallback = {}) const;

    // The code each card gets in this file: its catalogue position plus 10.
    static int codeOf(const QString& name);

private:
    QTemporaryDir dir_;
    QString path_;
};

// Bytes of a file, or an empty array when it cannot be read.
QByteArray readFileBytes(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);
// The text as a UTF-16 file with its byte-order mark, as Windows editors save "Unicode" text.
QByteArray utf16File(const QString& text, bool littleEndian = true);
