#include "card_list.h"

#include "card_names.h"
#include "ini_file.h"
#include "numbers.h"
#include "paths.h"

#include <QDir>
#include <QFileInfo>

bool CardCollection::add(const QString& key, CardRef card) {
    const QString folded = key.toCaseFolded();
    if (index_.contains(folded))
        return false;
    index_.insert(folded, card);
    items_.push_back(std::move(card));
    return true;
}

CardRef CardCollection::find(const QString& key) const {
    return index_.value(key.toCaseFolded());
}

QString unknownCardMessage(const QString& name) {
    return QStringLiteral("\"%1\" is not a card of the catalogue.").arg(name);
}

cardListClass::cardListClass(QString iniPath, QString programFolder,
                             std::function<bool()> useCorrections)
    : iniPath_(std::move(iniPath)), programFolder_(std::move(programFolder)),
      useCorrections_(std::move(useCorrections)) {
    init();
}

bool cardListClass::fail(const QString& problem) {
    listByName_ = CardCollection();
    listByCode_ = CardCollection();
    error_ = QStringLiteral("The cards cannot be loaded from the settings file \"%1\": %2")
                 .arg(QDir::toNativeSeparators(iniPath_), problem);
    return false;
}

bool cardListClass::init() {
    listByName_ = CardCollection();
    listByCode_ = CardCollection();
    error_.clear();
    if (!QFileInfo::exists(iniPath_))
        return fail(QStringLiteral("the file does not exist."));
    const IniFile ini = IniFile::load(iniPath_);
    if (!ini.existed())
        return fail(ini.loadError() + u'.');
    for (const QString& name : allCardNames()) {
        if (!loadCard(ini, name))
            return false;
    }
    return true;
}

bool cardListClass::loadCard(const IniFile& ini, const QString& name) {
    auto card = std::make_shared<CardClass>();
    card->name = name;

    const auto bad = [&](const QString& section, const QString& value, const QString& expected) {
        return fail(QStringLiteral("card \"%1\" has \"%2\" in section [%3], which is not %4.")
                        .arg(name, value, section, expected));
    };
    // A number of a card section; an empty value counts as the default 0.
    const auto number = [&](const QString& section, auto parse,
                            const QString& expected) -> std::optional<double> {
        const QString text = ini.value(section, name, QStringLiteral("0"));
        if (text.trimmed().isEmpty())
            return 0.0;
        const auto v = parse(text);
        if (!v) {
            bad(section, text, expected);
            return std::nullopt;
        }
        return static_cast<double>(*v);
    };
    const QString wholeNumber = QStringLiteral("a whole number");

    const auto codeText = ini.value(QStringLiteral("code"), name);
    if (!codeText || codeText->trimmed().isEmpty())
        return fail(QStringLiteral("card \"%1\" has no code in section [code].").arg(name));
    const auto code = parseInteger(*codeText, 0, 255);
    if (!code)
        return bad(QStringLiteral("code"), *codeText,
                   QStringLiteral("a whole number from 0 to 255"));
    card->code = static_cast<std::int16_t>(*code);

    card->revert = ini.value(QStringLiteral("revert"), name, QStringLiteral("0"));
    card->text = ini.value(QStringLiteral("text"), name, QStringLiteral("0"));

    const auto runningTime = number(QStringLiteral("runningTime"), parseInt32, wholeNumber);
    if (!runningTime)
        return false;
    card->runningTime = static_cast<std::int32_t>(*runningTime);

    card->isTranslation = isTranslationCard(name);
    card->isRotation = isRotationCard(name);

    const QString decimal = QStringLiteral("a number");
    const auto target = number(QStringLiteral("target"), parseDecimal, decimal);
    if (!target)
        return false;
    const auto result = number(QStringLiteral("result"), parseDecimal, decimal);
    if (!result)
        return false;
    const auto value = number(QStringLiteral("value"), parseInt16, wholeNumber);
    if (!value)
        return false;
    card->target = *target;
    card->result = *result;
    card->value = *value;

    card->picture =
        mediaFile(programFolder_, QStringLiteral("image"),
                  ini.value(QStringLiteral("picture"), name, QString()) + QStringLiteral(".bmp"));
    card->sound =
        mediaFile(programFolder_, QStringLiteral("son"),
                  ini.value(QStringLiteral("sound"), name, QString()) + QStringLiteral(".wav"));

    const auto scrolling = number(QStringLiteral("scrolling"), parseInt16, wholeNumber);
    if (!scrolling)
        return false;
    card->scrolling = *scrolling != 0;
    card->scrollingCategory = ini.value(QStringLiteral("category"), name, QString());

    const bool corrected = !useCorrections_ || useCorrections_();
    if (!corrected) {
        card->trueValue = card->value;
    } else if (card->value != 0 && card->target != 0) {
        card->trueValue =
            card->value + (card->result - card->target) / (card->target / card->value);
    }

    const QString codeKey = QString::number(card->code);
    if (const CardRef other = listByCode_.find(codeKey))
        return fail(QStringLiteral("card \"%1\" has the code %2 in section [code], which card "
                                   "\"%3\" already has.")
                        .arg(name, codeKey, other->name));
    CardRef shared = std::move(card);
    listByName_.add(name, shared);
    listByCode_.add(codeKey, shared);
    return true;
}
