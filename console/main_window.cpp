/*
 * Ruvo_Manager is the console's main window: buildUi lays out the image, card, program, port and
 * extra groups in a scroll area above a notice line. A card button adds its card to the program
 * held by editor_ when "Programmer" is checked, and otherwise sends it. showSettings fills the
 * fields from the settings file with showingSavedElsewhere_ set, so the filling writes nothing
 * back, while the user's edits are written. Each program change ends in refreshProgramList, which
 * brings the list, selection, title, undo buttons and time estimate in line with the program.
 * Conversions run through drawings_; setSending and setConverting share the busy state that
 * applyBusy turns into disabled controls.
 */
#include "main_window.h"

#include "card_list.h"
#include "card_names.h"
#include "card_sender.h"
#include "card_table.h"
#include "com_ports_button.h"
#include "console_files.h"
#include "console_state.h"
#include "file_dialogs.h"
#include "launcher.h"
#include "notice_line.h"
#include "preview_window.h"
#include "program_list_widget.h"
#include "prompts.h"
#include "recent_files_button.h"
#include "settings_location.h"
#include "transmission_plans.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <functional>
#include <tuple>

namespace {

// The field is made without a parent; the layout it is added to gives it one. The object name lets
// the field be found by name.
QLineEdit* lineEdit(const QString& name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

// With a buddy, the label's mnemonic moves the focus to that widget; without one, the label is
// plain text.
QLabel* label(const QString& text, QWidget* buddy = nullptr) {
    auto* l = new QLabel(text);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// A frame for one group of card buttons, in the group's colour.
QFrame* cardGroup(const QString& name, CardGroup group) {
    auto* frame = new QFrame;
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    // The frame paints its own Window colour, so the group's button colour shows behind the
    // buttons instead of the parent's background.
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, QColor(groupColours(group).button));
    frame->setPalette(p);
    return frame;
}

// The cards of a group with that role and side, in the group's order.
QList<const CardInfo*> cardsWith(CardGroup group, CardRole role, CardSide side) {
    // Matches role and side exactly, so a card whose side is Both is never returned when Left or
    // Right is asked for.
    QList<const CardInfo*> cards;
    for (const CardInfo* card : cardsOfGroup(group)) {
        if (card->role == role && card->side == side)
            cards.append(card);
    }
    return cards;
}

// The layout of a group of card buttons: close rows, so that the tallest group fits a small
// screen.
template <typename Layout> Layout* cardLayout(QFrame* group) {
    // Passing the frame as parent installs the layout on it; the 6-pixel margins and 3-pixel
    // spacing are what keep the rows close.
    auto* layout = new Layout(group);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    return layout;
}

// The small robot drawn between the turn columns: a shell seen from above, heading up.
QLabel* robotPicture() {
    // The picture is a 64 by 64 pixmap: a body ellipse centred at (32, 36), a head circle at (32,
    // 11) above it, and a white triangle with its tip at (32, 22) and its base at y 34 pointing
    // the way the robot heads.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 90, 40), 2));
    p.setBrush(QColor(120, 190, 110));
    p.drawEllipse(QPointF(32, 36), 20, 22);
    p.setBrush(QColor(90, 160, 80));
    p.drawEllipse(QPointF(32, 11), 7, 7);
    QPainterPath arrow;
    arrow.moveTo(32, 22);
    arrow.lineTo(24, 34);
    arrow.lineTo(40, 34);
    arrow.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    // The painter is ended before the label takes the pixmap, so the drawing is finished when it
    // is shown.
    p.end();
    auto* l = new QLabel;
    l->setPixmap(pixmap);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// A free function has no tr of its own, so the text is translated in the context "Ruvo_Manager" by
// name; showEstimate appends it after an estimate too long to show whole.
QString estimateToolTip() {
    return QCoreApplication::translate("Ruvo_Manager",
                                       "The time to send the drawing of the last \"Generer "
                                       "commandes\" and the time the Ruvo needs to draw it");
}

using CardButtonMaker = std::function<QPushButton*(const QString& card)>;

// The maker both creates the button and registers it under the card's name, so every placed card
// can later get its tool tip.
void place(QGridLayout* grid, const CardButtonMaker& button, const CardInfo* card, int row,
           int column) {
    grid->addWidget(button(card->name), row, column);
}

// Movement: forward moves on top, left turns and right turns in two columns with the robot
// between them, backward moves at the bottom.
QFrame* movementCards(const CardButtonMaker& button) {
    // Worked layout: with 3 forward cards and 2 turns on each side, forward takes row 0 in columns
    // 0 to 2, left turns go to column 0 and right turns to column 2 in rows 1 and 2, the robot
    // spans rows 1 and 2 in column 1, and backward cards fill row 3.
    QFrame* frame = cardGroup(QStringLiteral("MovementCards"), CardGroup::Movement);
    auto* grid = cardLayout<QGridLayout>(frame);
    const auto cards = [](CardRole role, CardSide side) {
        return cardsWith(CardGroup::Movement, role, side);
    };
    const QList<const CardInfo*> forward = cards(CardRole::Move, CardSide::Forward);
    for (int i = 0; i < forward.size(); ++i)
        place(grid, button, forward[i], 0, i);
    const QList<const CardInfo*> left = cards(CardRole::Turn, CardSide::Left);
    const QList<const CardInfo*> right = cards(CardRole::Turn, CardSide::Right);
    // Left and right turns are paired row by row using the left count, so this relies on a right
    // turn for each left one.
    for (int i = 0; i < left.size(); ++i) {
        place(grid, button, left[i], 1 + i, 0);
        place(grid, button, right[i], 1 + i, 2);
    }
    // The number of turn rows decides both how tall the robot is and which row the backward cards
    // start on.
    const auto turnRows = static_cast<int>(left.size());
    grid->addWidget(robotPicture(), 1, 1, turnRows, 1);
    const QList<const CardInfo*> backward = cards(CardRole::Move, CardSide::Backward);
    for (int i = 0; i < backward.size(); ++i)
        place(grid, button, backward[i], 1 + turnRows, i);
    return frame;
}

// Arcs in two columns with the pen beside them; the lights below the arcs, a light of one side
// sharing its row with the other side's, with the sounds beside them.
QFrame* arcPenLightSoundCards(const CardButtonMaker& button) {
    // Arcs take rows 0 to n-1 in columns 0 and 1, where n is the number of left arcs. The pen
    // cards run down column 2 from row 0. The lights and sounds both start at row n: lights in
    // columns 0 and 1, sounds in column 2. Example: with 3 arcs a side, a light of side Both spans
    // row 3 across two columns and a left and right pair share row 4, while the sounds take rows
    // 3, 4 and so on in column 2.
    const CardGroup group = CardGroup::ArcsPenLightsSounds;
    QFrame* frame = cardGroup(QStringLiteral("ArcPenLightSoundCards"), group);
    auto* grid = cardLayout<QGridLayout>(frame);
    const QList<const CardInfo*> left = cardsWith(group, CardRole::Arc, CardSide::Left);
    const QList<const CardInfo*> right = cardsWith(group, CardRole::Arc, CardSide::Right);
    for (int i = 0; i < left.size(); ++i) {
        place(grid, button, left[i], i, 0);
        place(grid, button, right[i], i, 1);
    }
    int penRow = 0;
    // The next row for lights, advanced by a light of side Both or by a right light.
    auto lightRow = static_cast<int>(left.size());
    int soundRow = lightRow;
    for (const CardInfo* card : cardsOfGroup(group)) {
        if (card->role == CardRole::Pen) {
            place(grid, button, card, penRow++, 2);
        } else if (card->role == CardRole::Sound) {
            place(grid, button, card, soundRow++, 2);
        } else if (card->role == CardRole::Light && card->side == CardSide::Both) {
            grid->addWidget(button(card->name), lightRow++, 0, 1, 2);
        } else if (card->role == CardRole::Light) {
            // The left light opens a row, the right one ends it.
            const bool left = card->side == CardSide::Left;
            place(grid, button, card, lightRow, left ? 0 : 1);
            // Only the right light advances the row, so a left light has to come before its right
            // partner in the group's order to share a row with it.
            lightRow += left ? 0 : 1;
        }
    }
    return frame;
}

// Procedures in two columns.
QFrame* procedureCards(const CardButtonMaker& button) {
    QFrame* frame = cardGroup(QStringLiteral("ProcedureCards"), CardGroup::Procedures);
    auto* grid = cardLayout<QGridLayout>(frame);
    const QList<const CardInfo*> cards = cardsOfGroup(CardGroup::Procedures);
    // Rounded up, so the first column takes the odd card: with 7 cards, half is 4, column 0 holds
    // cards 0 to 3 and column 1 holds cards 4 to 6.
    const auto half = static_cast<int>((cards.size() + 1) / 2);
    for (int i = 0; i < half; ++i) {
        place(grid, button, cards[i], i, 0);
        // With an odd count, the last row has nothing for the second column, and this check leaves
        // that cell empty.
        if (i + half < cards.size())
            place(grid, button, cards[i + half], i, 1);
    }
    return frame;
}

// Programming and touch keys, one column.
QFrame* programmingCards(const CardButtonMaker& button) {
    // A single column, in the group's own order.
    QFrame* frame = cardGroup(QStringLiteral("ProgrammingCards"), CardGroup::Programming);
    auto* column = cardLayout<QVBoxLayout>(frame);
    for (const CardInfo* card : cardsOfGroup(CardGroup::Programming))
        column->addWidget(button(card->name));
    return frame;
}

} // namespace

// The editor and file helpers are built from the same state and services as the window. A drawing
// service given in services is used; otherwise the window owns one for its card list. buildUi runs
// before anything that touches its widgets: the title, the undo buttons, startUp's filling of
// fields and tool tips, and openingSize.
Ruvo_Manager::Ruvo_Manager(ConsoleState& state, Services services, QWidget* parent)
    : QWidget(parent), state_(state), services_(services),
      editor_(state.cardList, services.sender, services.prompts, state.settings, services.dialogs,
              state.programFolder),
      files_(state, services.dialogs, services.launcher, services.prompts) {
    if (!services_.drawings)
        ownDrawings_ = std::make_unique<DrawingRequests>(state_.cardList);
    // drawings_ points either to the given service or to ownDrawings_, which lives as long as the
    // window.
    drawings_ = services_.drawings ? services_.drawings : ownDrawings_.get();
    setObjectName(QStringLiteral("Ruvo_Manager"));
    buildUi();
    refreshTitle();
    refreshUndoButtons();
    // Any change the editor reports is shown by the same refresh as the window's own edits.
    connect(&editor_, &ProgramEditor::changed, this, [this] { refreshProgramList(); });
    connect(&editor_, &ProgramEditor::saved, this, [this](const QString& path) {
        showOutcome(tr("The program was saved to \"%1\".").arg(QDir::toNativeSeparators(path)));
    });
    // Files dropped anywhere on the window are opened.
    setAcceptDrops(true);
    // Only the children that exist at this point get the filter, which lets eventFilter take file
    // drops away from text fields.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // The settings file's problem stays in the notice line until a write goes through.
    notice_->setNotice(NoticeLine::Problem, state_.settings.problem());
    connect(&state_.settings, &SettingsStore::problemChanged, notice_,
            [this](const QString& problem) { notice_->setNotice(NoticeLine::Problem, problem); });
    // Another console, or an editor, saved the file: its fields show what it holds now.
    connect(&state_.settings, &SettingsStore::changedElsewhere, this,
            [this] { showSettings(state_.settings.load(), true); });
    // Watching starts only after the connection above, so a change it reports reaches
    // showSettings.
    state_.settings.watchForChanges();
    // When a transmission ends, a refusal such as the one given to a close during sending is
    // cleared; when one starts, the last outcome is cleared.
    connect(&services_.sender, &CardSender::busyChanged, notice_, [this](bool busy) {
        if (!busy)
            notice_->setNotice(NoticeLine::Refusal, QString());
        else
            notice_->setNotice(NoticeLine::Outcome, QString());
    });
    startUp();
    // The size comes from openingSize, which needs the controls built and the screen known.
    resize(openingSize());
    // The preview reads the size field each time it asks, so it always sees the current text
    // rather than the text at construction.
    preview_ = new Preview(
        state_.lineList, [this] { return size_->text(); }, services_.prompts, this);
    // The drawing is converted again with the hidden lines kept or removed, and shown in the
    // preview; a conversion that runs starts again with the new choice, for what it was asked
    // for too. While cards go out nothing converts: the box stays as the drawing shown.
    connect(preview_, &Preview::hiddenLinesChanged, this, [this] {
        // While a conversion runs, it is restarted with the same callback in converted_, so a
        // caller waiting for the result still gets one; when idle, a conversion for the preview
        // alone starts; while cards go out, the preview's box is set back.
        if (converting_)
            convertImage(converted_, true);
        else if (!services_.sender.isBusy())
            convertImage({}, true);
        else
            preview_->takeBackHiddenLinesChoice();
    });
}

// An empty tool tip leaves the button without one.
QPushButton* Ruvo_Manager::button(const QString& name, const QString& caption,
                                  const QString& toolTip) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    if (!toolTip.isEmpty())
        b->setToolTip(toolTip);
    return b;
}

// The window is the context of the connection, so the action is not called once the window is
// gone.
template <typename Action>
QPushButton* Ruvo_Manager::button(const QString& name, const QString& caption,
                                  const QString& toolTip, Action action) {
    QPushButton* b = button(name, caption, toolTip);
    connect(b, &QPushButton::clicked, this, action);
    return b;
}

// The button's object name is the card's name followed by "_button", and cardButtons_ maps the
// card's name to it; startUp sets the tool tips through that map. A click checks the card list
// first and reports its error; a name the list cannot resolve does nothing further here.
QPushButton* Ruvo_Manager::cardButton(const QString& name) {
    QPushButton* b = button(name + QStringLiteral("_button"), cardButtonCaption(name), QString());
    b->setMinimumWidth(100);
    // Taller buttons when the window has the room, easier to hit on a large or touch screen.
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // The height can grow to twice the hint and no further, so spare room does not make the
    // buttons very tall.
    b->setMaximumHeight(2 * b->sizeHint().height());
    cardButtons_.insert(name, b);
    connect(b, &QPushButton::clicked, this, [this, name] {
        if (!state_.cardList.isValid()) {
            services_.prompts.error(state_.cardList.error());
            return;
        }
        if (const CardRef card = findCard(name, QString()))
            cardButtonPressed(card);
    });
    return b;
}

// Images take column 0 and programs column 2, each spanning both rows; the cards sit in row 0 of
// column 1 with the port and extra groups in a row below them.
void Ruvo_Manager::buildUi() {
    auto* controls = new QWidget;
    controls->setObjectName(QStringLiteral("Controls"));
    auto* grid = new QGridLayout(controls);
    grid->setContentsMargins(6, 6, 6, 0);
    grid->addWidget(buildImagesFrame(), 0, 0, 2, 1);
    grid->addWidget(buildCardsFrame(), 0, 1);
    grid->addWidget(buildProgramsFrame(), 0, 2, 2, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buildPortFrame(), 1);
    bottom->addWidget(buildExtraFrame());
    grid->addLayout(bottom, 1, 1);
    // More room goes to the two lists and the card buttons.
    grid->setColumnStretch(0, 1);
    // Stretch 1 : 3 : 1 gives the middle column three fifths of any spare width.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(0, 1);

    // On a screen too small for the controls, the window scrolls instead of leaving some out.
    scrollArea_ = new QScrollArea;
    scrollArea_->setObjectName(QStringLiteral("ControlsArea"));
    scrollArea_->setFrameShape(QFrame::NoFrame);
    // The scroll area sizes the controls to its own size when there is room, and scrolls only
    // below their minimum.
    scrollArea_->setWidgetResizable(true);
    // Not a stop of its own for the Tab key; it scrolls to the control that takes the focus.
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidget(controls);
    // The notice line is outside the scroll area, so it stays in view however the controls are
    // scrolled.
    notice_ = new NoticeLine;
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addWidget(scrollArea_, 1);
    window->addWidget(notice_);
}

QSize Ruvo_Manager::openingSize() const {
    // The wanted size is the controls' hint plus the notice line's height. Example: a hint of 1400
    // by 900 and a 24-pixel notice line want 1400 by 924; with an available screen of 1366 by 728
    // the room is 1350 by 688, and the window opens at 1350 by 688 with scroll bars.
    const QSize wanted = scrollArea_->widget()->sizeHint() + QSize(0, notice_->sizeHint().height());
    const QScreen* where = screen();
    // Without a screen, the window asks for its whole wanted size.
    if (!where)
        return wanted;
    // Room for the window's frame and title bar, which the window system adds around it.
    const QSize room = where->availableGeometry().size() - QSize(16, 40);
    return wanted.boundedTo(room);
}

// The group is filled top to bottom: paths, the command list text, the size and the buttons.
QWidget* Ruvo_Manager::buildImagesFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Images"));
    auto* v = new QVBoxLayout(frame);
    addImagePaths(v);
    addCommandListText(v);
    addDrawingSize(v);
    addDrawingButtons(v);
    return frame;
}

