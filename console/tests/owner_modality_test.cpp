// The console's file dialog takes its owner window's input away while it is up, and nothing
// else: a window kept above the owner (as the scanning window is kept above the main window)
// stays usable, which Qt's window modality would not allow.

#include "file_dialogs.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Windows {
    QWidget owner;
    QWidget above;
    QPushButton* ownerButton = new QPushButton("owner", &owner);
    QPushButton* aboveButton = new QPushButton("above", &above);

    Windows() {
        owner.resize(300, 200);
        above.resize(200, 100);
        owner.winId();
        above.winId();
        above.windowHandle()->setTransientParent(owner.windowHandle());
        owner.show();
        above.show();
    }
    // A click as the window system delivers it, through the window's modality.
    static void clickThroughWindow(QPushButton* button) {
        QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(button->window(), button->rect().center()));
    }
};

} // namespace

TEST(OwnerModality, TheFileDialogBlocksItsOwnerAloneAndAnswersThroughItsCallback) {
    Windows w;
    QTemporaryDir dir;
    QtFileDialogs dialogs;
    QObject context;
    int answers = 0;
    QString chosen;
    FileQuestion question;
    question.title = "Select a program";
    question.folder = dir.path();
    question.filters = {"Ruvo program (*.ruvop)", "Tous (*.*)"};
    dialogs.chooseFile(&w.owner, question, &context, [&](const QString& path) {
        ++answers;
        chosen = path;
    });
    // The call returned at once; the dialog is up over its owner.
    EXPECT_EQ(answers, 0);
    auto* dialog = w.owner.findChild<QFileDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Select a program");
    EXPECT_EQ(dialog->nameFilters(), QStringList({"Ruvo program (*.ruvop)", "Tous (*)"}));

    QSignalSpy ownerClicks(w.ownerButton, &QPushButton::clicked);
    QSignalSpy aboveClicks(w.aboveButton, &QPushButton::clicked);
    Windows::clickThroughWindow(w.ownerButton);
    Windows::clickThroughWindow(w.aboveButton);
    QTest::keyClick(w.ownerButton, Qt::Key_Space);
    EXPECT_EQ(ownerClicks.count(), 0);
    EXPECT_EQ(aboveClicks.count(), 1);
    // The window system's close button of the owner does nothing meanwhile.
    EXPECT_FALSE(w.owner.windowHandle()->close());
    EXPECT_TRUE(w.owner.isVisible());

    const QString path = dir.filePath("carre.ruvop");
    // Typed, as a new file's name is.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name);
    name->setText(path);
    static_cast<QDialog*>(dialog)->accept();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(chosen, path);
    QApplication::processEvents(); // the dialog deletes itself
    EXPECT_FALSE(w.owner.findChild<QFileDialog*>());
    Windows::clickThroughWindow(w.ownerButton);
    EXPECT_EQ(ownerClicks.count(), 1);
}

TEST(OwnerModality, ADialogWhoseContextGoesIsTakenAwayUnanswered) {
    Windows w;
    QtFileDialogs dialogs;
    auto context = std::make_unique<QObject>();
    int answers = 0;
    FileQuestion question;
    question.purpose = FileQuestion::Purpose::Save;
    question.title = "Save the program as";
    question.defaultSuffix = "ruvop";
    question.fileName = "carre.ruvop";
    dialogs.chooseFile(&w.owner, question, context.get(), [&](const QString&) { ++answers; });
    auto* dialog = w.owner.findChild<QFileDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->defaultSuffix(), "ruvop");
    context.reset();
    QApplication::processEvents();
    EXPECT_FALSE(w.owner.findChild<QFileDialog*>());
    EXPECT_EQ(answers, 0);
    QSignalSpy ownerClicks(w.ownerButton, &QPushButton::clicked);
    Windows::clickThroughWindow(w.ownerButton);
    EXPECT_EQ(ownerClicks.count(), 1);
}
