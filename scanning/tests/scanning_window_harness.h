#pragma once

#include "recording_prompts.h"
#include "scanning_fakes.h"

#include "card_list.h"
#include "scrolling_mod.h"
#include "settings_store.h"
#include "test_settings.h"

#include <memory>

// The scanning window on a test settings file, with recording fakes around it.
struct ScanningWindowHarness {
    // Builds the catalogue from the settings file as it is now and shows the window.
    void showWindow() {
        cards = std::make_unique<cardListClass>(settings.path(), settings.folder());
        window = std::make_unique<Scrolling_Mod>(*cards, store, sender, settings.folder(), player);
        window->show();
    }

    TestSettings settings;
    SettingsStore store{settings.path()};
    RecordingCardSender sender;
    RecordingSoundPlayer player;
    RecordingPrompts prompts;
    std::unique_ptr<cardListClass> cards;
    std::unique_ptr<Scrolling_Mod> window;
};
