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
//
// "Traits cachés" says whether the drawing shown keeps the lines that filled shapes hide. A
// click on it asks for the drawing converted the other way (hiddenLinesChanged): the box shows
// that choice while the conversion runs, and the drawing's own again when no new drawing came
// of it (see takeBackHiddenLinesChoice).
class Preview : public QWidget {
    Q_OBJECT
public:
    // lines: the console's segment list of the last conversion; sizeText: the text of the
    // drawing size box at the moment of drawing.
    Preview(const LineList& lines, std::function<QString()> sizeText, UserPrompts& prompts,
            QWidget* parent = nullptr);

    // Where the window's own errors are said from now on.
    void setPrompts(UserPrompts& prompts) { prompts_ = &prompts; }
    UserPrompts& prompts() const { return *prompts_; }

    // Draws the segment list again with the current size and boxes.
    void drawPreview(const LineList& lines);
    PreviewLayers layers() const;
    // Whether the drawing keeps the lines that filled shapes hide ("Traits cachés"): the choice
    // for the next conversion.
    bool keepsHiddenLines() const;
    // The drawing shown from now on was converted with the hidden lines kept or removed; the
    // box says so.
    void setDrawnWithHiddenLines(bool kept);
    // The box shows again how the drawing shown was converted: a choice that gave no new drawing
    // (its conversion failed or was cancelled, or none could start) is taken back.
    void takeBackHiddenLinesChoice();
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
    UserPrompts* prompts_;
    PreviewZone* zone_;
    QCheckBox* checkImage_;
    QCheckBox* checkReal_;
    QCheckBox* checkInterLine_;
    QCheckBox* checkHidden_;
    bool drawnWithHiddenLines_ = false;
    QLabel* estimate_;
};
