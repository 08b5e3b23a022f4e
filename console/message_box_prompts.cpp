#include "message_box_prompts.h"

#include <QMessageBox>

void MessageBoxPrompts::message(const QString& text) {
    QMessageBox::information(owner_, applicationTitle, text, QMessageBox::Ok);
}

bool MessageBoxPrompts::confirm(const QString& text) {
    return QMessageBox::question(owner_, applicationTitle, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxPrompts::error(const QString& text) {
    QMessageBox::warning(owner_, applicationTitle, text, QMessageBox::Ok);
}
