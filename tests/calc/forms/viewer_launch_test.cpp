// Starting the route viewer: where the program file is looked for, how
// failures map onto the messages, and real starts of a stand-in viewer.

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "form_test_support.h"
#include "results_form.h"
#include "viewer_launch.h"

namespace {

// The stand-in viewer writes its working folder and its arguments into a
// file of its own in that folder.
constexpr char kStandInScript[]
    = "#!/bin/sh\n"
      "{ pwd -P; for word in \"$@\"; do printf '%s\\n' \"$word\"; done; } > \"started.$$.tmp\"\n"
      "/bin/mv \"started.$$.tmp\" \"started.$$\"\n";

}  // namespace

// Each test runs in a fresh temporary tree with a "bin" folder and a "work" folder. "bin" is the
// only entry on PATH and "work" is the current folder; init builds this setup and cleanup undoes
// it in reverse order.
class ViewerLaunchTest : public QObject {
    Q_OBJECT

private:
    // Owns the temporary tree. Resetting it last in cleanup removes both folders and every record
    // the started scripts wrote.
    std::unique_ptr<QTemporaryDir> root_;
    QString bin_;   // on the search path
    QString work_;  // the calculator's current folder
    // The PATH and current folder from before the test, restored in cleanup so the next test
    // starts from the process's own environment.
    QByteArray savedPath_;
    QString savedCurrent_;
    // Created after boxes_ and reset before it, so the form never outlives what answers its
    // message boxes.
    std::unique_ptr<TForm2> form_;
    std::unique_ptr<ModalAnswerer> boxes_;

    // The script writes started.<pid>.tmp and then renames it to started.<pid>. The pattern
    // therefore counts only finished records, one per script run, and ignores a record still being
    // written.
    QStringList startedRecords()
    {
        return QDir(work_)
            .entryList({"started.*"}, QDir::Files)
            .filter(QRegularExpression(R"(^started\.\d+$)"));
    }

