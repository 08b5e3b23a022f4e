#include "message_box_prompts.h"

#include <QMessageBox>

namespace {

// Opens a box that deletes itself once closed; finished is called with the button that closed
// it, unless the context went first, which takes the box away.
void openBox(QWidget* owner, QMessageBox::Icon icon, const QString& text,
             QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
             const QObject* context, std::function<void(QMessageBox::StandardButton)> finished) {
    auto* box = new QMessageBox(icon, applicationTitle, text, buttons, owner);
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
    box->open();
}

} // namespace

void MessageBoxPrompts::message(const QString& text, const QObject* context,
                                Acknowledged acknowledged) {
    std::function<void(QMessageBox::StandardButton)> finished;
    if (acknowledged)
        finished = [acknowledged = std::move(acknowledged)](QMessageBox::StandardButton) {
            acknowledged();
        };
    openBox(owner_, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok, context,
            std::move(finished));
}

void MessageBoxPrompts::confirm(const QString& text, const QObject* context, Answered answered) {
    openBox(owner_, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
            QMessageBox::No, context,
            [answered = std::move(answered)](QMessageBox::StandardButton button) {
                if (answered)
                    answered(button == QMessageBox::Yes);
            });
}

void MessageBoxPrompts::askToSave(const QString& text, const QObject* context,
                                  UnsavedAnswered answered) {
    // Escape and the box's close button mean Cancel.
    openBox(owner_, QMessageBox::Warning, text,
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save,
            context, [answered = std::move(answered)](QMessageBox::StandardButton button) {
                if (!answered)
                    return;
                if (button == QMessageBox::Save)
                    answered(Unsaved::Save);
                else if (button == QMessageBox::Discard)
                    answered(Unsaved::Discard);
                else
                    answered(Unsaved::Cancel);
            });
}

void MessageBoxPrompts::error(const QString& text) {
    openBox(owner_, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok, nullptr, {});
}