void Ruvo_Manager::addImagePaths(QVBoxLayout* v) {
    imageEditorPath_ = lineEdit(QStringLiteral("imageEditorPath"));
    v->addWidget(label(QStringLiteral("Chemin éditeur d'image :"), imageEditorPath_));
    v->addWidget(imageEditorPath_);
    v->addWidget(button(QStringLiteral("SelectImageEditorButton"),
                        QStringLiteral("Select. Editeur"),
                        tr("Select an external  SVG image editor"),
                        [this] { choosePath(ChosenPath::ImageEditor); }));

    imagePath_ = lineEdit(QStringLiteral("imagePath"));
    v->addWidget(label(QStringLiteral("Chemin de l'image :"), imagePath_));
    v->addWidget(imagePath_);
    auto* imageButtons = new QHBoxLayout;
    imageButtons->addWidget(button(QStringLiteral("selectImage_Button"),
                                   QStringLiteral("Select. Image"), tr("Select a SVG image"),
                                   [this] { choosePath(ChosenPath::Image); }));
    imageButtons->addWidget(button(QStringLiteral("EditImage"), QStringLiteral("Editer Image"),
                                   tr("Edit SVG image in the external editor"),
                                   [this] { edit(ChosenPath::ImageEditor, ChosenPath::Image); }));
    // A recent drawing goes through chooseImage, which checks the file is still there before
    // taking it.
    auto* recent = new RecentFilesButton(files_.recent(), RecentFiles::Kind::Drawing,
                                         [this](const QString& path) { chooseImage(path); });
    recent->setObjectName(QStringLiteral("RecentDrawings"));
    recent->setToolTip(tr("Choose one of the SVG images chosen last"));
    imageButtons->addWidget(recent);
    v->addLayout(imageButtons);
}

