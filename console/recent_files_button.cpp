/*
 * A tool button whose menu is rebuilt from RecentFiles each time it is about to open, so changes
 * made by another console or another call appear without any notice to the button. Choosing an
 * entry calls the open callback with the stored path.
 */
#include "recent_files_button.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

RecentFilesButton::RecentFilesButton(RecentFiles& recent, RecentFiles::Kind kind,
                                     std::function<void(const QString& path)> open, QWidget* parent)
    : QToolButton(parent), recent_(recent), kind_(kind), open_(std::move(open)) {
    setText(QStringLiteral("Récents"));
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    menu_ = new QMenu(this);
    setMenu(menu_);
    // The menu's entries are built here, on each opening, not once.
    connect(menu_, &QMenu::aboutToShow, this, &RecentFilesButton::fillMenu);
}

void RecentFilesButton::fillMenu() {
    // Drops the actions of the previous opening before the new ones are added.
    menu_->clear();
    const QStringList files = recent_.files(kind_);
    if (files.isEmpty())
        menu_->addAction(QStringLiteral("Aucun fichier récent"))->setEnabled(false);
    int number = 0;
    for (const QString& path : files) {
        // "&1 carre.ruvop": the digit is the menu's key; the whole path is in the tool tip.
        const QString name = QFileInfo(path).fileName().replace(u'&', QStringLiteral("&&"));
        QAction* action = menu_->addAction(QStringLiteral("&%1 %2").arg(++number).arg(name));
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
        // The path is captured by value, so the action keeps its own path whatever the list
        // becomes.
        connect(action, &QAction::triggered, this, [this, path] {
            if (open_)
                open_(path);
        });
    }
    menu_->setToolTipsVisible(true);
}
