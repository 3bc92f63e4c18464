#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace cv {

// The picture beside a question's message.
enum class DialogIcon {
    None,
    Caution, // the warning triangle
};

// A question with its buttons. `ask` returns the index of the chosen button;
// closing the window or pressing Escape chooses `cancelButton`.
struct Question {
    QString text;            // the message
    QString explanation;     // smaller text below it (may be empty)
    QStringList buttons{QStringLiteral("OK")};
    int defaultButton = 0;
    int cancelButton = -1;   // -1: closing answers -1
    QString title;
    DialogIcon icon = DialogIcon::None;
    bool boldText = false;   // the message in a bold face
    // The window that asks. Left empty, the box belongs to the window the
    // user is held in (the top modal window), else to the main window.
    QWidget* owner = nullptr;
};

// Every message box and question of the utility goes through this service, so
// the widgets are one implementation and tests answer in advance with another.
// A box belongs to the window that asks it: the `owner` given, or else the
// modal window the user works in, never a window behind that one.
class DialogService {
public:
    virtual ~DialogService() = default;

    // A modal message with an OK button.
    virtual void message(const QString& text, const QString& explanation = {}, QWidget* owner = nullptr) = 0;
    virtual int ask(const Question& question) = 0;

    // Yes/No convenience: true only when "Yes" was chosen.
    bool confirm(const QString& text, const QString& explanation = {}, QWidget* owner = nullptr);

    // The service in use; never null. Without an installed one, messages go
    // to the log and every question is answered as if its window was closed.
    static DialogService& instance();
    // Installs a service (not owned); nullptr restores the default.
    static void install(DialogService* service);
};

} // namespace cv
