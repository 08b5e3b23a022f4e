#pragma once

#include "card_list.h"
#include "com.h"
#include "line.h"
#include "settings_store.h"

// What the console holds while it runs: the settings file, the card catalogue, the segments of
// the last converted drawing and the choice of serial port. One object, owned by the program
// and handed by reference to the windows that need it.
struct ConsoleState {
    ConsoleState(const ConsoleState&) = delete;
    ConsoleState& operator=(const ConsoleState&) = delete;
    // A settings file that cannot be read is the settings' problem from the start.
    ConsoleState(const QString& settingsPath, const QString& programFolder)
        : settings(settingsPath), programFolder(programFolder),
          cardList(settingsPath, programFolder, [this] { return useCorrections; }) {
        settings.checkReadable();
    }

    SettingsStore settings;
    QString programFolder;
    bool useCorrections = true; // the "Utiliser corrections" box; read by every rebuild
    cardListClass cardList;
    LineList lineList; // the segments of the last "Generer commandes"
    // The texts of the Com_Number and Combo_Com_Setting fields, applied by every batch.
    PortChoice port{defaultPort, defaultLineSettings};
};
