#include "main_window.h"

#include "card_list.h"
#include "card_names.h"
#include "card_sender.h"
#include "com_ports_button.h"
#include "console_state.h"
#include "file_dialogs.h"
#include "launcher.h"
#include "notice_line.h"
#include "preview_window.h"
#include "program_file.h"
#include "prompts.h"
#include "transmission_plans.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QString manualFileName = QStringLiteral("Documentation Zevave Ruvo.pdf");

QLineEdit* lineEdit(const QString& name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

QLabel* label(const QString& text, QWidget* buddy = nullptr) {
    auto* l = new QLabel(text);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// A coloured frame for one group of card buttons.
QFrame* cardGroup(const QString& name, const QColor& colour) {
    auto* frame = new QFrame;
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, colour);
    frame->setPalette(p);
    return frame;
}

// The layout of a group of card buttons: close rows, so that the tallest group fits a small
// screen.
template <typename Layout> Layout* cardLayout(QFrame* group) {
    auto* layout = new Layout(group);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    return layout;
}

// The small robot drawn between the turn columns: a shell seen from above, heading up.
QLabel* robotPicture() {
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
    p.end();
    auto* l = new QLabel;
    l->setPixmap(pixmap);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

Ruvo_Manager::Ruvo_Manager(ConsoleState& state, Services services, QWidget* parent)
    : QWidget(parent), state_(state), services_(services) {
    setObjectName(QStringLiteral("Ruvo_Manager"));
    setWindowTitle(QStringLiteral("Ruvo Manager V3.7"));
    buildUi();
    // The settings file's problem stays in the notice line until a write goes through.
    notice_->setNotice(NoticeLine::Problem, state_.settings.problem());
    connect(&state_.settings, &SettingsStore::problemChanged, notice_,
            [this](const QString& problem) { notice_->setNotice(NoticeLine::Problem, problem); });
    connect(&services_.sender, &CardSender::busyChanged, notice_, [this](bool busy) {
        if (!busy)
            notice_->setNotice(NoticeLine::Refusal, QString());
    });
    startUp();
    resize(openingSize());
    preview_ = new Preview(
        state_.lineList, [this] { return size_->text(); }, services_.prompts, this);
}

QPushButton* Ruvo_Manager::button(const QString& name, const QString& caption,
                                  const QString& toolTip) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    if (!toolTip.isEmpty())
        b->setToolTip(toolTip);
    return b;
}

QPushButton* Ruvo_Manager::cardButton(const QString& name) {
    QPushButton* b = button(name + QStringLiteral("_button"), cardButtonCaption(name), QString());
    b->setMinimumWidth(100);
    // Taller buttons when the window has the room, easier to hit on a large or touch screen.
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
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
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(0, 1);

    // On a screen too small for the controls, the window scrolls instead of leaving some out.
    scrollArea_ = new QScrollArea;
    scrollArea_->setObjectName(QStringLiteral("ControlsArea"));
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setWidgetResizable(true);
    // Not a stop of its own for the Tab key; it scrolls to the control that takes the focus.
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidget(controls);
    notice_ = new NoticeLine;
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addWidget(scrollArea_, 1);
    window->addWidget(notice_);
}

QSize Ruvo_Manager::openingSize() const {
    const QSize wanted = scrollArea_->widget()->sizeHint() + QSize(0, notice_->sizeHint().height());
    const QScreen* where = screen();
    if (!where)
        return wanted;
    // Room for the window's frame and title bar, which the window system adds around it.
    const QSize room = where->availableGeometry().size() - QSize(16, 40);
    return wanted.boundedTo(room);
}

QWidget* Ruvo_Manager::buildImagesFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Images"));
    auto* v = new QVBoxLayout(frame);

    imageEditorPath_ = lineEdit(QStringLiteral("imageEditorPath"));
    v->addWidget(label(QStringLiteral("Chemin éditeur d'image :"), imageEditorPath_));
    v->addWidget(imageEditorPath_);
    QPushButton* selectEditor =
        button(QStringLiteral("SelectImageEditorButton"), QStringLiteral("Select. Editeur"),
               QStringLiteral("Select an external  SVG image editor"));
    connect(selectEditor, &QPushButton::clicked, this, &Ruvo_Manager::selectImageEditor);
    v->addWidget(selectEditor);

    imagePath_ = lineEdit(QStringLiteral("imagePath"));
    v->addWidget(label(QStringLiteral("Chemin de l'image :"), imagePath_));
    v->addWidget(imagePath_);
    auto* imageButtons = new QHBoxLayout;
    QPushButton* selectImageButton =
        button(QStringLiteral("selectImage_Button"), QStringLiteral("Select. Image"),
               QStringLiteral("Select a SVG image"));
    connect(selectImageButton, &QPushButton::clicked, this, &Ruvo_Manager::selectImage);
    QPushButton* editImageButton =
        button(QStringLiteral("EditImage"), QStringLiteral("Editer Image"),
               QStringLiteral("Edit SVG image in the external editor"));
    connect(editImageButton, &QPushButton::clicked, this, &Ruvo_Manager::editImage);
    imageButtons->addWidget(selectImageButton);
    imageButtons->addWidget(editImageButton);
    v->addLayout(imageButtons);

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
        QStringLiteral("The SVG reader that read the drawing: the strict reader takes paths of "
                       "absolute M, L and C commands and draws a curve as a straight line; the "
                       "full reader takes any SVG drawing and follows its curves"));
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(label(QStringLiteral("Liste de commandes :"), textCommandList_));
    listRow->addStretch();
    listRow->addWidget(drawingReader_);
    v->addLayout(listRow);
    v->addWidget(textCommandList_, 1);

    size_ = lineEdit(QStringLiteral("Size"));
    size_->setToolTip(QStringLiteral("Size of the image reproduction"));
    size_->setMaximumWidth(70);
    v->addWidget(label(QStringLiteral("Taille : TxT"), size_));
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(label(QStringLiteral("T="), size_));
    sizeRow->addWidget(size_);
    sizeRow->addWidget(label(QStringLiteral("cm")));
    sizeRow->addStretch();
    v->addLayout(sizeRow);
    connect(size_, &QLineEdit::textChanged, this, [this](const QString& text) {
        state_.settings.write(QStringLiteral("transformation"), QStringLiteral("size"), text);
    });

    useCorrections_ = new QCheckBox(QStringLiteral("Utiliser corrections"));
    useCorrections_->setObjectName(QStringLiteral("UseCorrections"));
    useCorrections_->setToolTip(QStringLiteral("Use corrections for image drawing"));
    useCorrections_->setChecked(true);
    connect(useCorrections_, &QCheckBox::clicked, this, [this](bool checked) {
        state_.useCorrections = checked;
        if (!state_.cardList.init())
            services_.prompts.error(state_.cardList.error());
    });
    v->addWidget(useCorrections_);

    QPushButton* calibrate =
        button(QStringLiteral("Calibrate_Ruvo"), QStringLiteral("Calibrer Ruvo"),
               QStringLiteral("Open the calibration window"));
    connect(calibrate, &QPushButton::clicked, this, [this] {
        if (actions_.showCalibration)
            actions_.showCalibration();
    });
    v->addWidget(calibrate);

    QPushButton* generate =
        button(QStringLiteral("Generate_Command_List"), QStringLiteral("Generer commandes"),
               QStringLiteral("Generate the list of card to draw the image and show a preview"));
    connect(generate, &QPushButton::clicked, this, &Ruvo_Manager::generateCommandList);
    QPushButton* sendImage = button(
        QStringLiteral("Send_Image_To_Ruvo"), QStringLiteral("Envoyer vers Ruvo"),
        QStringLiteral("Generate the list of card to draw the image and send it to the Ruvo"));
    connect(sendImage, &QPushButton::clicked, this, [this] {
        if (actions_.sendImage)
            actions_.sendImage();
    });
    v->addWidget(generate);
    v->addWidget(sendImage);
    estimate_ = new QLabel;
    estimate_->setObjectName(QStringLiteral("LabelEstimate"));
    estimate_->setWordWrap(true);
    estimate_->setToolTip(QStringLiteral("The time to send the drawing of the last \"Generer "
                                         "commandes\" and the time the Ruvo needs to draw it"));
    estimate_->setVisible(false);
    v->addWidget(estimate_);
    return frame;
}

