/*
 * A tool button that lists, in its menu, the serial ports a PortWatcher reports, badges ports that
 * appeared since they were last seen, and marks the line edit in red when it names a port that is
 * not present. The watcher's changed signal updates the badge, the tooltip and the field mark.
 * Opening the menu refreshes the watcher, rebuilds the menu and then marks its ports as seen.
 * Choosing an entry writes the port name into the field, and the field's textChanged signal
 * recomputes the mark.
 */
#include "com_ports_button.h"

#include "serial_line.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace {

const QString newMark = QStringLiteral(" (nouveau)");
const char* const listTip =
    QT_TRANSLATE_NOOP("ComPortsButton", "The serial ports present: choose the Ruvo's port");
constexpr int badgeSize = 10;

// The badge of the button while a new port waits to be seen; blank otherwise, so that the
// button keeps its size.
QIcon badge(bool shown) {
    QPixmap pixmap(badgeSize, badgeSize);
    pixmap.fill(Qt::transparent);
    if (shown) {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(20, 110, 30), 1));
        p.setBrush(QColor(50, 190, 60));
        p.drawEllipse(QRectF(0.5, 0.5, badgeSize - 1, badgeSize - 1));
    }
    return QIcon(pixmap);
}

} // namespace

ComPortsButton::ComPortsButton(QLineEdit& field, const PortList& list, QWidget* parent)
    : QToolButton(parent), field_(field), normalText_(field.palette().color(QPalette::Text)),
      watcher_(list, this) {
    setObjectName(QStringLiteral("Com_Ports"));
    setText(QStringLiteral("Ports"));
    setToolTip(tr(listTip));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(badgeSize, badgeSize));
    setIcon(badge(false));
    setPopupMode(QToolButton::InstantPopup);
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("Com_Ports_Menu"));
    setMenu(menu_);

    // A warning icon inside the field's trailing end, hidden until markField finds the named port
    // missing.
    missingMark_ = field_.addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning),
                                    QLineEdit::TrailingPosition);
    missingMark_->setObjectName(QStringLiteral("Com_Number_Missing"));
    missingMark_->setVisible(false);

    // The list is read afresh when it opens; what it shows then has been seen.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        // The refresh comes first so the menu lists current ports; markSeen comes last so fillMenu
        // still sees them as new.
        watcher_.refresh();
        fillMenu();
        watcher_.markSeen();
    });
    // The next opening then marks only the ports that are new at that time.
    connect(menu_, &QMenu::aboutToHide, this, [this] { markedInMenu_.clear(); });
    connect(&watcher_, &PortWatcher::changed, this, [this] {
        // An open list follows too; what appears in it is seen.
        if (menu_->isVisible()) {
            fillMenu();
            watcher_.markSeen();
        }
        showNewPorts();
        markField();
    });
    connect(&field_, &QLineEdit::textChanged, this, &ComPortsButton::markField);
    watcher_.start();
    markField();
}

QString ComPortsButton::captionOf(const QString& name) const {
    for (const PortInfo& p : watcher_.ports()) {
        if (p.name == name)
            return portCaption(p);
    }
    return name;
}

void ComPortsButton::fillMenu() {
    // A port that was new when the list opened stays marked while it is open.
    for (const QString& name : watcher_.newPorts()) {
        if (!markedInMenu_.contains(name))
            markedInMenu_.append(name);
    }
    menu_->clear();
    const std::optional<PortInfo> current = findPort(field_.text(), watcher_.ports());
    const auto add = [&](const PortInfo& port) {
        const bool isNew = markedInMenu_.contains(port.name);
        QAction* a = menu_->addAction(portCaption(port) + (isNew ? newMark : QString()));
        a->setObjectName(QStringLiteral("Com_Port_") + port.name);
        // Only the port of the field carries a tick, so the others stand plain.
        if (current && current->name == port.name) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (isNew) {
            QFont bold = a->font();
            bold.setBold(true);
            a->setFont(bold);
        }
        // The name is captured by value, because port may refer to the temporary returned by
        // virtualPortInfo.
        connect(a, &QAction::triggered, this, [this, name = port.name] { field_.setText(name); });
    };
    // A disabled placeholder; the virtual port is still added below the separator.
    if (watcher_.ports().isEmpty())
        menu_->addAction(QStringLiteral("Aucun port série"))->setEnabled(false);
    for (const PortInfo& port : watcher_.ports())
        add(port);
    menu_->addSeparator();
    add(virtualPortInfo());
}

void ComPortsButton::showNewPorts() {
    const QStringList& fresh = watcher_.newPorts();
    setIcon(badge(!fresh.isEmpty()));
    if (fresh.isEmpty()) {
        setToolTip(tr(listTip));
        pointedOut_.clear();
        return;
    }
    QStringList lines;
    for (const QString& name : fresh)
        lines.append(captionOf(name));
    const QString tip = (fresh.size() == 1 ? tr("New serial port: %1\nOpen this list to choose "
                                                "the Ruvo's port.")
                                           : tr("New serial ports: %1\nOpen this list to choose "
                                                "the Ruvo's port."))
                            .arg(lines.join(QStringLiteral(", ")));
    setToolTip(tip);
    // Said once for each port that appears, and only to a user who is looking at the console.
    bool unseen = false;
    // Example: with A already pointed out, fresh {A, B} shows the balloon for B; a later {A, B}
    // shows nothing. pointedOut_ is replaced even when the window is inactive, so ports that
    // appear then get only the tooltip.
    for (const QString& name : fresh)
        unseen = unseen || !pointedOut_.contains(name);
    pointedOut_ = fresh;
    if (unseen && window()->isActiveWindow() && isVisible())
        QToolTip::showText(mapToGlobal(QPoint(0, height())), tip, this);
}

void ComPortsButton::markField() {
    const QString text = field_.text();
    const Result<QString> port = parsePort(text);
    // Text that does not parse as a port is never marked; when nothing is missing, the empty tip
    // clears every tooltip.
    const bool missing = port && !findPort(text, watcher_.ports());
    QString tip;
    if (missing) {
        const QString device = portDeviceName(*port);
        // When the device name differs from what was typed, the message shows both.
        tip =
            device != text.trimmed()
                ? tr("The serial port \"%1\" (%2) is not present.\nPorts present:")
                      .arg(text.trimmed(), device)
                : tr("The serial port \"%1\" is not present.\nPorts present:").arg(text.trimmed());
        for (const PortInfo& p : watcher_.ports())
            tip += u'\n' + portCaption(p);
        // The virtual port is listed as it is in the menu.
        tip += u'\n' + portCaption(virtualPortInfo());
    }
    missingMark_->setVisible(missing);
    missingMark_->setToolTip(tip);
    field_.setToolTip(tip);
    field_.setAccessibleDescription(tip);
    QPalette palette = field_.palette();
    palette.setColor(QPalette::Text, missing ? QColor(180, 0, 0) : normalText_);
    field_.setPalette(palette);
}