void Ruvo_Manager::addCommandListText(QVBoxLayout* v) {
    // The read-only text shows the report of the last conversion, line for line, without wrapping.
    textCommandList_ = new QPlainTextEdit;
    textCommandList_->setObjectName(QStringLiteral("TextCommandList"));
    textCommandList_->setReadOnly(true);
    textCommandList_->setLineWrapMode(QPlainTextEdit::NoWrap);
    textCommandList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textCommandList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textCommandList_->setMinimumWidth(240);
    // Which reader read the last converted drawing.
    drawingReader_ = new QLabel;
    drawingReader_->setObjectName(QStringLiteral("DrawingReader"));
    drawingReader_->setToolTip(
        tr("The SVG reader that read the drawing: the strict reader takes paths of "
           "absolute M, L and C commands and draws a curve as a straight line; the "
           "full reader takes any SVG drawing and follows its curves"));
    // On a line of its own under the list, kept whether it shows or not: a caption that comes
    // neither widens the column nor moves anything.
    drawingReader_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Exactly one line of the font's height, so the caption never takes more.
    drawingReader_->setFixedHeight(drawingReader_->fontMetrics().height());
    v->addWidget(label(QStringLiteral("Liste de commandes :"), textCommandList_));
    v->addWidget(textCommandList_, 1);
    v->addWidget(drawingReader_);
}

void Ruvo_Manager::addDrawingSize(QVBoxLayout* v) {
    size_ = lineEdit(QStringLiteral("Size"));
    size_->setToolTip(tr("Size of the image reproduction"));
    size_->setMaximumWidth(70);
    v->addWidget(label(QStringLiteral("Taille : TxT"), size_));
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(label(QStringLiteral("T="), size_));
    sizeRow->addWidget(size_);
    sizeRow->addWidget(label(QStringLiteral("cm")));
    sizeRow->addStretch();
    v->addLayout(sizeRow);
    connect(size_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Text filled from the settings file is not written back; only the user's typing is.
        if (!showingSavedElsewhere_)
            state_.settings.write(QStringLiteral("transformation"), QStringLiteral("size"), text);
    });
    // Return in the size converts the drawing at that size, as "Generer commandes" does.
    connect(size_, &QLineEdit::returnPressed, this, [this] {
        // While cards go out, Return in the size field converts nothing.
        if (!services_.sender.isBusy())
            generateCommandList();
    });

    useCorrections_ = new QCheckBox(QStringLiteral("Utiliser corrections"));
    useCorrections_->setObjectName(QStringLiteral("UseCorrections"));
    useCorrections_->setToolTip(tr("Use corrections for image drawing"));
    // The box starts checked and is not filled from the settings file; a click stores the choice
    // in the state and initialises the card list again, reporting a failure.
    useCorrections_->setChecked(true);
    connect(useCorrections_, &QCheckBox::clicked, this, [this](bool checked) {
        state_.useCorrections = checked;
        if (!state_.cardList.init())
            services_.prompts.error(state_.cardList.error());
    });
    v->addWidget(useCorrections_);
}

void Ruvo_Manager::addDrawingButtons(QVBoxLayout* v) {
    // Calibration, image sending, port tests, program sending, scanning and stopping a
    // transmission all go through actions_ callbacks, and each button does nothing while its
    // callback is unset.
    v->addWidget(button(QStringLiteral("Calibrate_Ruvo"), QStringLiteral("Calibrer Ruvo"),
                        tr("Open the calibration window"), [this] {
                            if (actions_.showCalibration)
                                actions_.showCalibration();
                        }));
    v->addWidget(button(QStringLiteral("Generate_Command_List"),
                        QStringLiteral("Generer commandes"),
                        tr("Generate the list of card to draw the image and show a preview"),
                        [this] { generateCommandList(); }));
    v->addWidget(button(QStringLiteral("Send_Image_To_Ruvo"), QStringLiteral("Envoyer vers Ruvo"),
                        tr("Generate the list of card to draw the image and send it to the Ruvo"),
                        [this] {
                            // Sending needs an image path: withImage offers the chooser first when
                            // the field is empty.
                            withImage([this] {
                                if (actions_.sendImage)
                                    actions_.sendImage();
                            });
                        }));
    estimate_ = new QLabel;
    estimate_->setObjectName(QStringLiteral("LabelEstimate"));
    estimate_->setWordWrap(true);
    estimate_->setToolTip(estimateToolTip());
    // Two lines kept for it, shown or not, so that nothing above it moves when it comes, goes
    // or wraps; it never widens the column.
    estimate_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Two lines at the font's line spacing and 2 pixels more.
    estimate_->setFixedHeight(2 * estimate_->fontMetrics().lineSpacing() + 2);
    // The policy is read back and written again with the flag added, since the setSizePolicy call
    // above replaced the whole policy.
    QSizePolicy keepRoom = estimate_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    estimate_->setSizePolicy(keepRoom);
    // Hidden until showEstimate has a text; the retained size keeps its two lines in the layout
    // meanwhile.
    estimate_->setVisible(false);
    v->addWidget(estimate_);
}

