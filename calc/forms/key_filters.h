#pragma once
// The three key filters of the input form's edit fields, and the Qt event
// filter that applies one of them to every character typed into a field.

#include <QObject>
#include <functional>

#include "fields.h"
#include <string>
#include <string_view>

class QLineEdit;
class QString;

// A typed character is judged as one byte of the Windows-1251 code page, as
// the calculator was specified on: ASCII stays itself, any other character
// becomes a byte above 127, which no filter accepts.
unsigned char FilterByteOf(char32_t character);
// A field text in those bytes, one per character (only its length and its
// commas matter to the filters).
std::string FilterBytesOf(const QString& text);

// Each filter answers whether `key` may enter a field that holds `current`.
// Codes 1..31 (Backspace, Enter, Esc, Ctrl+A..Z) always pass; 0 never does.
bool EditsKeyPressINT(std::string_view current, unsigned char key);
bool EditsKeyPressFLOAT(std::string_view current, unsigned char key);
bool EditsKeyPressTIME(std::string_view current, unsigned char key);

bool KeyAccepted(KeyFilterKind kind, std::string_view current, unsigned char key);

// The alert sound of a refused key. Tests replace it to count refusals;
// SetBeep returns the previous sound so it can be put back.
using BeepFunction = std::function<void()>;
BeepFunction SetBeep(BeepFunction beep);
void Beep();

// Applies a filter to a line edit: typed characters (key presses with text,
// and the commit strings of an input method) are judged before insertion.
// Keys without a character, shortcuts held with Ctrl and pasted text pass
// untouched. The filter object is owned by the edit.
void InstallKeyFilter(QLineEdit* edit, KeyFilterKind kind);

class KeyFilter : public QObject {
    Q_OBJECT
public:
    KeyFilter(KeyFilterKind kind, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Returns true when the typed text was fully dealt with here, false when
    // the edit may insert it as usual.
    bool filterTyped(QLineEdit* edit, const QString& typed);
    KeyFilterKind kind_;
};
