// The input form through its controls: layout, defaults, the live bus-count
// proposal and the calculation flows, clicked as a user would.

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QtTest>
#include <memory>

#include "fields.h"
#include "form_test_support.h"
#include "input_form.h"
#include "model_messages.h"
#include "results_form.h"

namespace {

// Takes an explicit byte count, so the view need not end in a NUL, and decodes it as UTF-8, which
// is how the model's message texts are compared with what the boxes showed.
QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Each pair is a result label's object name and the text it must show after Calculate with the
// form's untouched inputs. The decimals use a comma, as the labels display them.
const char* const kDefaultResultTexts[][2] = {
    {"iresPayment", "5,836 руб"},
    {"iresPaymentRecommendedA", "6 руб"},
    {"iresPaymentRecommendedC", "5,5 руб"},
    {"iresTicketPrice", "140 руб"},
    {"iresMoneyDay", "2626,06 руб"},
    {"iresMoneyMonth", "63025,44 руб"},
};
// Column 1 of grid rows 1 to 4, in this order, after a default calculation.
const char* const kDefaultDepartures[] = {"6:54", "7:18", "7:30", "7:37"};

// The key filter of each field, by what "3," typed into it leaves.
struct FieldFilterRow {
    // The object name of the QLineEdit on the input form.
    const char* name;
    // What the field holds after "3," is typed into it while it is empty. Edit11 keeps nothing:
    // the time filter refuses '3' as a first character and then refuses ',' at length 0.
    const char* typed;
};

// Each row becomes one data tag of eachFieldHasItsKeyFilter, through AddRows and CurrentRow.
const FieldFilterRow kFieldFilters[] = {
    {"Edit1", "3"},
    {"Edit2", "3"},
    {"Edit9", "3"},
    {"Edit12", "3"},
    {"Edit3", "3,"},
    {"Edit4", "3,"},
    {"Edit5", "3,"},
    {"Edit6", "3,"},
    {"Edit7", "3,"},
    {"Edit8", "3,"},
    {"Edit10", "3,"},
    {"Edit11", ""},
};

}  // namespace

// Every slot runs against a fresh pair of forms that init builds and cleanup tears down, so no
// text, tick or open window carries over between tests.
class InputFormTest : public QObject {
    Q_OBJECT

private:
    // Holds both forms and the recorder of message boxes (boxes->seen) that expectOneBox and
    // cleanup inspect.
    std::unique_ptr<BothForms> forms_;

    QLineEdit* edit(const char* name) { return forms_->form1->findChild<QLineEdit*>(name); }
    QCheckBox* check(const char* name) { return forms_->form1->findChild<QCheckBox*>(name); }
    // Dereferences the found label without a check, so the name must exist on the results form.
    QString result(const char* name) { return forms_->form2->findChild<QLabel*>(name)->text(); }
    QTableWidget* grid() { return forms_->form2->findChild<QTableWidget*>("TimeGrid"); }