QWidget* Ruvo_Manager::buildCardsFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Cartes"));
    auto* row = new QHBoxLayout(frame);
    // The maker lets the layout functions in the anonymous namespace create buttons that
    // cardButton registers with the window.
    const CardButtonMaker button = [this](const QString& name) {
        return cardButton(name);
    };
    // Each group widens by its number of columns and grows by its number of rows.
    auto* leftColumn = new QVBoxLayout;
    leftColumn->setSpacing(3);
    // The movement group gets 9 parts of the column's height and the arcs group 7.
    leftColumn->addWidget(movementCards(button), 9);
    leftColumn->addWidget(arcPenLightSoundCards(button), 7);
    // The three columns of card groups share the width 3 : 2 : 1.
    row->addLayout(leftColumn, 3);
    row->addWidget(procedureCards(button), 2);
    row->addWidget(programmingCards(button), 1);
    return frame;
}

QWidget* Ruvo_Manager::buildProgramsFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Programmes"));
    auto* v = new QVBoxLayout(frame);
    addProgramList(v);
    v->addLayout(programEditButtons());
    addProgramFiles(v);
    addProgramSending(v);
    return frame;
}

void Ruvo_Manager::addProgramList(QVBoxLayout* v) {
    programming_ = new QCheckBox(QStringLiteral("Programmer"));
    programming_->setObjectName(QStringLiteral("programming"));
    // Insert is read by cardButtonPressed when a card is added to the program.
    insert_ = new QCheckBox(QStringLiteral("Insèrer"));
    insert_->setObjectName(QStringLiteral("Insert"));
    insert_->setToolTip(tr("Insert command before the selected command"));
    auto* modes = new QHBoxLayout;
    modes->addWidget(programming_);
    modes->addWidget(insert_);
    v->addLayout(modes);

    programList_ = new ProgramListWidget;
    programList_->setObjectName(QStringLiteral("ProgramCommandList"));
    programList_->setMinimumWidth(200);
    programList_->setToolTip(tr("Shift or Ctrl with a click selects several commands; drag them "
                                "to move them, Delete removes them"));
    // The entries shown as selected are those the buttons act on: a click below the entries or
    // a Ctrl+click on the selected one leaves none.
    connect(programList_, &QListWidget::itemSelectionChanged, this,
            &Ruvo_Manager::takeListSelection);
    // The current row can change without the selection changing, and the editor takes both, so
    // both signals are followed.
    connect(programList_, &QListWidget::currentRowChanged, this, &Ruvo_Manager::takeListSelection);
    // A removal or a drag asked for by the list acts on the program, and the list is then redrawn
    // from it rather than changed by the widget itself.
    connect(programList_, &ProgramListWidget::removeRequested, this, [this] {
        editor_.program().removeSelected();
        refreshProgramList();
    });
    connect(programList_, &ProgramListWidget::moveRequested, this, [this](int row) {
        editor_.program().moveSelectedTo(row);
        refreshProgramList();
    });
    v->addWidget(label(QStringLiteral("Liste de commandes :"), programList_));
    v->addWidget(programList_, 1);
}

QGridLayout* Ruvo_Manager::programEditButtons() {
    auto* edits = new QGridLayout;
    // Each edit button runs its operation on the program and then redraws the list, so the list
    // never shows a stale program.
    const auto editButton = [&](const QString& name, const QString& caption, const QString& tip,
                                const std::function<void()>& operation, int r, int c) {
        edits->addWidget(button(name, caption, tip,
                                [this, operation] {
                                    operation();
                                    refreshProgramList();
                                }),
                         r, c);
    };
    // The operations act on the program editor_ returns when the window is built.
    CardProgram& program = editor_.program();
    // "Effacer tout" asks first when the program has changes that were not saved.
    edits->addWidget(button(QStringLiteral("ClearProgramCommandList"),
                            QStringLiteral("Effacer tout"), tr("Clear the Program Command List"),
                            [this] { clearProgram(); }),
                     0, 0);
    editButton(
        QStringLiteral("RemoveCommand"), QStringLiteral("Effacer"),
        tr("remove a command from the Program Command List"),
        [&program] { program.removeSelected(); }, 0, 1);
    editButton(
        QStringLiteral("MoveCommandUp"), QStringLiteral("Glisser haut"),
        tr("Move a command up in the Program Command List"),
        [&program] { program.moveSelectedUp(); }, 1, 0);
    editButton(
        QStringLiteral("MoveCommandDown"), QStringLiteral("Glisser bas"),
        tr("Move a command down in the Program Command List"),
        [&program] { program.moveSelectedDown(); }, 1, 1);
    addUndoButtons(edits);
    return edits;
}

void Ruvo_Manager::addUndoButtons(QGridLayout* edits) {
    // The same two actions serve the buttons and the shortcuts below.
    const auto undo = [this] {
        editor_.program().undo();
        refreshProgramList();
    };
    const auto redo = [this] {
        editor_.program().redo();
        refreshProgramList();
    };
    undo_ = button(QStringLiteral("UndoProgramChange"), QStringLiteral("Annuler"), QString(), undo);
    redo_ =
        button(QStringLiteral("RedoProgramChange"), QStringLiteral("Rétablir"), QString(), redo);
    edits->addWidget(undo_, 2, 0);
    edits->addWidget(redo_, 2, 1);
    // The keys act in the whole window, but a text field keeps them for its own text.
    const auto shortcut = [this](const QKeySequence& keys, const std::function<void()>& action) {
        // The shortcut is a child of the window and lives as long as it does.
        connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    // Ctrl+Shift+Z and Ctrl+Y both redo.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), undo);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), redo);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), redo);
}

void Ruvo_Manager::addProgramFiles(QVBoxLayout* v) {
    programPath_ = lineEdit(QStringLiteral("programPath"));
    v->addWidget(label(QStringLiteral("Chemin du programme :"), programPath_));
    v->addWidget(programPath_);
    auto* files = new QGridLayout;
    files->addWidget(button(QStringLiteral("selectProgram_Button"),
                            QStringLiteral("Select Program"), tr("Select a RUVOP program"),
                            [this] { choosePath(ChosenPath::Program); }),
                     0, 0);
    files->addWidget(button(QStringLiteral("EditProgram"), QStringLiteral("Edit. Program."),
                            tr("Edit RUVOP program in the external editor"),
                            [this] { edit(ChosenPath::ProgramEditor, ChosenPath::Program); }),
                     0, 1);
    const auto save = [this] {
        // Saving uses the program path field's text at the moment of saving.
        editor_.save(programPath_->text());
    };
    const auto saveAs = [this] {
        // Save as writes the chosen path into the program path field, so later saves go there.
        editor_.saveAs(this, [this](const QString& path) { programPath_->setText(path); });
    };
    files->addWidget(button(QStringLiteral("SaveProgram"), QStringLiteral("Sauv. Program "),
                            tr("Save the RUVOP program"), save),
                     1, 0);
    files->addWidget(button(QStringLiteral("LoadProgram"), QStringLiteral("Charg. Program"),
                            tr("Load the RUVOP program"),
                            [this] { loadProgram(programPath_->text()); }),
                     1, 1);
    files->addWidget(button(QStringLiteral("SaveProgramAs"),
                            QString::fromUtf8("Enregistrer sous\u2026"),
                            tr("Save the RUVOP program in a file you choose, which becomes the "
                               "program path (Ctrl+Shift+S; Ctrl+S saves to the program path)"),
                            saveAs),
                     2, 0);
    auto* recent = new RecentFilesButton(files_.recent(), RecentFiles::Kind::Program,
                                         [this](const QString& path) { openProgram(path); });
    recent->setObjectName(QStringLiteral("RecentPrograms"));
    recent->setToolTip(tr("Load one of the programs loaded or saved last"));
    files->addWidget(recent, 2, 1);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated, this,
            save);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this),
            &QShortcut::activated, this, saveAs);
    v->addLayout(files);

    programEditorPath_ = lineEdit(QStringLiteral("programEditorPath"));
    v->addWidget(label(QStringLiteral("Chemin éditeur de texte :"), programEditorPath_));
    v->addWidget(programEditorPath_);
    v->addWidget(button(QStringLiteral("SelectProgramEditorButton"),
                        QStringLiteral("Select. Editeur"),
                        tr("Select an external text file editor"),
                        [this] { choosePath(ChosenPath::ProgramEditor); }));
}