    void clickLaunch()
    {
        QTest::mouseClick(form_->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    }

private slots:
    void init()
    {
        // A new tree for every test and every data row, so records from one run are never counted
        // in another.
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        QDir root(root_->path());
        QVERIFY(root.mkdir("bin") && root.mkdir("work"));
        bin_ = root.filePath("bin");
        // Canonical because the script prints pwd -P, which resolves links; the first recorded
        // line is compared with this exact text.
        work_ = QFileInfo(root.filePath("work")).canonicalFilePath();
        savedPath_ = qgetenv("PATH");
        savedCurrent_ = QDir::currentPath();
        // PATH holds only bin, so a program on the search path can be found there and nowhere else
        // on the system.
        qputenv("PATH", QFile::encodeName(bin_));
        // The viewer starts in this folder, so its records land here. The "planted" row also uses
        // it to show that a program sitting here is not picked up.
        QVERIFY(QDir::setCurrent(work_));
        boxes_ = std::make_unique<ModalAnswerer>();
        form_ = std::make_unique<TForm2>();
    }

    void cleanup()
    {
        form_.reset();
        boxes_.reset();
        qputenv("PATH", savedPath_);
        QDir::setCurrent(savedCurrent_);
        root_.reset();
    }

    // --- Lookup ---

    void lookupOrder_data()
    {
        QTest::addColumn<QStringList>("programsIn");  // folders holding a "routemap"
        QTest::addColumn<QString>("searchPath");      // folders by name, ':'-separated
        QTest::addColumn<QString>("found");           // folder whose file is used, or ""
        QTest::newRow("own folder first") << QStringList {"own", "p1"} << "p1"
                                          << "own";
        QTest::newRow("then the search path in order") << QStringList {"p2", "p3"} << "p1:p2:p3"
                                                       << "p2";
        QTest::newRow("nowhere") << QStringList {} << "p1"
                                 << "";
        QTest::newRow("empty search path") << QStringList {"p1"} << ""
                                           << "";
        QTest::newRow("a folder of that name is skipped") << QStringList {"dir:own", "p1"} << "p1"
                                                          << "p1";
        // "@:.:@rel" becomes ":.:rel", giving three relative entries. Only cwd holds the program
        // and cwd is current, so finding nothing shows relative entries are skipped.
        QTest::newRow("relative entries name the current folder: skipped")
            << QStringList {"cwd"} << "@:.:@rel"
            << "";
    }

    void lookupOrder()
    {
        QFETCH(QStringList, programsIn);
        QFETCH(QString, searchPath);
        QFETCH(QString, found);
        QDir root(root_->path());
        // Every candidate folder exists in each row, so rows differ only in which folders hold a
        // routemap.
        for (const char* folder : {"own", "p1", "p2", "p3", "cwd"})
            root.mkdir(folder);
        for (const QString& entry : programsIn) {
            // A "dir:" entry makes routemap a folder rather than a file, which the matching row
            // expects lookup to pass over.
            if (entry.startsWith("dir:"))
                QVERIFY(root.mkpath(entry.mid(4) + "/routemap"));
            else
                QVERIFY(WriteFile(root.filePath(entry + "/routemap"), kStandInScript, true));
        }
        // The current folder holds a routemap in the last row, so any relative entry resolved
        // against it would find a program there.
        QVERIFY(QDir::setCurrent(root.filePath("cwd")));
        QStringList absolute;
        // Empty, "." and "@" entries stay relative, with "@" turned into an empty entry. "@name"
        // becomes the bare relative "name", and every other name becomes an absolute folder under
        // the tree. For example, "p1:p2" becomes two absolute paths.
        for (const QString& name : searchPath.split(':')) {
            if (name.isEmpty() || name == "." || name == "@")
                absolute << (name == "@" ? "" : name);
            else if (name.startsWith('@'))
                absolute << name.mid(1);
            else
                absolute << root.filePath(name);
        }
        const std::string result = FindProgram(
            "routemap", root.filePath("own").toStdString(), absolute.join(':').toStdString());
        // An empty "found" expects an empty result; otherwise the expected value is the full path
        // of that folder's routemap.
        const QString expected = found.isEmpty() ? QString() : root.filePath(found + "/routemap");
        QCOMPARE(QString::fromStdString(result), expected);
    }

    void ownFolderIsTheProgramFilesFolder()
    {
        QCOMPARE(
            QString::fromStdString(OwnProgramFolder()), QCoreApplication::applicationDirPath());
    }

    void errnoMapsOntoTheFourMessages_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString notFound = QStringLiteral(
            "Не найден исполняемый файл визуализации. Переустановка программы, возможно, решит "
            "эту проблему");
        const QString damaged = QStringLiteral(
            "Поврежден исполняемый файл визуализации. Не исключена активность вируса на Вашем "
            "компьютере. Переустановка программы, возможно, решит эту проблему");
        const QString noMemory = QStringLiteral(
            "Для запуска визуализации не хватает памяти. Завершите ненужные приложения и "
            "попробуйте снова");
        // Two errno values can share one code. EACCES and ENOEXEC both give 11 with the same text,
        // and ENOMEM and EAGAIN both give 0. EIO maps to kLaunchOtherFailure, which has an empty
        // message.
        QTest::newRow("not found") << ENOENT << 2 << notFound;
        QTest::newRow("folder in the path is a file")
            << ENOTDIR << 3
            << QStringLiteral("Не найден путь к исполняемому файлу визуализации. Переустановка "
                              "программы, возможно, решит эту проблему");
        QTest::newRow("no execute permission") << EACCES << 11 << damaged;
        QTest::newRow("exec format error") << ENOEXEC << 11 << damaged;
        QTest::newRow("out of memory") << ENOMEM << 0 << noMemory;
        QTest::newRow("process limit") << EAGAIN << 0 << noMemory;
        QTest::newRow("input/output error") << EIO << kLaunchOtherFailure << QString();
    }

