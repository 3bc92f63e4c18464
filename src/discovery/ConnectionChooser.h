#pragma once

#include "discovery/AvailablePrinter.h"
#include "discovery/PrinterMenu.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace cv {

class PrinterVars;

// The chooser's rows and messages.
namespace chooser {
inline constexpr const char* kUsbRow = "USB Connected Printer";
inline constexpr const char* kNetworkRow = "Network Connected Printer";
inline constexpr const char* kBonjourRow = "Bonjour Shared Printer";

inline constexpr const char* kRawRow = "HP Jet Direct - RAW";
inline constexpr const char* kPrintServerRow = "Zebra Print Server";
inline constexpr const char* kIppRow = "IPP-Internet Printing Protocol";
inline constexpr const char* kLpdRow = "TCP-IP LPR/LPD";

inline constexpr const char* kUsb = "USB";
inline constexpr const char* kBonjour = "Bonjour";
inline constexpr const char* kRaw = "TCP-IP RAW (Jet Direct)";
inline constexpr const char* kIpp = "TCP-IP IPP";
inline constexpr const char* kLpd = "TCP-IP LPR/LPD";

inline constexpr const char* kAppleSuffix = " - Using Apple Backend";
inline constexpr const char* kCorvantisSuffix = " - Using Corvantis Backend";

inline constexpr const char* kNoUsbPrinters = "There appear to be no printers responding on USB\r\r"
                                              "Please check your printer is connected directly to your Mac and "
                                              "turned on and try again";
inline constexpr const char* kNoBonjourPrinters = "There appear to be no printers responding by Bonjour\r\r"
                                                  "Please check your printer is connected and turned on and try again";
inline constexpr const char* kNeedAddress = "You must enter the printer address";
inline constexpr const char* kNeedQueueName = "You must enter a printer queue name";
inline constexpr const char* kNeedPrinter = "You need to choose a printer to print to.";
inline constexpr const char* kNotResponding = "Printer is not responding";
inline constexpr const char* kNeedName = "You must enter a name for the printer";
inline constexpr const char* kInvalidCharacters = "Invalid characters";
inline constexpr const char* kInvalidCharactersExplanation
    = "You may only use characters A-Z, 0-9, @, - and spaces in the printer name";
} // namespace chooser

// The logic of the connection chooser (`printerSelWindow`) that gives an
// imported settings record a new connection: its rows and texts, the pane
// slides and which buttons each one disables and enables, the proposed
// printer name and its cleaning, and what each page writes into the
// settings record. The window holds the controls and calls these.
class ConnectionChooser {
public:
    // The four panes, in the order the user walks them.
    enum Pane { ConnectionPane = 0, PrinterPane = 1, NamePane = 2, InstallPane = 3 };

    static constexpr int kSlideMs = 300;
    static constexpr int kPaneTop = 51;
    static constexpr int kPaneWidth = 600;
    // The edition's print-server switch: on, the protocol menu offers the
    // print server in place of the raw and LPD rows.
    static constexpr bool kPrintServerSwitch = false;

    // The container name of each pane ("Rectangle1", "Rectangle4", ...).
    static QString paneName(Pane pane);

    // One slide between neighbouring panes: the buttons disabled before it,
    // the animator's tag, and whether the incoming pane enters from the right.
    struct Slide {
        Pane from;
        Pane to;
        QStringList disabled;
        int tag;
        bool forward() const { return to > from; }
    };
    // Null for panes that are not neighbours.
    static std::optional<Slide> slide(Pane from, Pane to);
    // The buttons a slide with this tag enables when it ran to its end.
    static QStringList enabledWhenFinished(int tag);
    // The button that answers Escape on a pane (its Cancel or Back button).
    static QString escapeButton(Pane pane);

    // Rows of the connection menu and of the protocol menu of the edition.
    static QStringList connectionRows();
    static QStringList protocolRows(bool printServerSwitch = kPrintServerSwitch);
    // The settings record's `Connection` for a connection row: "USB",
    // "Bonjour", or the row's text for the network row (the protocol choice
    // then names the kind).
    static QString connectionFor(const QString& connectionRow);
    static bool isNetwork(const QString& connection);

    // What a protocol row sets: the connection kind, the queue field's text
    // and whether the queue row (label, field, "Use Default") shows.
    struct ProtocolChoice {
        QString connection;
        QString queueField;
        bool queueRowShown;
    };
    static ProtocolChoice protocolChoice(const QString& protocolRow);

    // Removes every character other than A-Z, a-z, 0-9, blank, "@" and "-".
    static QString cleanName(const QString& text);
    static bool isClean(const QString& text) { return cleanName(text) == text; }

    // A printer row was chosen: the name proposed for the printer, and for a
    // Bonjour connection the queue name taken from the row.
    struct PrinterChoice {
        QString name;
        std::optional<QString> queueName;
    };
    static PrinterChoice printerChosen(const QString& rowText, bool upsMode, const QString& connection);

    // The USB rows of the found printers: each record's name followed by
    // " - Using Apple Backend" (system backend) or " - Using Corvantis
    // Backend", the record as tag. A printer without that route gets no row.
    static void listUsbPrinters(const UtilityMod::AvailablePrinterMap& found, bool appleBackend, PrinterMenu& menu);
    // Keeps only the rows of `menu` whose printer has a route for the
    // connection (a record with its device URI); the first row is selected.
    static void keepRoutedRows(PrinterMenu& menu, const QString& connection);
    // The device URI of the row's printer for the connection ("" when none).
    static QString routeOf(const PrinterMenu::Row& row, const QString& connection);

    // The printer page's Next for a listed printer: writes `Backend`,
    // `Address` and `isShared` (true only for a Bonjour printer shared by
    // another computer: whether the queue is another computer's is the
    // chosen connection's, never an imported file's). False (and nothing
    // written) for a row without a route.
    static bool takePrinter(const PrinterMenu::Row& row, const QString& connection, PrinterVars& vars);

    // The network form of the printer page.
    struct NetworkForm {
        QString address;
        QString queueName;
        bool useDefault = true;
    };
    // The printer page's Next for a network printer, before the address
    // check: writes `DefaultQueue`; returns the refusal message, or "".
    static QString acceptNetworkForm(const NetworkForm& form, PrinterVars& vars);
    // After an address check that answered: `Address` and `QueueName` as typed,
    // and `isShared` false.
    static void writeNetworkForm(const NetworkForm& form, PrinterVars& vars);

    // The name page's Next.
    enum class NameVerdict { Blank, InvalidCharacters, Accepted };
    static NameVerdict checkName(const QString& name);
};

} // namespace cv
