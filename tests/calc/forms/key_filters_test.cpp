// The three key filters: their acceptance rules as tables, and how the event
// filter applies them to keys, input-method text and pastes in a real field.

#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

#include "form_test_support.h"
#include "key_filters.h"

namespace {

// Short names for the kinds keep the rule tables readable.
constexpr KeyFilterKind I = KeyFilterKind::Integer, D = KeyFilterKind::Decimal,
                        T = KeyFilterKind::Time;

// --- The rules, one character against one field text. ---
struct RuleRow {
    const char* name;
    KeyFilterKind kind;
    const char* current;
    // A byte code: printable characters, the control codes 1 to 31, and 0, 127 and a byte above
    // 127, which the rules refuse.
    int key;
    bool accepted;
};

// Time is judged by length alone: at length 0 a digit from 0 to 2, at 1 any digit, at 2 only ':',
// at 3 a digit from 0 to 5, at 4 any digit, and from 5 on nothing but control codes, so "ab" still
// takes ':'. A decimal comma needs a non-empty text with no comma in it yet.
const RuleRow kRuleRows[] = {
    {"int digit 0", I, "", '0', true},
    {"int digit 9", I, "12", '9', true},
    {"int letter", I, "", 'a', false},
    {"int minus", I, "", '-', false},
    {"int point", I, "1", '.', false},
    {"int comma", I, "1", ',', false},
    {"int blank", I, "1", ' ', false},
    {"int cyrillic", I, "", 0xE6, false},
    {"int backspace", I, "1", 8, true},
    {"int ctrl-a", I, "1", 1, true},
    {"int ctrl-z", I, "1", 26, true},
    {"int escape", I, "1", 27, true},
    {"int unit separator", I, "1", 31, true},
    {"int code 0", I, "1", 0, false},
    {"int delete char", I, "1", 127, false},
    {"dec digit", D, "", '7', true},
    {"dec comma in empty field", D, "", ',', false},
    {"dec comma after 14", D, "14", ',', true},
    {"dec second comma at end", D, "14,2", ',', false},
    {"dec second comma, lone comma", D, ",", ',', false},
    {"dec point", D, "14", '.', false},
    {"dec minus", D, "14", '-', false},
    {"dec letter", D, "14", 'e', false},
    {"dec backspace", D, "", 8, true},
    {"dec code 0", D, "1", 0, false},
    {"time 0 chars '0'", T, "", '0', true},
    {"time 0 chars '2'", T, "", '2', true},
    {"time 0 chars '3'", T, "", '3', false},
    {"time 0 chars '9'", T, "", '9', false},
    {"time 0 chars ':'", T, "", ':', false},
    {"time 1 char '9'", T, "0", '9', true},
    {"time 1 char ':'", T, "0", ':', false},
    {"time 2 chars ':'", T, "08", ':', true},
    {"time 2 chars digit", T, "08", '1', false},
    {"time 3 chars '5'", T, "08:", '5', true},
    {"time 3 chars '6'", T, "08:", '6', false},
    {"time 4 chars '9'", T, "08:5", '9', true},
    {"time 4 chars ':'", T, "08:5", ':', false},
    {"time 5 chars digit", T, "08:15", '0', false},
    {"time 6 chars digit", T, "08:150", '0', false},
    {"time 5 chars backspace", T, "08:15", 8, true},
    {"time length only, not content", T, "ab", ':', true},
    {"time code 0", T, "", 0, false},
};

// --- Typing into a real field. ---
enum class Delivery { Keys, InputMethod };

struct TypingRow {
    const char* name;
    Delivery how;
    KeyFilterKind kind;
    const char* start;
    const char* typed;
    const char* result;
    // Each refused character beeps once. For time "9:30", '9', ':' and '3' are each refused at
    // length 0 and '0' is accepted, giving "0" and 3 beeps.
    int beeps;
};

constexpr Delivery K = Delivery::Keys, M = Delivery::InputMethod;

// Every case appears twice, once for keys and once for the input method, with identical
// expectations.
const TypingRow kTypingRows[] = {
    {"keys: int digits", K, I, "", "450", "450", 0},
    {"keys: int a - . dropped", K, I, "", "4a-.5", "45", 3},
    {"keys: int cyrillic dropped", K, I, "1", "ж", "1", 1},
    {"keys: dec comma in empty field", K, D, "", ",", "", 1},
    {"keys: dec 14,2", K, D, "", "14,2", "14,2", 0},
    {"keys: dec second comma", K, D, "", "1,2,3", "1,23", 1},
    {"keys: time 0815 without colon", K, T, "", "0815", "08", 2},
    {"keys: time 08:15", K, T, "", "08:15", "08:15", 0},
    {"keys: time 9:30 refused first digit", K, T, "", "9:30", "0", 3},
    {"keys: time 09:30", K, T, "", "09:30", "09:30", 0},
    {"keys: time 29:59", K, T, "", "29:59", "29:59", 0},
    {"keys: time minute 6 dropped", K, T, "", "08:65", "08:5", 1},
    {"keys: time full field", K, T, "08:15", "1:", "08:15", 2},
    {"input method: int digits", M, I, "", "450", "450", 0},
    {"input method: int a - . dropped", M, I, "", "4a-.5", "45", 3},
    {"input method: int cyrillic dropped", M, I, "1", "ж", "1", 1},
    {"input method: dec comma in empty field", M, D, "", ",", "", 1},
    {"input method: dec 14,2", M, D, "", "14,2", "14,2", 0},
    {"input method: dec second comma", M, D, "", "1,2,3", "1,23", 1},
    {"input method: time 0815 without colon", M, T, "", "0815", "08", 2},
    {"input method: time 08:15", M, T, "", "08:15", "08:15", 0},
    {"input method: time 9:30 refused first digit", M, T, "", "9:30", "0", 3},
    {"input method: time 09:30", M, T, "", "09:30", "09:30", 0},
    {"input method: time 29:59", M, T, "", "29:59", "29:59", 0},
    {"input method: time minute 6 dropped", M, T, "", "08:65", "08:5", 1},
    {"input method: time full field", M, T, "08:15", "1:", "08:15", 2},
};

// Ctrl alone (or with Shift) makes a shortcut and the field inserts
// nothing; with any other companion (the keypad, Meta) the field inserts
// the key's character, so the filter must judge it.
struct ModifiedKeyRow {
    const char* name;
    KeyFilterKind kind;
    const char* start;
    Qt::Key key;
    // The text the key event carries, which is what the field would insert.
    const char* text;
    Qt::KeyboardModifiers modifiers;
    const char* result;
    int beeps;
};

const Qt::KeyboardModifiers kCtrlKeypad = Qt::ControlModifier | Qt::KeypadModifier;

// Ctrl with the keypad flag inserts: a keypad 5 joins "1" to make "15", while a full time field
// refuses it and beeps.
const ModifiedKeyRow kModifiedKeyRows[] = {
    {"ctrl keypad digit accepted", I, "1", Qt::Key_5, "5", kCtrlKeypad, "15", 0},
    {"ctrl keypad digit, full time field", T, "08:15", Qt::Key_5, "5", kCtrlKeypad, "08:15", 1},
    {"ctrl keypad point", D, "14", Qt::Key_Period, ".", kCtrlKeypad, "14", 1},
    {"meta letter", I, "1", Qt::Key_A, "a", Qt::MetaModifier, "1", 1},
    {"ctrl meta minus", D, "14", Qt::Key_Minus, "-", Qt::ControlModifier | Qt::MetaModifier, "14",
        1},
};

struct KindRow {
    const char* name;
    KeyFilterKind kind;
};

// One row per kind, for checks that must hold whatever the kind.
const KindRow kEveryKind[] = {{"int", I}, {"decimal", D}, {"time", T}};

}  // namespace

