/*
 * Builds the "Aperçu" window: a fixed-size zone that paints a PreviewPicture, with check boxes
 * under it for the layers and for hidden lines, and a label for the time estimate. The window
 * holds the console's segment list by reference and, on each redraw, reads the size text and the
 * boxes again, plans a picture and hands it to the zone. The layer boxes and clicks trigger
 * redraws. The hidden-lines box only emits hiddenLinesChanged, and its state is later confirmed or
 * taken back through setDrawnWithHiddenLines and takeBackHiddenLinesChoice.
 */
#include "preview_window.h"

#include "prompts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

QCheckBox* layerBox(const char* name, const QString& caption, bool checked,
                    const QColor& background) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    if (background.isValid()) {
        // A button paints its background in the Button role; this one takes the window's, in
        // the colour of its lines, so that the boxes are the preview's legend.
        box->setBackgroundRole(QPalette::Window);
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, background);
        p.setColor(QPalette::WindowText, Qt::black);
        box->setPalette(p);
    }
    return box;
}

} // namespace

PreviewZone::PreviewZone(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PreviewZone"));
    // paintEvent covers every pixel, with the picture cleared to white or plain white, so Qt does
    // not need to erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewZone::setPicture(std::optional<PreviewPicture> picture) {
    picture_ = std::move(picture);
    update();
}

void PreviewZone::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (picture_)
        paintPreview(painter, rect(), *picture_);
    else
        painter.fillRect(rect(), Qt::white);
}

void PreviewZone::mouseReleaseEvent(QMouseEvent* event) {
    // The click counts only if the button is released inside the zone, so dragging off it cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

Preview::Preview(const LineList& lines, std::function<QString()> sizeText, UserPrompts& prompts,
                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      lines_(lines), sizeText_(std::move(sizeText)), prompts_(&prompts) {
    setObjectName(QStringLiteral("Preview"));
    setWindowTitle(QStringLiteral("Aperçu"));

    zone_ = new PreviewZone;
    zone_->setFixedSize(previewAreaSide, previewAreaSide);
    checkImage_ = layerBox("CheckImage", QStringLiteral("Afficher l'image"), true, {});
    checkReal_ =
        layerBox("CheckReal", QStringLiteral("Afficher l'aperçu"), true, QColor(255, 0, 0));
    checkInterLine_ =
        layerBox("CheckInterLine", QStringLiteral("Afficher les lignes non dessinées"), false,
                 QColor(0, 255, 0));
    // This box uses no legend colour, because it chooses how the next conversion runs rather than
    // a layer to show.
    checkHidden_ = layerBox("CheckHiddenLines", QStringLiteral("Traits cachés"), false, {});
    checkHidden_->setToolTip(tr("Draw also the lines that filled shapes cover in the "
                                "picture; unticked, the Ruvo draws only "
                                "what the picture shows"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(zone_);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(checkImage_);
    boxes->addWidget(checkReal_);
    boxes->addWidget(checkInterLine_);
    boxes->addWidget(checkHidden_);
    boxes->addStretch();
    layout->addLayout(boxes);
    estimate_ = new QLabel;
    estimate_->setObjectName(QStringLiteral("PreviewEstimate"));
    estimate_->setToolTip(tr("The time to send this drawing and the time the Ruvo "
                             "needs to draw it"));
    // The window keeps its size whether or not a time is shown.
    QSizePolicy keepRoom = estimate_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    estimate_->setSizePolicy(keepRoom);
    estimate_->setVisible(false);
    layout->addWidget(estimate_);
    // SetFixedSize holds the window at its layout's size hint, so it cannot be resized around the
    // fixed zone.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Only the three layer boxes redraw; the hidden-lines box instead asks for a new conversion.
    for (QCheckBox* box : {checkImage_, checkReal_, checkInterLine_})
        connect(box, &QCheckBox::clicked, this, &Preview::redraw);
    connect(zone_, &PreviewZone::clicked, this, &Preview::redraw);
    connect(checkHidden_, &QCheckBox::clicked, this, &Preview::hiddenLinesChanged);
}

PreviewLayers Preview::layers() const {
    return {checkImage_->checkState() == Qt::Checked, checkReal_->checkState() == Qt::Checked,
            checkInterLine_->checkState() == Qt::Checked};
}

bool Preview::keepsHiddenLines() const {
    return checkHidden_->isChecked();
}

void Preview::setDrawnWithHiddenLines(bool kept) {
    drawnWithHiddenLines_ = kept;
    // drawnWithHiddenLines_ is what takeBackHiddenLinesChoice restores when a requested conversion
    // yields no drawing.
    checkHidden_->setChecked(kept);
}

void Preview::takeBackHiddenLinesChoice() {
    checkHidden_->setChecked(drawnWithHiddenLines_);
}

void Preview::showEstimate(const QString& text) {
    estimate_->setText(text);
    estimate_->setVisible(!text.isEmpty());
}

void Preview::drawPreview(const LineList& lines) {
    // The size text is read at draw time, in the default locale, so edits to the size box apply at
    // the next redraw.
    Result<PreviewPicture> planned = planPreview(lines, sizeText_(), QLocale(), layers());
    if (!planned) {
        // On a bad size the zone keeps its previous picture and only the message is shown.
        prompts_->error(planned.error());
        return;
    }
    zone_->setPicture(std::move(planned).value());
}

void Preview::mouseReleaseEvent(QMouseEvent* event) {
    // A left click anywhere in the window redraws too, picking up a size typed since the last
    // redraw.
    if (event->button() == Qt::LeftButton)
        redraw();
}
