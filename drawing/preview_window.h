#pragma once

#include "line.h"
#include "preview.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class UserPrompts;

// The square area the preview is painted in. It repaints its picture whenever the window
// system asks, so the drawing survives being covered or moved.
class PreviewZone : public QWidget {
    Q_OBJECT
public:
    explicit PreviewZone(QWidget* parent = nullptr);
    void setPicture(std::optional<PreviewPicture> picture);
    const std::optional<PreviewPicture>& picture() const { return picture_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<PreviewPicture> picture_;
};

// "Aperçu": what the robot will draw, next to the drawing as planned.
class Preview : public QWidget {
    Q_OBJECT
public:
    // lines: the console's segment list of the last conversion; sizeText: the text of the
    // drawing size box at the moment of drawing.
    Preview(const LineList& lines, std::function<QString()> sizeText, UserPrompts& prompts,
            QWidget* parent = nullptr);

    // Draws the segment list again with the current size and boxes.
    void drawPreview(const LineList& lines);
    PreviewLayers layers() const;
    // Whether the drawing keeps the lines that filled shapes hide ("Traits cachés").
    bool keepsHiddenLines() const;
    // The times of the drawing's transmission and of its drawing by the robot, under the boxes;
    // nothing when empty.
    void showEstimate(const QString& text);
    PreviewZone* zone() const { return zone_; }

signals:
    // The choice of "Traits cachés" changed: the drawing must be converted again.
    void hiddenLinesChanged();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void redraw() { drawPreview(lines_); }

    const LineList& lines_;
    std::function<QString()> sizeText_;
    UserPrompts& prompts_;
    PreviewZone* zone_;
    QCheckBox* checkImage_;
    QCheckBox* checkReal_;
    QCheckBox* checkInterLine_;
    QCheckBox* checkHidden_;
    QLabel* estimate_;
};
