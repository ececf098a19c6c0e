/*
 * Lays out fixed-size Qt forms from tables of ControlEntry. BuildControls makes each entry's
 * widget as a child of the form, names it, places it at the table's pixel rectangle, styles it,
 * and then chains the tab order by each entry's tabOrder. SetUpFixedForm gives a form its window
 * decorations, fixed size, help context and centred place. Fonts are substitute families set in
 * pixels, so the designer's geometry fits them.
 */
#include "form_builder.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>
#include <limits>
#include <vector>

#include "help_popup.h"

namespace {

// Each widget is parented to `form`, which then owns it. `entry.text` is a caption, a default text
// or, for a picture, a pixmap resource path.
QWidget* CreateControl(const ControlEntry& entry, QWidget* form)
{
    const QString text = QString::fromUtf8(entry.text);
    switch (entry.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(text, form);
        // The text sits at the top of its rectangle; `centred` only changes the horizontal
        // alignment.
        label->setAlignment((entry.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        label->setWordWrap(entry.wrap);
        return label;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(text, form);
        // The fields have no length limit; Qt's default of 32767 characters
        // would silently cut a long pasted text.
        edit->setMaxLength(std::numeric_limits<int>::max());
        if (entry.filter)
            InstallKeyFilter(edit, *entry.filter);
        return edit;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(text, form);
        box->setChecked(entry.checked);
        return box;
    }
    case ControlKind::Button: {
        // Never the form's default button, but Enter presses it while it
        // has the focus, as Space does.
        auto* button = new QPushButton(text, form);
        button->setDefault(false);
        button->setAutoDefault(true);
        return button;
    }
    case ControlKind::Picture: {
        // The pixmap is stretched to whatever rectangle BuildControls gives the label, not shown
        // at its own size.
        auto* picture = new QLabel(form);
        picture->setPixmap(QPixmap(text));
        picture->setScaledContents(true);
        return picture;
    }
    case ControlKind::Grid:
        return new QTableWidget(form);
    }
    return nullptr;
}

// Every style but FormFont gets the bold 13-pixel font. Bold keeps the palette's window-text
// colour, and the others replace WindowText.
void ApplyStyle(QWidget* control, TextStyle style)
{
    QColor colour;
    switch (style) {
    case TextStyle::FormFont:
        return;
    case TextStyle::Bold:
        break;
    case TextStyle::Caption:
        colour = Qt::black;
        break;
    case TextStyle::Result:
        colour = Qt::blue;
        break;
    case TextStyle::Note:
        colour = QColor(0x80, 0x80, 0x80);
        break;  // the framework's grey
    }
    control->setFont(VerdanaFont(true));
    if (colour.isValid()) {
        QPalette palette = control->palette();
        palette.setColor(QPalette::WindowText, colour);
        control->setPalette(palette);
    }
}

}  // namespace

void RegisterPictures()
{
    // The resources live in a static library: without this reference the
    // linker would leave them out.
    Q_INIT_RESOURCE(buscalc);
}

QFont VerdanaFont(bool bold)
{
    // A pixel size rather than points keeps text the same size against the controls' pixel
    // rectangles on screens of any dpi.
    QFont font(QString::fromLatin1(kVerdanaSubstitute));
    font.setPixelSize(13);
    font.setBold(bold);
    return font;
}

QFont MsSansSerifFont()
{
    QFont font(QString::fromLatin1(kMsSansSerifSubstitute));
    font.setPixelSize(11);
    return font;
}

void SetUpFixedForm(QWidget* form, const QString& caption, QSize clientSize, int helpContext)
{
    // CustomizeWindowHint drops the default decorations, so only the hinted title, menu, close and
    // help buttons remain.
    form->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);
    form->setWindowTitle(caption);
    form->setFixedSize(clientSize);
    SetHelpContext(form, helpContext);

    // The client area is centred; the window manager adds its frame around it.
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect placed(QPoint(), clientSize);
        placed.moveCenter(screen->availableGeometry().center());
        form->setGeometry(placed);
    }
}

void SetFormBackground(QWidget* form, const QColor& colour)
{
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, colour);
    form->setPalette(palette);
    // Without autofill the widget would not paint the palette's Window colour behind its children.
    form->setAutoFillBackground(true);
}

void BuildControls(QWidget* form, std::span<const ControlEntry> table)
{
    std::vector<std::pair<int, QWidget*>> tabbed;
    for (const ControlEntry& entry : table) {
        QWidget* control = CreateControl(entry, form);
        // Control<W> later finds the widget by this name among direct children, so names in one
        // table should differ.
        control->setObjectName(QString::fromLatin1(entry.name));
        control->setGeometry(entry.rect.left, entry.rect.top, entry.rect.width, entry.rect.height);
        ApplyStyle(control, entry.style);
        if (entry.helpContext != 0)
            SetHelpContext(control, entry.helpContext);
        // An entry with a negative tabOrder takes no focus at all, not even by a click.
        if (entry.tabOrder >= 0)
            tabbed.emplace_back(entry.tabOrder, control);
        else
            control->setFocusPolicy(Qt::NoFocus);
    }
    // Tab order follows tabOrder values, not table order: entries with 2, 0 and 1 are chained
    // 0→1→2. The sort is not stable, so equal values chain in no fixed order.
    std::sort(tabbed.begin(), tabbed.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < tabbed.size(); ++i)
        QWidget::setTabOrder(tabbed[i - 1].second, tabbed[i].second);
}
