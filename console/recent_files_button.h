#pragma once

#include "recent_files.h"

#include <QToolButton>

#include <functional>

class QMenu;

// A button whose menu lists the recent files of a kind, the latest first, as read from the
// settings file when the menu opens; choosing one calls open with its path.
class RecentFilesButton : public QToolButton {
    Q_OBJECT
public:
    RecentFilesButton(RecentFiles& recent, RecentFiles::Kind kind,
                      std::function<void(const QString& path)> open, QWidget* parent = nullptr);

private:
    void fillMenu();

    RecentFiles& recent_;
    RecentFiles::Kind kind_;
    std::function<void(const QString&)> open_;
    QMenu* menu_ = nullptr;
};
