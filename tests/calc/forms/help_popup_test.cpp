// Context help: the help file format, which topic each control shows and
// where, and what happens without the help file.

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWhatsThis>
#include <QtTest>
#include <memory>

#include "build_info.h"
#include "form_test_support.h"
#include "help_popup.h"
#include "input_form.h"
#include "results_form.h"

namespace {

std::map<int, HelpTopic> ShippedTopics()
{
    // Topics keyed by context number, read from the help file the build ships.
    return ParseHelpText(QString::fromStdString(readText(BUSCALC_HELP_FILE)));
}

QList<QLabel*> OpenPopups()
{
    // Help popups are recognised by their object name and visibility, and are treated as labels so
    // their text can be read.
    QList<QLabel*> popups;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpPopup") && w->isVisible())
            popups << static_cast<QLabel*>(w);
    return popups;
}

}  // namespace

class HelpPopupTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<BothForms> forms_;

    QWidget* formNumber(int number) { return forms_->form(number); }

private slots:
    // Runs before each test: the shipped help file, fresh forms, and waiting for exposure so key
    // events and screen geometry are real.
    void init()
    {
        SetHelpFilePath(QStringLiteral(BUSCALC_HELP_FILE));
        forms_ = std::make_unique<BothForms>();
        forms_->form1->show();
        forms_->form2->show();
        QVERIFY(QTest::qWaitForWindowExposed(forms_->form2.get()));
    }

    // Popups close before the forms go; clearing the path lets the next test start from the
    // default lookup.
    void cleanup()
    {
        for (QLabel* popup : OpenPopups())
            popup->close();
        forms_.reset();
        SetHelpFilePath(QString());
    }

    void parsesTopicsAndSkipsComments()
    {
        // The ';' line is dropped, "\r\n" ends a line like "\n", the line after each [n] is the
        // title, and a blank line separates paragraphs.
        const auto topics = ParseHelpText(QStringLiteral(
            "; a comment\n[2]\nTitle two\r\nFirst line\n\nSecond line\n[10]\nTen\n[x]\n"));
        QCOMPARE(topics.size(), size_t {2});
        QCOMPARE(topics.at(2).title, QStringLiteral("Title two"));
        QCOMPARE(topics.at(2).paragraphs, (QStringList {"First line", "Second line"}));
        QCOMPARE(topics.at(10).title, QStringLiteral("Ten"));
        // Only a number in brackets starts a topic.
        QCOMPARE(topics.at(10).paragraphs, QStringList {"[x]"});
    }

    void shippedFileHasTheThreeTopicsInRussian()
    {
        const auto topics = ShippedTopics();
        QCOMPARE(topics.size(), size_t {3});
        // Contexts 1 to 3 each need body text and Cyrillic letters in the title.
        for (int context : {1, 2, 3}) {
            QVERIFY(topics.count(context));
            QVERIFY(!topics.at(context).paragraphs.isEmpty());
            QVERIFY(
                topics.at(context).title.contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))));
        }
    }

    void f1ShowsTheControlsTopicAtItsCorner_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("context");
        QTest::addColumn<bool>("atControl");  // else at the form's corner
        // Only the students and capacity fields have their own topics, shown at the control; every
        // other control falls back to topic 1 at its form's corner.
        QTest::newRow("students field") << 1 << "Edit1" << 2 << true;
        QTest::newRow("capacity field") << 1 << "Edit2" << 3 << true;
        QTest::newRow("mileage field") << 1 << "Edit3" << 1 << false;
        QTest::newRow("check box") << 1 << "CheckBox1" << 1 << false;
        QTest::newRow("results grid") << 2 << "TimeGrid" << 1 << false;
        QTest::newRow("viewer button") << 2 << "Button1" << 1 << false;
    }

    void f1ShowsTheControlsTopicAtItsCorner()
    {
        QFETCH(int, form);
        QFETCH(QString, control);
        QFETCH(int, context);
        QFETCH(bool, atControl);
        QWidget* target = formNumber(form)->findChild<QWidget*>(control);
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key_F1);
        // QTRY_COMPARE keeps processing events until the popup appears or a timeout expires.
        QTRY_COMPARE(OpenPopups().size(), 1);
        QLabel* popup = OpenPopups().first();
        QVERIFY(popup->text().contains(ShippedTopics().at(context).title));
        const QWidget* anchor = atControl ? target : formNumber(form);
        const QPoint corner = anchor->mapToGlobal(QPoint(0, 0));
        const QRect screen = anchor->screen()->availableGeometry();
        QVERIFY(screen.contains(popup->geometry()));
        // At the corner, unless that would push it off the screen's right edge.
        QCOMPARE(popup->y(), corner.y());
        // QRect::right() is left + width - 1, hence the +1: with a screen right of 1919 and a
        // corner at 1700, a 220-wide popup fits (1920 ≤ 1920), while a 221-wide one is moved so
        // its right edge is 1919.
        if (corner.x() + popup->width() <= screen.right() + 1)
            QCOMPARE(popup->x(), corner.x());
        else
            QCOMPARE(popup->geometry().right(), screen.right());
        // Showing help must not raise any message box.
        QVERIFY(forms_->boxes->seen.empty());
    }

    // The title-bar help button, then a click, asks a label for its help.
    void whatsThisClickOnALabelShowsTheFormTopic()
    {
        auto* label = forms_->form1->findChild<QLabel*>("Label4");
        // QueryWhatsThis asks whether the label offers help, and accepting it means yes; the
        // WhatsThis event then asks for that help.
        QHelpEvent query(QEvent::QueryWhatsThis, QPoint(1, 1), label->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(label, &query);
        QVERIFY(query.isAccepted());
        QHelpEvent request(QEvent::WhatsThis, QPoint(1, 1), label->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(label, &request);
        QTRY_COMPARE(OpenPopups().size(), 1);
        QVERIFY(OpenPopups().first()->text().contains(ShippedTopics().at(1).title));
    }

    void missingHelpFileGivesAMessage()
    {
        // The folder does not exist, so the file cannot be found.
        const QString missing = QDir::temp().filePath(QStringLiteral("no-such-folder/buscalc.hlp"));
        SetHelpFilePath(missing);
        QTest::keyClick(forms_->form1->findChild<QLineEdit*>("Edit1"), Qt::Key_F1);
        // `seen` is checked without waiting, so the box must have been shown and answered before
        // keyClick returned.
        QCOMPARE(forms_->boxes->seen.size(), size_t {1});
        QCOMPARE(forms_->boxes->seen[0].title, QStringLiteral("Kelvara"));
        QVERIFY(forms_->boxes->seen[0].text.contains(missing));
        QVERIFY(OpenPopups().isEmpty());
    }

    // Beside the program (the build's shipping folder), else where the
    // package installs it; the message names the installed file.
    void helpFileIsLookedForBesideTheProgramThenInstalled_data()
    {
        QTest::addColumn<QString>("besideProgram");  // "file", "folder" or "" (nothing)
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("found");  // "beside" or "installed"
        QTest::newRow("both: the one beside the program") << "file" << true << "beside";
        QTest::newRow("only installed") << "" << true << "installed";
        QTest::newRow("a folder of that name is no file") << "folder" << true << "installed";
        QTest::newRow("neither: the installed one is named") << "" << false << "installed";
        QTest::newRow("only beside the program") << "file" << false << "beside";
    }

    void helpFileIsLookedForBesideTheProgramThenInstalled()
    {
        QFETCH(QString, besideProgram);
        QFETCH(bool, installed);
        QFETCH(QString, found);
        // Inside a scratch root, bin and share/kelvara-buses stand in for the program's folder and
        // the installed data folder.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString programFolder = root.filePath(QStringLiteral("bin"));
        const QString dataFolder = root.filePath(QStringLiteral("share/kelvara-buses"));
        QVERIFY(QDir().mkpath(programFolder) && QDir().mkpath(dataFolder));
        const auto put = [](const QString& folder) {
            QFile file(QDir(folder).filePath(QStringLiteral("buscalc.hlp")));
            return file.open(QIODevice::WriteOnly) && file.write("[1]\nTitle\n") > 0;
        };
        if (besideProgram == QLatin1String("file"))
            QVERIFY(put(programFolder));
        // A folder with the file's name must be passed over as if nothing were there.
        if (besideProgram == QLatin1String("folder"))
            QVERIFY(QDir(programFolder).mkdir(QStringLiteral("buscalc.hlp")));
        if (installed)
            QVERIFY(put(dataFolder));
        // When neither file exists, the expected path is still the installed one.
        const QString expected = QDir(found == QLatin1String("beside") ? programFolder : dataFolder)
                                     .filePath(QStringLiteral("buscalc.hlp"));
        // Folders are given in search order: beside the program first, then installed.
        QCOMPARE(FindHelpFile({programFolder, dataFolder}), expected);
    }

    // The test program's folder holds no help file: the installed one is named.
    void helpFileDefaultsToTheInstalledDataFolder()
    {
        // With the path cleared, HelpFilePath falls back to the default search, which finds no
        // file beside the test program.
        SetHelpFilePath(QString());
        QCOMPARE(HelpFilePath(),
            QString::fromUtf8(kBusesInstalledDataFolder) + QStringLiteral("/buscalc.hlp"));
    }
};

// Creates the application object and runs each private slot, with init and cleanup around every
// test; the .moc include builds the Q_OBJECT class declared in this file.
QTEST_MAIN(HelpPopupTest)
#include "help_popup_test.moc"
