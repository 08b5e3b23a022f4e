#include "scanning_prompts.h"

#include "scrolling_mod.h"

void ScanningPrompts::setScanningWindow(Scrolling_Mod* window) {
    window_ = window;
}

bool ScanningPrompts::scanningOpen() const {
    // A minimized scanning window would hide the notice from everyone.
    return window_ && window_->isVisible() && !window_->isMinimized();
}

void ScanningPrompts::message(const QString& text) {
    if (scanningOpen() && window_->waitForNotice(text))
        return;
    otherwise_.message(text);
}

void ScanningPrompts::error(const QString& text) {
    if (scanningOpen())
        window_->showNotice(text);
    else
        otherwise_.error(text);
}