    void errnoMapsOntoTheFourMessages()
    {
        QFETCH(int, error);
        QFETCH(int, code);
        QFETCH(QString, message);
        QCOMPARE(LaunchCodeForErrno(error), code);
        // Every code in the table counts as a failure, 0 included.
        QVERIFY(!LaunchSucceeded(code));
        QCOMPARE(QString::fromStdString(LaunchFailureMessage(code)), message);
    }

    // --- Real starts through the button ---

    void oneClickStartsOneViewerWithTheTwoWords()
    {
        // Written into bin only, so it can be reached through PATH alone.
        QVERIFY(WriteFile(bin_ + "/routemap", kStandInScript, true));
        clickLaunch();
        QVERIFY(NoChildLeft());
        // QTRY_COMPARE keeps retrying until its timeout, since the record appears only after the
        // script renames it.
        QTRY_COMPARE(startedRecords().size(), 1);
        QFile record(QDir(work_).filePath(startedRecords().first()));
        QVERIFY(record.open(QIODevice::ReadOnly));
        const QStringList lines
            = QString::fromUtf8(record.readAll()).split('\n', Qt::SkipEmptyParts);
        // The first line shows the viewer ran in the calculator's current folder. The next two
        // lines are its arguments, in order, one per line.
        QCOMPARE(lines, (QStringList {work_, "EXECUTING_FROM_SHELL", "VERDO_VAROV!"}));
        QVERIFY(boxes_->seen.empty());
    }

    void twoClicksStartTwoViewers()
    {
        QVERIFY(WriteFile(bin_ + "/routemap", kStandInScript, true));
        clickLaunch();
        clickLaunch();
        // Two clicks are not merged: each starts its own process, and each writes a record under
        // its own pid.
        QTRY_COMPARE(startedRecords().size(), 2);
        QVERIFY(NoChildLeft());
        QVERIFY(boxes_->seen.empty());
    }

    void failuresShowTheirMessage_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<int>("code");
        QTest::newRow("no program anywhere") << "none" << kLaunchFileNotFound;
        QTest::newRow("program only in the current folder") << "planted" << kLaunchFileNotFound;
        QTest::newRow("file without execute permission") << "not executable" << kLaunchBadFormat;
        QTest::newRow("executable that is no program") << "garbage" << kLaunchBadFormat;
        QTest::newRow("script whose interpreter is missing")
            << "no interpreter" << kLaunchBadFormat;
    }

    void failuresShowTheirMessage()
    {
        QFETCH(QString, setUp);
        QFETCH(int, code);
        // The garbage literal is split so "E" is not read as another hex digit of \x7f. The
        // explicit 11 is the 1 + 10 bytes of that text.
        if (setUp == "planted")
            QVERIFY(WriteFile(work_ + "/routemap", kStandInScript, true));
        else if (setUp == "not executable")
            QVERIFY(WriteFile(bin_ + "/routemap", kStandInScript, false));
        else if (setUp == "garbage")
            QVERIFY(WriteFile(bin_ + "/routemap",
                QByteArray("\x7f"
                           "ELF broken",
                    11),
                true));
        else if (setUp == "no interpreter")
            QVERIFY(WriteFile(bin_ + "/routemap", "#!/no/such/shell\n", true));
        clickLaunch();
        // A failure shows exactly one box, titled as below, with no icon and the mapped message,
        // which has no final full stop.
        QCOMPARE(boxes_->seen.size(), size_t {1});
        QCOMPARE(boxes_->seen[0].title, QStringLiteral("Kelvara"));
        QCOMPARE(boxes_->seen[0].icon, QMessageBox::NoIcon);
        QCOMPARE(boxes_->seen[0].text, QString::fromStdString(LaunchFailureMessage(code)));
        QVERIFY(!boxes_->seen[0].text.endsWith('.'));
        QVERIFY(NoChildLeft());
        // The 200 ms wait gives any wrongly started program time to leave a record before the
        // folder is checked.
        QTest::qWait(200);
        QVERIFY(startedRecords().isEmpty());
    }
};

QTEST_MAIN(ViewerLaunchTest)
#include "viewer_launch_test.moc"
