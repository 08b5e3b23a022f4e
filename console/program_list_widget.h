#pragma once

#include <QListWidget>

// The card program's list: several entries can be selected (Shift and Ctrl with a click), the
// Delete key asks to remove them, and dragging them within the list asks to move them. The list
// changes nothing itself: the window applies the request to the program and shows it again.
class ProgramListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit ProgramListWidget(QWidget* parent = nullptr);

    // The place a drop at pos (in the viewport) puts the dragged entries: before that entry, or
    // count() for the end.
    int dropRow(const QPoint& pos) const;

signals:
    void removeRequested();
    // The selected entries are to go before entry row (count(): to the end).
    void moveRequested(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dropEvent(QDropEvent* event) override;
};