// Each slot swaps in a counting beep during init and puts the previous beep back in cleanup.
class KeyFiltersTest : public QObject {
    Q_OBJECT

private:
    // Counts the calls of the beep installed by init, so each refused character shows up as one
    // count.
    int beeps_ = 0;
    // SetBeep returns the beep it replaced; it is kept here so cleanup can reinstall it and the
    // lambda that captures this is not left in place after the test.
    BeepFunction savedBeep_;

    QLineEdit* field(KeyFilterKind kind, const QString& text)
    {
        // Created without a parent, so the caller owns it, which the tests do through unique_ptr.
        auto* edit = new QLineEdit(text);
        InstallKeyFilter(edit, kind);
        // The cursor starts at the end, so typed and pasted text appends to the starting text.
        edit->setCursorPosition(text.size());
        return edit;
    }

private slots:
    void init()
    {
        beeps_ = 0;
        savedBeep_ = SetBeep([this] { ++beeps_; });
    }
    void cleanup() { SetBeep(savedBeep_); }

    // --- The rules, one character against one field text. ---

    void rules_data() { AddRows<RuleRow>(kRuleRows); }
    void rules()
    {
        const RuleRow& row = CurrentRow<RuleRow>(kRuleRows);
        // The key goes in as an unsigned char, so codes above 127 such as 0xE6 stay positive.
        QCOMPARE(
            KeyAccepted(row.kind, row.current, static_cast<unsigned char>(row.key)), row.accepted);
    }