QWidget* Ruvo_Manager::buildCardsFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Cartes"));
    auto* row = new QHBoxLayout(frame);

    // Movement: forward moves on top, left turns and right turns in two columns with the
    // robot between them, backward moves at the bottom.
    QFrame* movement = cardGroup(QStringLiteral("MovementCards"), Qt::white);
    auto* m = cardLayout<QGridLayout>(movement);
    const QStringList forward = {"AV_1", "AV_10", "AV_20"};
    const QStringList backward = {"RE_1", "RE_10", "RE_20"};
    for (int i = 0; i < 3; ++i)
        m->addWidget(cardButton(forward[i]), 0, i);
    const QStringList angles = {"1", "15", "30", "45", "60", "90", "120"};
    for (int i = 0; i < angles.size(); ++i) {
        m->addWidget(cardButton(QStringLiteral("TG_") + angles[i]), 1 + i, 0);
        m->addWidget(cardButton(QStringLiteral("TD_") + angles[i]), 1 + i, 2);
    }
    m->addWidget(robotPicture(), 1, 1, 7, 1);
    for (int i = 0; i < 3; ++i)
        m->addWidget(cardButton(backward[i]), 8, i);

    // Arcs in two columns with the pen beside them; the lights below the arcs, with the sounds
    // beside them.
    QFrame* green = cardGroup(QStringLiteral("ArcPenLightSoundCards"), QColor(150, 220, 150));
    auto* g = cardLayout<QGridLayout>(green);
    const QStringList arcsLeft = {"ARC_AVG_5", "ARC_AVG_10", "ARC_AVG_20"};
    const QStringList arcsRight = {"ARC_AVD_5", "ARC_AVD_10", "ARC_AVD_20"};
    for (int i = 0; i < 3; ++i) {
        g->addWidget(cardButton(arcsLeft[i]), i, 0);
        g->addWidget(cardButton(arcsRight[i]), i, 1);
    }
    g->addWidget(cardButton(QStringLiteral("L_C")), 0, 2);
    g->addWidget(cardButton(QStringLiteral("B_C")), 1, 2);
    g->addWidget(cardButton(QStringLiteral("ALLUME")), 3, 0, 1, 2);
    g->addWidget(cardButton(QStringLiteral("CLIGNE_G")), 4, 0);
    g->addWidget(cardButton(QStringLiteral("CLIGNE_D")), 4, 1);
    g->addWidget(cardButton(QStringLiteral("ETEINS")), 5, 0, 1, 2);
    g->addWidget(cardButton(QStringLiteral("ETEINS_G")), 6, 0);
    g->addWidget(cardButton(QStringLiteral("ETEINS_D")), 6, 1);
    g->addWidget(cardButton(QStringLiteral("SONNE")), 3, 2);
    g->addWidget(cardButton(QStringLiteral("RALE")), 4, 2);
    g->addWidget(cardButton(QStringLiteral("JOUE_AIR")), 5, 2);

    auto* leftColumn = new QVBoxLayout;
    leftColumn->setSpacing(3);
    leftColumn->addWidget(movement, 9);
    leftColumn->addWidget(green, 7);
    row->addLayout(leftColumn, 3);

    // Procedures, two columns of eighteen. The groups widen by their number of columns.
    QFrame* blue = cardGroup(QStringLiteral("ProcedureCards"), QColor(140, 170, 235));
    auto* b = cardLayout<QGridLayout>(blue);
    for (int i = 1; i <= 18; ++i) {
        b->addWidget(cardButton(QStringLiteral("PROCEDURE_N%1").arg(i)), i - 1, 0);
        b->addWidget(cardButton(QStringLiteral("PROCEDURE_N%1").arg(i + 18)), i - 1, 1);
    }
    row->addWidget(blue, 2);

    // Programming and touch keys, one column.
    QFrame* red = cardGroup(QStringLiteral("ProgrammingCards"), QColor(235, 140, 140));
    auto* r = cardLayout<QVBoxLayout>(red);
    const QStringList redCards = {"OUBLIE",    "APPRENDS", "C_EST",      "EXECUTE",    "EXECUTE_P",
                                  "EXECUTE_M", "GOMME",    "TEST",       "ARRET",      "SUPPRIME",
                                  "TOUT",      "REGLAGE",  "DES_QUE",    "TOUCHE_AVG", "TOUCHE_AVD",
                                  "TOUCHE_AR", "FIN",      "TOUCHE_STOP"};
    for (const QString& name : redCards)
        r->addWidget(cardButton(name));
    row->addWidget(red, 1);
    return frame;
}

