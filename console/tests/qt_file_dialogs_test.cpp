// The console's file dialog returns at once and answers through its callback; it is modal to its
// owner window alone, so that another window of the console (as the scanning window is) stays
// usable while it is up.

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
    QWidget other;
    QPushButton* ownerButton = new QPushButton("owner", &owner);
    QPushButton* otherButton = new QPushButton("other", &other);

    Windows() {
        owner.resize(300, 200);
        other.resize(200, 100);
        owner.show();
        other.show();
    }
    // A click as the window system delivers it, through the windows' modality.
    static void clickThroughWindow(QPushButton* button) {
        QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(button->window(), button->rect().center()));
    }
};

} // namespace

TEST(QtFileDialogs, ModalToItsOwnerAloneAndAnsweredThroughTheCallback) {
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
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->windowTitle(), "Select a program");
    EXPECT_EQ(dialog->directory().path(), dir.path());
    EXPECT_EQ(dialog->nameFilters(), QStringList({"Ruvo program (*.ruvop)", "Tous (*)"}));

    QSignalSpy ownerClicks(w.ownerButton, &QPushButton::clicked);
    QSignalSpy otherClicks(w.otherButton, &QPushButton::clicked);
    Windows::clickThroughWindow(w.ownerButton);
    Windows::clickThroughWindow(w.otherButton);
    EXPECT_EQ(ownerClicks.count(), 0);
    EXPECT_EQ(otherClicks.count(), 1);

    // A new file's name, typed.
    const QString path = dir.filePath("carre.ruvop");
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

TEST(QtFileDialogs, ADialogWhoseContextGoesIsTakenAwayUnanswered) {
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
    EXPECT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), "carre.ruvop");
    context.reset();
    QApplication::processEvents();
    EXPECT_FALSE(w.owner.findChild<QFileDialog*>());
    EXPECT_EQ(answers, 0);
    QSignalSpy ownerClicks(w.ownerButton, &QPushButton::clicked);
    Windows::clickThroughWindow(w.ownerButton);
    EXPECT_EQ(ownerClicks.count(), 1);
}
