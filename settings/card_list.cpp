/*
 * Builds the card catalogue from the settings file. init reads each name of allCardNames through
 * CardReader and readCard. loadCard then works out the calibrated step and files the shared record
 * in two CardCollections, one keyed by name and one by code. Keys are case-folded, so lookups
 * ignore case. The first value that cannot be read, or a code used twice, goes through fail, which
 * empties both collections and keeps the message in error_, so the catalogue is either whole or
 * empty.
 */
#include "card_list.h"

#include "card_names.h"
#include "ini_file.h"
#include "numbers.h"
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The texts of this file, translated in the context "CardList".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(CardList)
};

} // namespace

bool CardCollection::add(const QString& key, CardRef card) {
    // A key already present under any casing is refused and leaves items_ untouched, so items_ and
    // index_ always hold the same cards, in the order they were added.
    const QString folded = key.toCaseFolded();
    if (index_.contains(folded))
        return false;
    index_.insert(folded, card);
    items_.push_back(std::move(card));
    return true;
}

CardRef CardCollection::find(const QString& key) const {
    // Folded the same way as in add, so "Avance" and "AVANCE" find the same card.
    return index_.value(key.toCaseFolded());
}

QString unknownCardMessage(const QString& name) {
    return Tr::tr("\"%1\" is not a card of the catalogue.").arg(name);
}

cardListClass::cardListClass(QString iniPath, QString programFolder,
                             std::function<bool()> useCorrections)
    : iniPath_(std::move(iniPath)), programFolder_(std::move(programFolder)),
      useCorrections_(std::move(useCorrections)) {
    // A catalogue that cannot be loaded says why through error().
    (void)init();
}

Failure cardListClass::fail(const QString& problem) {
    // Both collections are cleared, so a failure part way through never leaves the cards loaded
    // before it.
    listByName_ = CardCollection();
    listByCode_ = CardCollection();
    error_ = Tr::tr("The cards cannot be loaded from the settings file \"%1\": %2")
                 .arg(QDir::toNativeSeparators(iniPath_), problem);
    return Failure(error_);
}

Result<void> cardListClass::init() {
    // Starting from empty lets init be called again on a loaded catalogue without keeping old
    // cards or an old error.
    listByName_ = CardCollection();
    listByCode_ = CardCollection();
    error_.clear();
    // Checked first so that a missing file gets its own message rather than the load error of
    // IniFile.
    if (!QFileInfo::exists(iniPath_))
        return fail(Tr::tr("the file does not exist."));
    const IniFile ini = IniFile::load(iniPath_);
    if (!ini.existed())
        return fail(ini.loadError() + u'.');
    for (const QString& name : allCardNames()) {
        // Stops at the first card that fails; loadCard has already called fail, so the catalogue
        // is empty and error_ is set.
        if (Result<void> loaded = loadCard(ini, name); !loaded)
            return loaded;
    }
    return {};
}

namespace {

// Reads the values of one card from the sections of the settings file; a value that cannot be
// read fails with what is wrong.
class CardReader {
public:
    CardReader(const IniFile& ini, const QString& name) : ini_(ini), name_(name) {}

    QString text(const QString& section, const QString& fallback) const {
        return ini_.value(section, name_, fallback);
    }

    Result<std::int16_t> code() const {
        const auto codeText = ini_.value(QStringLiteral("code"), name_);
        // A missing code and a blank one give the same message; a code is required, unlike the
        // number sections.
        if (!codeText || codeText->trimmed().isEmpty())
            return Failure(Tr::tr("card \"%1\" has no code in section [code].").arg(name_));
        const auto code = parseInteger(*codeText, 0, 255);
        if (!code)
            return bad(QStringLiteral("code"), *codeText, Tr::tr("a whole number from 0 to 255"));
        return static_cast<std::int16_t>(*code);
    }

