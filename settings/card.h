#pragma once

#include <QString>

#include <cstdint>
#include <memory>

// One card: one robot command, as the settings file defines it.
struct CardClass {
    QString name;
    std::int16_t code = 0;        // the byte sent to the robot
    QString revert;               // the card that undoes this one; empty when none
    QString text;                 // description shown to the user
    std::int32_t runningTime = 0; // ms to wait after sending; -1: not waited for
    bool isRotation = false;
    bool isTranslation = false;
    double target = 0;    // nominal total of the calibration run
    double result = 0;    // measured total of the calibration run
    double value = 0;     // nominal step, signed (cm or degrees)
    double trueValue = 0; // step corrected by calibration
    QString picture;      // full path of the bitmap
    QString sound;        // full path of the wave file
    bool scrolling = false;
    QString scrollingCategory;
};

// Records are shared, never copied: a rebuild of the catalogue makes new records, and whoever
// still holds an older one keeps it unchanged.
using CardRef = std::shared_ptr<const CardClass>;
