#pragma once
// Helpers shared by the window tests: answering modal message boxes and
// typing text the way a keyboard or an input method delivers it.

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>
#include <vector>

struct SeenBox {
    QString title;
    QMessageBox::Icon icon;
    QString text;
    bool literal;  // the text is shown as its characters, not read as markup
};

// Answers every modal message box with OK while it lives, recording what
// each box showed. Boxes are found the way a user meets them: as the
// application's active modal widget.
class ModalAnswerer : public QObject {
public:
    ModalAnswerer()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }
    std::vector<SeenBox> seen;

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const bool literal =
            box->textFormat() == Qt::PlainText ||
            (box->textFormat() == Qt::AutoText && !Qt::mightBeRichText(box->text()));
        seen.push_back({box->windowTitle(), box->icon(), box->text(), literal});
        box->button(QMessageBox::Ok)->click();
    }
    QTimer timer_;
};

// One key press and release carrying `text`, as a keyboard layout makes it.
inline void TypeKey(QWidget* target, Qt::Key key, const QString& text,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// Text committed by an input method in one go.
inline void CommitText(QWidget* target, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
}