QWidget* Ruvo_Manager::buildProgramsFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Programmes"));
    auto* v = new QVBoxLayout(frame);

    programming_ = new QCheckBox(QStringLiteral("Programmer"));
    programming_->setObjectName(QStringLiteral("programming"));
    insert_ = new QCheckBox(QStringLiteral("Insèrer"));
    insert_->setObjectName(QStringLiteral("Insert"));
    insert_->setToolTip(QStringLiteral("Insert command before the selected command"));
    auto* modes = new QHBoxLayout;
    modes->addWidget(programming_);
    modes->addWidget(insert_);
    v->addLayout(modes);

    programList_ = new QListWidget;
    programList_->setObjectName(QStringLiteral("ProgramCommandList"));
    programList_->setSelectionMode(QAbstractItemView::SingleSelection);
    programList_->setMinimumWidth(200);
    // The entry shown as selected is the one the buttons act on: a click below the entries or a
    // Ctrl+click on the selected one leaves none.
    connect(programList_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = programList_->selectedItems();
        program_.select(selected.isEmpty() ? -1 : programList_->row(selected.first()));
    });
    v->addWidget(label(QStringLiteral("Liste de commandes :"), programList_));
    v->addWidget(programList_, 1);

    auto* edits = new QGridLayout;
    const auto editButton = [&](const QString& name, const QString& caption, const QString& tip,
                                auto action, int r, int c) {
        QPushButton* b = button(name, caption, tip);
        connect(b, &QPushButton::clicked, this, [this, action] {
            action();
            refreshProgramList();
        });
        edits->addWidget(b, r, c);
    };
    editButton(
        QStringLiteral("ClearProgramCommandList"), QStringLiteral("Effacer tout"),
        QStringLiteral("Clear the Program Command List"), [this] { program_.clear(); }, 0, 0);
    editButton(
        QStringLiteral("RemoveCommand"), QStringLiteral("Effacer"),
        QStringLiteral("remove a command from the Program Command List"),
        [this] { program_.removeSelected(); }, 0, 1);
    editButton(
        QStringLiteral("MoveCommandUp"), QStringLiteral("Glisser haut"),
        QStringLiteral("Move a command up in the Program Command List"),
        [this] { program_.moveSelectedUp(); }, 1, 0);
    editButton(
        QStringLiteral("MoveCommandDown"), QStringLiteral("Glisser bas"),
        QStringLiteral("Move a command down in the Program Command List"),
        [this] { program_.moveSelectedDown(); }, 1, 1);
    v->addLayout(edits);

    programPath_ = lineEdit(QStringLiteral("programPath"));
    v->addWidget(label(QStringLiteral("Chemin du programme :"), programPath_));
    v->addWidget(programPath_);
    auto* files = new QGridLayout;
    QPushButton* select =
        button(QStringLiteral("selectProgram_Button"), QStringLiteral("Select Program"),
               QStringLiteral("Select a RUVOP program"));
    connect(select, &QPushButton::clicked, this, &Ruvo_Manager::selectProgram);
    QPushButton* edit = button(QStringLiteral("EditProgram"), QStringLiteral("Edit. Program."),
                               QStringLiteral("Edit RUVOP program in the external editor"));
    connect(edit, &QPushButton::clicked, this, &Ruvo_Manager::editProgram);
    QPushButton* save = button(QStringLiteral("SaveProgram"), QStringLiteral("Sauv. Program "),
                               QStringLiteral("Save the RUVOP program"));
    connect(save, &QPushButton::clicked, this, &Ruvo_Manager::saveProgram);
    QPushButton* load = button(QStringLiteral("LoadProgram"), QStringLiteral("Charg. Program"),
                               QStringLiteral("Load the RUVOP program"));
    connect(load, &QPushButton::clicked, this, &Ruvo_Manager::loadProgram);
    files->addWidget(select, 0, 0);
    files->addWidget(edit, 0, 1);
    files->addWidget(save, 1, 0);
    files->addWidget(load, 1, 1);
    v->addLayout(files);

    programEditorPath_ = lineEdit(QStringLiteral("programEditorPath"));
    v->addWidget(label(QStringLiteral("Chemin éditeur de texte :"), programEditorPath_));
    v->addWidget(programEditorPath_);
    QPushButton* selectEditor =
        button(QStringLiteral("SelectProgramEditorButton"), QStringLiteral("Select. Editeur"),
               QStringLiteral("Select an external text file editor"));
    connect(selectEditor, &QPushButton::clicked, this, &Ruvo_Manager::selectProgramEditor);
    v->addWidget(selectEditor);

    auto* steps = new QHBoxLayout;
    QPushButton* forward = button(
        QStringLiteral("Send_Program_Step_Forward_To_Ruvo"), QStringLiteral("Envoyer pas  +"),
        QStringLiteral("Send the selected command to the Ruvo and goes to the next command"));
    connect(forward, &QPushButton::clicked, this, &Ruvo_Manager::stepForward);
    QPushButton* backward = button(QStringLiteral("Send_Program_Step_Backward_To_Ruvo"),
                                   QStringLiteral("Envoyer pas  -"),
                                   QStringLiteral("Send the opposite of the selected command to "
                                                  "the Ruvo and goes to the previous one"));
    connect(backward, &QPushButton::clicked, this, &Ruvo_Manager::stepBackward);
    steps->addWidget(forward);
    steps->addWidget(backward);
    v->addLayout(steps);
    QPushButton* sendAll =
        button(QStringLiteral("Send_Program_To_Ruvo"), QStringLiteral("Envoy. vers Ruvo"),
               QStringLiteral("Send the Program Command List to the Ruvo"));
    connect(sendAll, &QPushButton::clicked, this, [this] {
        if (program_.count() > 0 && actions_.sendProgram)
            actions_.sendProgram();
    });
    v->addWidget(sendAll);
    return frame;
}

