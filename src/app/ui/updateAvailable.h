#pragma once

#include <QDialog>

class QLabel;
class QTextBrowser;
class QWidget;

namespace cv {

class ButtonBox;

// The update notice: a headline, the release notes and the buttons "Skip
// This Version", "Remind Me Later" and "Install Update". Created anew for
// each notice and shown modally over the main window.
class updateAvailable : public QDialog {
    Q_OBJECT
public:
    explicit updateAvailable(QWidget* parent = nullptr);

    QString updateLink;  // field 2 of the server's reply; nothing reads it
    QString updVers;     // the version Skip records in "updF"

    // Loads the release notes "utility/changelog.html" into releaseHTML.
    void Event_Open();
    void remBtn_Action();
    void skipBtn_Action();

    QWidget* bgRect = nullptr;
    QTextBrowser* releaseHTML = nullptr;
    QLabel* icon = nullptr;
    QLabel* title = nullptr;
    QLabel* releaseLbl = nullptr;
    ButtonBox* instBtn = nullptr;
    ButtonBox* remBtn = nullptr;
    ButtonBox* skipBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_opened = false;
};

// Window1.checkForUpdates: asks the server for the newest version and shows
// the notice modally over `parent` when it is newer than the running one.
// Returns after the notice has closed, or at once when none is due.
void checkForUpdates(QWidget* parent);

} // namespace cv
