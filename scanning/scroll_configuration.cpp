#include "scroll_configuration.h"

#include "card_names.h"
#include "ini_file.h"
#include "numbers.h"

#include <algorithm>
#include <limits>

namespace {

const QString scrollingSection = QStringLiteral("scrolling");
const QString categorySection = QStringLiteral("category");
const QString scrollSection = QStringLiteral("scroll");

bool flagFrom(const QString& text) {
    const auto v = parseDecimal(text);
    return v && nearest(*v) != 0;
}

QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

ScrollConfiguration readScrollConfiguration(const IniFile& ini) {
    ScrollConfiguration config;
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
    return config;
}

WriteResult writeScrollConfiguration(IniFile& ini, const ScrollConfiguration& config) {
    const QStringList& names = allCardNames();
    for (int i = 0; i < names.size(); ++i) {
        const bool on = i < config.scrolling.size() && config.scrolling[i];
        if (WriteResult r = ini.setValue(scrollingSection, names[i], flagText(on)); !r)
            return r;
    }
    for (int i = 0; i < names.size(); ++i) {
        const QString category = config.categories.value(i);
        if (WriteResult r = ini.setValue(categorySection, names[i], category); !r)
            return r;
    }
    const ScanningOptions& o = config.options;
    const std::pair<const char*, QString> options[] = {
        {"useCategory", flagText(o.useCategory)}, {"autoReturn", flagText(o.autoReturn)},
        {"scrollingTime", o.scrollingTime},       {"soundMod", o.soundMod},
        {"confirmTime", o.confirmTime},           {"confirmMod", o.confirmMod}};
    for (const auto& [key, value] : options) {
        if (WriteResult r = ini.setValue(scrollSection, QString::fromLatin1(key), value); !r)
            return r;
    }
    return {};
}

std::optional<int> scrollIntervalFrom(const QString& text) {
    const auto v = parseInteger(text, 0, std::numeric_limits<std::int16_t>::max());
    if (!v)
        return std::nullopt;
    return static_cast<int>(*v);
}

std::int16_t confirmTimeFrom(const QString& text) {
    const auto v = parseDecimal(text);
    if (!v)
        return 1000;
    const double r = nearest(*v);
    const double clamped = std::clamp(r, double(std::numeric_limits<std::int16_t>::min()),
                                      double(std::numeric_limits<std::int16_t>::max()));
    return static_cast<std::int16_t>(clamped);
}