    void charactersBecomeCodePageBytes()
    {
        // ASCII digits map to their own byte, while non-ASCII characters map to a byte of 0x80 or
        // above, which the integer rules refuse.
        QCOMPARE(FilterByteOf(U'7'), static_cast<unsigned char>('7'));
        QVERIFY(FilterByteOf(U'ж') >= 0x80);
        QVERIFY(FilterByteOf(U'😀') >= 0x80);
        // A character outside the basic plane still counts once.
        QCOMPARE(FilterBytesOf(QStringLiteral("0😀")).size(), size_t {2});
    }

    // --- Typing into a real field. ---

    // Typed key by key, and committed by an input method in one go: each
    // character is judged against the text as the ones before it left it.
    void typing_data() { AddRows<TypingRow>(kTypingRows); }
    void typing()
    {
        const TypingRow& row = CurrentRow<TypingRow>(kTypingRows);
        std::unique_ptr<QLineEdit> edit(field(row.kind, QString::fromUtf8(row.start)));
        const QString typed = QString::fromUtf8(row.typed);
        if (row.how == Delivery::Keys) {
            // One key event per character, with Key_unknown and only the text set, so the filter
            // has to judge by the text.
            for (QChar c : typed)
                TypeKey(edit.get(), Qt::Key_unknown, QString(c));
        } else {
            // The whole string is committed in one input-method event, yet each character is
            // judged against the text the earlier ones left, giving the same result and beeps as
            // typing.
            CommitText(edit.get(), typed);
        }
        QCOMPARE(edit->text(), QString::fromUtf8(row.result));
        QCOMPARE(beeps_, row.beeps);
    }

    void selectedTextThenCommaGivesLoneComma()
    {
        std::unique_ptr<QLineEdit> edit(field(KeyFilterKind::Decimal, "12"));
        QTest::keyClick(edit.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit->selectedText(), QStringLiteral("12"));
        // The comma is judged against "12", the text before the selection is replaced, so it is
        // accepted and leaves a lone comma.
        TypeKey(edit.get(), Qt::Key_Comma, ",");
        QCOMPARE(edit->text(), QStringLiteral(","));
        QCOMPARE(beeps_, 0);
    }

    void fullTimeFieldRefusesEvenOverSelectionButBackspaceWorks()
    {
        std::unique_ptr<QLineEdit> edit(field(KeyFilterKind::Time, "08:15"));
        edit->selectAll();
        // The length 5 is counted before the selection would be replaced, so the digit is refused.
        TypeKey(edit.get(), Qt::Key_0, "0");
        QCOMPARE(edit->text(), QStringLiteral("08:15"));
        QCOMPARE(beeps_, 1);
        edit->deselect();
        edit->end(false);
        // Backspace is a control key and passes without a beep: the count stays at 1.
        QTest::keyClick(edit.get(), Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("08:1"));
        QCOMPARE(beeps_, 1);
    }

