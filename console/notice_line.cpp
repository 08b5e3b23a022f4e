/*
 * A one-line label that keeps one notice text per Kind and displays only the most urgent non-empty
 * one. setNotice stores a text and calls refresh. refresh adds the warning sign and dark red text
 * for Problem and Refusal, elides the line to the label's width, and puts the whole text in the
 * tool tip. Resizing elides it again.
 */
#include "notice_line.h"

#include <QResizeEvent>

namespace {

// The sign before a warning, and the colour of its text: dark red on the window's background.
const QString warningSign = QStringLiteral("\u26A0 ");
const QColor warningColour(0xa0, 0x00, 0x00);

} // namespace

NoticeLine::NoticeLine(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("Notice"));
    // Ignored width keeps a long notice from widening the window; Fixed height keeps the line's
    // room when it is empty.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setContentsMargins(6, 2, 6, 2);
    // The starting palette is kept so that refresh can restore normal colours once a warning is
    // gone.
    normal_ = palette();
}

void NoticeLine::setNotice(Kind kind, const QString& text) {
    // An unchanged text returns early, skipping the re-elision and palette work.
    if (notices_[kind] == text)
        return;
    notices_[kind] = text;
    refresh();
}

int NoticeLine::shownKind() const {
    // The scan runs from the highest kind down, so with Outcome and Problem both set, Problem (2)
    // wins. It gives -1 when every kind is empty.
    for (int kind = Refusal; kind >= Information; --kind) {
        if (!notices_[kind].isEmpty())
            return kind;
    }
    return -1;
}

QString NoticeLine::shown() const {
    const int kind = shownKind();
    return kind < 0 ? QString() : notices_[kind];
}

bool NoticeLine::showsWarning() const {
    return shownKind() > Outcome;
}

QSize NoticeLine::sizeHint() const {
    const QMargins m = contentsMargins();
    // The sign is always counted, so the hint is the same whether or not the notice is a warning.
    return {fontMetrics().horizontalAdvance(warningSign + shown()) + m.left() + m.right(),
            fontMetrics().height() + m.top() + m.bottom()};
}

QSize NoticeLine::minimumSizeHint() const {
    // A zero minimum width lets the window shrink the line; refresh elides to whatever width
    // remains.
    return {0, sizeHint().height()};
}

void NoticeLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    refresh();
}

void NoticeLine::refresh() {
    const QString text = shown();
    const QString line = showsWarning() ? warningSign + text : text;
    QPalette p = normal_;
    if (showsWarning())
        p.setColor(QPalette::WindowText, warningColour);
    setPalette(p);
    setToolTip(text);
    setAccessibleDescription(text);
    const QMargins m = contentsMargins();
    // Clamped at 0 so that a label narrower than its margins never passes a negative width.
    setText(fontMetrics().elidedText(line, Qt::ElideRight,
                                     std::max(0, width() - m.left() - m.right())));
}