    void clickCalculate()
    {
        // A real mouse click, so the button's own signal wiring runs, not a direct call into the
        // form.
        QTest::mouseClick(forms_->form1->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    }

    // Replaces a field's text by typing, as the user would.
    void retype(const char* name, const QString& text)
    {
        QLineEdit* field = edit(name);
        // Selecting everything and then sending Backspace empties the field through a key event,
        // so the following characters meet the key filter one at a time, starting from empty text.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        // Fails if the field's key filter dropped any character, so callers may pass only text
        // that the field's filter accepts from empty.
        QCOMPARE(field->text(), text);
    }

    void expectDefaultReport()
    {
        QVERIFY(forms_->form2->isVisible());
        for (const auto& [name, text] : kDefaultResultTexts)
            QCOMPARE(result(name), QString::fromUtf8(text));
        // Row 0 is the header, so the departure rows are 1 to 4; column 2 reads "8:5" in each of
        // them.
        for (int row = 1; row <= 4; ++row) {
            QCOMPARE(grid()->item(row, 1)->text(), QString::fromUtf8(kDefaultDepartures[row - 1]));
            QCOMPARE(grid()->item(row, 2)->text(), QStringLiteral("8:5"));
        }
    }

    void expectOneBox(QMessageBox::Icon icon, const QString& text)
    {
        // Exactly one box since the last clear. Clearing the list afterwards keeps cleanup's "no
        // box expected" check from tripping over a box that was expected.
        QCOMPARE(forms_->boxes->seen.size(), size_t {1});
        QCOMPARE(forms_->boxes->seen[0].title, QStringLiteral("Kelvara"));
        QCOMPARE(forms_->boxes->seen[0].icon, icon);
        QCOMPARE(forms_->boxes->seen[0].text, text);
        // The box must carry its text literally; the pasted-markup case depends on this.
        QVERIFY(forms_->boxes->seen[0].literal);
        forms_->boxes->seen.clear();
    }

private slots:
    void init()
    {
        forms_ = std::make_unique<BothForms>();
        // The results form is attached before anything is shown, so the first Calculate already
        // has a results form to fill.
        forms_->form1->AttachResultsForm(forms_->form2.get());
        forms_->form1->show();
        forms_->form1->activateWindow();
        // The focus tests need the input form to be the active window before they start.
        QVERIFY(QTest::qWaitForWindowActive(forms_->form1.get()));
    }

    void cleanup()
    {
        // Both forms are destroyed before the box list is checked, so a box raised while either
        // form is being torn down also counts as unexpected.
        forms_->form2.reset();
        forms_->form1.reset();
        QVERIFY2(forms_->boxes->seen.empty(), "a message box was not expected");
        forms_.reset();
    }

    void windowSettings()
    {
        QCOMPARE(forms_->form1->windowTitle(), QStringLiteral("Экономическая задача"));
        QCOMPARE(forms_->form1->size(), QSize(556, 440));
        // Equal minimum and maximum sizes make the window fixed in size.
        QCOMPARE(forms_->form1->minimumSize(), forms_->form1->maximumSize());
        const Qt::WindowFlags flags = forms_->form1->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowContextHelpButtonHint);
        QCOMPARE(forms_->form1->font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(forms_->form1->font().pixelSize(), 13);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // A Manhattan distance of at most 2 pixels allows for rounding when the form is centred on
        // the available area of the primary screen.
        QVERIFY((forms_->form1->geometry().center() - screen.center()).manhattanLength() <= 2);

        QCOMPARE(forms_->form2->windowTitle(), QStringLiteral("Результаты расчета"));
        QCOMPARE(forms_->form2->size(), QSize(697, 490));
        QCOMPARE(forms_->form2->minimumSize(), forms_->form2->maximumSize());
        // The results form stays hidden until a calculation succeeds.
        QVERIFY(!forms_->form2->isVisible());
        QCOMPARE(forms_->form2->palette().color(QPalette::Window), QColor(Qt::white));
    }

    // Every control at its rectangle, with its default text and tab order.
    void layout_data()
    {
        // Rects are compared against geometry(), so they are relative to the form's client area.
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("text");
        struct Row {
            int form;
            const char* name;
            QRect rect;
            const char* text;
        };
        const Row rows[] = {
            {1, "Label1", {8, 8, 537, 25}, "Исходные данные"},
            {1, "Label2", {8, 40, 433, 25}, "Количество студентов, чел"},
            {1, "Edit1", {448, 40, 97, 25}, "450"},
            {1, "Label3", {8, 64, 433, 25}, "Вместимость одного автобуса, чел"},
            {1, "Edit2", {448, 64, 97, 25}, "50"},
            {1, "Label11", {8, 88, 433, 25}, "Оптимальное количество автобусов"},
            {1, "Edit12", {448, 88, 97, 24}, "9"},
            {1, "Label4", {8, 136, 433, 25},
                "Дневной пробег всех автобусов (до места назначения), км"},
            {1, "Edit3", {448, 136, 97, 25}, "212"},
            {1, "Label9", {8, 160, 433, 25},
                "Дневной пробег одного автобуса (до места стоянки), км"},
            {1, "Edit10", {448, 160, 97, 25}, "20,5"},
            {1, "Label5", {8, 200, 433, 25}, "Расход бензина одним автобусом, л на 100 км"},
            {1, "Edit4", {448, 200, 97, 25}, "20"},
            {1, "Label6", {8, 224, 433, 25}, "Цена одного литра бензина, руб"},
            {1, "Edit5", {448, 224, 97, 25}, "14,2"},
            {1, "Label7", {8, 248, 433, 25}, "Месячная зарплата водителя, руб в месяц на 1 чел"},
            {1, "Edit6", {448, 248, 97, 25}, "2000"},
            {1, "CheckBox1", {8, 272, 433, 25},
                "Месячная зарплата кондуктора, руб в месяц на 1 чел"},
            {1, "Edit7", {448, 272, 97, 25}, "1000"},
            {1, "CheckBox2", {8, 296, 433, 25},
                "Отчисления на амортизацию, руб в месяц на 1 автобус"},
            {1, "Edit8", {448, 296, 97, 25}, "1000"},
            {1, "Label8", {8, 344, 433, 25}, "Количество рабочих дней в месяце"},
            {1, "Edit9", {447, 344, 97, 25}, "24"},
            {1, "Label10", {8, 368, 433, 25}, "Время начала занятий, ЧЧ:ММ"},
            {1, "Edit11", {447, 368, 97, 25}, "08:15"},
            {1, "Button1", {160, 408, 233, 25}, "Рассчитать"},
            {2, "Image1", {8, 16, 105, 105}, ""},
            {2, "Label1", {128, 16, 321, 25}, "Себестоимость проезда одного студента:"},
            {2, "iresPayment", {568, 16, 113, 25}, ""},
            {2, "Label3", {128, 56, 433, 33},
                "Рекомендованная стоимость проезда одного студента из Автозаводского района"},
            {2, "iresPaymentRecommendedA", {568, 64, 113, 25}, ""},
            {2, "Label4", {128, 104, 433, 33},
                "Рекомендованная стоимость проезда одного студента из Центрального района"},
            {2, "iresPaymentRecommendedC", {568, 104, 113, 25}, ""},
            {2, "Label6", {16, 152, 545, 33},
                "Рекомендованная стоимость единого проездного билета на один месяц"},
            {2, "iresTicketPrice", {568, 152, 113, 25}, ""},
            {2, "Label7", {16, 208, 521, 33},
                "Общие минимальные затраты университета, рублей в день, включая зарплату "
                "персонала"},
            {2, "iresMoneyDay", {568, 208, 113, 25}, ""},
            {2, "Label8", {16, 248, 521, 33},
                "Общие минимальные затраты университета, рублей в месяц, включая зарплату "
                "персонала"},
            {2, "iresMoneyMonth", {568, 248, 113, 25}, ""},
            {2, "Label2", {8, 314, 673, 17}, "Примерное расписание движение автобусов"},
            {2, "TimeGrid", {16, 338, 657, 113}, ""},
            {2, "Button1", {216, 458, 233, 25}, "Визуализировать маршруты"},
        };
        // Tags such as "form1 Edit1" keep the same object name distinct on the two forms.
        for (const Row& row : rows)
            QTest::addRow("form%d %s", row.form, row.name)
                << row.form << QString::fromLatin1(row.name) << row.rect
                << QString::fromUtf8(row.text);
    }

    void layout()
    {
        QFETCH(int, form);
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(QString, text);
        // form(1) and form(2) select the owning form.
        QWidget* owner = forms_->form(form);
        auto* control = owner->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), rect);
        QString shown;
        // Only labels, line edits and buttons (check boxes included, as QAbstractButton) yield a
        // text. Any other control, such as Image1 or TimeGrid, leaves shown empty, so its row must
        // expect "".
        if (auto* label = qobject_cast<QLabel*>(control))
            shown = label->text();
        else if (auto* field = qobject_cast<QLineEdit*>(control))
            shown = field->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            shown = button->text();
        QCOMPARE(shown, text);
    }

    void tabOrder_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QStringList>("order");
        // The list starts at CheckBox1, the widget that receives first focus, and follows the
        // focus chain around once.
        QTest::newRow("input form")
            << 1
            << QStringList {"CheckBox1", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6",
                   "Edit7", "Edit8", "CheckBox2", "Button1", "Edit9", "Edit10", "Edit11", "Edit12"};
        QTest::newRow("results form") << 2 << QStringList {"TimeGrid", "Button1"};
    }

    void tabOrder()
    {
        QFETCH(int, form);
        QFETCH(QStringList, order);
        QWidget* owner = forms_->form(form);
        QWidget* first = owner->findChild<QWidget*>(order.first());
        QStringList chain {first->objectName()};
        // Walks the circular focus chain until it comes back to the first widget. Only direct
        // children of the form that accept Tab are kept, so labels and the grid's own inner
        // widgets drop out.
        for (QWidget* w = first->nextInFocusChain(); w != first; w = w->nextInFocusChain()) {
            if (w->parentWidget() == owner && (w->focusPolicy() & Qt::TabFocus))
                chain << w->objectName();
        }
        QCOMPARE(chain, order);
    }

    void focusStartsOnFirstCheckBoxAndButtonIsNotDefault()
    {
        // Focus arrives asynchronously after activation, so the comparison is retried until it
        // holds.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(check("CheckBox1")));
        // Return in a field or on the check box must neither open the results nor toggle the box;
        // both boxes start ticked.
        QTest::keyClick(edit("Edit1"), Qt::Key_Return);
        QTest::keyClick(check("CheckBox1"), Qt::Key_Return);
        QVERIFY(!forms_->form2->isVisible());
        QVERIFY(check("CheckBox1")->isChecked());
        QVERIFY(check("CheckBox2")->isChecked());

        // A focused button still answers Enter.
        auto* calculate = forms_->form1->findChild<QPushButton*>("Button1");
        // Focus is moved to the button itself, so Return reaches it directly.
        calculate->setFocus();
        QTest::keyClick(calculate, Qt::Key_Return);
        QVERIFY(forms_->form2->isVisible());
    }

    // A designed text must not be cut off by the substitute fonts.
    void textsFitTheirControls()
    {
        // The same checks run over the labels and buttons of both forms.
        for (QWidget* form : {static_cast<QWidget*>(forms_->form1.get()),
                 static_cast<QWidget*>(forms_->form2.get())}) {
            for (auto* label : form->findChildren<QLabel*>()) {
                if (label->text().isEmpty())
                    continue;
                const QFontMetrics metrics(label->font());
                // The bounding box is laid out at the label's width and a generous height of 1000,
                // so a word-wrapping label reports the height its wrapped lines need. Both
                // dimensions must then fit the label.
                const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 1000),
                    label->wordWrap() ? int(Qt::TextWordWrap) : 0, label->text());
                QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                    qPrintable(label->objectName()));
            }
            for (auto* button : form->findChildren<QAbstractButton*>()) {
                // Only the width is checked for buttons; the hint's height is not compared.
                QVERIFY2(button->sizeHint().width() <= button->width(),
                    qPrintable(button->objectName()));
            }
        }
    }

    // The fields have no length limit: a long pasted text stays whole. A run
    // of zeros before a 1 keeps every field readable, so no box comes up.
    void longPastedTextStaysWhole()
    {
        // 40001 characters: no practical length limit would keep all of them.
        const QString longOne = QString(40000, QLatin1Char('0')) + QLatin1Char('1');
        QApplication::clipboard()->setText(longOne);
        for (QLineEdit* field : forms_->form1->findChildren<QLineEdit*>()) {
            field->selectAll();
            // A paste bypasses the key filters, so the same text lands even in the time field.
            field->paste();
            // Compared right after each field's own paste, so a later proposal rewriting Edit12
            // cannot spoil this check.
            QVERIFY2(field->text() == longOne, qPrintable(field->objectName()));
        }
    }

    // A row of the field table without its place in a layout would leave
    // the field off the form (and the calculation without its text).
    void everyRowOfTheFieldTableIsOnItsForm()
    {
        // InputFields, CheckFields and ResultFields come from fields.h; the failure message names
        // the missing control.
        for (const InputField& field : InputFields())
            QVERIFY2(edit(field.Control), field.Control);
        for (const CheckField& box : CheckFields())
            QVERIFY2(check(box.Control), box.Control);
        for (const ResultField& field : ResultFields())
            QVERIFY2(forms_->form2->findChild<QLabel*>(field.Control), field.Control);
    }

    // Each field has the key filter that the event wiring names: "3,"
    // typed into the emptied field stays whole in a decimal field, loses
    // the comma in a whole-number field, and is refused entirely by the time
    // field (a first hour digit is 0 to 2).
    void eachFieldHasItsKeyFilter_data() { AddRows<FieldFilterRow>(kFieldFilters); }
    void eachFieldHasItsKeyFilter()
    {
        // Picks the kFieldFilters row whose name is the current data tag.
        const FieldFilterRow& row = CurrentRow<FieldFilterRow>(kFieldFilters);
        QLineEdit* field = edit(row.name);
        // Clearing first means the filter judges "3" against empty text and "," against "3".
        field->clear();
        QTest::keyClicks(field, "3,");
        QCOMPARE(field->text(), QString::fromLatin1(row.typed));
    }

    // Each field's text reaches the member of the binding, and each check
    // box its flag. Edit12 is set last: Edit1 and Edit2 rewrite it.
    void eachFieldFeedsItsMember()
    {
        // Pointers to members pair each field with its CostInputs string, so one loop both writes
        // the fields and reads the members back.
        const std::pair<const char*, std::string CostInputs::*> binding[] = {
            {"Edit1", &CostInputs::Students},
            {"Edit2", &CostInputs::BusCapacity},
            {"Edit3", &CostInputs::MileageAll},
            {"Edit10", &CostInputs::MileageToParking},
            {"Edit4", &CostInputs::FuelRate},
            {"Edit5", &CostInputs::FuelPrice},
            {"Edit6", &CostInputs::DriverSalary},
            {"Edit7", &CostInputs::ConductorSalary},
            {"Edit8", &CostInputs::Depreciation},
            {"Edit9", &CostInputs::WorkDays},
            {"Edit11", &CostInputs::ClassStart},
            {"Edit12", &CostInputs::BusCount},
        };
        // Each field gets "1" plus the part of its name after "Edit", for example Edit10 becomes
        // "110" and Edit1 becomes "11". All the texts differ, so two swapped bindings cannot pass.
        // setText bypasses the key filters, so Edit11 can hold "111".
        for (const auto& [name, member] : binding)
            edit(name)->setText(QStringLiteral("1%1").arg(QString::fromLatin1(name).mid(4)));
        // Each pass ticks one box and unticks the other, so each flag is seen both ways and two
        // swapped flags would fail.
        for (const bool ticked : {false, true}) {
            check("CheckBox1")->setChecked(ticked);
            check("CheckBox2")->setChecked(!ticked);
            // GatherInputs reads the controls without calculating, so no box and no results form
            // are involved.
            const CostInputs inputs = forms_->form1->GatherInputs();
            for (const auto& [name, member] : binding)
                QCOMPARE(QString::fromStdString(inputs.*member), edit(name)->text());
            QCOMPARE(inputs.WithConductor, ticked);
            QCOMPARE(inputs.WithDepreciation, !ticked);
        }
    }

    // --- The proposal follows every change of Edit1 and Edit2. ---

    void proposalFollowsEdits_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected");
        // The proposal is students divided by capacity, rounded to nearest. 4506 / 50 = 90.12
        // gives 90, 45 / 50 = 0.9 gives 1, and 476 / 50 = 9.52 gives 10, so it is neither
        // truncated nor rounded up.
        QTest::newRow("typing a digit into Edit1") << "type Edit1 6"
                                                   << "90";  // 4506 / 50
        QTest::newRow("deleting from Edit1") << "backspace Edit1"
                                             << "1";  // 45 / 50
        // An empty count or a zero capacity leaves no quotient, and the field shows "-".
        QTest::newRow("emptying Edit1") << "clear Edit1"
                                        << "-";
        QTest::newRow("zero capacity") << "set Edit2 0"
                                       << "-";
        QTest::newRow("pasting into Edit2") << "paste Edit2 45"
                                            << "10";  // 450 / 45
        // A change made by the program, without any key event, still updates the proposal.
        QTest::newRow("set by the program") << "set Edit1 476"
                                            << "10";
    }

    // how is "verb field argument", split on spaces; the starting state is the defaults 450 and
    // 50, whose proposal is 9.
    void proposalFollowsEdits()
    {
        QFETCH(QString, how);
        QFETCH(QString, expected);
        const QStringList words = how.split(' ');
        QLineEdit* field = edit(qPrintable(words[1]));
        // With the cursor at the end and no selection, typed digits append ("450" becomes "4506")
        // and Backspace removes the last digit ("45").
        field->end(false);
        if (words[0] == "type") {
            QTest::keyClicks(field, words[2]);
        } else if (words[0] == "backspace") {
            QTest::keyClick(field, Qt::Key_Backspace);
        } else if (words[0] == "clear") {
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
        } else if (words[0] == "set") {
            field->setText(words[2]);
        } else if (words[0] == "paste") {
            field->selectAll();
            QApplication::clipboard()->setText(words[2]);
            // Ctrl+V over a full selection replaces the whole text, so Edit2 becomes exactly "45".
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(edit("Edit12")->text(), expected);
    }

    // A count typed by hand stands only until the next proposal: removing a digit from Edit2 makes
    // the capacity 5, and 450 / 5 = 90 overwrites the 7.
    void ownBusCountIsReplacedByTheNextProposal()
    {
        retype("Edit12", "7");
        QCOMPARE(edit("Edit12")->text(), QStringLiteral("7"));
        edit("Edit2")->end(false);
        QTest::keyClick(edit("Edit2"), Qt::Key_Backspace);  // capacity 5
        QCOMPARE(edit("Edit12")->text(), QStringLiteral("90"));
    }

    void unreadableCountShowsErrorAndKeepsProposal_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("pasted letters") << "Edit1"
                                        << "45x";
        // 2147483648 is 2^31, one more than the largest 32-bit signed int.
        QTest::newRow("beyond 32 bits") << "Edit2"
                                        << "2147483648";
        // Quoted as pasted, never read as markup.
        QTest::newRow("pasted markup") << "Edit1"
                                       << "<b>45</b>";
    }

    void unreadableCountShowsErrorAndKeepsProposal()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        // setText alone triggers the read, with no key filter in the way.
        edit(qPrintable(field))->setText(text);
        // The box must quote the exact offending text, built by the model's
        // NotValidIntegerMessage.
        expectOneBox(QMessageBox::Critical, Q(NotValidIntegerMessage(text.toStdString())));
        // The failed read leaves Edit12 at the default proposal 450 / 50 = 9.
        QCOMPARE(edit("Edit12")->text(), QStringLiteral("9"));
    }

    // --- Calculation flows. ---

    void defaultsShowTheDefaultReport()
    {
        // Everything at its default: no box, and the report matches the tables above.
        clickCalculate();
        expectDefaultReport();
        // Row 0 holds the headers: an empty corner cell, then the header of the departure column.
        QCOMPARE(grid()->item(0, 0)->text(), QString());
        QCOMPARE(grid()->item(0, 1)->text(), QStringLiteral("Время отъезда с депо"));
    }

    // 500 / 50 proposes 10 buses, a change from 9 that the first Calculate reports with a plain
    // box instead of showing results.
    void changedBusCountWarnsOnceAndSelectsMileage()
    {
        retype("Edit1", "500");
        QCOMPARE(edit("Edit12")->text(), QStringLiteral("10"));
        clickCalculate();
        expectOneBox(QMessageBox::NoIcon, Q(kBusCountChangedMessage));
        QVERIFY(!forms_->form2->isVisible());
        // The form's own focus widget is already Edit3 at once; real keyboard focus may follow
        // only after the box is gone, hence the retried check.
        QCOMPARE(forms_->form1->focusWidget(), static_cast<QWidget*>(edit("Edit3")));
        QTRY_VERIFY(edit("Edit3")->hasFocus());
        // All of Edit3's text is selected, ready to be overwritten.
        QCOMPARE(edit("Edit3")->selectedText(), QStringLiteral("212"));

        // The second Calculate with the same inputs goes through without another box.
        clickCalculate();
        QVERIFY(forms_->form2->isVisible());
        QVERIFY(forms_->boxes->seen.empty());
    }

    void invalidInputLeavesOpenResultsUnchanged()
    {
        clickCalculate();
        expectDefaultReport();
        // A fuel price of 0 is typed, not set, so it passes the decimal key filter and reaches the
        // calculation, which refuses it.
        retype("Edit5", "0");
        clickCalculate();
        expectOneBox(QMessageBox::NoIcon, Q(kInvalidInputMessage));
        // The results form stays open with the texts of the earlier run.
        expectDefaultReport();
    }

    void busCountWarningLeavesOpenResultsUnchanged()
    {
        clickCalculate();
        // Typing a count over the proposal counts as a changed bus count too.
        retype("Edit12", "8");
        clickCalculate();
        expectOneBox(QMessageBox::NoIcon, Q(kBusCountChangedMessage));
        expectDefaultReport();
    }

    void conversionErrorShowsErrorBoxAndKeepsResults()
    {
        clickCalculate();
        forms_->form2->close();
        // An empty salary field cannot be read as a number; the error quotes the empty text.
        edit("Edit6")->clear();
        clickCalculate();
        expectOneBox(QMessageBox::Critical, Q(NotValidFloatMessage("")));
        // The closed results form is not reopened, and its labels keep the last successful texts.
        QVERIFY(!forms_->form2->isVisible());
        QCOMPARE(result("iresPayment"), QStringLiteral("5,836 руб"));
    }

    void closedResultsComeBackWithNewTexts()
    {
        clickCalculate();
        forms_->form2->close();
        QVERIFY(!forms_->form2->isVisible());
        QVERIFY(forms_->form1->isVisible());
        // Mouse clicks untick both boxes.
        QTest::mouseClick(check("CheckBox1"), Qt::LeftButton);
        QTest::mouseClick(check("CheckBox2"), Qt::LeftButton);
        // Unticked boxes mean their fields are not read, even when empty.
        edit("Edit7")->clear();
        edit("Edit8")->clear();
        clickCalculate();
        QVERIFY(forms_->form2->isVisible());
        // Each monthly total is the daily one times Edit9's 24 working days: 1876,06 × 24 =
        // 45025,44, as 2626,06 × 24 = 63025,44 was before.
        QCOMPARE(result("iresPayment"), QStringLiteral("4,169 руб"));
        QCOMPARE(result("iresPaymentRecommendedA"), QStringLiteral("5 руб"));
        QCOMPARE(result("iresPaymentRecommendedC"), QStringLiteral("4,5 руб"));
        QCOMPARE(result("iresTicketPrice"), QStringLiteral("100 руб"));
        QCOMPARE(result("iresMoneyDay"), QStringLiteral("1876,06 руб"));
        QCOMPARE(result("iresMoneyMonth"), QStringLiteral("45025,44 руб"));
        // The departure times do not depend on the two unticked boxes.
        QCOMPARE(grid()->item(1, 1)->text(), QStringLiteral("6:54"));
    }

    // The program ends with the input form, even while the results are
    // open; closing the results form alone does not end it.
    void onlyTheInputFormEndsTheProgram()
    {
        // The spy counts the input form's closed signal, the signal tied to ending the program.
        QSignalSpy ending(forms_->form1.get(), &TForm1::closed);
        clickCalculate();
        QVERIFY(forms_->form2->close());
        // Without WA_QuitOnClose, closing the results form is not what ends the program.
        QVERIFY(!forms_->form2->testAttribute(Qt::WA_QuitOnClose));
        QCOMPARE(ending.count(), 0);
        // A second Calculate shows the results form again, so the input form is closed while they
        // are open.
        clickCalculate();
        QVERIFY(forms_->form1->close());
        QCOMPARE(ending.count(), 1);
    }

    void repeatedCalculationRaisesOpenResults()
    {
        clickCalculate();
        // The input form is activated again, so the results form is open but no longer active.
        forms_->form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(forms_->form1.get()));
        clickCalculate();
        QVERIFY(forms_->form2->isVisible());
        // The second Calculate must raise the open results form and make it active; activation is
        // asynchronous, so the check is retried.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(forms_->form2.get()));
    }
};

// QTEST_MAIN builds the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(InputFormTest)
#include "input_form_test.moc"
