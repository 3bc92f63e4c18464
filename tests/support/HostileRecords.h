#pragma once
// Settings records with hostile text values, and the two roads a record
// takes into storage and back: the PPD writer with the read-back of its
// copy, and the settings file with the import. On both roads a record is
// either refused with a message or comes back equal on every key, with its
// sizes, and exports to the same text again. Shared by a test and a fuzz
// target, so it needs nothing but the core library.

#include "app/AppState.h"
#include "maintenance/SettingsTransfer.h"
#include "ppd/PpdBuilder.h"
#include "ppd/PpdReadBack.h"
#include "ppd/QuasiSet.h"
#include "settings/SettingKeys.h"
#include "settings/UtilityMod.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace cv::test {

// Pieces of text that mean something to the stored formats (chunk, pair,
// line and size-line markers, the page-size words the read-back looks for,
// template tokens), non-ASCII text of one to four UTF-8 bytes, and plain text.
// `forNames`: only those a size name may hold; `harmless`: only those a value
// (or a size name) may hold, so that a record made of them is taken.
inline QStringList hostilePieces(bool forNames, bool harmless)
{
    QStringList out { QStringLiteral("!-!"), QStringLiteral("cvtExtrac"), QStringLiteral("="), QStringLiteral("*%"),
        QStringLiteral("/"), QStringLiteral("<</PageSize[9 9]"), QStringLiteral("]/ImagingBBox"),
        QStringLiteral("DefaultPageSize"), QStringLiteral("w288h432"), QStringLiteral("@!MAKE"), QStringLiteral(" "),
        QStringLiteral("Bay"), QStringLiteral("x"), QStringLiteral("7"), QStringLiteral("."), QStringLiteral("\\"),
        QStringLiteral("<>"), QStringLiteral("%"), QStringLiteral("é"), QStringLiteral("Ω"), QStringLiteral("漢字"),
        QStringLiteral("😀"), QStringLiteral("QuasiSet"), QStringLiteral("*"), QStringLiteral("PageSize") };
    if (forNames) {
        out.removeAll(QStringLiteral("!-!"));
    } else {
        out << QStringLiteral(":") << QStringLiteral("*DefaultPageSize: w1h1") << QStringLiteral("*CloseUI: *PageSize");
    }
    if (!harmless) {
        out << QStringLiteral("*QuasiSet") << QStringLiteral("*QuasiSet7 ") << QStringLiteral("*quasiset")
            << QStringLiteral(";") << QStringLiteral("\"") << QStringLiteral("\r") << QStringLiteral("\n")
            << QStringLiteral("\r\n") << QStringLiteral("\t") << QStringLiteral(":") << QStringLiteral("!-!")
            << QString(QChar(0x7f));
    }
    return out;
}

// A text of pieces, chosen by `pick(n)` (a number 0 .. n-1). Now and then it
// is as long as a value may be, `longest` characters, or, for a size name,
// `longest` UTF-8 bytes; now and then one longer.
template <typename Pick>
QString hostileText(Pick&& pick, bool forName, int longest)
{
    const int mode = pick(8);
    const QStringList pieces = hostilePieces(forName, mode != 0);
    auto length = [forName](const QString& s) { return forName ? int(s.toUtf8().size()) : int(s.size()); };
    QString out;
    if (mode >= 6) { // as long as allowed, or one more
        const int target = longest + (mode == 7 && pick(2) == 0 ? 1 : 0);
        for (int tries = 0; tries < 64; ++tries) {
            const QString& piece = pieces.at(pick(int(pieces.size())));
            if (length(out + piece) <= target)
                out += piece;
        }
        while (length(out) < target)
            out += QLatin1Char('x');
        return out;
    }
    const int count = pick(12);
    for (int i = 0; i < count; ++i)
        out += pieces.at(pick(int(pieces.size())));
    return out;
}

struct HostileRecord {
    PrinterVars vars;
    QList<LabelSize> sizes;
    int defaultSizeIndex = -1;
};

// A record of the defaults for this edition in which some text settings hold
// hostile texts, with one to four sizes of hostile names (now and then two of
// the same points) and a default size or none.
template <typename Pick>
HostileRecord hostileRecord(Pick&& pick)
{
    HostileRecord r;
    r.vars = settings::defaultRecord();
    r.vars.setFlag(QStringLiteral("isInstalling"), false);
    r.vars.setText(QStringLiteral("Make"), App().driverType);
    for (const char* key : { "Name", "Location", "Model", "Address", "QueueName", "Connection", "rfid" }) {
        if (pick(3) != 0)
            r.vars.setText(QLatin1String(key), hostileText(pick, false, settings::kMaxText));
    }
    const int count = 1 + pick(4);
    for (int i = 0; i < count; ++i) {
        const QString name = hostileText(pick, true, ppd::kMaxSizeNameBytes);
        if (i > 0 && pick(8) == 0) {
            r.sizes << LabelSize(name, r.sizes.last().WidthInches(), r.sizes.last().HeightInches(), false);
            continue;
        }
        // Hundredths of an inch: written and read as the same decimal text.
        r.sizes << LabelSize(name, (1 + pick(1100)) / 100.0, (1 + pick(1100)) / 100.0, false);
    }
    r.defaultSizeIndex = pick(count + 1) - 1;
    return r;
}

