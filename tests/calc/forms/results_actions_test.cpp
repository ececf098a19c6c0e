// The results form's context menu and shortcuts: the clipboard text, the
// saved report and the printed page. The dialogs are answered through the
// form's seam, so no modal file or print dialog opens.
#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "app.h"
#include "form_test_support.h"
#include "message_boxes.h"
#include "pdf_text.h"
#include "results_form.h"

namespace {

struct Shown {
    CostInputs inputs;
    CostReport report;
};

// The default texts calculated, as after a first click on "Рассчитать".
Shown DefaultCalculation()
{
    CostInputs inputs;
    // The bus count is filled with ProposeBusCount's text for the default students and bus
    // capacity. InitGuard then gets that same text before Calculate receives the guard, so the
    // report is worked out for the proposed count of buses.
    inputs.BusCount = ProposeBusCount(inputs.Students, inputs.BusCapacity).Text;
    BusCountGuard guard;
    InitGuard(guard, inputs.BusCount);
    const CalcResult result = Calculate(inputs, guard);
    return {inputs, result.Report};
}

// What the row plants before the save.
enum class Earlier {
    // None plants nothing at the chosen path. A failed save must then leave the folder as it was:
    // empty, or holding only the sub.pdf folder that its row creates.
    None,
    Protected,          // an earlier report its owner protected
    OfAnotherUser,      // an earlier report of another user in a shared sticky folder
    LinkOfAnotherUser,  // another user's link there to an earlier report
    LinkOnTheWay,       // an own link to that link of another user
};

// Passed to lchown as both owner and group. The call fails for a user who cannot change owners,
// and the row is then skipped.
constexpr uid_t kStranger = 1234;           // neither root nor whoever runs the test
// Created with mode 01777: the sticky bit plus read, write and search for everyone.
constexpr char kSharedFolder[] = "shared";  // sticky, anyone may write: as /tmp

}  // namespace

// Lets QTest::addColumn<Earlier> and QFETCH carry the enum in the data rows of
// failedSaveShowsAnErrorBox.
Q_DECLARE_METATYPE(Earlier)

class ResultsActionsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm2> form_;
    std::unique_ptr<QTemporaryDir> folder_;
    // What the seam's dialogs answer, and how often they were asked.
    QString pdfAnswer_;
    QString printAnswer_;  // the printer's output file; empty: cancelled
    // Counted inside the seam's lambdas, so a case can prove that a dialog was asked exactly once,
    // or not at all.
    int pdfAsked_ = 0;
    int printerAsked_ = 0;

    // A path inside this case's own temporary folder, which init creates anew for each case.
    QString inFolder(const QString& name) const { return folder_->filePath(name); }
    QStringList folderEntries() const
    {
        // Lists everything but "." and ".."; a case uses it to prove that nothing was written.
        return QDir(folder_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // The default calculation goes into the form, and the case waits until the form is the active
    // window, so the Ctrl key presses that follow reach an active window.
    void showDefault()
    {
        const Shown shown = DefaultCalculation();
        form_->ShowReport(shown.inputs, shown.report);
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    // A shortcut as the user types it, with the grid (the form's first
    // control in the tab order) holding the focus.
    void press(Qt::Key key)
    {
        auto* grid = form_->findChild<QTableWidget*>("TimeGrid");
        grid->setFocus();
        QTest::keyClick(grid, key, Qt::ControlModifier);
    }

private slots:
    void init()
    {
        // Every case gets a fresh folder, cleared answers, zeroed counters and a new form, so no
        // file, answer or dialog count carries over from an earlier case.
        folder_ = std::make_unique<QTemporaryDir>();
        pdfAnswer_.clear();
        printAnswer_.clear();
        pdfAsked_ = printerAsked_ = 0;
        form_ = std::make_unique<TForm2>();
        // Both lambdas read the members when they are called, not when they are installed. A case
        // can therefore set pdfAnswer_ or printAnswer_ after init, as saveAndPrint does. An empty
        // pdfAnswer_ is returned as it stands, which the cancelled row relies on.
        form_->SetReportDialogs({[this](QWidget*) {
                                     ++pdfAsked_;
                                     return pdfAnswer_;
                                 },
            [this](QWidget*, QPrinter& printer) {
                ++printerAsked_;
                // An empty print answer stands for a cancelled dialog, so the seam reports that
                // the printer was not set up.
                if (printAnswer_.isEmpty())
                    return false;
                // Printing goes to a PDF file, so the printed page can be read back with PdfText
                // and compared with the saved report.
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(printAnswer_);
                return true;
            }});
        // A known text is put on the clipboard before each case; nothingToDoBeforeTheFirstReport
        // checks that it is still there.
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    }
    void cleanup()
    {
        // The form is destroyed first. Then the temporary folder goes, with every file a case
        // wrote into it.
        form_.reset();
        folder_.reset();
    }

    void contextMenuHasTheThreeItems_data()
    {
        // Each row gives an action's object name, its menu text and its shortcut.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("copy") << "CopyItem"
                              << "Копировать" << QKeySequence(QStringLiteral("Ctrl+C"));
        QTest::newRow("save") << "SaveReportItem"
                              << "Сохранить отчёт…" << QKeySequence(QStringLiteral("Ctrl+S"));
        QTest::newRow("print") << "PrintItem"
                               << "Печать…" << QKeySequence(QStringLiteral("Ctrl+P"));
    }

    void contextMenuHasTheThreeItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);
        // With ActionsContextMenu the form's own actions list is its context menu. Checking that
        // an action is in actions() therefore checks that it appears in the menu.
        QCOMPARE(form_->contextMenuPolicy(), Qt::ActionsContextMenu);
        QAction* item = form_->findChild<QAction*>(name);
        QVERIFY(item);
        // findChild would also find an action that is not on the form's own list; contains makes
        // sure the action is really on that list.
        QVERIFY(form_->actions().contains(item));
        QCOMPARE(item->text(), text);
        QCOMPARE(item->shortcut(), shortcut);
    }

    void copyPutsTheReportAsTabSeparatedText()
    {
        showDefault();
        press(Qt::Key_C);
        // Each label and its value share a line, separated by a tab. Blank lines separate the
        // inputs, the results, the timetable and the monthly costs, and numbers use a decimal
        // comma. The costs add up to the monthly total: 27025,44 + 18000 + 9000 + 9000 = 63025,44.
        // That total is also 2626,06 × 24 working days. The wage and depreciation figures are the
        // inputs times 9 buses, for example 2000 × 9 = 18000.
        QCOMPARE(QGuiApplication::clipboard()->text(),
            QStringLiteral(
                "Количество студентов, чел\t450\n"
                "Вместимость одного автобуса, чел\t50\n"
                "Оптимальное количество автобусов (предложено программой)\t9\n"
                "Дневной пробег всех автобусов (до места назначения), км\t212\n"
                "Дневной пробег одного автобуса (до места стоянки), км\t20,5\n"
                "Расход бензина одним автобусом, л на 100 км\t20\n"
                "Цена одного литра бензина, руб\t14,2\n"
                "Месячная зарплата водителя, руб в месяц на 1 чел\t2000\n"
                "Месячная зарплата кондуктора, руб в месяц на 1 чел\t1000\n"
                "Отчисления на амортизацию, руб в месяц на 1 автобус\t1000\n"
                "Количество рабочих дней в месяце\t24\n"
                "Время начала занятий, ЧЧ:ММ\t08:15\n"
                "\n"
                "Себестоимость проезда одного студента\t5,836 руб\n"
                "Рекомендованная стоимость проезда одного студента из Автозаводского района\t6 "
                "руб\n"
                "Рекомендованная стоимость проезда одного студента из Центрального района\t5,5 "
                "руб\n"
                "Рекомендованная стоимость единого проездного билета на один месяц\t140 руб\n"
                "Общие минимальные затраты университета, рублей в день, включая зарплату "
                "персонала\t2626,06 руб\n"
                "Общие минимальные затраты университета, рублей в месяц, включая зарплату "
                "персонала\t63025,44 руб\n"
                "\n"
                "\tВремя отъезда с депо\tВремя приезда в университет\n"
                "При средней скорости 20 км/ч\t6:54\t8:5\n"
                "При средней скорости 30 км/ч\t7:18\t8:5\n"
                "При средней скорости 40 км/ч\t7:30\t8:5\n"
                "При средней скорости 50 км/ч\t7:37\t8:5\n"
                "\n"
                "Затраты в месяц\n"
                "Топливо\t27025,44 руб\n"
                "Зарплата водителей\t18000,00 руб\n"
                "Зарплата кондукторов\t9000,00 руб\n"
                "Амортизация\t9000,00 руб\n"));
    }

    void saveAndPrint_data()
    {
        // In the answered row, both seam dialogs return a path in the folder. In the cancelled
        // row, both answers stay empty.
        QTest::addColumn<bool>("answered");
        QTest::newRow("dialogs answered") << true;
        QTest::newRow("dialogs cancelled") << false;
    }

    // Saved and printed, the report is the same page, with the inputs of
    // the calculation on show; cancelled, nothing is written.
    void saveAndPrint()
    {
        QFETCH(bool, answered);
        showDefault();
        if (answered) {
            pdfAnswer_ = inFolder(QStringLiteral("saved.pdf"));
            printAnswer_ = inFolder(QStringLiteral("printed.pdf"));
        }
        // Records the message boxes shown while it lives. Neither saving, printing nor cancelling
        // may show one, so seen must stay empty.
        ModalAnswerer answerer;
        press(Qt::Key_S);
        press(Qt::Key_P);
        // Each shortcut asks its dialog exactly once, whether the dialog is then answered or
        // cancelled.
        QCOMPARE(pdfAsked_, 1);
        QCOMPARE(printerAsked_, 1);
        QCOMPARE(answerer.seen.size(), size_t(0));
        if (!answered) {
            // Cancelled, the folder stays empty: no report and no half-written file.
            QCOMPARE(folderEntries(), QStringList());
            return;
        }

        // PdfText extracts the text of each PDF. The printed page went to a PDF file through the
        // seam, so both texts can be compared directly.
        const std::string saved = PdfText(pdfAnswer_.toStdString());
        const std::string printed = PdfText(printAnswer_.toStdString());
        // The pieces cover the inputs, the results, a departure time and the fuel share, which
        // appears only on the page: 27025,44 / 63025,44 ≈ 0,429, shown as "42,9 %".
        for (const char* piece : {"Количество студентов, чел 450",
                 "Цена одного литра бензина, руб 14,2", "5,836 руб", "63025,44 руб", "6:54",
                 "Топливо 27025,44 руб (42,9 %)", "Оптимальное количество автобусов"})
            QVERIFY2(saved.find(piece) != std::string::npos, piece);
        // The whole texts match, so saving and printing produce the same page.
        QCOMPARE(printed, saved);
    }

    void failedSaveShowsAnErrorBox_data()
    {
        // Each row gives a path relative to the folder, the reason expected in the error box, and
        // what to plant there first.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<Earlier>("earlier");
        QTest::newRow("folder that does not exist") << "missing/report.pdf"
                                                    << "папки нет" << Earlier::None;
        QTest::newRow("name without .pdf")
            << "report.txt"
            << "имя файла должно оканчиваться на .pdf" << Earlier::None;
        QTest::newRow("folder under that name") << "sub.pdf"
                                                << "под этим именем папка" << Earlier::None;
        QTest::newRow("file protected against writing")
            << "old.pdf"
            << "файл защищён от записи" << Earlier::Protected;
        QTest::newRow("file of another user in a shared folder")
            << "shared/old.pdf"
            << "под этим именем файл другого пользователя в общей папке" << Earlier::OfAnotherUser;
        QTest::newRow("link of another user in a shared folder")
            << "shared/link.pdf"
            << "под этим именем ссылка другого пользователя в общей папке"
            << Earlier::LinkOfAnotherUser;
        QTest::newRow("own link through a link of another user in a shared folder")
            << "mine.pdf"
            << "путь идёт через ссылку другого пользователя в общей папке" << Earlier::LinkOnTheWay;
    }

    // The reason in the window's language, the file named; nothing written.
    void failedSaveShowsAnErrorBox()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        QFETCH(Earlier, earlier);
        showDefault();
        pdfAnswer_ = inFolder(file);
        // This row puts a folder under the chosen name, so the save meets a folder where a file
        // should go.
        if (file == QStringLiteral("sub.pdf"))
            QVERIFY(QDir(folder_->path()).mkdir(file));
        // The three rows that involve another user need the shared sticky folder.
        const bool shared = earlier == Earlier::OfAnotherUser
            || earlier == Earlier::LinkOfAnotherUser || earlier == Earlier::LinkOnTheWay;
        if (shared) {
            QVERIFY(QDir(folder_->path()).mkdir(kSharedFolder));
            QCOMPARE(::chmod(QFile::encodeName(inFolder(kSharedFolder)).constData(), 01777), 0);
        }
        // earlierPath is where the earlier report's bytes live; strangers is the entry handed to
        // kStranger. For the plain rows, both are the chosen path.
        QString earlierPath = pdfAnswer_;
        QString strangers = pdfAnswer_;  // what the row gives to another user
        // shared/link.pdf is a relative link to old.pdf in the same shared folder, and the earlier
        // report is written there.
        if (earlier == Earlier::LinkOfAnotherUser || earlier == Earlier::LinkOnTheWay) {
            earlierPath = inFolder("shared/old.pdf");
            strangers = inFolder("shared/link.pdf");
            QVERIFY(QFile::link(QStringLiteral("old.pdf"), strangers));
        }
        // mine.pdf in the temporary folder links to shared/link.pdf. The chain is therefore
        // mine.pdf → shared/link.pdf → shared/old.pdf, and only the middle link belongs to the
        // stranger.
        if (earlier == Earlier::LinkOnTheWay)
            QVERIFY(QFile::link(QStringLiteral("shared/link.pdf"), pdfAnswer_));
        if (earlier != Earlier::None) {
            QFile report(earlierPath);
            // In the link rows, this write creates shared/old.pdf directly by its path, not
            // through a link.
            QVERIFY(report.open(QIODevice::WriteOnly));
            report.write("an earlier report");
            report.close();
            // Permissions are removed only after the file is written and closed, and read access
            // stays for owner and group, so the later check can still read the content.
            if (earlier == Earlier::Protected)
                QVERIFY(report.setPermissions(QFile::ReadOwner | QFile::ReadGroup));
        }
        // lchown changes the link itself, not its target. In the link rows, only the link passes
        // to the stranger, while old.pdf stays with whoever runs the test. Without that right the
        // row is skipped, and cleanup removes what was planted.
        if (shared && ::lchown(QFile::encodeName(strangers).constData(), kStranger, kStranger) != 0)
            QSKIP("giving a file to another user needs root");
        ModalAnswerer answerer;
        press(Qt::Key_S);
        // Exactly one box is expected, whatever the reason.
        QCOMPARE(answerer.seen.size(), size_t(1));
        const SeenBox& box = answerer.seen.front();
        QCOMPARE(box.title, QStringLiteral("Kelvara"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY(box.literal);
        // For example, the report.txt row expects "Отчёт не сохранён: имя файла должно
        // оканчиваться на .pdf (<folder>/report.txt)".
        QCOMPARE(box.text, QStringLiteral("Отчёт не сохранён: %1 (%2)").arg(reason, pdfAnswer_));
        // A planted report must still hold its original bytes.
        if (earlier != Earlier::None) {
            QFile report(earlierPath);
            QVERIFY(report.open(QIODevice::ReadOnly));
            QCOMPARE(report.readAll(), QByteArray("an earlier report"));
            // Nothing left beside it: no temporary file.
            QStringList names {QFileInfo(earlierPath).fileName(), QFileInfo(strangers).fileName()};
            names.removeDuplicates();
            names.sort();
            QCOMPARE(QDir(QFileInfo(earlierPath).path())
                         .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                names);
            return;
        }
        // Without a planted report the folder stays empty, except for the sub.pdf folder its own
        // row created. In the missing-folder row, "missing" is never created.
        QCOMPARE(folderEntries(),
            file == QStringLiteral("sub.pdf") ? QStringList {file} : QStringList());
    }

    // The program's own dialogs, answered as a user would: the file dialog
    // saves, adds ".pdf" to a bare name; the print dialog can be cancelled.
    void systemDialogsAskForAPdfNameAndAPrinter()
    {
        // The real dialogs are used here. A 5 ms timer keeps firing while a modal dialog is open,
        // and each tick answers whichever file or print dialog is on top.
        const ReportDialogs dialogs = SystemReportDialogs();
        bool savesWithPdfSuffix = false;
        bool printDialogShown = false;
        QTimer answerer;
        answerer.setInterval(5);
        connect(&answerer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* files = qobject_cast<QFileDialog*>(modal); files && files->isVisible()) {
                savesWithPdfSuffix = files->acceptMode() == QFileDialog::AcceptSave
                    && files->defaultSuffix() == QStringLiteral("pdf");
                // "memo" is chosen without a suffix. The dialog's default suffix "pdf" turns it
                // into memo.pdf, which is the path PdfPath must return.
                files->selectFile(inFolder(QStringLiteral("memo")));
                static_cast<QDialog*>(files)->accept();  // as the Save button does
            } else if (auto* print = qobject_cast<QPrintDialog*>(modal);
                       print && print->isVisible()) {
                printDialogShown = true;
                // Rejecting the print dialog makes SetUpPrinter return false.
                print->reject();
            }
        });
        answerer.start();
        QCOMPARE(dialogs.PdfPath(form_.get()), inFolder(QStringLiteral("memo.pdf")));
        QVERIFY(savesWithPdfSuffix);
        QPrinter printer;
        QVERIFY(!dialogs.SetUpPrinter(form_.get(), printer));
        QVERIFY(printDialogShown);
    }

    // Both dialogs start in the program's working folder, also after the
    // user went elsewhere; the printer is not switched to a file for them.
    void systemDialogsStartInTheWorkingFolder()
    {
        // The working folder is captured before any dialog opens, so both dialogs are compared
        // against it.
        const QString working = QDir::currentPath();
        const ReportDialogs dialogs = SystemReportDialogs();
        QString filesFolder, printFile;
        QTimer answerer;
        answerer.setInterval(5);
        connect(&answerer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* files = qobject_cast<QFileDialog*>(modal); files && files->isVisible()) {
                filesFolder = files->directory().absolutePath();
                // The folder is changed before rejecting, so the second round shows whether the
                // next dialog opens in the working folder again.
                files->setDirectory(folder_->path());  // as a user who looks elsewhere
                files->reject();
            } else if (auto* print = qobject_cast<QPrintDialog*>(modal);
                       print && print->isVisible()) {
                // Qt's own print dialog keeps its output file name in a line edit named
                // "filename". The dialog is rejected only once that field holds text, so earlier
                // ticks simply try again.
                if (auto* file = print->findChild<QLineEdit*>(QStringLiteral("filename")))
                    printFile = file->text();
                if (!printFile.isEmpty())
                    print->reject();
            }
        });
        answerer.start();
        // A rejected file dialog yields an empty path. Two rounds prove that the first round's
        // change of folder is not carried over.
        for (int round = 0; round < 2; ++round) {
            filesFolder.clear();
            QCOMPARE(dialogs.PdfPath(form_.get()), QString());
            QCOMPARE(filesFolder, working);
        }
        QPrinter printer;
        QVERIFY(!dialogs.SetUpPrinter(form_.get(), printer));
        // The print dialog proposes "Отчет.pdf" in the working folder.
        QCOMPARE(printFile, QDir(working).filePath(QStringLiteral("Отчет.pdf")));
        // After the print dialog is rejected, the printer's output file name is still empty: it
        // was not switched to printing into a file.
        QCOMPARE(printer.outputFileName(), QString());
    }

    // With Qt's translation the file dialog is Russian; the message boxes
    // keep their one "OK", as before it.
    void qtDialogsInRussianMessageBoxesUnchanged()
    {
        QVERIFY(InstallQtTranslation());
        QFileDialog files(form_.get());
        // Without the native dialog, Qt builds its own widget dialog, whose QDialogButtonBox can
        // be searched.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(QFileDialog::AcceptSave);
        auto* buttons = files.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        // Takes the standard Save button's text, or the first button's text when the box has no
        // Save button.
        const QString save = buttons->button(QDialogButtonBox::Save)
            ? buttons->button(QDialogButtonBox::Save)->text()
            : buttons->buttons().constFirst()->text();
        // Any Cyrillic letter shows that the translation was applied.
        QVERIFY2(save.contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))), qPrintable(save));

        ModalAnswerer answerer;
        ShowMessage(form_.get(), QStringLiteral("текст"));
        ShowErrorBox(form_.get(), QStringLiteral("текст"));
        QCOMPARE(answerer.seen.size(), size_t(2));
        // Both boxes, the message and the error, still show "OK" after the translation is
        // installed.
        for (const SeenBox& box : answerer.seen)
            QCOMPARE(box.button, QStringLiteral("OK"));
    }

    // Hidden and empty before the first calculation, the form has nothing
    // to copy, save or print.
    void nothingToDoBeforeTheFirstReport()
    {
        // Answers are set, so a call into the seam would write files. The untouched clipboard, the
        // zero counters and the empty folder together prove that none of the three handlers acted
        // on a form that has shown no report.
        pdfAnswer_ = inFolder(QStringLiteral("saved.pdf"));
        printAnswer_ = inFolder(QStringLiteral("printed.pdf"));
        form_->CopyItemClick();
        form_->SaveReportItemClick();
        form_->PrintItemClick();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
        QCOMPARE(pdfAsked_ + printerAsked_, 0);
        QCOMPARE(folderEntries(), QStringList());
    }
};

QTEST_MAIN(ResultsActionsTest)
#include "results_actions_test.moc"