QWidget* Ruvo_Manager::buildPortFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Communication port série"));
    auto* grid = new QGridLayout(frame);
    comNumber_ = lineEdit(QStringLiteral("Com_Number"));
    comNumber_->setMaximumWidth(120);
    comSetting_ = new QComboBox;
    comSetting_->setObjectName(QStringLiteral("Combo_Com_Setting"));
    comSetting_->setToolTip(QStringLiteral("Serial Communication settings"));
    comSetting_->setEditable(true);
    comSetting_->setMinimumWidth(130);
    comSetting_->setInsertPolicy(QComboBox::NoInsert);
    comSetting_->addItems({"1200,E,7,2", "1200,O,7,2", "1200,E,7,1", "1200,O,7,1", "1200,N,8,2",
                           "1200,N,8,1", "1200,E,8,1", "1200,O,8,1"});
    comSetting_->setCurrentText(QStringLiteral("1200,N,8,2"));
    if (!services_.ports)
        systemPorts_ = makeSystemPortList();
    comPorts_ = new ComPortsButton(*comNumber_, services_.ports ? *services_.ports : *systemPorts_);
    connect(&services_.sender, &CardSender::busyChanged, comPorts_,
            [this](bool busy) { comPorts_->watcher().setPaused(busy); });
    QPushButton* test =
        button(QStringLiteral("Test_Com_Port"), QStringLiteral("Tester"),
               QStringLiteral("Send the card SONNE to this port: the Ruvo on it rings"));
    connect(test, &QPushButton::clicked, this, [this] {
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

    connect(comNumber_, &QLineEdit::textChanged, this, [this](const QString& text) {
        state_.port.number = text;
        state_.settings.write(QStringLiteral("com"), QStringLiteral("comNumber"), text);
    });
    connect(comSetting_, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { state_.port.settings = text; });
    connect(comSetting_, &QComboBox::activated, this, [this] {
        state_.settings.write(QStringLiteral("com"), QStringLiteral("comSetting"),
                              comSetting_->currentText());
    });

    progressLabel_ = new QLabel;
    progressLabel_->setObjectName(QStringLiteral("LabelProgress"));
    progressBar_ = new QProgressBar;
    progressBar_->setObjectName(QStringLiteral("ProgressBarSend"));
    progressBar_->setTextVisible(false);
    progressBar_->setMaximumHeight(progressLabel_->sizeHint().height());
    timeLeft_ = new QLabel;
    timeLeft_->setObjectName(QStringLiteral("LabelTimeLeft"));
    timeLeft_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The frame keeps its height whether or not the progress display is shown.
    for (QWidget* w : {static_cast<QWidget*>(progressLabel_), static_cast<QWidget*>(progressBar_),
                       static_cast<QWidget*>(timeLeft_)}) {
        QSizePolicy keepRoom = w->sizePolicy();
        keepRoom.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keepRoom);
        w->setVisible(false);
    }
    stop_ = button(QStringLiteral("Stop_Sending"), QStringLiteral("Arrêter l'envoi"),
                   QStringLiteral("Stop the transmission once the card going out has gone (Esc)"));
    stop_->setEnabled(false);
    connect(stop_, &QPushButton::clicked, this, [this] {
        if (sending_ && actions_.stopSending)
            actions_.stopSending();
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, stop_, &QPushButton::click);
    grid->addWidget(progressLabel_, 1, 0, 1, 4);
    grid->addWidget(timeLeft_, 1, 4, 1, 2);
    grid->addWidget(progressBar_, 2, 0, 1, 5);
    grid->addWidget(stop_, 2, 5);
    grid->setVerticalSpacing(3);
    return frame;
}

QWidget* Ruvo_Manager::buildExtraFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Extra"));
    auto* v = new QVBoxLayout(frame);
    QPushButton* manual =
        button(QStringLiteral("Show_Manual"), QStringLiteral("Ouvrir manuel Ruvo"),
               QStringLiteral("Open the Ruvo manual"));
    connect(manual, &QPushButton::clicked, this, &Ruvo_Manager::showManual);
    QPushButton* scanning =
        button(QStringLiteral("Scrolling_Mod_Button"), QStringLiteral("Mode défilement"), {});
    connect(scanning, &QPushButton::clicked, this, [this] {
        if (actions_.showScanning)
            actions_.showScanning();
    });
    v->addWidget(manual);
    v->addWidget(scanning);
    v->addStretch();
    return frame;
}

