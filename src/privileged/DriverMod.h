#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace cv::DriverMod {

// Failures of the driver-parts installation, in the order they happened.
extern QStringList fileErrors;

// What the installation shows. The widget layer installs its own (the
// progress sheet, the errors window); the default shows nothing and quits
// the program with status 0.
class InstallUi {
public:
    virtual ~InstallUi() = default;
    // Puts up the progress sheet (again) with its wheel spinning and `text`.
    virtual void showProgress(const QString& text) { (void)text; }
    virtual void setProgressText(const QString& text) { (void)text; }
    virtual void closeProgress() { }
    // Called between the steps of the checks: lets the sheet's bar move and
    // the window repaint (no user input is taken).
    virtual void keepAlive() { }
    // Lists the failures modally; returns when the window has been closed.
    virtual void showErrors(const QStringList& errors) { (void)errors; }
    // Ends the program with status 0.
    virtual void quit();
};
// Installs the user interface (not owned); nullptr restores the default.
void setInstallUi(InstallUi* ui);
InstallUi& installUi();

// The sheet's texts.
QString checkingText(); // "Checking Installation", two line ends, "Please Wait"
QString updatingText(); // "Installing Updated Driver", two line ends, "Please Wait"

// The nine part names, in the order they are checked.
const QStringList& partNames();

// Creates every missing driver folder (with administrator rights) and sets
// the rights of the support folder and its Debug folder.
void makeFolders();
// Gives an existing folder to the user running the program (owner that user,
// the printer-admin group, mode 775).
void enableWriting(const QString& folder);
// Checks every driver part and installs what is missing or changed; shows the
// failure list and quits when something failed.
void installDriverParts();
// Checks and installs one part, named as in partNames() (any letter case).
void checkDriverInstallation(const QString& partName);
// Removes `installed` when it exists and differs from `source`. False only
// when a removal was needed and failed. `asUser` removes without
// administrator rights (items in the user's own folders).
bool checkNewer(const QString& installed, const QString& source, bool asUser = false);

// True when an installed item still matches its source: the same kinds,
// names and link targets throughout, and every file with the same size and
// modification time (nanoseconds; the copy keeps them). One lstat walk of
// both trees: links are never followed and no file is read.
bool sameContent(const QString& first, const QString& second);
// True when `folder` is a bundle of ours of its own: its Resources folder
// carries the build's marker file and it holds exactly bin/ and Resources/.
// Only such a running bundle is copied as the "Utility" part.
bool isDedicatedBundle(const QString& folder);
// Permission bits of the item itself (links are not followed), in octal.
QString modeOf(const QString& path);

} // namespace cv::DriverMod
