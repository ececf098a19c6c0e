#include "key_filters.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>

#include "digits.h"

namespace {

bool IsControl(unsigned char key)
{
    return key >= 1 && key <= 31;
}
bool InRange(unsigned char key, char low, char high)
{
    return key >= low && key <= high;
}

BeepFunction& CurrentBeep()
{
    static BeepFunction beep = [] { QApplication::beep(); };
    return beep;
}

// Delete arrives on X11 as the character 127; it is a key without a
// character in the filters' sense, like the arrows.
constexpr char32_t kDeleteCharacter = 0x7F;

}  // namespace

unsigned char FilterByteOf(char32_t character)
{
    return character < 0x80 ? static_cast<unsigned char>(character) : 0xFF;
}

std::string FilterBytesOf(const QString& text)
{
    std::string bytes;
    for (char32_t c : text.toUcs4())
        bytes.push_back(static_cast<char>(FilterByteOf(c)));
    return bytes;
}

bool EditsKeyPressINT(std::string_view, unsigned char key)
{
    return IsControl(key) || IsDecimalDigit(key);
}

bool EditsKeyPressFLOAT(std::string_view current, unsigned char key)
{
    if (IsControl(key) || IsDecimalDigit(key))
        return true;
    return key == ',' && !current.empty() && current.find(',') == std::string_view::npos;
}

bool EditsKeyPressTIME(std::string_view current, unsigned char key)
{
    if (IsControl(key))
        return true;
    switch (current.size()) {
    case 0:
        return InRange(key, '0', '2');
    case 1:
        return IsDecimalDigit(key);
    case 2:
        return key == ':';
    case 3:
        return InRange(key, '0', '5');
    case 4:
        return IsDecimalDigit(key);
    default:
        return false;
    }
}

bool KeyAccepted(KeyFilterKind kind, std::string_view current, unsigned char key)
{
    switch (kind) {
    case KeyFilterKind::Integer:
        return EditsKeyPressINT(current, key);
    case KeyFilterKind::Decimal:
        return EditsKeyPressFLOAT(current, key);
    case KeyFilterKind::Time:
        return EditsKeyPressTIME(current, key);
    }
    return false;
}

BeepFunction SetBeep(BeepFunction beep)
{
    BeepFunction previous = std::move(CurrentBeep());
    CurrentBeep() = std::move(beep);
    return previous;
}

void Beep()
{
    if (CurrentBeep())
        CurrentBeep()();
}

void InstallKeyFilter(QLineEdit* edit, KeyFilterKind kind)
{
    edit->installEventFilter(new KeyFilter(kind, edit));
}

KeyFilter::KeyFilter(KeyFilterKind kind, QObject* parent)
    : QObject(parent)
    , kind_(kind)
{
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return false;

    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl alone or with Shift makes a shortcut, and the field inserts no
        // character for it (except a formatting mark). With any other
        // companion (AltGr, the keypad, Meta) the field inserts the key's
        // character, so it is judged like any typed one.
        const auto mods = key->modifiers();
        const bool shortcut
            = (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))
            && !(key->text().size() > 0 && key->text().at(0).category() == QChar::Other_Format);
        if (shortcut)
            return false;
        return filterTyped(edit, key->text());
    }

    if (event->type() == QEvent::InputMethod) {
        auto* im = static_cast<QInputMethodEvent*>(event);
        if (im->commitString().isEmpty())
            return false;
        const QString committed = im->commitString();
        if (!filterTyped(edit, committed))
            return false;
        // The committed text was judged here; the edit still needs the rest
        // of the event (the text being composed).
        if (!im->preeditString().isEmpty() || !im->attributes().isEmpty()) {
            QInputMethodEvent rest(im->preeditString(), im->attributes());
            QCoreApplication::sendEvent(edit, &rest);
        }
        return true;
    }
    return false;
}

bool KeyFilter::filterTyped(QLineEdit* edit, const QString& typed)
{
    const QList<uint> characters = typed.toUcs4();
    if (characters.isEmpty() || (characters.size() == 1 && characters[0] == kDeleteCharacter))
        return false;

    if (characters.size() == 1) {
        if (KeyAccepted(kind_, FilterBytesOf(edit->text()), FilterByteOf(characters[0])))
            return false;
        Beep();
        return true;
    }

    // Several characters at once (an input method, a compose sequence): each
    // is judged against the text as the ones before it left it.
    for (uint c : characters) {
        if (!KeyAccepted(kind_, FilterBytesOf(edit->text()), FilterByteOf(c))) {
            Beep();
            continue;
        }
        if (!IsControl(FilterByteOf(c)))
            edit->insert(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
    }
    return true;
}