void Ruvo_Manager::startUp() {
    // One read of the file for every start-up value; the two fields whose filling counts as a
    // change write their value straight back.
    const IniFile ini = state_.settings.load();
    const auto value = [&](const char* section, const char* key, const QString& fallback) {
        return ini.value(QLatin1String(section), QLatin1String(key), fallback);
    };
    imagePath_->setText(value("path", "imagePath", {}));
    imageEditorPath_->setText(value("path", "imageEditorPath", {}));
    size_->setText(value("transformation", "size", QStringLiteral("30")));
    programPath_->setText(value("path", "programPath", {}));
    programEditorPath_->setText(value("path", "programEditorPath", {}));
    comSetting_->setCurrentText(value("com", "comSetting", QStringLiteral("1200,N,8,2")));
    comNumber_->setText(value("com", "comNumber", QStringLiteral("1")));
    // What the fields show is the port, also when filling them changed no text.
    state_.port = {comNumber_->text(), comSetting_->currentText()};
    for (const QString& name : allCardNames())
        cardButtons_.value(name)->setToolTip(ini.value(QStringLiteral("text"), name, QString()));
}

CardRef Ruvo_Manager::findCard(const QString& name, const QString& context) {
    if (!state_.cardList.isValid()) {
        services_.prompts.error(state_.cardList.error());
        return nullptr;
    }
    CardRef card = state_.cardList.listByName().find(name);
    if (!card)
        services_.prompts.error(context.isEmpty() ? unknownCardMessage(name)
                                                  : context + u' ' + unknownCardMessage(name));
    return card;
}