void Ruvo_Manager::addProgramSending(QVBoxLayout* v) {
    auto* steps = new QHBoxLayout;
    // Each step sends one command and moves the selection; the editor calls back the refresh so
    // the list shows the new selected entry.
    steps->addWidget(button(
        QStringLiteral("Send_Program_Step_Forward_To_Ruvo"), QStringLiteral("Envoyer pas  +"),
        tr("Send the selected command to the Ruvo and goes to the next command"),
        [this] { editor_.stepForward([this] { refreshProgramList(); }); }));
    steps->addWidget(button(QStringLiteral("Send_Program_Step_Backward_To_Ruvo"),
                            QStringLiteral("Envoyer pas  -"),
                            tr("Send the opposite of the selected command to "
                               "the Ruvo and goes to the previous one"),
                            [this] { editor_.stepBackward([this] { refreshProgramList(); }); }));
    v->addLayout(steps);
    v->addWidget(button(QStringLiteral("Send_Program_To_Ruvo"), QStringLiteral("Envoy. vers Ruvo"),
                        tr("Send the Program Command List to the Ruvo"), [this] {
                            // An empty program is not sent.
                            if (editor_.program().count() > 0 && actions_.sendProgram)
                                actions_.sendProgram();
                        }));
}

QWidget* Ruvo_Manager::buildPortFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Communication port série"));
    auto* grid = new QGridLayout(frame);
    comNumber_ = lineEdit(QStringLiteral("Com_Number"));
    comNumber_->setMaximumWidth(120);
    comSetting_ = new QComboBox;
    comSetting_->setObjectName(QStringLiteral("Combo_Com_Setting"));
    comSetting_->setToolTip(tr("Serial Communication settings"));
    // Editable with no insertion: typed settings become the current text without being added to
    // the list of choices.
    comSetting_->setEditable(true);
    comSetting_->setMinimumWidth(130);
    comSetting_->setInsertPolicy(QComboBox::NoInsert);
    comSetting_->addItems({"1200,E,7,2", "1200,O,7,2", "1200,E,7,1", "1200,O,7,1", "1200,N,8,2",
                           "1200,N,8,1", "1200,E,8,1", "1200,O,8,1"});
    comSetting_->setCurrentText(defaultLineSettings);
    // The port list is the given service or a system list the window owns, kept in systemPorts_ so
    // it lives as long as the button that uses it.
    if (!services_.ports)
        systemPorts_ = makeSystemPortList();
    comPorts_ = new ComPortsButton(*comNumber_, services_.ports ? *services_.ports : *systemPorts_);
    // The port watcher pauses while cards go out and resumes after.
    connect(&services_.sender, &CardSender::busyChanged, comPorts_,
            [this](bool busy) { comPorts_->watcher().setPaused(busy); });
    QPushButton* test =
        button(QStringLiteral("Test_Com_Port"), QStringLiteral("Tester"),
               tr("Send the card SONNE to this port: the Ruvo on it rings"), [this] {
                   if (actions_.testPort)
                       actions_.testPort();
               });
    auto* com = new QHBoxLayout;
    com->setSpacing(2);
    com->addWidget(comNumber_);
    com->addWidget(comPorts_);
    grid->addWidget(label(QStringLiteral("Com:"), comNumber_), 0, 0);
    grid->addLayout(com, 0, 1);
    grid->addWidget(label(QStringLiteral("Réglages :"), comSetting_), 0, 2);
    grid->addWidget(comSetting_, 0, 3);
    grid->addWidget(test, 0, 4);
    grid->setColumnStretch(5, 1);
    connectPortFields();
    addProgressDisplay(grid);
    return frame;
}

void Ruvo_Manager::connectPortFields() {
    connect(comNumber_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The port number goes into the state on every change, including a change made by
        // showSettings, but is written to the file only when the user typed it.
        state_.port.number = text;
        if (!showingSavedElsewhere_)
            state_.settings.write(QStringLiteral("com"), QStringLiteral("comNumber"), text);
    });
    // The settings text always goes into the state, but is written to the file only when the user
    // activates an entry, and setCurrentText in showSettings does not emit activated.
    connect(comSetting_, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { state_.port.settings = text; });
    connect(comSetting_, &QComboBox::activated, this, [this] {
        state_.settings.write(QStringLiteral("com"), QStringLiteral("comSetting"),
                              comSetting_->currentText());
    });
}

void Ruvo_Manager::addProgressDisplay(QGridLayout* grid) {
    progress_ = std::make_unique<TransmissionProgress>(this, [this] { stop(); });
    // The bar is kept no taller than one line of the label.
    progress_->bar()->setMaximumHeight(progress_->label()->sizeHint().height());
    // The stop cancels a conversion too, and then says so; room for both captions keeps the
    // line from moving when it changes.
    QPushButton* stop = progress_->stopButton();
    stopCaption_ = stop->text();
    stopToolTip_ = stop->toolTip();
    int stopWidth = 0;
    // The button is sized for the wider of its two captions. Example: if "Stop" needs 60 pixels
    // and the cancel caption 80, the minimum width is 80 and the button keeps it whichever caption
    // it shows.
    for (const QString& caption : {stopCaption_, cancelCaption()}) {
        stop->setText(caption);
        stopWidth = std::max(stopWidth, stop->sizeHint().width());
    }
    stop->setText(stopCaption_);
    stop->setMinimumWidth(stopWidth);
    // However long what it says (a card's text, a conversion's step), the line above the bar
    // takes the room it has and widens nothing.
    QSizePolicy within = progress_->label()->sizePolicy();
    within.setHorizontalPolicy(QSizePolicy::Ignored);
    progress_->label()->setSizePolicy(within);
    // Between transmissions the line above the bar tells how long the card program takes.
    programEstimate_ = new QLabel;
    programEstimate_->setObjectName(QStringLiteral("LabelProgramEstimate"));
    programEstimate_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    programEstimate_->setVisible(false);
    grid->addWidget(progress_->label(), 1, 0, 1, 4);
    // The estimate label spans the same cells as the progress label and the time left, which it
    // replaces; showProgramEstimate shows it only while the progress is hidden.
    grid->addWidget(programEstimate_, 1, 0, 1, 6);
    grid->addWidget(progress_->timeLeft(), 1, 4, 1, 2);
    // The bar takes five columns and the stop button the sixth.
    grid->addWidget(progress_->bar(), 2, 0, 1, 5);
    grid->addWidget(progress_->stopButton(), 2, 5);
    grid->setVerticalSpacing(3);
}

QWidget* Ruvo_Manager::buildExtraFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Extra"));
    auto* v = new QVBoxLayout(frame);
    v->addWidget(button(QStringLiteral("Show_Manual"), QStringLiteral("Ouvrir manuel Ruvo"),
                        tr("Open the Ruvo manual"), [this] { files_.openManual(); }));
    // F1 opens it from every window of the console.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // An application shortcut reacts whatever window of the application has the focus.
    help->setContext(Qt::ApplicationShortcut);
    connect(help, &QShortcut::activated, this, [this] { files_.openManual(); });
    v->addWidget(button(QStringLiteral("Scrolling_Mod_Button"), QStringLiteral("Mode défilement"),
                        {}, [this] {
                            if (actions_.showScanning)
                                actions_.showScanning();
                        }));
    v->addStretch();
    return frame;
}

