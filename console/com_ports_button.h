#pragma once

#include "serial_ports.h"

#include <QColor>
#include <QToolButton>

class QAction;
class QLineEdit;
class QMenu;

// The list of the ports present, beside the Com: field. Its menu offers every serial port with
// the adapter's description and maker, then the virtual robot; a choice writes the port's name
// into the field, which stores it as typing does. The list follows the ports while the console
// runs: a port that appears is pointed out on the button until the menu has been opened. The
// field is marked when the port it names is not present, and its tool tip then names the ports
// that are.
class ComPortsButton : public QToolButton {
    Q_OBJECT
public:
    // The field and the list must outlive the button.
    ComPortsButton(QLineEdit& field, const PortList& list, QWidget* parent = nullptr);

    PortWatcher& watcher() { return watcher_; }
    // The mark shown inside the field while the port it names is not present.
    QAction* missingMark() const { return missingMark_; }

private:
    void fillMenu();
    void showNewPorts();
    void markField();
    QString captionOf(const QString& name) const;

    QLineEdit& field_;
    QColor normalText_;
    PortWatcher watcher_;
    QMenu* menu_ = nullptr;
    QAction* missingMark_ = nullptr;
    QStringList pointedOut_;   // the new ports the user has been told of
    QStringList markedInMenu_; // the ports marked new in the open list
};
