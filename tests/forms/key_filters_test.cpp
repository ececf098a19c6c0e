// The three key filters: their acceptance rules as tables, and how the event
// filter applies them to keys, input-method text and pastes in a real field.

#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

#include "form_test_support.h"
#include "key_filters.h"

// Checks the three key filters in two layers: first KeyAccepted and the byte conversion on their
// own, as tables of one byte against one field text, then a QLineEdit fitted with InstallKeyFilter
// that receives key events, input-method commits, pastes and shortcuts. Refusals are counted
// through the beep hook. init swaps in a counting lambda with SetBeep, and cleanup puts the
// previous hook back, so beeps_ holds the refusals of one data row. The typing table feeds both
// typing and inputMethod, so one set of expected results covers both ways text arrives.
Q_DECLARE_METATYPE(KeyFilterKind)

class KeyFiltersTest : public QObject {
    Q_OBJECT

private:
    // Refusals heard since init. Qt Test runs init before every data row, so each row's expected
    // beep count starts from zero.
    int beeps_ = 0;
    // The hook that was installed before init. cleanup restores it so that no later code calls a
    // lambda bound to this test object.
    BeepFunction savedBeep_;

    // Builds an unparented field that the caller owns (each test wraps it in a unique_ptr),
    // installs the filter and puts the cursor at the end, so typed characters append. For example,
    // start "08" plus ':' gives "08:", which matches how the tables judge a key against the whole
    // current text.
    QLineEdit* field(KeyFilterKind kind, const QString& text)
    {
        auto* edit = new QLineEdit(text);
        InstallKeyFilter(edit, kind);
        edit->setCursorPosition(text.size());
        return edit;
    }

private slots:
    void init()
    {
        beeps_ = 0;
        // SetBeep returns the hook it replaces, which is kept for cleanup.
        savedBeep_ = SetBeep([this] { ++beeps_; });
    }
    void cleanup() { SetBeep(savedBeep_); }

    // --- The rules, one character against one field text. ---