// startUp reads the settings file once to fill the fields, add missing defaults and set the card
// tool tips.
void Ruvo_Manager::startUp() {
    // One read of the file for every start-up value. Filling the fields writes nothing: the two
    // whose filling counts as a change (the size and the port) add their default to a file that
    // lacks them, and only to a file that can be written, so that the start never makes a save
    // fail that the user did not ask for.
    const IniFile ini = state_.settings.load();
    showSettings(ini, false);
    // Defaults are added only when the file loaded without error and can be replaced.
    const bool writable = ini.loadError().isEmpty() && canReplaceFile(state_.settings.path());
    for (const auto& [section, key, field] :
         {std::tuple{"transformation", "size", size_}, {"com", "comNumber", comNumber_}}) {
        // A key the file lacks gets the field's current text, which showSettings set to its
        // default: "30" for the size and "1" for the port number.
        if (writable && !ini.value(QLatin1String(section), QLatin1String(key)))
            state_.settings.write(QLatin1String(section), QLatin1String(key), field->text());
    }
    // Every card name needs a button in cardButtons_, built by buildCardsFrame; its tool tip is
    // the card's entry in the [text] section, or empty.
    for (const QString& name : allCardNames())
        cardButtons_.value(name)->setToolTip(ini.value(QStringLiteral("text"), name, QString()));
}

// showSettings puts what the file holds into the path, size and port fields; at start-up a load
// error still fills the defaults.
void Ruvo_Manager::showSettings(const IniFile& ini, bool savedElsewhere) {
    // A file that cannot be read now shows nothing new.
    if (savedElsewhere && !ini.loadError().isEmpty())
        return;
    // Showing what the file holds writes nothing back.
    const QScopedValueRollback quiet(showingSavedElsewhere_, true);
    const auto value = [&](const char* section, const char* key, const QString& fallback) {
        return ini.value(QLatin1String(section), QLatin1String(key), fallback);
    };
    imagePath_->setText(value("path", "imagePath", {}));
    imageEditorPath_->setText(value("path", "imageEditorPath", {}));
    size_->setText(value("transformation", "size", QStringLiteral("30")));
    programPath_->setText(value("path", "programPath", {}));
    programEditorPath_->setText(value("path", "programEditorPath", {}));
    // The line settings are set before the port number, and the port state is set from both at the
    // end.
    comSetting_->setCurrentText(value("com", "comSetting", defaultLineSettings));
    comNumber_->setText(value("com", "comNumber", QStringLiteral("1")));
    // What the fields show is the port, also when filling them changed no text.
    state_.port = {comNumber_->text(), comSetting_->currentText()};
}

// A conversion still running is cancelled when the window goes.
Ruvo_Manager::~Ruvo_Manager() {
    if (converting_)
        drawings_->cancel();
}

// Looks the card up in this window's card list and reports through this window's prompts.
CardRef Ruvo_Manager::findCard(const QString& name, const QString& context) {
    return ::findCard(state_.cardList, services_.prompts, name, context);
}

void Ruvo_Manager::cardButtonPressed(const CardRef& card) {
    // In programming mode the card joins the program, before the selected command when Insert is
    // checked, and nothing is sent.
    if (programming_->isChecked()) {
        editor_.program().addCard(card->name, insert_->isChecked());
        refreshProgramList();
        return;
    }
    services_.sender.sendCard(card);
}

void Ruvo_Manager::refreshProgramList() {
    // Blocking the list's signals keeps the changes below from reaching takeListSelection and
    // being fed back into the program's selection.
    const QSignalBlocker block(programList_);
    const CardProgram& program = editor_.program();
    const QStringList& entries = program.entries();
    // Update in place: the list is redrawn only where it changed.
    bool changed = false;
    // Worked example: a list showing A, B, C, D for a program A, X, C removes D, renames B to X
    // and keeps A and C, with changed set.
    while (programList_->count() > entries.size()) {
        delete programList_->takeItem(programList_->count() - 1);
        changed = true;
    }
    for (int i = 0; i < entries.size(); ++i) {
        if (i < programList_->count()) {
            if (programList_->item(i)->text() != entries[i]) {
                programList_->item(i)->setText(entries[i]);
                changed = true;
            }
        } else {
            programList_->addItem(entries[i]);
            changed = true;
        }
    }
    // The selected entries as runs of neighbours, so that a list selected whole is one range.
    QItemSelection selection;
    const QList<int>& rows = program.selection();
    // Rows in rising order are joined into runs: rows 1, 2, 3 and 6 give the ranges 1 to 3 and 6
    // to 6; rows not in order just give more, shorter ranges.
    for (qsizetype first = 0; first < rows.size();) {
        qsizetype last = first;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
            ++last;
        selection.select(programList_->model()->index(rows[first], 0),
                         programList_->model()->index(rows[last], 0));
        first = last + 1;
    }
    QItemSelectionModel* model = programList_->selectionModel();
    {
        // The selection model's own signals are blocked too, so setting the selection and current
        // index calls nothing back.
        const QSignalBlocker quiet(model);
        model->select(selection, QItemSelectionModel::ClearAndSelect);
        // NoUpdate moves the current index without touching the selection set above; a program
        // with nothing selected leaves no current index.
        model->setCurrentIndex(program.selected() < 0
                                   ? QModelIndex()
                                   : programList_->model()->index(program.selected(), 0),
                               QItemSelectionModel::NoUpdate);
    }
    // The view is repainted by hand, since the blocked model did not tell it of the new selection.
    programList_->viewport()->update();
    if (program.selected() >= 0)
        programList_->scrollToItem(programList_->item(program.selected()));
    refreshTitle();
    refreshUndoButtons();
    // A selection that moves (card by card while a program goes out) leaves the times as they
    // are.
    if (changed)
        refreshProgramEstimate();
}

// The rows come in the order the selection model gives; the current row is -1 when there is none.
void Ruvo_Manager::takeListSelection() {
    QList<int> rows;
    for (const QModelIndex& index : programList_->selectionModel()->selectedIndexes())
        rows.append(index.row());
    editor_.program().setSelection(rows, programList_->currentRow());
}

void Ruvo_Manager::refreshTitle() {
    // The program's file, and the usual mark while it has changes that were not saved.
    const QString application = QStringLiteral("Ruvo Manager V3.7");
    // Example: a modified program from a file named maze.ruvop gives "maze.ruvop* — Ruvo Manager
    // V3.7"; with no file it is "Ruvo Manager V3.7*".
    const QString file = editor_.file();
    const QString mark = editor_.program().isModified() ? QStringLiteral("*") : QString();
    setWindowTitle(
        file.isEmpty()
            ? application + mark
            : QStringLiteral("%1%2 \u2014 %3").arg(QFileInfo(file).fileName(), mark, application));
}

void Ruvo_Manager::refreshUndoButtons() {
    // The tool tips name the change the button would undo or redo.
    const CardProgram& program = editor_.program();
    // A button is enabled only while the program has a change to undo or redo.
    undo_->setEnabled(program.canUndo());
    undo_->setToolTip(program.canUndo()
                          ? tr("Undo the last change of the Program Command List (Ctrl+Z): %1")
                                .arg(program.undoText())
                          : tr("Undo the last change of the Program Command List (Ctrl+Z)"));
    redo_->setEnabled(program.canRedo());
    redo_->setToolTip(
        program.canRedo()
            ? tr("Redo the change of the Program Command List undone last (Ctrl+Shift+Z or "
                 "Ctrl+Y): %1")
                  .arg(program.redoText())
            : tr("Redo the change of the Program Command List undone last (Ctrl+Shift+Z or "
                 "Ctrl+Y)"));
}

void Ruvo_Manager::clearProgram() {
    // The clearing runs in the callback, which the editor may call at once or later, so the
    // refresh goes inside it too.
    editor_.whenChangesKept(this, tr("clearing the list"), [this] {
        editor_.program().clear();
        refreshProgramList();
    });
}

void Ruvo_Manager::loadProgram(const QString& path) {
    // The path is the one of the moment of the click, whatever a save on the way does.
    editor_.whenChangesKept(this, tr("loading another program"), [this, path] {
        editor_.load(path);
        refreshProgramList();
    });
}

