#pragma once

#include "result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class IniFile;

// A switch bounces for a few milliseconds; a shaking hand presses again within a few tenths of a
// second.
inline constexpr int defaultDebounceMs = 300;

// The scanning options, as the configuration window's controls hold them. The times, the delay
// and the two modes are kept as typed: they are read as numbers or compared at the moment of use.
struct ScanningOptions {
    bool useCategory = false;
    bool autoReturn = false;
    QString scrollingTime = QStringLiteral("1000");
    QString soundMod = QStringLiteral("Non");
    QString confirmTime = QStringLiteral("1000");
    QString confirmMod = QStringLiteral("Non");
    // The comforts of switch access:
    // - presses closer together than the debounce time count as one;
    // - a press within the grace time after a step acts on the element shown before it;
    // - the first card of a category entered stays this many scanning times;
    // - the learned key that also acts as the switch (empty: none);
    // - whether a pending confirmation shows the time left;
    // - whether the scanning window opens full screen;
    // - whether Escape pressed in the scanning window stops a transmission (off: a pupil's
    //   keyboard never stops the robot by accident).
    QString debounceTime = QString::number(defaultDebounceMs);
    QString graceTime = QStringLiteral("0");
    QString firstElementDelay = QStringLiteral("1");
    QString switchKey;
    bool showCountdown = true;
    bool fullScreen = false;
    bool escapeStops = false;

    friend bool operator==(const ScanningOptions&, const ScanningOptions&) = default;
};

// The whole scanning configuration: for every card, in catalogue order, whether it takes part
// and its category; then the options.
struct ScrollConfiguration {
    QList<bool> scrolling;
    QStringList categories;
    ScanningOptions options;

    friend bool operator==(const ScrollConfiguration&, const ScrollConfiguration&) = default;
};

// Reads the scanning keys, with their defaults for missing keys (a file without the keys of the
// comforts scans as before they existed, but for the debounce time). A flag is ticked when it
// holds a number other than 0; anything else leaves it unticked.
ScrollConfiguration readScrollConfiguration(const IniFile& ini);

// Stores the keys in their fixed order: the 91 flags, the 91 categories, the six options, then
// the comforts. Stops at the first value the file cannot hold.
Result<void> writeScrollConfiguration(IniFile& ini, const ScrollConfiguration& config);

// Each option text is checked for use: its value, or why it cannot be used (a sentence for the
// user that quotes the text).
// Times are whole numbers of milliseconds (a fraction is rounded to the nearest); "." and ","
// both separate decimals.
// The scanning time: 0 (the scanning stops) to 32,767. A text it refuses leaves the scanning
// timer's interval as it was.
Result<int> checkScrollingTime(const QString& text);
// The confirmation time: at most 32,767; 0 or less never counts down.
Result<int> checkConfirmTime(const QString& text);
// The debounce time: 0 (every press counts) to 32,767.
Result<int> checkDebounceTime(const QString& text);
// The grace time: 0 (none) to 32,767, and shorter than a usable scanning time other than 0.
Result<int> checkGraceTime(const QString& text, const QString& scrollingTime);
// The first-element delay: a number from 1 to 10.
Result<double> checkFirstElementDelay(const QString& text);

// The length of a confirmation for a confirmation time text: a whole number of milliseconds, a
// fraction rounded to the nearest. 0 or less never counts down. A time above 32,767 ms counts
// 32,767 (the most the countdown holds); an empty text or one that is not a number counts as the
// default 1000 ms.
std::int16_t confirmTimeFrom(const QString& text);

// The learned switch key: the text stored for a key (its portable name, such as "F5") and the
// key a stored text names (Qt::Key, 0 for none or an unknown name).
QString switchKeyText(int key);
int switchKeyFrom(const QString& text);