void Ruvo_Manager::cardButtonPressed(const CardRef& card) {
    if (programming_->isChecked()) {
        program_.addCard(card->name, insert_->isChecked());
        refreshProgramList();
        return;
    }
    services_.sender.sendCard(card);
}

void Ruvo_Manager::refreshProgramList() {
    const QSignalBlocker block(programList_);
    const QStringList& entries = program_.entries();
    // Update in place: the list is redrawn only where it changed.
    while (programList_->count() > entries.size())
        delete programList_->takeItem(programList_->count() - 1);
    for (int i = 0; i < entries.size(); ++i) {
        if (i < programList_->count()) {
            if (programList_->item(i)->text() != entries[i])
                programList_->item(i)->setText(entries[i]);
        } else {
            programList_->addItem(entries[i]);
        }
    }
    programList_->setCurrentRow(program_.selected());
    if (program_.selected() < 0)
        programList_->clearSelection();
}

namespace {

// Enables or disables everything in root but keep and what holds it.
void setEnabledAround(QWidget* root, const QList<QWidget*>& keep, bool enabled) {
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
    sending_ = sending;
    setEnabledAround(this, {progressLabel_, progressBar_, timeLeft_, stop_}, !sending);
    stop_->setEnabled(sending);
}

void Ruvo_Manager::showEstimate(const QString& text) {
    estimate_->setText(text);
    estimate_->setVisible(!text.isEmpty());
}

void Ruvo_Manager::selectProgramEntry(int index) {
    program_.select(index);
    refreshProgramList();
}

void Ruvo_Manager::stepForward() {
    const int i = program_.selected();
    if (i < 0)
        return;
    const CardRef card =
        findCard(program_.entries()[i], QStringLiteral("Entry %1 of the program:").arg(i + 1));
    if (!card)
        return;
    // The selection moves on once the card has gone out.
    services_.sender.sendCard(card, [this](const TransmissionOutcome& outcome) {
        if (!outcome.sent())
            return;
        program_.advanceAfterForwardStep();
        refreshProgramList();
    });
}

void Ruvo_Manager::stepBackward() {
    const int i = program_.selected();
    if (i <= 0)
        return;
    const QString entry = program_.entries()[i - 1];
    const CardRef card = findCard(entry, QStringLiteral("Entry %1 of the program:").arg(i));
    if (!card)
        return;
    const auto stepBack = [this, i] {
        program_.select(i - 1);
        refreshProgramList();
    };
    if (card->revert.isEmpty())
        return stepBack();
    const CardRef reverse = findCard(
        card->revert,
        QStringLiteral("The reverse card of entry %1 (\"%2\") cannot be sent:").arg(i).arg(entry));
    if (reverse) {
        services_.sender.sendCard(reverse, [stepBack](const TransmissionOutcome& outcome) {
            if (outcome.sent())
                stepBack();
        });
    }
}

void Ruvo_Manager::saveProgram() {
    const QString path = programPath_->text();
    if (path.trimmed().isEmpty()) {
        services_.prompts.error(
            QStringLiteral("No program file is given: choose one with \"Select Program\"."));
        return;
    }
    if (const auto reason = writeProgramFile(path, program_.entries())) {
        services_.prompts.error(QStringLiteral("Cannot save the program to \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(path), *reason));
        return;
    }
    state_.settings.write(QStringLiteral("path"), QStringLiteral("programPath"), path);
}

void Ruvo_Manager::loadProgram() {
    const QString path = programPath_->text();
    if (path.trimmed().isEmpty()) {
        services_.prompts.error(
            QStringLiteral("No program file is given: choose one with \"Select Program\"."));
        return;
    }
    const ProgramFileRead read = readProgramFile(path);
    if (!read.error.isEmpty()) {
        services_.prompts.error(QStringLiteral("Cannot open the program \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(path), read.error));
        return;
    }
    program_.setEntries(read.entries);
    refreshProgramList();
}

void Ruvo_Manager::choosePath(QLineEdit* field, const QString& key, const QString& title,
                              const QString& filterName, const QString& extension) {
    const QString chosen =
        showOpenDialog(services_.dialogs, this, title, static_cast<int>(DialogReturn::FullPath),
                       filterName, extension, QString(), state_.programFolder);
    if (chosen.isEmpty())
        return;
    field->setText(chosen);
    state_.settings.write(QStringLiteral("path"), key, field->text());
}

void Ruvo_Manager::selectImageEditor() {
    choosePath(imageEditorPath_, QStringLiteral("imageEditorPath"),
               QStringLiteral("Select a SVG image editor"), QStringLiteral("Executable Files"),
               QStringLiteral("exe"));
}

void Ruvo_Manager::selectImage() {
    choosePath(imagePath_, QStringLiteral("imagePath"), QStringLiteral("Select a SVG image"),
               QStringLiteral("SVG Files"), QStringLiteral("svg"));
}

void Ruvo_Manager::selectProgramEditor() {
    choosePath(programEditorPath_, QStringLiteral("programEditorPath"),
               QStringLiteral("Select a texte editor"), QStringLiteral("Executable Files"),
               QStringLiteral("exe"));
}

void Ruvo_Manager::selectProgram() {
    choosePath(programPath_, QStringLiteral("programPath"), QStringLiteral("Select a program"),
               QStringLiteral("Ruvo program"), QStringLiteral("ruvop"));
}

void Ruvo_Manager::startEditor(const QString& what, const QString& editor, const QString& file) {
    const QString reason = services_.launcher.startProgram(editor, {file});
    if (!reason.isEmpty())
        services_.prompts.error(QStringLiteral("Cannot start the %1 \"%2\": %3")
                                    .arg(what, QDir::toNativeSeparators(editor), reason));
}

void Ruvo_Manager::editImage() {
    if (imageEditorPath_->text().isEmpty())
        selectImageEditor();
    if (imagePath_->text().isEmpty())
        selectImage();
    if (imageEditorPath_->text().isEmpty() || imagePath_->text().isEmpty())
        return;
    startEditor(QStringLiteral("image editor"), imageEditorPath_->text(), imagePath_->text());
}

void Ruvo_Manager::editProgram() {
    if (programEditorPath_->text().isEmpty())
        selectProgramEditor();
    if (programPath_->text().isEmpty())
        selectProgram();
    if (programEditorPath_->text().isEmpty() || programPath_->text().isEmpty())
        return;
    startEditor(QStringLiteral("text editor"), programEditorPath_->text(), programPath_->text());
}

void Ruvo_Manager::showManual() {
    // The manual of the current folder, else the one shipped with the program.
    QString path = QDir::current().absoluteFilePath(manualFileName);
    const QString shipped = QDir(state_.programFolder).absoluteFilePath(manualFileName);
    if (!QFileInfo::exists(path) && QFileInfo::exists(shipped))
        path = shipped;
    const QString reason = services_.launcher.openDocument(path);
    if (!reason.isEmpty())
        services_.prompts.error(QStringLiteral("Cannot open the manual \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(path), reason));
}

void Ruvo_Manager::showNotice(const QString& text) {
    notice_->setNotice(NoticeLine::Information, text);
}

std::optional<ImageConversion> Ruvo_Manager::convertImage() {
    if (imagePath_->text().isEmpty())
        selectImage();
    if (imagePath_->text().isEmpty())
        return std::nullopt;
    if (!state_.cardList.isValid()) {
        services_.prompts.error(state_.cardList.error());
        return std::nullopt;
    }
    ImageConversion conversion =
        processImage(imagePath_->text(), size_->text(), QLocale(), state_.cardList.listByName());
    if (!conversion.ok()) {
        services_.prompts.error(conversion.error);
        return std::nullopt;
    }
    textCommandList_->setPlainText(
        QString(conversion.report).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    drawingReader_->setText(readerCaption(conversion.reader));
    return conversion;
}

void Ruvo_Manager::generateCommandList() {
    std::optional<ImageConversion> conversion = convertImage();
    if (!conversion)
        return;
    state_.lineList = std::move(conversion->lineList);
    const auto plan =
        drawingPlan(cardsToSend(state_.lineList), static_cast<std::int16_t>(conversion->cardCount),
                    state_.cardList);
    if (const auto* planned = std::get_if<TransmissionPlan>(&plan))
        showEstimate(estimateText(estimateOf(*planned)));
    else
        showEstimate(QString());
    preview_->show();
    preview_->raise();
    preview_->drawPreview(state_.lineList);
}

void Ruvo_Manager::closeEvent(QCloseEvent* event) {
    // Closing in the middle of a transmission would cut the robot off half-way.
    if (services_.sender.isBusy()) {
        event->ignore();
        notice_->setNotice(NoticeLine::Refusal,
                           QStringLiteral("Cards are being sent to the Ruvo: close the "
                                          "console once the transmission has ended."));
        return;
    }
    QWidget::closeEvent(event);
    // The windows opened from this one go with it.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->isWindow())
            child->close();
    }
}