void Ruvo_Manager::openProgram(const QString& path) {
    editor_.whenChangesKept(this, tr("loading another program"), [this, path] {
        // A loaded program's path goes into the field and the settings file; one that fails to
        // load goes out of the recent programs.
        if (editor_.load(path)) {
            programPath_->setText(path);
            state_.settings.write(QStringLiteral("path"), QStringLiteral("programPath"), path);
        } else {
            // A recent file that is gone leaves the list.
            files_.recent().remove(RecentFiles::Kind::Program, path);
        }
        refreshProgramList();
    });
}

void Ruvo_Manager::chooseImage(const QString& path) {
    // A path that is not an existing file is reported and dropped from the recent drawings; the
    // image path field is left as it was.
    if (!QFileInfo(path).isFile()) {
        services_.prompts.error(tr("Cannot choose the SVG image \"%1\": it does "
                                   "not exist.")
                                    .arg(QDir::toNativeSeparators(path)));
        files_.recent().remove(RecentFiles::Kind::Drawing, path);
        return;
    }
    imagePath_->setText(path);
    // The chosen image is remembered by the file helper as well as shown.
    files_.remember(ChosenPath::Image, path);
}

// openFiles sorts the paths into programs, drawings and others, opens only the first of each kind
// and reports the rest.
void Ruvo_Manager::openFiles(const QStringList& paths) {
    QStringList programs;
    QStringList drawings;
    QStringList others;
    for (const QString& path : paths) {
        switch (openedAs(path)) {
        case OpenedAs::Program:
            programs.append(path);
            break;
        case OpenedAs::Drawing:
            drawings.append(path);
            break;
        case OpenedAs::Other:
            others.append(notOpenedReason(QFileInfo(path).fileName()));
            break;
        }
    }
    QStringList left;
    const auto more = [&left](const QStringList& files, const QString& one, const QString& many) {
        // Example: 2 programs give "another program"; 4 give "3 other programs"; 1 gives nothing.
        if (files.size() == 2)
            left.append(one);
        else if (files.size() > 2)
            left.append(many.arg(files.size() - 1));
    };
    more(programs, tr("another program, since the console holds one at a time"),
         tr("%1 other programs, since the console holds one at a time"));
    more(drawings, tr("another SVG image, since the console draws one at a time"),
         tr("%1 other SVG images, since the console draws one at a time"));
    left += others;
    // The notice comes before the opening, so it is shown even if opening a program waits for an
    // answer about unsaved changes.
    if (!left.isEmpty())
        showOutcome(tr("Not opened: %1.").arg(left.join(QStringLiteral("; "))));
    // The drawing is chosen before the program is opened.
    if (!drawings.isEmpty())
        chooseImage(drawings.first());
    if (!programs.isEmpty())
        openProgram(programs.first());
}

namespace {

// The local files a drag carries, or none.
QStringList droppedFiles(const QMimeData* data) {
    QStringList files;
    // Only local files count; other URLs in the drag are skipped.
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

bool opensSome(const QStringList& files) {
    return std::any_of(files.cbegin(), files.cend(),
                       [](const QString& path) { return openedAs(path) != OpenedAs::Other; });
}

} // namespace

void Ruvo_Manager::dragEnterEvent(QDragEnterEvent* event) {
    // While cards go out, or when no file can be opened, the drag is not accepted.
    if (!sending_ && opensSome(droppedFiles(event->mimeData())))
        event->acceptProposedAction();
}

void Ruvo_Manager::dropEvent(QDropEvent* event) {
    const QStringList files = droppedFiles(event->mimeData());
    // Checked again on drop, since sending may have started after the drag entered.
    if (sending_ || !opensSome(files))
        return;
    event->acceptProposedAction();
    openFiles(files);
}

bool Ruvo_Manager::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QWidget::eventFilter(watched, event);
    // QDragEnterEvent and QDragMoveEvent both derive from QDropEvent, so the cast reaches the mime
    // data of all three event types.
    auto* drop = static_cast<QDropEvent*>(event);
    // Drags that carry no file the console opens go on to the child as usual.
    if (!opensSome(droppedFiles(drop->mimeData())))
        return QWidget::eventFilter(watched, event);
    // A text field would take the files' names as text: the window opens them instead.
    if (type == QEvent::Drop)
        dropEvent(drop);
    else if (!sending_)
        drop->acceptProposedAction();
    else
        drop->ignore();
    // The event is marked handled, so the watched child does not also act on the drop.
    return true;
}

void Ruvo_Manager::refreshProgramEstimate() {
    QString text;
    // An empty program, or one for which no plan can be made, gives an empty text, which hides the
    // label and clears its tool tip.
    if (!editor_.program().entries().isEmpty()) {
        const Result<TransmissionPlan> plan =
            programPlan(editor_.program().entries(), state_.cardList);
        if (plan)
            text = programEstimateText(estimateOf(*plan));
    }
    programEstimate_->setText(text);
    programEstimate_->setToolTip(text.isEmpty() ? QString()
                                                : tr("The time \"Envoy. vers Ruvo\" "
                                                     "takes to send the program, and "
                                                     "the time the Ruvo needs to "
                                                     "carry it out"));
    showProgramEstimate();
}

void Ruvo_Manager::showProgress(bool visible) {
    // The estimate is shown again, or hidden, whenever the progress display changes.
    progress_->setVisible(visible);
    showProgramEstimate();
}

void Ruvo_Manager::showProgramEstimate() {
    programEstimate_->setVisible(!progress_->isShown() && !programEstimate_->text().isEmpty());
}

namespace {

// Enables or disables everything in root but keep and what holds it.
void setEnabledAround(QWidget* root, const QList<QWidget*>& keep, bool enabled) {
    // Only direct children are visited at each level. Windows such as the preview are skipped. A
    // child that holds a kept widget is descended into rather than disabled, since disabling it
    // would disable the kept widget with it. Example: the group box holding the progress bar stays
    // enabled while its port field and settings box are disabled.
    for (QWidget* child : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || keep.contains(child))
            continue;
        const bool holdsKept = std::any_of(keep.begin(), keep.end(),
                                           [&](QWidget* k) { return child->isAncestorOf(k); });
        if (holdsKept)
            setEnabledAround(child, keep, enabled);
        else
            child->setEnabled(enabled);
    }
}

} // namespace

void Ruvo_Manager::setSending(bool sending) {
    // The window's own flag, which drops and applyBusy read.
    sending_ = sending;
    applyBusy();
}

void Ruvo_Manager::stop() {
    // A transmission is stopped before a conversion is cancelled.
    if (sending_) {
        if (actions_.stopSending)
            actions_.stopSending();
    } else if (converting_) {
        drawings_->cancel();
    }
}

void Ruvo_Manager::applyBusy() {
    const bool busy = sending_ || converting_;
    // The display learns first where the focus is, and is told last that the window takes input
    // again, so that it gives the focus back to the control that started the transmission or
    // the conversion.
    if (busy)
        progress_->setSending(true);
    // The progress widgets and the program estimate stay enabled, so the stop button can still be
    // pressed.
    setEnabledAround(this, progress_->widgets() << programEstimate_, !busy);
    if (!busy)
        progress_->setSending(false);
    // A card that goes out while the drawing converts (from the scanning window) is stopped
    // first.
    const bool cancels = converting_ && !sending_;
    progress_->stopButton()->setText(cancels ? cancelCaption() : stopCaption_);
    progress_->stopButton()->setToolTip(cancels ? tr("Stop converting the drawing (Esc)")
                                                : stopToolTip_);
}

void Ruvo_Manager::setConverting(bool converting) {
    converting_ = converting;
    if (converting) {
        // A range of 0 to 1000 lets setConversionProgress pass its per-mille value as it is.
        progress_->bar()->setRange(0, 1000);
        progress_->bar()->setValue(0);
        progress_->timeLeft()->clear();
    } else {
        // The stored callback is dropped when a conversion ends, so a later choice of hidden lines
        // does not call it again.
        converted_ = nullptr;
        // What a conversion that ended shows, it shows after this; one that failed or was
        // cancelled leaves the preview, and its box, as they were.
        preview_->takeBackHiddenLinesChoice();
    }
    showProgress(converting);
    applyBusy();
}