    void keysWithoutCharacterPass()
    {
        std::unique_ptr<QLineEdit> edit(field(KeyFilterKind::Integer, "123"));
        edit->setCursorPosition(0);
        // X11 hands Delete over with the character 127.
        TypeKey(edit.get(), Qt::Key_Delete, QString(QChar(0x7F)));
        QTest::keyClick(edit.get(), Qt::Key_End);
        QTest::keyClick(edit.get(), Qt::Key_Left);
        QTest::keyClick(edit.get(), Qt::Key_Delete);
        QCOMPARE(edit->text(), QStringLiteral("2"));
        QCOMPARE(beeps_, 0);
    }

    void controlShortcutsPass()
    {
        std::unique_ptr<QLineEdit> edit(field(KeyFilterKind::Integer, "450"));
        QTest::keyClick(edit.get(), Qt::Key_A, Qt::ControlModifier);
        // Cut, then undo: the shortcuts reach the field untouched, and the clipboard gets the cut
        // text.
        QTest::keyClick(edit.get(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("450"));
        QTest::keyClick(edit.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("450"));
        // The control codes as X11 delivers them (Ctrl+A is 1).
        TypeKey(edit.get(), Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        QCOMPARE(edit->selectedText(), QStringLiteral("450"));
        QCOMPARE(beeps_, 0);
    }

    // Ctrl alone (or with Shift) makes a shortcut and the field inserts
    // nothing; with any other companion (the keypad, Meta) the field inserts
    // the key's character, so the filter must judge it.
    void modifiedKeysThatInsertAreFiltered_data() { AddRows<ModifiedKeyRow>(kModifiedKeyRows); }
    void modifiedKeysThatInsertAreFiltered()
    {
        const ModifiedKeyRow& row = CurrentRow<ModifiedKeyRow>(kModifiedKeyRows);
        std::unique_ptr<QLineEdit> edit(field(row.kind, QString::fromUtf8(row.start)));
        TypeKey(edit.get(), row.key, QString::fromUtf8(row.text), row.modifiers);
        QCOMPARE(edit->text(), QString::fromUtf8(row.result));
        QCOMPARE(beeps_, row.beeps);
    }

    void pastingIsNotFiltered_data() { AddRows<KindRow>(kEveryKind); }
    void pastingIsNotFiltered()
    {
        // "08:15" is set directly, so the start text is the same for all three kinds.
        std::unique_ptr<QLineEdit> edit(field(CurrentRow<KindRow>(kEveryKind).kind, "08:15"));
        QApplication::clipboard()->setText(QStringLiteral("-x,,ж9"));
        // Both Ctrl+V and paste() append text that typing would refuse, without a single beep.
        QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("08:15-x,,ж9"));
        edit->paste();
        QCOMPARE(edit->text(), QStringLiteral("08:15-x,,ж9-x,,ж9"));
        QCOMPARE(beeps_, 0);
    }

    void refusedInputMethodTextKeepsComposition()
    {
        std::unique_ptr<QLineEdit> edit(field(KeyFilterKind::Integer, "1"));
        // Composing text "ж" with the commit string "ю"; the integer filter refuses the commit.
        QInputMethodEvent event(QStringLiteral("ж"), {});
        event.setCommitString(QStringLiteral("ю"));
        QApplication::sendEvent(edit.get(), &event);
        // The committed character never reaches the text, and the refusal beeps once.
        QCOMPARE(edit->text(), QStringLiteral("1"));
        QCOMPARE(beeps_, 1);
    }
};

// As in the other test file, the moc include serves the Q_OBJECT class defined in this .cpp file.
QTEST_MAIN(KeyFiltersTest)
#include "key_filters_test.moc"
