#pragma once

#include "card.h"
#include "card_program.h"
#include "console_files.h"
#include "drawing_requests.h"
#include "process.h"
#include "program_editor.h"
#include "serial_ports.h"
#include "transmission_progress.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

class CardSender;
class ComPortsButton;
struct ConsoleState;
class FileDialogs;
class IniFile;
class Launcher;
class NoticeLine;
class ProgramListWidget;
class RecentFilesButton;
class UserPrompts;
class Preview;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The console's main window: the card buttons, the card program editor, the drawing panel and
// the serial port fields, with a notice line at its foot. The window can be resized: it opens at
// the size its controls need when the screen has room for it (a 1366 x 768 screen with a panel
// does), lets its lists grow when it gets more room, and scrolls when it gets less.
//
// A drawing converts on a thread of its own (DrawingRequests): the window keeps painting and
// shows the conversion's progress where a transmission's shows, and, as during a transmission,
// takes no input but the stop, which cancels it (Escape too). The fields the conversion took
// cannot change meanwhile, and nothing half-made can be sent. Its other windows stay usable.
class Ruvo_Manager : public QWidget, private ConversionDisplay {
    Q_OBJECT
public:
    struct Services {
        UserPrompts& prompts;
        FileDialogs& dialogs;
        Launcher& launcher;
        CardSender& sender;
        // The serial ports offered beside Com:; the platform's own list when none is given.
        const PortList* ports = nullptr;
        // Where drawings convert; one of the window's own, which sends nothing, when none is
        // given.
        DrawingRequests* drawings = nullptr;
    };

    Ruvo_Manager(ConsoleState& state, Services services, QWidget* parent = nullptr);
    // A conversion still running is cancelled.
    ~Ruvo_Manager() override;

    // A pressed card: added to the card program in programming mode, otherwise sent at once.
    void cardButtonPressed(const CardRef& card);

    const CardProgram& program() const { return editor_.program(); }

    // Opens files as a double-click, the command line or a drop does: a card program (.ruvop)
    // is loaded (once unsaved changes are kept, see whenChangesKept), a drawing (.svg) becomes
    // the chosen image. Of several of a kind, the first is opened; files of another kind are
    // named in the notice line.
    void openFiles(const QStringList& paths);

    // Converts the chosen drawing (offering the image chooser when no image is set), with the
    // size, the catalogue and the hidden lines' choice of that moment; once it is done, shows
    // its card list and hands it to converted, or, without converted, shows it as "Generer
    // commandes" does. forPreview: the preview's "Traits cachés" asked for it; it is shown in
    // the preview whatever else it is for, and what goes wrong is said at the preview. A
    // conversion that fails is reported and changes nothing. A conversion that runs meanwhile is
    // cancelled.
    void convertImage(std::function<void(const ImageConversion&)> converted,
                      bool forPreview = false);
    // "Generer commandes": converts the drawing into the console's segment list and previews it.
    void generateCommandList();
    bool isConverting() const { return converting_; }
    DrawingRequests& drawings() const { return *drawings_; }
    UserPrompts& prompts() const { return services_.prompts; }
    Preview* preview() const { return preview_; }

    // Hooks for the windows and transmissions that other parts of the console provide.
    struct Actions {
        std::function<void()> sendProgram;
        std::function<void()> sendImage;
        std::function<void()> showCalibration;
        std::function<void()> showScanning;
        // "Tester": rings the robot on the port of the Com: field.
        std::function<void()> testPort;
        // "Arrêter l'envoi" and Escape while a transmission runs.
        std::function<void()> stopSending;
    };
    void setActions(Actions actions) { actions_ = std::move(actions); }

    // Which settings file the console uses, in the notice line at the foot of the window; an
    // empty text takes it away. A problem of the settings file (it cannot be read, a write
    // failed) takes the line while it lasts, and so does a refusal to close.
    void showNotice(const QString& text);
    NoticeLine* noticeLine() const { return notice_; }
    // Every control of the window, the notice line aside; the window's own windows are not in it.
    QWidget* controlsArea() const;