    // A number of a card section; an empty value counts as the default 0.
    template <class Parse>
    Result<double> number(const QString& section, Parse parse, const QString& expected) const {
        // A missing entry reads as "0", and a blank one is caught below, so both give the default
        // 0.
        const QString text = ini_.value(section, name_, QStringLiteral("0"));
        if (text.trimmed().isEmpty())
            return 0.0;
        const auto v = parse(text);
        if (!v)
            return bad(section, text, expected);
        return static_cast<double>(*v);
    }

private:
    Failure bad(const QString& section, const QString& value, const QString& expected) const {
        return Failure(Tr::tr("card \"%1\" has \"%2\" in section [%3], which is not %4.")
                           .arg(name_, value, section, expected));
    }

    const IniFile& ini_;
    // Held by reference: the reader must not outlive the name it was made with.
    const QString& name_;
};

// Reads a card's values, in the order of the sections; fails at the first that cannot be read.
Result<void> readCard(const CardReader& read, CardClass& card, const QString& programFolder) {
    const QString wholeNumber = Tr::tr("a whole number");
    const QString decimal = Tr::tr("a number");

    const Result<std::int16_t> code = read.code();
    if (!code)
        return Failure(code.error());
    card.code = *code;
    card.revert = read.text(QStringLiteral("revert"), QStringLiteral("0"));
    card.text = read.text(QStringLiteral("text"), QStringLiteral("0"));

    const Result<double> runningTime =
        read.number(QStringLiteral("runningTime"), parseInt32, wholeNumber);
    if (!runningTime)
        return Failure(runningTime.error());
    card.runningTime = static_cast<std::int32_t>(*runningTime);

    card.isTranslation = isTranslationCard(card.name);
    card.isRotation = isRotationCard(card.name);

    const Result<double> target = read.number(QStringLiteral("target"), parseDecimal, decimal);
    if (!target)
        return Failure(target.error());
    const Result<double> result = read.number(QStringLiteral("result"), parseDecimal, decimal);
    if (!result)
        return Failure(result.error());
    // Parsed as a 16-bit whole number although it is stored as a double.
    const Result<double> value = read.number(QStringLiteral("value"), parseInt16, wholeNumber);
    if (!value)
        return Failure(value.error());
    card.target = *target;
    card.result = *result;
    card.value = *value;

    card.picture =
        mediaFile(programFolder, QStringLiteral("image"),
                  read.text(QStringLiteral("picture"), QString()) + QStringLiteral(".bmp"));
    card.sound = mediaFile(programFolder, QStringLiteral("son"),
                           read.text(QStringLiteral("sound"), QString()) + QStringLiteral(".wav"));

    const Result<double> scrolling =
        read.number(QStringLiteral("scrolling"), parseInt16, wholeNumber);
    if (!scrolling)
        return Failure(scrolling.error());
    card.scrolling = *scrolling != 0;
    card.scrollingCategory = read.text(QStringLiteral("category"), QString());
    return {};
}

} // namespace

Result<void> cardListClass::loadCard(const IniFile& ini, const QString& name) {
    auto card = std::make_shared<CardClass>();
    card->name = name;
    if (const Result<void> read = readCard(CardReader(ini, name), *card, programFolder_); !read)
        return fail(read.error());

    // Without a useCorrections callback, corrections apply.
    const bool corrected = !useCorrections_ || useCorrections_();
    if (!corrected) {
        card->trueValue = card->value;
    } else if (card->value != 0 && card->target != 0) {
        // The nominal run took target / value steps, and the measured error is shared among them.
        // With value 10, target 100 and result 110: 10 steps, an error of 1 per step, trueValue
        // 11. When value or target is 0, trueValue keeps its default of 0.
        card->trueValue =
            card->value + (card->result - card->target) / (card->target / card->value);
    }

    const QString codeKey = QString::number(card->code);
    // Codes must be unique across cards; a clash empties the whole catalogue through fail.
    if (const CardRef other = listByCode_.find(codeKey))
        return fail(Tr::tr("card \"%1\" has the code %2 in section [code], which card "
                           "\"%3\" already has.")
                        .arg(name, codeKey, other->name));
    // One record serves both indexes, so a lookup by name and a lookup by code return the same
    // object.
    CardRef shared = std::move(card);
    listByName_.add(name, shared);
    listByCode_.add(codeKey, shared);
    return {};
}
