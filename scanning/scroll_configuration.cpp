/*
 * Converts the scanning sections of the settings file to and from a ScrollConfiguration and checks
 * the option texts the user types. Reading takes one flag and one category text for each name in
 * allCardNames, then the scroll options, each with a fallback when its key is missing; writing
 * stores the same keys back and stops at the first failed write. The millisecond checks share
 * checkMilliseconds, which accepts a whole number within a range or returns a translated message
 * naming the problem and the accepted range. Options stay text, so they are checked where used,
 * while confirmTimeFrom and switchKeyFrom convert leniently.
 */
#include "scroll_configuration.h"

#include "card_names.h"
#include "ini_file.h"
#include "numbers.h"

#include <QCoreApplication>
#include <QKeySequence>

#include <algorithm>
#include <limits>

namespace {

// The texts of this file, translated in the context "ScrollConfiguration".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ScrollConfiguration)
};

// One flag per card, one category name per card, and the scanning options.
const QString scrollingSection = QStringLiteral("scrolling");
const QString categorySection = QStringLiteral("category");
const QString scrollSection = QStringLiteral("scroll");

bool flagFrom(const QString& text) {
    // A text that parses as a decimal whose nearest whole value is not zero is on; unparseable
    // text is off.
    const auto v = parseDecimal(text);
    return v && nearest(*v) != 0;
}

QString flagText(bool on) {
    // Written as 1 or 0, which flagFrom reads back to the same value.
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// 32767: millisecond options must fit a signed 16-bit count.
constexpr int maxMs = std::numeric_limits<std::int16_t>::max();

// A whole number of milliseconds within [minimum, maximum], or the problem with the text.
// empty and unusable begin the message, for an empty text and for another one ("%1").
Result<int> checkMilliseconds(const QString& text, int minimum, int maximum, const QString& empty,
                              const QString& unusable, const QString& range) {
    if (const auto v = parseInteger(text, minimum, maximum))
        return static_cast<int>(*v);
    // Example: "-5" as scanning time gives the unusable message with -5 filled in, followed by the
    // range text.
    const QString problem = text.trimmed().isEmpty() ? empty : unusable.arg(text);
    return Failure(problem + Tr::tr("give a whole number of milliseconds %1.").arg(range));
}

} // namespace

ScrollConfiguration readScrollConfiguration(const IniFile& ini) {
    ScrollConfiguration config;
    // Missing card keys read as off and as no category; both lists follow allCardNames order, as
    // writeScrollConfiguration expects.
    for (const QString& name : allCardNames())
        config.scrolling.append(flagFrom(ini.value(scrollingSection, name, QStringLiteral("0"))));
    for (const QString& name : allCardNames())
        config.categories.append(ini.value(categorySection, name, QString()));
    ScanningOptions& o = config.options;
    const auto option = [&](const char* key, const QString& fallback) {
        return ini.value(scrollSection, QString::fromLatin1(key), fallback);
    };
    o.useCategory = flagFrom(option("useCategory", QStringLiteral("0")));
    o.autoReturn = flagFrom(option("autoReturn", QStringLiteral("0")));
    o.scrollingTime = option("scrollingTime", QStringLiteral("1000"));
    o.soundMod = option("soundMod", QStringLiteral("Non"));
    o.confirmTime = option("confirmTime", QStringLiteral("1000"));
    o.confirmMod = option("confirmMod", QStringLiteral("Non"));
    // These options fall back to the ScanningOptions defaults instead of fixed texts.
    o.debounceTime = option("debounceTime", o.debounceTime);
    o.graceTime = option("graceTime", o.graceTime);
    o.firstElementDelay = option("firstElementDelay", o.firstElementDelay);
    o.switchKey = option("switchKey", o.switchKey);
    o.showCountdown = flagFrom(option("showCountdown", flagText(o.showCountdown)));
    o.fullScreen = flagFrom(option("fullScreen", flagText(o.fullScreen)));
    o.escapeStops = flagFrom(option("escapeStops", flagText(o.escapeStops)));
    return config;
}