    void rules_data()
    {
        QTest::addColumn<KeyFilterKind>("kind");
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("accepted");
        // Short aliases keep each table row on one line.
        const auto I = KeyFilterKind::Integer, D = KeyFilterKind::Decimal, T = KeyFilterKind::Time;
        // key is an int so that rows can hold plain character literals as well as control codes;
        // rules narrows it to the byte the filter judges.
        struct Row { const char* name; KeyFilterKind kind; const char* current; int key; bool accepted; };
        // The rows fix the rules. Integer takes '0' and '9' and the control codes 1, 8, 26, 27 and
        // 31. Decimal also takes a comma after "14" but not in an empty field or when a comma is
        // already there. Time judges by length alone: at length 0, '0' and '2' pass but '3', '9'
        // and ':' do not; ':' passes at length 2; at length 3, '5' passes and '6' does not; at
        // lengths 5 and 6 digits are refused while backspace passes. Because only length counts,
        // "ab" followed by ':' passes. Code 0 is refused by all three.
        const Row rows[] = {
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
        // Each row is named for the Qt Test output; current becomes a QByteArray because the
        // column holds bytes.
        for (const Row& row : rows)
            QTest::newRow(row.name) << row.kind << QByteArray(row.current) << row.key << row.accepted;
    }

    void rules()
    {
        QFETCH(KeyFilterKind, kind);
        QFETCH(QByteArray, current);
        QFETCH(int, key);
        QFETCH(bool, accepted);
        // KeyAccepted takes the field text as a std::string and the key as one unsigned byte, so
        // codes up to 0xFF keep their value rather than turning negative.
        QCOMPARE(KeyAccepted(kind, current.toStdString(), static_cast<unsigned char>(key)), accepted);
    }

    // An ASCII character maps to its own byte, while ж and the emoji both map to bytes of 0x80 or
    // more. "0😀" is three UTF-16 units in a QString but yields two bytes.
    void charactersBecomeCodePageBytes()
    {
        QCOMPARE(FilterByteOf(U'7'), static_cast<unsigned char>('7'));
        QVERIFY(FilterByteOf(U'ж') >= 0x80);
        QVERIFY(FilterByteOf(U'😀') >= 0x80);
        // A character outside the basic plane still counts once.
        QCOMPARE(FilterBytesOf(QStringLiteral("0😀")).size(), size_t{2});
    }

    // --- Typing into a real field. ---

    void typing_data()
    {
        QTest::addColumn<KeyFilterKind>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("beeps");
        const auto I = KeyFilterKind::Integer, D = KeyFilterKind::Decimal, T = KeyFilterKind::Time;
        QTest::newRow("int digits") << I << "" << "450" << "450" << 0;
        // Each refused character beeps once and is dropped while the rest go in: in "4a-.5" the
        // letter, the minus and the point are refused, giving "45" and 3 beeps.
        QTest::newRow("int a - . dropped") << I << "" << "4a-.5" << "45" << 3;
        QTest::newRow("int cyrillic dropped") << I << "1" << "ж" << "1" << 1;
        QTest::newRow("dec comma in empty field") << D << "" << "," << "" << 1;
        QTest::newRow("dec 14,2") << D << "" << "14,2" << "14,2" << 0;
        // Only the second comma is refused, so "1,2,3" becomes "1,23" with one beep.
        QTest::newRow("dec second comma") << D << "" << "1,2,3" << "1,23" << 1;
        // Traced through the Time rules: '0' and '8' pass at lengths 0 and 1, then '1' and '5' are
        // both refused at length 2, which wants ':', so the field stays "08" after 2 beeps.
        QTest::newRow("time 0815 without colon") << T << "" << "0815" << "08" << 2;
        QTest::newRow("time 08:15") << T << "" << "08:15" << "08:15" << 0;
        // '9' is refused at length 0, and so are ':' and '3'; only the final '0' goes in, giving
        // "0" with 3 beeps.
        QTest::newRow("time 9:30 refused first digit") << T << "" << "9:30" << "0" << 3;
        QTest::newRow("time 09:30") << T << "" << "09:30" << "09:30" << 0;
        QTest::newRow("time 29:59") << T << "" << "29:59" << "29:59" << 0;
        // At "08:" a '6' is refused, while the following '5' still passes at length 3, giving
        // "08:5".
        QTest::newRow("time minute 6 dropped") << T << "" << "08:65" << "08:5" << 1;
        // A field already five characters long refuses both '1' and ':'.
        QTest::newRow("time full field") << T << "08:15" << "1:" << "08:15" << 2;
    }

    void typing()
    {
        QFETCH(KeyFilterKind, kind);
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(int, beeps);
        std::unique_ptr<QLineEdit> edit(field(kind, start));
        // Key_unknown carries no key meaning, so only the event's text decides the outcome, one
        // character per event.
        for (QChar c : typed)
            TypeKey(edit.get(), Qt::Key_unknown, QString(c));
        QCOMPARE(edit->text(), result);
        QCOMPARE(beeps_, beeps);
    }

    // The same rules hold for text committed by an input method, character
    // by character.
    void inputMethod_data() { typing_data(); }
    void inputMethod()
    {
        QFETCH(KeyFilterKind, kind);
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(int, beeps);
        std::unique_ptr<QLineEdit> edit(field(kind, start));
        // The whole string arrives as one commit, yet the expected texts and beep counts are the
        // typing table's. So the filter must judge and keep characters one by one; for example,
        // "4a-.5" still becomes "45" with 3 beeps.
        CommitText(edit.get(), typed);
        QCOMPARE(edit->text(), result);
        QCOMPARE(beeps_, beeps);
    }

    void selectedTextThenCommaGivesLoneComma()
    {
        std::unique_ptr<QLineEdit> edit(field(KeyFilterKind::Decimal, "12"));
        // Ctrl+A selects both digits, so the comma replaces them.
        QTest::keyClick(edit.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit->selectedText(), QStringLiteral("12"));
        // The comma is judged against the whole text "12", which allows it. The field then
        // replaces the selection, leaving a lone comma that would have been refused if typed into
        // an empty field.
        TypeKey(edit.get(), Qt::Key_Comma, ",");
        QCOMPARE(edit->text(), QStringLiteral(","));
        QCOMPARE(beeps_, 0);
    }

    void fullTimeFieldRefusesEvenOverSelectionButBackspaceWorks()
    {
        std::unique_ptr<QLineEdit> edit(field(KeyFilterKind::Time, "08:15"));
        // With all five characters selected, a typed '0' would replace them, yet it is still
        // judged by the length 5 and refused.
        edit->selectAll();
        TypeKey(edit.get(), Qt::Key_0, "0");
        QCOMPARE(edit->text(), QStringLiteral("08:15"));
        QCOMPARE(beeps_, 1);
        edit->deselect();
        // end(false) moves the cursor to the end without selecting, so Backspace removes only the
        // last character: "08:15" becomes "08:1" and the beep count stays 1.
        edit->end(false);
        QTest::keyClick(edit.get(), Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("08:1"));
        QCOMPARE(beeps_, 1);
    }

    void keysWithoutCharacterPass()
    {
        std::unique_ptr<QLineEdit> edit(field(KeyFilterKind::Integer, "123"));
        // The cursor starts at the front, so the first Delete removes the first digit.
        edit->setCursorPosition(0);
        // X11 hands Delete over with the character 127.
        TypeKey(edit.get(), Qt::Key_Delete, QString(QChar(0x7F)));
        // Trace: Delete carrying byte 127, which the Integer table refuses, still removes '1'
        // without a beep. End and Left then put the cursor before '3', and the second Delete
        // leaves "2".
        QTest::keyClick(edit.get(), Qt::Key_End);
        QTest::keyClick(edit.get(), Qt::Key_Left);
        QTest::keyClick(edit.get(), Qt::Key_Delete);
        QCOMPARE(edit->text(), QStringLiteral("2"));
        QCOMPARE(beeps_, 0);
    }

    void controlShortcutsPass()
    {
        std::unique_ptr<QLineEdit> edit(field(KeyFilterKind::Integer, "450"));
        // Ctrl+A selects, Ctrl+X cuts "450" to the clipboard and Ctrl+Z brings it back, none of
        // them beeping.
        QTest::keyClick(edit.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit.get(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("450"));
        QTest::keyClick(edit.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("450"));
        // The control codes as X11 delivers them (Ctrl+A is 1).
        TypeKey(edit.get(), Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        // Ctrl+A carrying character 1 still selects everything; code 1 is also accepted by the
        // rules table.
        QCOMPARE(edit->selectedText(), QStringLiteral("450"));
        QCOMPARE(beeps_, 0);
    }

    // Ctrl alone (or with Shift) makes a shortcut and the field inserts
    // nothing; with any other companion (the keypad, Meta) the field inserts
    // the key's character, so the filter must judge it.
    void modifiedKeysThatInsertAreFiltered_data()
    {
        QTest::addColumn<KeyFilterKind>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("beeps");
        const auto I = KeyFilterKind::Integer, D = KeyFilterKind::Decimal, T = KeyFilterKind::Time;
        // Control plus keypad is a combination under which the field inserts the key's character,
        // so these rows expect a verdict from the filter.
        const int ctrlKeypad = Qt::ControlModifier | Qt::KeypadModifier;
        // Accepted, "1" plus '5' becomes "15"; the next row refuses the same key over a full time
        // field.
        QTest::newRow("ctrl keypad digit accepted") << I << "1" << int(Qt::Key_5) << "5" << ctrlKeypad << "15" << 0;
        QTest::newRow("ctrl keypad digit, full time field") << T << "08:15" << int(Qt::Key_5) << "5" << ctrlKeypad << "08:15" << 1;
        QTest::newRow("ctrl keypad point") << D << "14" << int(Qt::Key_Period) << "." << ctrlKeypad << "14" << 1;
        QTest::newRow("meta letter") << I << "1" << int(Qt::Key_A) << "a" << int(Qt::MetaModifier) << "1" << 1;
        QTest::newRow("ctrl meta minus") << D << "14" << int(Qt::Key_Minus) << "-" << int(Qt::ControlModifier | Qt::MetaModifier) << "14" << 1;
    }

    void modifiedKeysThatInsertAreFiltered()
    {
        QFETCH(KeyFilterKind, kind);
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, result);
        QFETCH(int, beeps);
        std::unique_ptr<QLineEdit> edit(field(kind, start));
        // The columns hold key and modifiers as ints; they are cast back to Qt types for the
        // event.
        TypeKey(edit.get(), Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(edit->text(), result);
        QCOMPARE(beeps_, beeps);
    }

    void pastingIsNotFiltered_data()
    {
        QTest::addColumn<KeyFilterKind>("kind");
        QTest::newRow("int") << KeyFilterKind::Integer;
        QTest::newRow("decimal") << KeyFilterKind::Decimal;
        QTest::newRow("time") << KeyFilterKind::Time;
    }
    void pastingIsNotFiltered()
    {
        QFETCH(KeyFilterKind, kind);
        // All three kinds start from "08:15", a text that the Time filter already treats as full.
        std::unique_ptr<QLineEdit> edit(field(kind, "08:15"));
        // The clipboard text mixes characters the typing rules refuse, such as a minus, a letter,
        // a doubled comma and ж.
        QApplication::clipboard()->setText(QStringLiteral("-x,,ж9"));
        // Both Ctrl+V and paste() append the clipboard text unchanged and without a beep.
        QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("08:15-x,,ж9"));
        edit->paste();
        QCOMPARE(edit->text(), QStringLiteral("08:15-x,,ж9-x,,ж9"));
        QCOMPARE(beeps_, 0);
    }

    void refusedInputMethodTextKeepsComposition()
    {
        std::unique_ptr<QLineEdit> edit(field(KeyFilterKind::Integer, "1"));
        // The event carries ж as preedit text and ю as commit text. The commit is judged like
        // typed text and refused, so the field keeps "1" and one beep is counted.
        QInputMethodEvent event(QStringLiteral("ж"), {});
        event.setCommitString(QStringLiteral("ю"));
        QApplication::sendEvent(edit.get(), &event);
        QCOMPARE(edit->text(), QStringLiteral("1"));
        QCOMPARE(beeps_, 1);
    }
};

// QTEST_MAIN builds the QApplication that the widgets and the clipboard need and runs every
// private slot; the moc include supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(KeyFiltersTest)
#include "key_filters_test.moc"
