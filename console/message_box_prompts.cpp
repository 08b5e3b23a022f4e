#include "message_box_prompts.h"

#include <QScreen>

namespace {

// Where a box of that size goes beside the area kept clear, on the owner's screen: on the side
// with more room, level with the owner's centre; nothing when neither side has room.
std::optional<QPoint> besideKeptClear(const QWidget* owner, const QSize& size, const QRect& clear) {
    const QScreen* screen = owner->screen();
    if (!screen)
        return std::nullopt;
    const QRect free = screen->availableGeometry();
    const QRect ownerFrame = owner->isVisible() ? owner->frameGeometry() : free;
    constexpr int gap = 12;
    // Room for the frame the window system adds around the box.
    const QSize framed = size + QSize(16, 40);
    const int left = clear.left() - free.left() - gap;
    const int right = free.right() - clear.right() - gap;
    if (std::max(left, right) < framed.width())
        return std::nullopt;
    const int x = right >= left ? clear.right() + gap : clear.left() - gap - framed.width();
    const int y = std::clamp(ownerFrame.center().y() - framed.height() / 2, free.top(),
                             free.bottom() - framed.height());
    return QPoint(x, y);
}

} // namespace

// Opens a box that deletes itself once closed; finished is called with the button that closed
// it, unless the context went first, which takes the box away.
void MessageBoxPrompts::openBox(QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton, const QObject* context,
                                std::function<void(QMessageBox::StandardButton)> finished) const {
    auto* box = new QMessageBox(icon, applicationTitle, text, buttons, owner_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultButton(defaultButton);
    if (context) {
        QObject::connect(context, &QObject::destroyed, box, [box] {
            QObject::disconnect(box, &QMessageBox::finished, nullptr, nullptr);
            box->close();
        });
    }
    if (finished) {
        QObject::connect(box, &QMessageBox::finished, box, [box, finished = std::move(finished)] {
            const QMessageBox::StandardButton button = box->standardButton(box->clickedButton());
            finished(button);
        });
    }
    // The owner comes back in front once the box has gone.
    if (owner_) {
        QObject::connect(box, &QMessageBox::finished, owner_.data(), [owner = owner_] {
            if (owner && owner->isVisible()) {
                owner->raise();
                owner->activateWindow();
            }
        });
    }
    const QRect clear = keptClear_ ? keptClear_() : QRect();
    if (owner_ && !clear.isEmpty()) {
        box->ensurePolished();
        box->adjustSize();
        if (const auto at = besideKeptClear(owner_, box->size(), clear))
            box->move(*at);
    }
    box->open();
}

void MessageBoxPrompts::message(const QString& text, const QObject* context,
                                Acknowledged acknowledged) {
    std::function<void(QMessageBox::StandardButton)> finished;
    if (acknowledged)
        finished = [acknowledged = std::move(acknowledged)](QMessageBox::StandardButton) {
            acknowledged();
        };
    openBox(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok, context,
            std::move(finished));
}

void MessageBoxPrompts::confirm(const QString& text, const QObject* context, Answered answered) {
    openBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
            context, [answered = std::move(answered)](QMessageBox::StandardButton button) {
                if (answered)
                    answered(button == QMessageBox::Yes);
            });
}

void MessageBoxPrompts::error(const QString& text) {
    openBox(QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok, nullptr, {});
}
