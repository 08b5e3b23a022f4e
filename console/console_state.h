#pragma once

#include "card_list.h"
#include "line.h"
#include "settings_store.h"

// What the console holds while it runs: the settings file, the card catalogue, the segments of
// the last converted drawing and the choice of serial port. One object, owned by the program
// and handed by reference to the windows that need it.
struct ConsoleState {
    ConsoleState(const ConsoleState&) = delete;
    ConsoleState& operator=(const ConsoleState&) = delete;
    ConsoleState(const QString& settingsPath, const QString& programFolder)
        : settings(settingsPath), programFolder(programFolder),
          cardList(settingsPath, programFolder, [this] { return useCorrections; }) {}

    SettingsStore settings;
    QString programFolder;
    bool useCorrections = true; // the "Utiliser corrections" box; read by every rebuild
    cardListClass cardList;
    LineList lineList;                       // the segments of the last "Generer commandes"
    QString comNumber = QStringLiteral("1"); // the Com_Number field
    QString comSetting = QStringLiteral("1200,N,8,2"); // the Combo_Com_Setting text
};
