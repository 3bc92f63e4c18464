#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QLocale;

namespace cv {

// One set of step-by-step web set-up instructions (App::loadInstructions).
struct webSetupInstruction {
    QString extraction;
    QStringList imageLocs; // local picture files fetched by the run, in step order
    QStringList titles;
};

// Run-wide values of the application object. Exists from first use until the
// program quits. The administrator credentials, the current user and the quit
// flag of the run live with the privileged-command service
// (MainMod::credentials()).
struct AppState {
    // Make of the build edition; "Zebra" until UtilityMod::SetDriverType runs.
    QString driverType = QStringLiteral("Zebra");
    // 1 when the user's locale writes decimal commas; any other value: points.
    qint32 isComma = 0;
    // Text handed back by the last dialog that returns one.
    QString retstr;
    // The application's short version text (build setting).
    QString ShortVersion;
    // The application's long version text (build setting).
    QString LongVersion;
    // True while the application is the active one.
    bool isActive = true;
    // Store of supportLoc; empty: none.
    QString msupportLoc;
    // Records of App::loadInstructions; nothing reads them.
    QList<webSetupInstruction> webInstructions;

    AppState();

    // ---- Application object's handlers (App.cpp) -----------------------------
    // Open handler: decimal comma, support folder, build edition, text constants.
    void Event_Open();
    // The support folder (ends with "/"), recreated with administrator rights
    // when it is missing. The result may name a folder that still does not
    // exist when the recreation failed.
    QString supportLoc();
    void setSupportLoc(const QString& folder);
    // A document handed over by the system: an existing PDF (extension in any
    // letter case) becomes UtilityMod::extractionImage and is handed to the
    // open extraction window; anything else is ignored. True when taken.
    bool OpenDocument(const QString& file);
    void Activate();
    void Deactivate();
    // Loads the web set-up instructions (WebInstructions.cpp); nothing calls it.
    void loadInstructions();

    // 1 when `locale` writes 0.01 with the pattern "-####.00" using a comma.
    static qint32 decimalCommaFor(const QLocale& locale);

    // Localisable captions; `language` empty means the current language.
    static QString backText(const QString& language = {});
    static QString cancelText(const QString& language = {});
    static QString closeText(const QString& language = {});
    static QString doneText(const QString& language = {});
    static QString saveText(const QString& language = {});

    // Hooks installed by the widget layers.
    // The extraction window installs this while it is open (from its open to
    // its close event): it hands the file to its selection canvas.
    std::function<void(const QString&)> extractionCanvasSink;
    // Asked after the activation changed: redraws the frontmost window.
    std::function<void()> redrawFrontWindow;
};

// The single application object.
AppState& App();

} // namespace cv
