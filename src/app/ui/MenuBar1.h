#pragma once

#include <QMenuBar>

#include <functional>

class QAction;
class QMenu;

namespace cv {

// The one menu bar: File (Quit), Edit (Undo, Cut, Copy, Paste, Clear) and
// Help (Setup Guides, Contact Customer Support). Quit and the Edit items are
// the standard commands with Qt's standard shortcuts; the Help items are
// answered by handlers the main window registers.
class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    // The single instance, created on first use.
    static MenuBar1* instance();

    // Item by name ("FileQuit", "EditUndo", "UntitledMenu0", "EditCut",
    // "EditCopy", "EditPaste", "EditClear", "HelpSetup", "HelpEmailTech"),
    // or a menu by name ("FileMenu", "EditMenu", "HelpMenu").
    QAction* item(const QString& name) const;
    // Every item action, in menu order (for shortcuts on a window).
    QList<QAction*> allItems() const;

    // Registers the handler of a menu item by name; it reports handled.
    void setHandler(const QString& name, std::function<bool()> handler);

    // Where the platform shows no menu bar of its own (everywhere but
    // macOS), a window that is not a QMainWindow gets a menu bar of its own
    // at its top, holding this bar's menus; the window grows by the bar's
    // height and its content keeps its geometry. Returns that bar (null on
    // macOS or for a QMainWindow, which takes this bar itself).
    QMenuBar* showIn(QWidget* window);

    void FileMenu();
    void EditMenu();
    void HelpMenu();

private:
    MenuBar1();
    QAction* add(QMenu* menu, const char* name, const QString& text, QKeySequence shortcut = {});
};

} // namespace cv
