/*
 * Decides what the connection wizard shows and what it stores, without keeping any state between
 * calls: menus, forms and the settings record are passed in. A connection row becomes a connection
 * text, which then steers how printer rows are filtered, named and written. routeOf is the single
 * judge of which device URI a row stands for, and both keepRoutedRows and takePrinter rely on it.
 * A network printer takes two steps instead: acceptNetworkForm checks the typed text, and
 * writeNetworkForm stores it later.
 */
#include "discovery/ConnectionChooser.h"

#include "ppd/QuasiSet.h"
#include "settings/PrinterVars.h"

namespace cv {

namespace {

// Ignoring case lets a connection text match its constant even when it was stored with different
// capitals.
bool same(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QString text(const char* s)
{
    return QString::fromLatin1(s);
}

} // namespace

// The container numbers do not follow the pane order: the third pane is Rectangle7 and the fourth
// Rectangle6.
QString ConnectionChooser::paneName(Pane pane)
{
    switch (pane) {
    case ConnectionPane:
        return QStringLiteral("Rectangle1");
    case PrinterPane:
        return QStringLiteral("Rectangle4");
    case NamePane:
        return QStringLiteral("Rectangle7");
    case InstallPane:
        return QStringLiteral("Rectangle6");
    }
    return {};
}

// The tag depends on the pane being left, not on the direction: 0, 1, 3, 2 for panes 0, 1, 2, 3.
// enabledWhenFinished(tag) must include the buttons disabled here, or they would stay disabled
// after the slide. For example, leaving NamePane forward disables nextBtn2 and cancelBtn3, and tag
// 3 enables both again.
std::optional<ConnectionChooser::Slide> ConnectionChooser::slide(Pane from, Pane to)
{
    const auto buttons = [](std::initializer_list<const char*> names) {
        QStringList out;
        for (const char* n : names)
            out << QString::fromLatin1(n);
        return out;
    };
    if (from == ConnectionPane && to == PrinterPane)
        return Slide { from, to, buttons({ "nextBtn", "cancelBtn" }), 0 };
    if (from == PrinterPane && to == NamePane)
        return Slide { from, to, buttons({ "nextBtn1", "cancelBtn1" }), 1 };
    if (from == NamePane && to == InstallPane)
        return Slide { from, to, buttons({ "nextBtn2", "cancelBtn3" }), 3 };
    if (from == PrinterPane && to == ConnectionPane)
        return Slide { from, to, buttons({ "cancelBtn1", "nextBtn1" }), 1 };
    if (from == NamePane && to == PrinterPane)
        return Slide { from, to, buttons({ "cancelBtn3" }), 3 };
    if (from == InstallPane && to == NamePane)
        return Slide { from, to, buttons({ "cancelBtn2" }), 2 };
    return std::nullopt;
}

// Tags 2 and 3 are crossed against the pane values: 2 serves InstallPane and 3 serves NamePane. An
// unknown tag enables nothing.
QStringList ConnectionChooser::enabledWhenFinished(int tag)
{
    switch (tag) {
    case 0:
        return { QStringLiteral("cancelBtn"), QStringLiteral("nextBtn") };
    case 1:
        return { QStringLiteral("cancelBtn1"), QStringLiteral("nextBtn1") };
    case 2:
        return { QStringLiteral("cancelBtn2"), QStringLiteral("addPrinterBtn") };
    case 3:
        return { QStringLiteral("cancelBtn3"), QStringLiteral("nextBtn2") };
    }
    return {};
}

// The number in the button's name equals the slide tag of the pane, not the pane's own value,
// hence cancelBtn3 for pane 2.
QString ConnectionChooser::escapeButton(Pane pane)
{
    switch (pane) {
    case ConnectionPane:
        return QStringLiteral("cancelBtn");
    case PrinterPane:
        return QStringLiteral("cancelBtn1");
    case NamePane:
        return QStringLiteral("cancelBtn3");
    case InstallPane:
        return QStringLiteral("cancelBtn2");
    }
    return {};
}

QStringList ConnectionChooser::connectionRows()
{
    return { text(chooser::kUsbRow), text(chooser::kNetworkRow), text(chooser::kBonjourRow) };
}

QStringList ConnectionChooser::protocolRows(bool printServerSwitch)
{
    if (printServerSwitch)
        return { text(chooser::kPrintServerRow), text(chooser::kIppRow) };
    return { text(chooser::kRawRow), text(chooser::kIppRow), text(chooser::kLpdRow) };
}

QString ConnectionChooser::connectionFor(const QString& connectionRow)
{
    if (same(connectionRow, chooser::kUsbRow))
        return text(chooser::kUsb);
    if (same(connectionRow, chooser::kBonjourRow))
        return text(chooser::kBonjour);
    // The network row passes through unchanged; being neither "USB" nor "Bonjour", it satisfies
    // isNetwork until a protocol choice replaces it.
    return connectionRow;
}

// Defined by exclusion, so the protocol texts count as network, and so does an empty connection.
bool ConnectionChooser::isNetwork(const QString& connection)
{
    return !same(connection, chooser::kUsb) && !same(connection, chooser::kBonjour);
}

ConnectionChooser::ProtocolChoice ConnectionChooser::protocolChoice(const QString& protocolRow)
{
    if (same(protocolRow, chooser::kLpdRow))
        return { text(chooser::kLpd), QStringLiteral("printer_0"), true };
    if (same(protocolRow, chooser::kIppRow))
        return { text(chooser::kIpp), QStringLiteral("631"), true };
    // The fallback for any row not matched above, which covers both the raw row and the print
    // server row.
    return { text(chooser::kRaw), QStringLiteral("9100"), false };
}

// Compares against ASCII ranges, so accented letters are dropped rather than converted: "Büro #2"
// becomes "Bro 2". Blanks are kept as they are, including those at the ends.
QString ConnectionChooser::cleanName(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool keep = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u' '
            || u == u'@' || u == u'-';
        if (keep)
            out.append(c);
    }
    return out;
}

ConnectionChooser::PrinterChoice ConnectionChooser::printerChosen(
    const QString& rowText, bool upsMode, const QString& connection)
{
    PrinterChoice choice;
    if (upsMode) {
        choice.name = cleanName(rowText);
        return choice;
    }
    // Cuts the row at its first " - ", which takes off the backend suffix: "Front Desk@Mac - Using
    // Bonjour" proposes "Front Desk@Mac".
    choice.name = cleanName(rowText.section(QStringLiteral(" - "), 0, 0));
    // The same row gives the queue name "FrontDesk": the part before "@", cleaned and without
    // blanks. For other connections queueName stays unset, which differs from an empty name.
    if (same(connection, chooser::kBonjour))
        choice.queueName = cleanName(rowText.section(QLatin1Char('@'), 0, 0)).remove(QLatin1Char(' '));
    return choice;
}

// Rows are added to whatever the menu already holds; nothing is cleared here. The suffix is more
// than a label, because routeOf reads it back to pick the backend.
void ConnectionChooser::listUsbPrinters(
    const UtilityMod::AvailablePrinterMap& found, bool appleBackend, PrinterMenu& menu)
{
    const QString suffix = text(appleBackend ? chooser::kAppleSuffix : chooser::kCorvantisSuffix);
    for (const UtilityMod::AvailablePrinterRef& record : found.values()) {
        if (!record)
            continue;
        const QString route = appleBackend ? record->AppleBackend : record->CorvantisBackend;
        if (route.trimmed().isEmpty())
            continue;
        menu.addRow(record->Name + suffix, record);
    }
    if (menu.rowCount() > 0)
        menu.select(0);
}

// Returns an empty string for a row without a record, so callers can test the route alone before
// they touch the record.
QString ConnectionChooser::routeOf(const PrinterMenu::Row& row, const QString& connection)
{
    if (!row.record)
        return {};
    if (same(connection, chooser::kBonjour))
        return row.record->BonjourBackend;
    // This phrase must remain part of chooser::kAppleSuffix; if the two drift apart, such rows
    // would get the CorvantisBackend route.
    if (row.text.contains(QStringLiteral("- Using Apple Backend"), Qt::CaseInsensitive))
        return row.record->AppleBackend;
    return row.record->CorvantisBackend;
}

void ConnectionChooser::keepRoutedRows(PrinterMenu& menu, const QString& connection)
{
    // The rows are copied before the menu is emptied, since the loop below refills the menu from
    // them.
    const QList<PrinterMenu::Row> rows = menu.rows();
    menu.removeAllRows();
    for (const PrinterMenu::Row& row : rows) {
        if (!routeOf(row, connection).trimmed().isEmpty())
            menu.addRow(row.text, row.record);
    }
    if (menu.rowCount() > 0)
        menu.select(0);
}

bool ConnectionChooser::takePrinter(const PrinterMenu::Row& row, const QString& connection, PrinterVars& vars)
{
    const QString route = routeOf(row, connection);
    // Also covers a null record, whose route is empty, so the uses of row.record below need no
    // test of their own. Returning here leaves vars untouched.
    if (route.trimmed().isEmpty())
        return false;
    vars.setText(QStringLiteral("Backend"), route);
    vars.setText(QStringLiteral("Address"), row.record->Name);
    vars.setFlag(
        QStringLiteral("isShared"), same(connection, chooser::kBonjour) && row.record->Name.contains(QLatin1Char('@')));
    return true;
}

QString ConnectionChooser::acceptNetworkForm(const NetworkForm& form, PrinterVars& vars)
{
    if (form.address.trimmed().isEmpty())
        return text(chooser::kNeedAddress);
    // Written before the queue name is checked, so the flag stays set to the user's choice even
    // when the form is then refused. A blank address returns earlier and writes nothing.
    vars.setFlag(QStringLiteral("DefaultQueue"), form.useDefault);
    if (!form.useDefault && form.queueName.trimmed().isEmpty())
        return text(chooser::kNeedQueueName);
    // Both travel into the PPD's settings lines: refuse what they cannot hold.
    PrinterVars typed;
    // A scratch record limits the check to the two typed values and keeps them out of vars until
    // writeNetworkForm.
    typed.setText(QStringLiteral("Address"), form.address);
    typed.setText(QStringLiteral("QueueName"), form.queueName);
    return ppd::quasiSetProblem(typed);
}

// Stores the text untrimmed and unchecked, so acceptNetworkForm has to have passed the same form
// before.
void ConnectionChooser::writeNetworkForm(const NetworkForm& form, PrinterVars& vars)
{
    vars.setText(QStringLiteral("Address"), form.address);
    vars.setText(QStringLiteral("QueueName"), form.queueName);
    vars.setFlag(QStringLiteral("isShared"), false); // a printer on the network, not another computer's queue
}

ConnectionChooser::NameVerdict ConnectionChooser::checkName(const QString& name)
{
    // Blank has to be tested first: blanks are permitted characters, so an empty or all-blank name
    // would pass isClean.
    if (name.trimmed().isEmpty())
        return NameVerdict::Blank;
    if (!isClean(name))
        return NameVerdict::InvalidCharacters;
    return NameVerdict::Accepted;
}

} // namespace cv
