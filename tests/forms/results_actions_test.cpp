// The results form's context menu and shortcuts: the clipboard text, the
// saved report and the printed page. The dialogs are answered through the
// form's seam, so no modal file or print dialog opens.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "pdf_text.h"
#include "form_test_support.h"
#include "results_form.h"

namespace {

// The inputs and the report calculated from them: the pair that ShowReport takes.
struct Shown {
    CostInputs inputs;
    CostReport report;
};

// The default texts calculated, as after a first click on "Рассчитать".
Shown DefaultCalculation()
{
    CostInputs inputs;
    // The bus count field is filled with the count proposed for the default students and capacity
    // before the guard is set up, because InitGuard reads that text.
    inputs.BusCount = ProposeBusCount(inputs.Students, inputs.BusCapacity).text;
    BusCountGuard guard;
    InitGuard(guard, inputs.BusCount);
    // The inputs are returned along with the report so the saved page can show them.
    const CalcResult result = Calculate(inputs, guard);
    return {inputs, result.report};
}

}  // namespace

// Each test function gets a fresh form and temporary folder from init. The form's report dialogs
// are replaced by lambdas that count calls and answer with pdfAnswer_ and printAnswer_, which each
// test sets before pressing a shortcut.
class ResultsActionsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm2> form_;
    std::unique_ptr<QTemporaryDir> folder_;
    // What the seam's dialogs answer, and how often they were asked.
    QString pdfAnswer_;
    QString printAnswer_;  // the printer's output file; empty: cancelled
    // How many times each dialog was asked; init resets both.
    int pdfAsked_ = 0;
    int printerAsked_ = 0;

    // Files the tests name live in the temporary folder and disappear when folder_ is reset.
    QString inFolder(const QString& name) const { return folder_->filePath(name); }
    QStringList folderEntries() const
    {
        // All entries except . and ..; an empty list shows that nothing was written.
        return QDir(folder_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    void showDefault()
    {
        // The form is shown with the default calculation, and the wait makes sure it is the active
        // window so that key shortcuts sent afterwards reach it.
        const Shown shown = DefaultCalculation();
        form_->ShowReport(shown.inputs, shown.report);
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    // A shortcut as the user types it, with the grid (the form's first
    // control in the tab order) holding the focus.
    void press(Qt::Key key)
    {
        auto* grid = form_->findChild<QTableWidget*>("TimeGrid");
        // The grid gets the focus so the key click arrives where a user's keystroke would.
        grid->setFocus();
        QTest::keyClick(grid, key, Qt::ControlModifier);
    }

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        pdfAnswer_.clear();
        printAnswer_.clear();
        pdfAsked_ = printerAsked_ = 0;
        form_ = std::make_unique<TForm2>();
        // An empty pdfAnswer_ plays the cancelled file dialog. The printer lambda reports a cancel
        // while printAnswer_ is empty; otherwise it turns the printer into a PDF writer at that
        // path, so the printed page can be read back as text.
        form_->SetReportDialogs(
            {[this](QWidget*) {
                 ++pdfAsked_;
                 return pdfAnswer_;
             },
             [this](QWidget*, QPrinter& printer) {
                 ++printerAsked_;
                 if (printAnswer_.isEmpty())
                     return false;
                 printer.setOutputFormat(QPrinter::PdfFormat);
                 printer.setOutputFileName(printAnswer_);
                 return true;
             }});
        // A marker text that shows afterwards whether the form wrote the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    }
    void cleanup()
    {
        // The form goes first, then the folder it may have written into.
        form_.reset();
        folder_.reset();
    }

    void contextMenuHasTheThreeItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("copy") << "CopyItem" << "Копировать" << QKeySequence(QStringLiteral("Ctrl+C"));
        QTest::newRow("save") << "SaveReportItem" << "Сохранить отчёт…"
                              << QKeySequence(QStringLiteral("Ctrl+S"));
        QTest::newRow("print") << "PrintItem" << "Печать…" << QKeySequence(QStringLiteral("Ctrl+P"));
    }

    void contextMenuHasTheThreeItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);
        // With ActionsContextMenu the widget's own action list becomes its context menu, so each
        // item must be in actions() as well as found by name.
        QCOMPARE(form_->contextMenuPolicy(), Qt::ActionsContextMenu);
        QAction* item = form_->findChild<QAction*>(name);
        QVERIFY(item);
        QVERIFY(form_->actions().contains(item));
        QCOMPARE(item->text(), text);
        QCOMPARE(item->shortcut(), shortcut);
    }

    void copyPutsResultsAndTimetableAsTabSeparatedText()
    {
        showDefault();
        press(Qt::Key_C);
        // Each line holds a label and its value separated by a tab. An empty line separates the
        // results from the timetable, whose header row begins with a tab for the empty corner
        // cell. Numbers use a comma as the decimal separator.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral(
                     "Себестоимость проезда одного студента\t5,836 руб\n"
                     "Рекомендованная стоимость проезда одного студента из Автозаводского района\t6 руб\n"
                     "Рекомендованная стоимость проезда одного студента из Центрального района\t5,5 руб\n"
                     "Рекомендованная стоимость единого проездного билета на один месяц\t140 руб\n"
                     "Общие минимальные затраты университета, рублей в день, включая зарплату персонала\t2626,06 руб\n"
                     "Общие минимальные затраты университета, рублей в месяц, включая зарплату персонала\t63025,44 руб\n"
                     "\n"
                     "\tВремя отъезда с депо\tВремя приезда в университет\n"
                     "При средней скорости 20 км/ч\t6:54\t8:5\n"
                     "При средней скорости 30 км/ч\t7:18\t8:5\n"
                     "При средней скорости 40 км/ч\t7:30\t8:5\n"
                     "При средней скорости 50 км/ч\t7:37\t8:5\n"));
    }

    void saveAndPrint_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("dialogs answered") << true;
        QTest::newRow("dialogs cancelled") << false;
    }

    // Saved and printed, the report is the same page, with the inputs of
    // the calculation on show; cancelled, nothing is written.
    void saveAndPrint()
    {
        // In the cancelled row both answers stay empty.
        QFETCH(bool, answered);
        showDefault();
        if (answered) {
            pdfAnswer_ = inFolder(QStringLiteral("saved.pdf"));
            printAnswer_ = inFolder(QStringLiteral("printed.pdf"));
        }
        // The answerer clicks OK on any message box, so an unexpected box cannot block the test;
        // none may appear.
        ModalAnswerer answerer;
        // Ctrl+S and then Ctrl+P each ask their dialog exactly once, whether answered or not.
        press(Qt::Key_S);
        press(Qt::Key_P);
        QCOMPARE(pdfAsked_, 1);
        QCOMPARE(printerAsked_, 1);
        QCOMPARE(answerer.seen.size(), size_t(0));
        if (!answered) {
            QCOMPARE(folderEntries(), QStringList());
            return;
        }

        // PdfText pulls the text out of each file. The pieces cover the inputs, the results, the
        // timetable and a cost share.
        const std::string saved = PdfText(pdfAnswer_.toStdString());
        const std::string printed = PdfText(printAnswer_.toStdString());
        for (const char* piece :
             {"Количество студентов, чел 450", "Цена одного литра бензина, руб 14,2", "5,836 руб",
              "63025,44 руб", "6:54", "Топливо 27025,44 руб (42,9 %)", "Оптимальное количество автобусов"})
            QVERIFY2(saved.find(piece) != std::string::npos, piece);
        // Saving and printing produce the same text.
        QCOMPARE(printed, saved);
    }

    void failedSaveShowsAnErrorBox_data()
    {
        QTest::addColumn<QString>("file");
        // The rows are a folder that does not exist and a name not ending in .pdf.
        QTest::newRow("folder that does not exist") << "missing/report.pdf";
        QTest::newRow("name without .pdf") << "report.txt";
    }

    void failedSaveShowsAnErrorBox()
    {
        QFETCH(QString, file);
        showDefault();
        pdfAnswer_ = inFolder(file);
        ModalAnswerer answerer;
        press(Qt::Key_S);
        // Exactly one message box is expected, answered with OK.
        QCOMPARE(answerer.seen.size(), size_t(1));
        const SeenBox& box = answerer.seen.front();
        QCOMPARE(box.title, QStringLiteral("Kelvara"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        // The box shows its text literally, so characters in the path are not read as markup.
        QVERIFY(box.literal);
        // The message begins with the fixed prefix and names the chosen path.
        QVERIFY2(box.text.startsWith(QStringLiteral("Отчёт не сохранён: ")), qPrintable(box.text));
        QVERIFY2(box.text.contains(pdfAnswer_), qPrintable(box.text));
        // A failed save leaves no file behind.
        QCOMPARE(folderEntries(), QStringList());
    }

    // The program's own dialogs, answered as a user would: the file dialog
    // saves, adds ".pdf" to a bare name; the print dialog can be cancelled.
    void systemDialogsAskForAPdfNameAndAPrinter()
    {
        // Real dialogs run modally, so a timer polls every 5 ms for the active modal widget and
        // answers it from inside the event loop the dialog runs.
        const ReportDialogs dialogs = SystemReportDialogs();
        bool savesWithPdfSuffix = false;
        bool printDialogShown = false;
        QTimer answerer;
        answerer.setInterval(5);
        connect(&answerer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* files = qobject_cast<QFileDialog*>(modal); files && files->isVisible()) {
                // Records that the file dialog saves rather than opens and that its default suffix
                // is pdf.
                savesWithPdfSuffix = files->acceptMode() == QFileDialog::AcceptSave &&
                                     files->defaultSuffix() == QStringLiteral("pdf");
                // The bare name "memo" comes back as memo.pdf because the dialog adds its default
                // suffix.
                files->selectFile(inFolder(QStringLiteral("memo")));
                static_cast<QDialog*>(files)->accept();  // as the Save button does
            } else if (auto* print = qobject_cast<QPrintDialog*>(modal); print && print->isVisible()) {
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

    // Hidden and empty before the first calculation, the form has nothing
    // to copy, save or print.
    void nothingToDoBeforeTheFirstReport()
    {
        // The answers are set so that any call into the dialogs would write files; none may
        // appear.
        pdfAnswer_ = inFolder(QStringLiteral("saved.pdf"));
        printAnswer_ = inFolder(QStringLiteral("printed.pdf"));
        // The handlers are called directly, because the hidden form receives no shortcuts.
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