// What differs between two records by text, apart from the keys a copy or a
// file never gives back (the copy's own path; the tab in use).
inline QString recordDifference(const PrinterVars& expected, const PrinterVars& got)
{
    QStringList keys = expected.keys();
    for (const QString& k : got.keys()) {
        if (!expected.hasKey(k))
            keys << k;
    }
    for (const QString& k : std::as_const(keys)) {
        if (k.compare(QLatin1String("PPDLoc"), Qt::CaseInsensitive) == 0
            || k.compare(QLatin1String("isInstalling"), Qt::CaseInsensitive) == 0)
            continue;
        const QString a = expected.hasKey(k) ? expected.text(k) : QStringLiteral("(none)");
        const QString b = got.hasKey(k) ? got.text(k) : QStringLiteral("(none)");
        if (a != b)
            return k + QStringLiteral(": ") + a + QStringLiteral(" became ") + b;
    }
    return {};
}

// Why a road's outcome breaks the rule; empty when it holds. `refused` tells
// which way it went.
struct RoadResult {
    QString fault;
    bool refused = false;
    QString message;
};

// The import road: the settings file of the record, imported into a record
// that held another printer, then exported again.
inline RoadResult importRoad(const PrinterVars& vars, const QList<LabelSize>& sizes)
{
    namespace U = UtilityMod;
    RoadResult r;
    QString error;
    const QString text = ppd::settingsFileText(vars, sizes, QStringLiteral("\r"), QStringLiteral("\""), &error);
    if (text.isEmpty()) {
        r.refused = true;
        r.message = error;
        if (error.isEmpty())
            r.fault = QStringLiteral("the settings file was refused without a message");
        return r;
    }
    U::SetPrintSetDefaults();
    U::printerVars.setText(QStringLiteral("Name"), QStringLiteral("Printer read before"));
    U::printerVars.setFlag(QStringLiteral("isInstalling"), vars.flag(QStringLiteral("isInstalling")));
    U::clearSizes();
    const QString before = U::MakeQuasiSets();
    const QString why = maintenance::importSettings(text.toUtf8());
    if (!why.isEmpty()) {
        r.refused = true;
        r.message = why;
        if (U::MakeQuasiSets() != before || !U::sizes.isEmpty())
            r.fault = QStringLiteral("a refused import changed the record: ") + why;
        return r;
    }
    r.fault = recordDifference(vars, U::printerVars);
    if (r.fault.isEmpty() && U::sizes.size() != sizes.size())
        r.fault = QStringLiteral("%1 sizes were imported as %2").arg(sizes.size()).arg(U::sizes.size());
    for (int i = 0; r.fault.isEmpty() && i < sizes.size(); ++i) {
        const LabelSize& a = sizes.at(i);
        const LabelSize& b = U::sizes.at(i);
        // Compared as the file writes them: to 15 digits.
        auto inches = [](double d) { return QString::number(d, 'g', 15); };
        if (a.Name() != b.Name() || inches(a.WidthInches()) != inches(b.WidthInches())
            || inches(a.HeightInches()) != inches(b.HeightInches()))
            r.fault = QStringLiteral("the size \"%1\" was imported as \"%2\"").arg(a.Name(), b.Name());
    }
    if (r.fault.isEmpty() && maintenance::exportText() != text)
        r.fault = QStringLiteral("the imported record exports another text");
    return r;
}

// The wizard's road: the PPD the writer makes of the record, read back as the
// Maintenance tab reads a queue's copy, then the import road with what was
// read back, which must take it.
inline RoadResult writerRoad(const QString& templateText, const HostileRecord& record)
{
    namespace U = UtilityMod;
    RoadResult r;
    const ppd::PpdBuild build
        = ppd::buildPpdText(templateText, record.vars, record.sizes, record.defaultSizeIndex, ppd::currentContext());
    if (!build.ok()) {
        r.refused = true;
        r.message = build.error;
        if (build.error.isEmpty())
            r.fault = QStringLiteral("the writer refused without a message");
        return r;
    }
    U::SetPrintSetDefaults();
    U::printerVars.setFlag(QStringLiteral("isInstalling"), false);
    if (ppd::getprinteroptions(QString(), build.text, false) != 0) {
        r.fault = QStringLiteral("the read-back refused the PPD the writer made");
        return r;
    }
    r.fault = recordDifference(record.vars, U::printerVars);
    if (r.fault.isEmpty() && U::sizes.size() != record.sizes.size())
        r.fault = QStringLiteral("%1 sizes were read back as %2").arg(record.sizes.size()).arg(U::sizes.size());
    for (int i = 0; r.fault.isEmpty() && i < record.sizes.size(); ++i) {
        const LabelSize& a = record.sizes.at(i);
        const LabelSize& b = U::sizes.at(i);
        if (a.Name() != b.Name() || a.InternalName() != b.InternalName())
            r.fault = QStringLiteral("the size \"%1\" %2 was read back as \"%3\" %4")
                          .arg(a.Name(), a.InternalName(), b.Name(), b.InternalName());
    }
    const int expectedDefault = record.defaultSizeIndex >= 0 ? record.defaultSizeIndex : 0;
    if (r.fault.isEmpty() && U::defaultSizeIndex != expectedDefault)
        r.fault
            = QStringLiteral("the default size %1 was read back as %2").arg(expectedDefault).arg(U::defaultSizeIndex);
    if (!r.fault.isEmpty())
        return r;
    const PrinterVars readBack = U::printerVars;
    const QList<LabelSize> sizesBack = U::sizes;
    const RoadResult import = importRoad(readBack, sizesBack);
    if (!import.fault.isEmpty())
        r.fault = QStringLiteral("export and import of the copy: ") + import.fault;
    else if (import.refused)
        r.fault = QStringLiteral("the export of a copy the writer made was refused: ") + import.message;
    return r;
}

} // namespace cv::test
