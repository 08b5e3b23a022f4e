#pragma once

#include <QLabel>

#include <array>

// The line at the foot of the main window for what the user should know without a message box,
// which would take the next keystroke away. It holds one notice of each kind and shows the most
// urgent one; a notice too long for the line ends in "…", and the whole text is in the tool tip.
// The line keeps its room when it is empty, so the window does not change size.
class NoticeLine : public QLabel {
    Q_OBJECT
public:
    enum Kind {
        Information, // which settings file the console uses
        Outcome,     // what the last transmission or save did: what the robot waits for
        Problem,     // the settings file cannot be read, or a write failed
        Refusal,     // the console cannot do what was just asked (close during a transmission)
    };

    explicit NoticeLine(QWidget* parent = nullptr);

    // Sets or, with an empty text, takes away the notice of a kind.
    void setNotice(Kind kind, const QString& text);
    QString notice(Kind kind) const { return notices_[kind]; }
    // The notice on display, whole; empty when there is none.
    QString shown() const;
    bool showsWarning() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int shownKind() const;
    void refresh();

    std::array<QString, 4> notices_;
    QPalette normal_;
};
