#pragma once

#include "settings/LabelSize.h"
#include "settings/PrinterModel.h"
#include "settings/PrinterVars.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>

// Process-wide state of the printer being installed or maintained: the
// settings record, the build edition's filter, label sizes and the model
// catalogue. Everything runs on the event loop's thread.
namespace cv::UtilityMod {

// ---- Settings record ------------------------------------------------------
extern PrinterVars printerVars;
// Replaces the record by a new one holding the 74 default keys, in order.
void SetPrintSetDefaults();

// ---- Module values --------------------------------------------------------
extern QString eol; // line end of generated text (CR once set at start-up)
extern QString spe; // quote character of generated PPD text ('"' once set)
extern QString extractionImage; // sample page of label extraction; empty: none
extern QPointer<QObject> MainWindow; // the main window, parent of sheets shown from module code

// The bundle's resources folder (ends with "/"): worked out on the first call
// from SystemPaths and kept for the run.
QString reasourcesLoc();

// ---- Build edition --------------------------------------------------------
extern QString rasterName; // "rastertocorvantis" until SetDriverType runs
// The edition this build was made for (the build setting, as given).
QString buildEdition();
// The makes of the edition table, in the order they are tested. Every build
// holds the whole table, so any edition can be run (SetDriverTypeFor).
QStringList editionMakes();
// Sets App().driverType and rasterName for the edition this build was made for.
void SetDriverType();
// The same for a named edition (a make of the edition table); an unknown name
// takes the fallback (make left alone, filter "rastertocorvantis").
void SetDriverTypeFor(const QString& edition);
// The make name of the postage-service edition (a build setting).
QString postageMake();

// ---- Label sizes ----------------------------------------------------------
extern QList<LabelSize> sizes; // the printer's sizes, in list order
extern int defaultSizeIndex; // index into sizes of the default, or -1
// The standard sizes not in the list; the menu offers those whose page-size
// keyword no listed size has (see LabelSizeList).
extern QList<LabelSize> defaultSizes;
// Rebuilds defaultSizes from the standard list of the running edition
// (App().driverType, which SetDriverType sets to the build's).
void SetDefaultLabelSizes();
// Helpers that keep defaultSizeIndex valid while the list changes.
void clearSizes(); // empties sizes, defaultSizeIndex -1
void removeSizeAt(int index); // out-of-range index: nothing happens
// -1 unless 0 <= defaultSizeIndex < sizes.size() (for writers that edit `sizes` directly).
void checkDefaultSizeIndex();

struct StandardSizeRow {
    const char* name;
    double widthInches;
    double heightInches;
};
// The two standard lists, as built into the program.
const QList<StandardSizeRow>& generalSizeRows(); // 10 rows
const QList<StandardSizeRow>& stockSizeRows(); // 67 rows (Dymo stock)
// The standard list of a named edition: the Dymo edition offers the stock
// list, every other edition (and an unknown name) the general list.
const QList<StandardSizeRow>& standardSizeRowsFor(const QString& edition);
// The standard sizes of a named edition, new objects in the list's order,
// names through MainMod::iscommafunc.
QList<LabelSize> standardSizesFor(const QString& edition);

// ---- Model catalogue ------------------------------------------------------
extern PrinterModel model; // the chosen entry; isNull() until chosen
extern QList<PrinterModel> printerModels; // the edition's models, then the generic entries

// The catalogue database ("printersDB" in the resources folder), bound on the
// first call and the same object afterwards. Not opened here.
QSqlDatabase db();
// Opens db() if it is not open. Never creates a missing file; a file that is
// not an SQLite database fails. False when it cannot be opened.
bool connectDb();
// Rebuilds printerModels for App().driverType. On failure shows
// "Could Not Open Database" and leaves the list empty.
void GetPrinterModels();

// Forgets the resources folder and the database object worked out so far, so
// the next use works them out again (tests that move CORVANTIS_RESOURCES).
void resetCaches();

} // namespace cv::UtilityMod
