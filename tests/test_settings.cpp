/*
 * Builds a settings file for tests: every card gets one line in each of seven sections, written
 * with CR LF line ends, and the requested changes are then applied through
 * OpenFile::writeIniValue, while get() reads back through OpenFile::readIniValue. Codes come from
 * catalogue positions and reverse cards from the card table, so the file follows whatever the
 * catalogue holds. The small file helpers read, write and encode test files.
 */
#include "test_settings.h"

#include "card_names.h"
#include "card_table.h"
#include "ini_file.h"

#include <QFile>

#include <stdexcept>

namespace {

QString nominalStep(const QString& name) {
    // A card with signed step -5 gets the value "-5".
    return QString::number(cardInfo(name)->signedStep());
}

// The card that undoes a move, a turn or a pen card; none for the others.
QString reverseOf(const QString& name) {
    // cardInfo() is dereferenced unchecked, so the name must be a known card.
    const CardInfo& card = *cardInfo(name);
    const bool step = card.role == CardRole::Move || card.role == CardRole::Turn;
    if (!step && card.role != CardRole::Pen)
        return QString();
    // The first match in table order wins: for a move or turn, a card of the same role with the
    // opposite signed step; for a pen card, any pen card with another action.
    for (const CardInfo& other : cardTable()) {
        if (other.role == card.role &&
            (step ? other.signedStep() == -card.signedStep() : other.action != card.action))
            return other.name;
    }
    // No partner found leaves the value empty.
    return QString();
}

} // namespace

TestSettings::TestSettings() : TestSettings({}) {}

TestSettings::TestSettings(std::initializer_list<Entry> changes) {
    // Throws before anything is written when the temporary folder could not be made.
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    path_ = dir_.filePath(QStringLiteral("Ruvo Manager.ini"));
    QString text;
    const QStringList& names = allCardNames();
    // One section: its header, then one name=value line per card in catalogue order.
    const auto section = [&](const QString& title, auto valueOf) {
        text += u'[' + title + QStringLiteral("]\r\n");
        for (const QString& name : names)
            text += name + u'=' + valueOf(name) + QStringLiteral("\r\n");
    };
    section(QStringLiteral("code"), [](const QString& n) { return QString::number(codeOf(n)); });
    section(QStringLiteral("revert"), reverseOf);
    section(QStringLiteral("text"), [](const QString& n) { return QStringLiteral("Texte ") + n; });
    section(QStringLiteral("runningTime"), [](const QString&) { return QStringLiteral("0"); });
    section(QStringLiteral("value"), nominalStep);
    section(QStringLiteral("picture"), [](const QString& n) { return n.toLower(); });
    section(QStringLiteral("sound"), [](const QString& n) { return n.toLower(); });
    // The whole file exists before the changes, since set() rewrites a value in the file on disk.
    writeFileBytes(path_, text.toUtf8());
    // Changes are applied one by one, in the order given.
    for (const Entry& e : changes)
        set(e.section, e.key, e.value);
}

int TestSettings::codeOf(const QString& name) {
    const qsizetype i = allCardNames().indexOf(name);
    if (i < 0)
        throw std::invalid_argument("not a card");
    // The first card of allCardNames() gets 10, the next 11.
    return static_cast<int>(i) + 10;
}

void TestSettings::set(const QString& section, const QString& key, const QString& value) {
    // Throws rather than returning false, so a test cannot go on with settings it did not get.
    if (!OpenFile::writeIniValue(section, key, value, path_))
        throw std::runtime_error("cannot write the test settings");
}

QString TestSettings::get(const QString& section, const QString& key,
                          const QString& fallback) const {
    return OpenFile::readIniValue(section, key, path_, fallback);
}

QByteArray readFileBytes(const QString& path) {
    QFile f(path);
    // An unreadable file and an empty one both give an empty array.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write throws, just as a failed open does.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a test file");
}

// Each QChar is one UTF-16 code unit written as two bytes; a character beyond the Basic
// Multilingual Plane is already two units in QString, so it comes out as its surrogate pair.
QByteArray utf16File(const QString& text, bool littleEndian) {
    QByteArray bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const QChar c : text) {
        const char low = static_cast<char>(c.unicode() & 0xFF);
        const char high = static_cast<char>(c.unicode() >> 8);
        bytes.append(littleEndian ? low : high).append(littleEndian ? high : low);
    }
    return bytes;
}
