#pragma once
// Builds a fixed-size form from a table of control descriptors, so each form
// states its layout once, as data, in the designer's pixel geometry.

#include "key_filters.h"
#include "substitute_fonts.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>
#include <span>
#include <string>

enum class ControlKind { Label, Edit, CheckBox, Button, Picture, Grid };

// Where a control's font comes from. The forms were designed for "Verdana"
// and "MS Sans Serif"; DejaVu Sans stands in for both (same wide, open
// letter shapes as Verdana, and always installed on Debian).
enum class TextStyle {
    FormFont,  // inherits the form's font
    Bold,      // Verdana 13 px bold, window-text colour
    Caption,   // Verdana 13 px bold, black
    Result,    // Verdana 13 px bold, blue
    Note,      // Verdana 13 px bold, grey
};

struct ControlRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct ControlEntry {
    ControlKind kind = ControlKind::Label;
    const char* name = "";
    ControlRect rect;
    const char* text = "";  // caption, default text, or a picture's resource path
    int tabOrder = -1;      // -1: not in the tab order
    TextStyle style = TextStyle::FormFont;
    bool centred = false;
    bool wrap = false;
    bool checked = false;                                // check boxes only
    std::optional<KeyFilterKind> filter = std::nullopt;  // edit fields only
    int helpContext = 0;                                 // 0: the enclosing form's context
};

// "Verdana" at 13 pixels (10 points at 96 dpi).
QFont VerdanaFont(bool bold = false);
// "MS Sans Serif" at 11 pixels (8 points at 96 dpi).
QFont MsSansSerifFont();

// A text of the program's own tables, which are UTF-8, as Qt shows it.
inline QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

inline constexpr char kLogoResource[] = ":/buscalc/logo.jpg";
inline constexpr char kIconResource[] = ":/buscalc/buscalc-icon.png";

// Registers the pictures compiled into the program (logo and icon); safe to
// call more than once.
void RegisterPictures();

// Window settings shared by both forms: fixed client size, close and help
// buttons but no minimise or maximise, the form's help context, centred.
void SetUpFixedForm(QWidget* form, const QString& caption, QSize clientSize, int helpContext);
void SetFormBackground(QWidget* form, const QColor& colour);

// Creates the controls as children of `form`, named, placed and in the
// table's tab order.
void BuildControls(QWidget* form, std::span<const ControlEntry> table);

// A control created by BuildControls, looked up by name.
template <class W> W* Control(const QWidget* form, const char* name)
{
    W* widget = form->findChild<W*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT_X(widget, "Control", name);
    return widget;
}
