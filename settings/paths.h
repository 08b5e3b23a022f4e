#pragma once

#include <QString>

// The settings file's name, beside the program or in the user's configuration folder (see
// settings_location.h).
inline const QString settingsFileName = QStringLiteral("Ruvo Manager.ini");

// A file of the media folder: programFolder/media/<kind>/<fileName>, with the platform's
// separators. programFolder is the folder of the shipped files (see shippedFilesFolder); kind is
// "image" for pictures and "son" for sounds.
QString mediaFile(const QString& programFolder, const QString& kind, const QString& fileName);
