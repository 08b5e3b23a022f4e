#include "message_box_prompts.h"

#include <QMessageBox>

void MessageBoxPrompts::message(const QString& text) {
    QMessageBox::information(owner_, applicationTitle, text, QMessageBox::Ok);
}

void MessageBoxPrompts::error(const QString& text) {
    QMessageBox::warning(owner_, applicationTitle, text, QMessageBox::Ok);
}
