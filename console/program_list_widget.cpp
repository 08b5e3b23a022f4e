#include "program_list_widget.h"

#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>

ProgramListWidget::ProgramListWidget(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only the list's own entries are dragged onto it; files dropped on it go to the window.
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
}

int ProgramListWidget::dropRow(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return count();
    // Over the lower half of an entry, the entries go after it.
    return visualRect(index).center().y() <= pos.y() ? index.row() + 1 : index.row();
}

void ProgramListWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        emit removeRequested();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ProgramListWidget::startDrag(Qt::DropActions supportedActions) {
    (void)supportedActions;
    const QModelIndexList dragged = selectedIndexes();
    if (dragged.isEmpty())
        return;
    // The drop moves the entries through the program; the list removes nothing after the drag.
    auto* drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(dragged));
    drag->exec(Qt::MoveAction);
}

void ProgramListWidget::dropEvent(QDropEvent* event) {
    if (event->source() != this) {
        event->ignore();
        return;
    }
    const int row = dropRow(event->position().toPoint());
    // Copy, so that no view removes what the drop has moved.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit moveRequested(row);
}