    // Progress display of the transmissions.
    TransmissionProgress& progress() const { return *progress_; }
    // Shows the progress display of a transmission, or takes it away; in its place the card
    // program's times show between transmissions.
    void showProgress(bool visible);
    // While a transmission runs, the window takes no input but the stop ("Arrêter l'envoi",
    // enabled only then, and Escape); the progress display stays readable.
    void setSending(bool sending);
    // The stop, or Escape: a transmission that runs stops; else the conversion is cancelled.
    void stop();
    // The time a drawing converted by "Generer commandes" takes to send and to carry out; an
    // empty text takes it away.
    void showEstimate(const QString& text);
    void selectProgramEntry(int index);
    // What the last transmission or save left the robot or the program at, in the notice line
    // until the next transmission starts; an empty text takes it away.
    void showOutcome(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Drops of files on the window's fields and lists open them as on the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How a conversion shows: as a transmission does, its stop cancelling it.
    void setConverting(bool converting) override;
    void setConversionProgress(const QString& text, int permille) override;
    // Disables every control but the progress display while a transmission or a conversion
    // runs, and names what the stop does.
    void applyBusy();
    // Shows a drawing converted by "Generer commandes", with the hidden lines kept or not: its
    // segments, times and preview.
    void showGenerated(const ImageConversion& conversion, bool hiddenLinesKept);
    static QString cancelCaption() { return tr("Cancel"); }

    void buildUi();
    // The size the window opens at: what its controls need, within the screen's free area.
    QSize openingSize() const;
    void startUp();
    // Shows the general settings of the file in their fields; filling them writes nothing back.
    // What another program saved (savedElsewhere) is shown only from a file that can be read.
    void showSettings(const IniFile& ini, bool savedElsewhere);
    // The frames, and the parts of them that build their controls.
    QWidget* buildImagesFrame();
    void addImagePaths(QVBoxLayout* v);
    void addCommandListText(QVBoxLayout* v);
    void addDrawingSize(QVBoxLayout* v);
    void addDrawingButtons(QVBoxLayout* v);
    QWidget* buildCardsFrame();
    QWidget* buildProgramsFrame();
    void addProgramList(QVBoxLayout* v);
    QGridLayout* programEditButtons();
    void addUndoButtons(QGridLayout* edits);
    void addProgramFiles(QVBoxLayout* v);
    void addProgramSending(QVBoxLayout* v);
    QWidget* buildPortFrame();
    void connectPortFields();
    void addProgressDisplay(QGridLayout* grid);
    QWidget* buildExtraFrame();
    QPushButton* cardButton(const QString& name);
    QPushButton* button(const QString& name, const QString& caption, const QString& toolTip);
    // A button that runs action when clicked.
    template <typename Action>
    QPushButton* button(const QString& name, const QString& caption, const QString& toolTip,
                        Action action);

    // Looks a card up in the catalogue; reports a name that is no card.
    CardRef findCard(const QString& name, const QString& context);
    // Shows the editor's program and its selection in the list, its times, the window's title
    // and what undo and redo would change.
    void refreshProgramList();
    void refreshTitle();
    void refreshUndoButtons();
    // The list's selected entries and its current one become the program's selection.
    void takeListSelection();
    // "Effacer tout", "Charg. Program" and the recent programs, once unsaved changes are kept.
    void clearProgram();
    void loadProgram(const QString& path);
    // A program chosen outside the path field (a recent one, a file dropped or given on the
    // command line): the field and the settings file take its path, as a chooser does.
    void openProgram(const QString& path);
    void chooseImage(const QString& path);
    // The times of the card program, in the progress line while no progress shows there;
    // nothing for an empty program or one that cannot be sent.
    void refreshProgramEstimate();
    // Shows them there when the program has times and no progress is shown.
    void showProgramEstimate();
    QLineEdit* pathField(ChosenPath which) const;
    // Offers the path's chooser; a chosen file fills the field, then then is called (also after
    // a cancel, with the field as it was).
    void choosePath(ChosenPath which, std::function<void()> then = {});
    // Starts the editor of file, offering the choosers of the paths that are still empty.
    void edit(ChosenPath editor, ChosenPath file);
    // Runs action once an image is chosen: at once when the image path is set, else after its
    // chooser gave one; none when it was cancelled.
    void withImage(std::function<void()> action, std::function<void()> none = {});

    ConsoleState& state_;
    Services services_;
    Actions actions_;
    ProgramEditor editor_;
    ConsoleFiles files_;
    QHash<QString, QPushButton*> cardButtons_;

    QLineEdit* imageEditorPath_ = nullptr;
    QLineEdit* imagePath_ = nullptr;
    QPlainTextEdit* textCommandList_ = nullptr;
    QLabel* drawingReader_ = nullptr;
    QLineEdit* size_ = nullptr;
    QCheckBox* useCorrections_ = nullptr;
    QCheckBox* programming_ = nullptr;
    QCheckBox* insert_ = nullptr;
    ProgramListWidget* programList_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* redo_ = nullptr;
    QLineEdit* programPath_ = nullptr;
    QLineEdit* programEditorPath_ = nullptr;
    QLineEdit* comNumber_ = nullptr;
    QComboBox* comSetting_ = nullptr;
    std::unique_ptr<PortList> systemPorts_;
    ComPortsButton* comPorts_ = nullptr;
    std::unique_ptr<TransmissionProgress> progress_;
    std::unique_ptr<DrawingRequests> ownDrawings_;
    DrawingRequests* drawings_ = nullptr;
    // What the running conversion was asked for, to convert again when "Traits cachés" changes.
    std::function<void(const ImageConversion&)> converted_;
    bool converting_ = false;
    QString stopCaption_; // the stop's, of a transmission
    QString stopToolTip_;
    QLabel* programEstimate_ = nullptr;
    QLabel* estimate_ = nullptr;
    bool sending_ = false;
    bool showingSavedElsewhere_ = false;
    Preview* preview_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    NoticeLine* notice_ = nullptr;
    // The user has agreed to close with the program's changes unsaved, or they were saved.
    bool closingAgreed_ = false;
    bool closing_ = false; // in closeEvent
};
