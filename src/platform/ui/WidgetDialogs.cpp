#include "platform/ui/WidgetDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace cv {

namespace {

// What a title bar takes beside its title: the window menu, minimise and close.
constexpr int kTitleBarButtonsRoom = 96;
// A line of a message grows to this width before the text goes on in the
// next line; a word wider than this keeps a line of its own.
constexpr int kLongestLine = 480;
// What the box takes beside its text: its margins and a title bar's frame.
constexpr int kBoxFrameRoom = 80;

QString wrapAtBlanks(const QString& text, const QFontMetrics& metrics, int width)
{
    // Qt's own wrapping would also break after a hyphen or a slash ("A-" /
    // "Z", "https://" / "…"): the lines end only at blanks, so every word,
    // range and address stays whole.
    QString wrapped = text;
    qsizetype lineStart = 0;
    qsizetype lastBlank = -1;
    for (qsizetype i = 0; i < wrapped.size(); ++i) {
        const QChar c = wrapped.at(i);
        if (c == QLatin1Char('\n')) {
            lineStart = i + 1;
            lastBlank = -1;
            continue;
        }
        if (c == QLatin1Char(' ')) {
            lastBlank = i;
            continue;
        }
        if (lastBlank > lineStart && metrics.horizontalAdvance(wrapped.mid(lineStart, i + 1 - lineStart)) > width) {
            wrapped[lastBlank] = QLatin1Char('\n');
            lineStart = lastBlank + 1;
            lastBlank = -1;
        }
    }
    return wrapped;
}

} // namespace

QWidget* WidgetDialogs::ownerFor(QWidget* asked, QWidget* main)
{
    if (asked && asked->window()->isVisible())
        return asked->window();
    // A box over a window behind the modal one would bring that window up
    // over it, where the user cannot reach it until the modal one closes.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return main ? main->window() : nullptr;
}

void WidgetDialogs::message(const QString& text, const QString& explanation, QWidget* owner)
{
    Question q;
    q.text = text;
    q.explanation = explanation;
    q.cancelButton = 0;
    q.owner = owner;
    ask(q);
}

int WidgetDialogs::ask(const Question& question)
{
    QWidget* owner = ownerFor(question.owner, m_parent);
    QMessageBox box(owner);
    // Message boxes are windows of their own and would take the platform's
    // font: they take the one of the window they speak for.
    if (QWidget* over = owner ? owner : QApplication::activeWindow())
        box.setFont(over->font());
    // An untitled box is titled by the application, as the window system would.
    const QString title = question.title.isEmpty() ? QGuiApplication::applicationDisplayName() : question.title;
    box.setWindowTitle(title);
    if (question.icon == DialogIcon::Caution)
        box.setIcon(QMessageBox::Warning);
    // Stored texts use CR as their line break.
    QString text = question.text;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString info = question.explanation;
    info.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // An explanation alone is the message, with no empty line above it.
    if (text.isEmpty())
        std::swap(text, info);
    // Lines end at blanks, within the screen; each label is as wide as its
    // widest line, so the box never wraps them again inside a word.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() - kBoxFrameRoom : kLongestLine;
    QFont textFont = box.font();
    textFont.setBold(question.boldText);
    box.setText(wrapAtBlanks(text, QFontMetrics(textFont), qMin(kLongestLine, room)));
    box.setInformativeText(wrapAtBlanks(info, QFontMetrics(box.font()), qMin(kLongestLine, room)));
    if (question.boldText) {
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            label->setFont(textFont);
    }
    for (auto* label : box.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        const bool wraps = label->wordWrap();
        label->setWordWrap(false);
        label->setMinimumWidth(label->sizeHint().width());
        label->setWordWrap(wraps);
    }
    QList<QAbstractButton*> buttons;
    for (int i = 0; i < question.buttons.size(); ++i) {
        auto* b = box.addButton(question.buttons.at(i), QMessageBox::ActionRole);
        buttons.append(b);
        if (i == question.defaultButton)
            box.setDefaultButton(b);
    }
    if (question.cancelButton >= 0 && question.cancelButton < buttons.size())
        box.setEscapeButton(buttons.at(question.cancelButton));
    // The title bar shows the whole title: the box is at least as wide as the
    // title in a bold face of the box's font, with room for the title bar's
    // buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont bold = box.font();
        bold.setBold(true);
        const int width = QFontMetrics(bold).horizontalAdvance(title) + kTitleBarButtonsRoom;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
            grid->columnCount());
    }
    const QPointer<QWidget> spokenFor = owner;
    box.exec();
    // Answered, the window the box spoke for is the one the user works in.
    if (spokenFor && spokenFor->isVisible())
        spokenFor->activateWindow();
    const int chosen = static_cast<int>(buttons.indexOf(box.clickedButton()));
    return chosen < 0 ? question.cancelButton : chosen;
}

} // namespace cv
