#pragma once

#include <QString>

// The folder that holds the program, its settings file and its media folder.
QString defaultProgramFolder();
// "Ruvo Manager.ini" in the program folder.
QString defaultSettingsPath();
inline const QString settingsFileName = QStringLiteral("Ruvo Manager.ini");

// A file of the media folder: programFolder/media/<kind>/<fileName>, with the platform's
// separators. kind is "image" for pictures and "son" for sounds.
QString mediaFile(const QString& programFolder, const QString& kind, const QString& fileName);
