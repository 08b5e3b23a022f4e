/*
 * showModalToOwner shows a dialog without Qt modality and gives it an OwnerBlock child. The block
 * filters every event of the application and, while the dialog is visible, swallows input aimed at
 * the owner's top-level window. Presses and window-system close requests also raise the dialog;
 * other input is simply dropped. Because the block is the dialog's child, it and its filter go
 * away with the dialog.
 */
#include "owner_modality.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QShortcut>
#include <QWindow>

namespace {

// Takes away the input of the owner's window while the dialog lives; it is the dialog's child.
class OwnerBlock : public QObject {
public:
    OwnerBlock(QDialog* dialog, QWidget* owner) : QObject(dialog), dialog_(dialog), owner_(owner) {
        // The filter is application-wide because input reaches each widget of the owner, and the
        // owner's QWindow, separately.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Everything passes once the owner is gone, while the dialog is hidden, or when the target
        // is outside the owner's window.
        if (!owner_ || !dialog_->isVisible() || !belongsToOwner(watched))
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::ContextMenu:
            bringDialogUp();
            return true;
        case QEvent::Close:
            // The window system's close button of the owner; the program's own closing passes.
            if (!event->spontaneous() || !watched->isWindowType())
                return false;
            // The event is ignored as well as filtered, so the window is not closed.
            event->ignore();
            bringDialogUp();
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        // Paint, resize, focus and other non-input events still reach the owner, so it keeps
        // drawing behind the dialog.
        default:
            return false;
        }
    }

private:
    bool belongsToOwner(QObject* watched) const {
        // The window system's events reach the owner's window before its widgets.
        if (auto* window = qobject_cast<QWindow*>(watched))
            return window == owner_->windowHandle();
        if (auto* shortcut = qobject_cast<QShortcut*>(watched))
            watched = shortcut->parent();
        const auto* widget = qobject_cast<QWidget*>(watched);
        // The dialog is a window of its own, so its widgets' window() is the dialog and their
        // input is never blocked.
        return widget && widget->window() == owner_;
    }

    void bringDialogUp() {
        dialog_->raise();
        dialog_->activateWindow();
    }

    QDialog* dialog_;
    QPointer<QWidget> owner_;
};

} // namespace

void showModalToOwner(QDialog* dialog) {
    // Cancels any Qt modality, which would also block windows kept above the owner.
    dialog->setWindowModality(Qt::NonModal);
    // A dialog without a parent widget is shown with nothing blocked.
    if (QWidget* parent = dialog->parentWidget())
        new OwnerBlock(dialog, parent->window());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
