#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class IniFile;
struct WriteResult;

// The six scanning options, as the configuration window's controls hold them. The times and the
// two modes are kept as typed: they are read as numbers or compared at the moment of use.
struct ScanningOptions {
    bool useCategory = false;
    bool autoReturn = false;
    QString scrollingTime = QStringLiteral("1000");
    QString soundMod = QStringLiteral("Non");
    QString confirmTime = QStringLiteral("1000");
    QString confirmMod = QStringLiteral("Non");
};

// The whole scanning configuration: for every card, in catalogue order, whether it takes part
// and its category; then the options.
struct ScrollConfiguration {
    QList<bool> scrolling;
    QStringList categories;
    ScanningOptions options;
};

// Reads the scanning keys, with their defaults for missing keys. A flag is ticked when it holds
// a number other than 0; anything else leaves it unticked.
ScrollConfiguration readScrollConfiguration(const IniFile& ini);

// Stores the 188 keys in their fixed order: the 91 flags, the 91 categories, then the six
// options. Stops at the first value the file cannot hold.
WriteResult writeScrollConfiguration(IniFile& ini, const ScrollConfiguration& config);

// The scanning timer's interval for a scanning time text: a whole number of milliseconds from 0
// (timer stopped) to 32,767, a fraction rounded to the nearest. Nothing for an empty text, a
// text that is not a number, or a number out of that range: the interval then stays as it was.
std::optional<int> scrollIntervalFrom(const QString& text);

// The length of a confirmation for a confirmation time text: a whole number of milliseconds, a
// fraction rounded to the nearest. 0 or less never counts down. A time above 32,767 ms counts
// 32,767 (the most the countdown holds); an empty text or one that is not a number counts as the
// default 1000 ms.
std::int16_t confirmTimeFrom(const QString& text);
