#include "scanning_prompts.h"

#include "scrolling_mod.h"

void ScanningPrompts::setScanningWindow(Scrolling_Mod* window) {
    window_ = window;
}

bool ScanningPrompts::scanningOpen() const {
    // A minimized scanning window would hide the notice from everyone.
    return window_ && window_->isOpen();
}

void ScanningPrompts::message(const QString& text, const QObject* context,
                              Acknowledged acknowledged) {
    // A notice that waits for nobody (the end of a stopped transmission) shows as an error does.
    if (!scanningOpen() || !acknowledged) {
        if (scanningOpen())
            return window_->showNotice(text);
        return otherwise_.message(text, context, std::move(acknowledged));
    }
    const QPointer<const QObject> owner(context);
    window_->askNotice(text, context,
                       [this, text, owner, bound = context != nullptr,
                        acknowledged = std::move(acknowledged)](bool answered) {
                           if (answered)
                               return acknowledged();
                           // The window was closed first: the notice waits in a box instead.
                           if (!bound || owner)
                               otherwise_.message(text, owner.data(), acknowledged);
                       });
}

void ScanningPrompts::error(const QString& text) {
    if (scanningOpen())
        window_->showNotice(text);
    else
        otherwise_.error(text);
}