Result<void> writeScrollConfiguration(IniFile& ini, const ScrollConfiguration& config) {
    const QStringList& names = allCardNames();
    for (int i = 0; i < names.size(); ++i) {
        // Lists shorter than the card names write off and an empty category for the remaining
        // cards.
        const bool on = i < config.scrolling.size() && config.scrolling[i];
        if (Result<void> r = ini.setValue(scrollingSection, names[i], flagText(on)); !r)
            return r;
    }
    for (int i = 0; i < names.size(); ++i) {
        const QString category = config.categories.value(i);
        if (Result<void> r = ini.setValue(categorySection, names[i], category); !r)
            return r;
    }
    const ScanningOptions& o = config.options;
    const std::pair<const char*, QString> options[] = {{"useCategory", flagText(o.useCategory)},
                                                       {"autoReturn", flagText(o.autoReturn)},
                                                       {"scrollingTime", o.scrollingTime},
                                                       {"soundMod", o.soundMod},
                                                       {"confirmTime", o.confirmTime},
                                                       {"confirmMod", o.confirmMod},
                                                       {"debounceTime", o.debounceTime},
                                                       {"graceTime", o.graceTime},
                                                       {"firstElementDelay", o.firstElementDelay},
                                                       {"switchKey", o.switchKey},
                                                       {"showCountdown", flagText(o.showCountdown)},
                                                       {"fullScreen", flagText(o.fullScreen)},
                                                       {"escapeStops", flagText(o.escapeStops)}};
    // The first failed write is returned; keys written before it stay written.
    for (const auto& [key, value] : options) {
        if (Result<void> r = ini.setValue(scrollSection, QString::fromLatin1(key), value); !r)
            return r;
    }
    return {};
}

Result<int> checkScrollingTime(const QString& text) {
    // 0 is accepted and stops the scanning, since setScrollTime then cancels the step.
    return checkMilliseconds(text, 0, maxMs, Tr::tr("The scanning time is empty: "),
                             Tr::tr("The scanning time \"%1\" cannot be used: "),
                             Tr::tr("from 0 (the scanning stops) to 32767"));
}

Result<int> checkConfirmTime(const QString& text) {
    // Accepts down to -32768; 0 or less means the question has no timeout.
    return checkMilliseconds(
        text, std::numeric_limits<std::int16_t>::min(), maxMs,
        Tr::tr("The confirmation time is empty: "),
        Tr::tr("The confirmation time \"%1\" cannot be used: "),
        Tr::tr("up to 32767 (0 or less: the question waits for the second press)"));
}

Result<int> checkDebounceTime(const QString& text) {
    return checkMilliseconds(text, 0, maxMs, Tr::tr("The debounce time is empty: "),
                             Tr::tr("The debounce time \"%1\" cannot be used: "),
                             Tr::tr("from 0 (every press counts) to 32767"));
}

Result<int> checkGraceTime(const QString& text, const QString& scrollingTime) {
    const Result<int> grace = checkMilliseconds(text, 0, maxMs, Tr::tr("The grace time is empty: "),
                                                Tr::tr("The grace time \"%1\" cannot be used: "),
                                                Tr::tr("from 0 (none) to 32767"));
    // The comparison is made only when both values are valid and positive: grace 500 with a
    // scanning time of 400 fails, 300 with 400 passes, any grace with 0 passes.
    const Result<int> interval = checkScrollingTime(scrollingTime);
    if (grace && *grace > 0 && interval && *interval > 0 && *grace >= *interval)
        return Failure(Tr::tr("The grace time (%1 ms) must be shorter than the scanning time "
                              "(%2 ms).")
                           .arg(*grace)
                           .arg(*interval));
    return grace;
}

Result<double> checkFirstElementDelay(const QString& text) {
    const auto v = parseDecimal(text);
    // A multiple of the scanning time from 1 to 10 inclusive, such as 1.5.
    if (v && *v >= 1 && *v <= 10)
        return *v;
    const QString problem =
        text.trimmed().isEmpty()
            ? Tr::tr("The first-element delay is empty: ")
            : Tr::tr("The first-element delay \"%1\" cannot be used: ").arg(text);
    return Failure(problem + Tr::tr("give a number from 1 to 10."));
}

std::int16_t confirmTimeFrom(const QString& text) {
    const auto v = parseDecimal(text);
    // Unparseable text gives 1000.
    if (!v)
        return 1000;
    const double r = nearest(*v);
    // Rounded and clamped to the 16-bit range: 40000 becomes 32767 and -1e6 becomes -32768.
    const double clamped = std::clamp(r, double(std::numeric_limits<std::int16_t>::min()),
                                      double(std::numeric_limits<std::int16_t>::max()));
    return static_cast<std::int16_t>(clamped);
}

QString switchKeyText(int key) {
    // 0 stands for no key and gives empty text; the portable form does not depend on the locale.
    return key == 0 ? QString() : QKeySequence(key).toString(QKeySequence::PortableText);
}

int switchKeyFrom(const QString& text) {
    if (text.trimmed().isEmpty())
        return 0;
    const QKeySequence sequence =
        QKeySequence::fromString(text.trimmed(), QKeySequence::PortableText);
    // Only a single-key sequence is accepted; empty, multi-key or unknown text gives 0, no key.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return 0;
    return sequence[0].key();
}
