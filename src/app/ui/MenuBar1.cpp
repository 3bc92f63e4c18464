/*
 * Builds one shared menu bar and lets the program attach handlers to its items by name. The
 * constructor fills the three menus through add(), which gives an item the object name that item()
 * and setHandler() later search for. Edit items act on the text field with the focus, Quit ends
 * the event loop, and the Help items do nothing until setHandler() connects them. showIn() puts
 * the same menu actions into a second bar inside a plain window, so handlers stay shared.
 */
#include "app/ui/MenuBar1.h"

#include "platform/ui/WindowAnimator.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>

namespace cv {

namespace {

// The standard editing commands go to the focused text field.
void editCommand(const char* name)
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return;
    // A QByteArray compares the text; == on the bare pointers would not.
    const QByteArray cmd(name);
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // Without a selection, del() removes the character right of the cursor; the two editors
        // below then remove nothing.
        if (cmd == "EditUndo") line->undo();
        else if (cmd == "EditCut") line->cut();
        else if (cmd == "EditCopy") line->copy();
        else if (cmd == "EditPaste") line->paste();
        else if (cmd == "EditClear") line->del();
    } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
        if (cmd == "EditUndo") text->undo();
        else if (cmd == "EditCut") text->cut();
        else if (cmd == "EditCopy") text->copy();
        else if (cmd == "EditPaste") text->paste();
        else if (cmd == "EditClear") text->textCursor().removeSelectedText();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        if (cmd == "EditUndo") plain->undo();
        else if (cmd == "EditCut") plain->cut();
        else if (cmd == "EditCopy") plain->copy();
        else if (cmd == "EditPaste") plain->paste();
        else if (cmd == "EditClear") plain->textCursor().removeSelectedText();
    }
}

} // namespace

MenuBar1* MenuBar1::instance()
{
    static MenuBar1* bar = new MenuBar1;
    return bar;
}

MenuBar1::MenuBar1()
    : QMenuBar(nullptr)
{
    setObjectName(QStringLiteral("MenuBar1"));
    FileMenu();
    EditMenu();
    HelpMenu();
}

QMenuBar* MenuBar1::showIn(QWidget* window)
{
#if defined(Q_OS_MACOS)
    Q_UNUSED(window);
    return nullptr;
#else
    if (!window || qobject_cast<QMainWindow*>(window))
        return nullptr;
    // A repeated call returns the first bar and sets no second band.
    if (auto* shown = window->findChild<QMenuBar*>(QStringLiteral("WindowMenuBar"), Qt::FindDirectChildrenOnly))
        return shown;
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("WindowMenuBar"));
    bar->setNativeMenuBar(false);
    // The menus stay this bar's; the window's bar shows the same actions.
    for (QAction* menu : actions())
        bar->addAction(menu);
    // Measured after the menus are added, since the height depends on them.
    const int height = bar->sizeHint().height();
    setWindowBand(window, height, bar);
    bar->setGeometry(0, 0, window->width(), height);
    bar->raise();
    bar->show();
    return bar;
#endif
}

QAction* MenuBar1::add(QMenu* menu, const char* name, const QString& text, QKeySequence shortcut)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(shortcut);
    // Shortcuts work while any window of the program is active.
    a->setShortcutContext(Qt::ApplicationShortcut);
    return a;
}

void MenuBar1::FileMenu()
{
    QMenu* m = addMenu(QStringLiteral("&File"));
    m->setObjectName(QStringLiteral("FileMenu"));
    // item() looks at the actions' names, so a name on the menu alone would not be found.
    m->menuAction()->setObjectName(QStringLiteral("FileMenu"));
    QAction* quit = add(m, "FileQuit", QStringLiteral("Quit"), QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
    // Queued, so quit runs from the event loop after the triggered signal has returned.
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void MenuBar1::EditMenu()
{
    QMenu* m = addMenu(QStringLiteral("&Edit"));
    m->setObjectName(QStringLiteral("EditMenu"));
    m->menuAction()->setObjectName(QStringLiteral("EditMenu"));
    struct Row {
        const char* name;
        const char* text;
        QKeySequence::StandardKey key;
    };
    const Row rows[] = {
        {"EditUndo", "Undo", QKeySequence::Undo},
        {"EditCut", "Cut", QKeySequence::Cut},
        {"EditCopy", "Copy", QKeySequence::Copy},
        {"EditPaste", "Paste", QKeySequence::Paste},
        {"EditClear", "Clear", QKeySequence::UnknownKey},
    };
    for (const Row& r : rows) {
        QAction* a = add(m, r.name, QString::fromLatin1(r.text),
                         r.key == QKeySequence::UnknownKey ? QKeySequence() : QKeySequence(r.key));
        // The focused field handles its own keys; the menu items act on it.
        a->setShortcutContext(Qt::WidgetShortcut);
        // Points to a string literal, so it stays valid in the lambda after rows is gone.
        const char* name = r.name;
        connect(a, &QAction::triggered, this, [name] { editCommand(name); });
        // The named separator sits between Undo and Cut, and item() can find it too.
        if (QByteArray(r.name) == "EditUndo") {
            QAction* sep = m->addSeparator();
            sep->setObjectName(QStringLiteral("UntitledMenu0"));
        }
    }
}

void MenuBar1::HelpMenu()
{
    QMenu* m = addMenu(QStringLiteral("Help"));
    m->setObjectName(QStringLiteral("HelpMenu"));
    m->menuAction()->setObjectName(QStringLiteral("HelpMenu"));
    add(m, "HelpSetup", QStringLiteral("Setup Guides"));
    add(m, "HelpEmailTech", QStringLiteral("Contact Customer Support"));
}

// Checks a menu before its items and returns the first match: "EditCut" passes File and Quit, then
// Edit, Undo and the separator. Null when nothing matches.
QAction* MenuBar1::item(const QString& name) const
{
    for (QAction* menu : actions()) {
        if (menu->objectName() == name)
            return menu;
        if (QMenu* m = menu->menu())
            for (QAction* a : m->actions())
                if (a->objectName() == name)
                    return a;
    }
    return nullptr;
}

// Separators are left out, so the menus built here give 1 + 5 + 2 = 8 actions.
QList<QAction*> MenuBar1::allItems() const
{
    QList<QAction*> out;
    for (QAction* menu : actions())
        if (QMenu* m = menu->menu())
            for (QAction* a : m->actions())
                if (!a->isSeparator())
                    out << a;
    return out;
}

void MenuBar1::setHandler(const QString& name, std::function<bool()> handler)
{
    QAction* a = item(name);
    if (!a)
        return;
    // Drops every earlier connection of the item's signal, so a new handler replaces the old one
    // and, for Quit or an Edit item, the built-in action.
    disconnect(a, &QAction::triggered, nullptr, nullptr);
    // An empty handler leaves the item without effect, and the returned bool is not used.
    connect(a, &QAction::triggered, this, [handler] {
        if (handler)
            handler();
    });
}

} // namespace cv