void Ruvo_Manager::setConversionProgress(const QString& text, int permille) {
    progress_->label()->setText(text);
    // permille is expected from 0 to 1000, the bar's range while converting.
    progress_->bar()->setValue(permille);
}

QWidget* Ruvo_Manager::controlsArea() const {
    return scrollArea_;
}

void Ruvo_Manager::showEstimate(const QString& text) {
    // Within its two lines; the whole text in the tool tip.
    const QFontMetrics metrics = estimate_->fontMetrics();
    // At least 1 pixel wide, so the bounding rectangle of a hidden label still has a width to wrap
    // at.
    const int width = std::max(estimate_->width(), 1);
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX), Qt::TextWordWrap, text);
    const bool fits = needed.height() <= estimate_->height();
    // Example: a label 300 pixels wide whose text needs three lines is cut with an ellipsis at 592
    // pixels, 2 × 300 − 8, about two lines' worth; the full text goes into the tool tip before the
    // usual explanation.
    estimate_->setText(fits ? text : metrics.elidedText(text, Qt::ElideRight, 2 * width - 8));
    estimate_->setToolTip(text.isEmpty() || fits
                              ? estimateToolTip()
                              : text + QStringLiteral("\n\n") + estimateToolTip());
    // An empty text hides the label, whose room the layout keeps.
    estimate_->setVisible(!text.isEmpty());
}

void Ruvo_Manager::selectProgramEntry(int index) {
    // Selects one entry in the program and shows the selection in the list.
    editor_.program().select(index);
    refreshProgramList();
}

QLineEdit* Ruvo_Manager::pathField(ChosenPath which) const {
    switch (which) {
    case ChosenPath::ImageEditor:
        return imageEditorPath_;
    case ChosenPath::Image:
        return imagePath_;
    case ChosenPath::ProgramEditor:
        return programEditorPath_;
    case ChosenPath::Program:
        // Program leaves the switch and returns the program path field, so every value has a
        // field.
        break;
    }
    return programPath_;
}

void Ruvo_Manager::choosePath(ChosenPath which, std::function<void()> then) {
    // The chooser starts from the field's current text; a cancelled choice, which gives an empty
    // path, leaves the field as it was, but then still runs.
    files_.choose(which, this, pathField(which)->text(),
                  [this, which, then = std::move(then)](const QString& chosen) {
                      if (!chosen.isEmpty())
                          pathField(which)->setText(chosen);
                      if (then)
                          then();
                  });
}

void Ruvo_Manager::edit(ChosenPath editor, ChosenPath file) {
    // An empty path offers its chooser first, the editor's before the file's.
    const auto start = [this, editor, file] {
        // Started with the texts the fields hold when the last chooser was answered.
        files_.edit(file, pathField(editor)->text(), pathField(file)->text());
    };
    const auto fileThenStart = [this, file, start] {
        if (pathField(file)->text().isEmpty())
            choosePath(file, start);
        else
            start();
    };
    // Example: with both fields empty, the editor's chooser comes first, then the file's, then the
    // editor starts.
    if (pathField(editor)->text().isEmpty())
        choosePath(editor, fileThenStart);
    else
        fileThenStart();
}

void Ruvo_Manager::withImage(std::function<void()> action, std::function<void()> none) {
    // With a path already present, the action runs at once.
    if (!imagePath_->text().isEmpty())
        return action();
    // After the chooser, the action runs only if the field now holds a path; otherwise none runs,
    // if given.
    choosePath(ChosenPath::Image, [this, action = std::move(action), none = std::move(none)] {
        if (!imagePath_->text().isEmpty())
            action();
        else if (none)
            none();
    });
}

void Ruvo_Manager::showNotice(const QString& text) {
    // Information notices and outcomes are separate kinds of the notice line, cleared at different
    // moments.
    notice_->setNotice(NoticeLine::Information, text);
}

void Ruvo_Manager::showOutcome(const QString& text) {
    notice_->setNotice(NoticeLine::Outcome, text);
}

void Ruvo_Manager::convertImage(std::function<void(const ImageConversion&)> converted,
                                bool forPreview) {
    // A choice of "Traits cachés" that starts nothing is taken back; one that waits for the
    // image chooser stands until the chooser is answered.
    const auto startsNothing = [this] {
        if (!converting_)
            preview_->takeBackHiddenLinesChoice();
    };
    // With no image path, the chooser is offered and the conversion asked again once it is
    // answered; a cancelled chooser takes back the preview's choice.
    if (imagePath_->text().isEmpty())
        return withImage([this, converted, forPreview] { convertImage(converted, forPreview); },
                         startsNothing);
    // What goes wrong is said at the window that asked.
    UserPrompts* prompts = forPreview ? &preview_->prompts() : &services_.prompts;
    if (!state_.cardList.isValid()) {
        prompts->error(state_.cardList.error());
        startsNothing();
        return;
    }
    TracingRule rule;
    rule.removeHidden = !preview_->keepsHiddenLines();
    // The callback is kept so that a change of hidden lines during the conversion can restart it
    // with the same callback.
    converted_ = converted;
    drawings_->start(
        drawings_->order(imagePath_->text(), size_->text(), QLocale(), DrawingReader::Automatic,
                         rule),
        *this,
        [this, prompts, converted = std::move(converted), forPreview,
         kept = !rule.removeHidden](Result<ImageConversion> conversion) {
            if (!conversion) {
                // A failed conversion is only reported; the text, the reader caption and the
                // preview keep what they showed.
                prompts->error(conversion.error());
                return;
            }
            textCommandList_->setPlainText(
                QString(conversion->report).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            drawingReader_->setText(readerCaption(conversion->reader));
            // The preview shows the result when no callback was given, or when the preview asked
            // for it; a callback then gets the result too.
            if (!converted || forPreview)
                showGenerated(*conversion, kept);
            if (converted)
                converted(*conversion);
        });
}

void Ruvo_Manager::generateCommandList() {
    // With no callback, the result goes to the preview only.
    convertImage({});
}

void Ruvo_Manager::showGenerated(const ImageConversion& conversion, bool hiddenLinesKept) {
    // The drawn lines go into the shared state, from which the preview draws.
    state_.lineList = conversion.lineList;
    const Result<TransmissionEstimate> estimate = drawings_->estimate(conversion);
    // An estimate that cannot be made leaves both estimate labels empty, which hides the main
    // window's.
    const QString text = estimate ? estimateText(*estimate) : QString();
    showEstimate(text);
    preview_->showEstimate(text);
    preview_->setDrawnWithHiddenLines(hiddenLinesKept);
    preview_->show();
    preview_->raise();
    preview_->drawPreview(state_.lineList);
}

void Ruvo_Manager::closeEvent(QCloseEvent* event) {
    // Closing in the middle of a transmission would cut the robot off half-way.
    if (services_.sender.isBusy()) {
        event->ignore();
        notice_->setNotice(NoticeLine::Refusal, tr("Cards are being sent to the Ruvo: close the "
                                                   "console once the transmission has ended."));
        return;
    }
    // A program that was never saved, or changed since, is not lost without asking.
    if (editor_.program().isModified() && !closingAgreed_) {
        // The answer may come at once (then this close goes on) or later (then it closes again).
        const QScopedValueRollback inside(closing_, true);
        editor_.whenChangesKept(this, tr("closing the console"), [this] {
            closingAgreed_ = true;
            // If the answer comes during the call, closing_ is still set and this close goes on;
            // if it comes later, closing_ is back to false and the window closes again.
            if (!closing_)
                close();
        });
        if (!closingAgreed_) {
            event->ignore();
            return;
        }
    }
    // A drawing half converted is of no use to anyone.
    drawings_->cancel();
    QWidget::closeEvent(event);
    // The windows opened from this one go with it.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->isWindow())
            child->close();
    }
}
