// A queue's settings keep what they hold on every road: PPD copy, read-back,
// settings file, import and the PPD made again; values that look like the
// template's tokens stay text; and what the import takes, the writer writes.
#include "CatalogueRecords.h"
#include "PpdChecks.h"
#include "PpdTestSupport.h"
#include "PrivateCupsd.h"
#include "TempRoot.h"

#include "maintenance/SettingsTransfer.h"
#include "ppd/PpdReadBack.h"
#include "ppd/PpdWriter.h"
#include "ppd/QueueName.h"
#include "settings/SettingKeys.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>

using namespace cv;
using namespace cv::test;
using namespace cv::test::ppd;

namespace UM = cv::UtilityMod;

namespace {

// Ten sizes: whole and decimal inches, and two made from millimetres.
QList<LabelSize> tenSizes()
{
    QList<LabelSize> sizes;
    for (int i = 1; i <= 8; ++i)
        sizes << LabelSize(QStringLiteral("Label %1 x 1.25 inches").arg(i * 0.75), i * 0.75, 1.25, false);
    sizes << LabelSize(QStringLiteral("Label 40 x 20 mm"), 40, 20, true);
    sizes << LabelSize(QStringLiteral("Label 102 x 152 mm"), 102, 152, true);
    return sizes;
}

// Extraction values (those of `full`, the full test record) and changed
// advanced settings, as the windows store them.
void changeSettings(PrinterVars& v, const PrinterVars& full)
{
    for (const char* k : { "Location", "extracRot", "extracTop", "extracLeft", "extracScale", "extracWidth",
             "extracHeight", "extracPageWidth", "extracPageHeight", "cropLeft", "cropTop", "cropWidth", "cropHeight",
             "repeatAcross", "repeatDown", "repeatHOff", "repeatVOff", "over", "overTop", "overLeft", "overWidth",
             "overHeight", "overToTop", "overToLeft", "extrac", "forceExtrac", "usePrinterSettings", "RawOut",
             "slowPage", "dithermode", "darkThreshold", "defEdge" })
        v.set(QLatin1String(k), full.value(QLatin1String(k)));
    const QList<QPair<const char*, const char*>> changed {
        { "Connection", "TCP-IP RAW (Jet Direct)" },
        { "Address", "127.0.0.1:9100" },
        { "extracLeft", "-850" },
        { "repeatVOff", "-400" },
        { "printOff", "-150,275" },
        { "defCutter", "999" },
        { "defPeelRew", "1" },
        { "slowdown", "0.5" },
        { "bufsize", "4096" },
    };
    for (const auto& [k, t] : changed)
        v.setText(QString::fromLatin1(k), QString::fromLatin1(t));
    v.setFlag(QStringLiteral("checkOutOfPaper"), true);
}

// Differences between two records, by text, apart from the copy's own path.
QStringList differences(const PrinterVars& a, const PrinterVars& b)
{
    QStringList keys = a.keys();
    for (const QString& k : b.keys()) {
        if (!a.hasKey(k))
            keys << k;
    }
    QStringList out;
    for (const QString& k : std::as_const(keys)) {
        if (k.compare(QLatin1String("PPDLoc"), Qt::CaseInsensitive) == 0)
            continue;
        const QString x = a.hasKey(k) ? a.text(k) : QStringLiteral("(none)");
        const QString y = b.hasKey(k) ? b.text(k) : QStringLiteral("(none)");
        if (x != y)
            out << k + QStringLiteral(": ") + x + QStringLiteral(" / ") + y;
    }
    return out;
}

class SettingsRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        useBundleResources();
        resetGlobals();
        cv::ppd::reducedSizes().clear();
        QDir().mkpath(SystemPaths::instance().ppdFolder());
        ASSERT_FALSE(UM::zpl().isEmpty());
    }
    void TearDown() override { cv::ppd::resetTemplate(); }

    // A stand-in for the edition's raster filter, which cupstestppd looks for.
    void addFilter() const
    {
        ASSERT_TRUE(
            PrivateCupsd::writeExecutable(SystemPaths::instance().filtersFolder() + UM::rasterName, "#!/bin/sh\n"));
        ASSERT_TRUE(PrivateCupsd::writeExecutable(
            SystemPaths::instance().filtersFolder() + QStringLiteral("rastertocorvantisZ"), "#!/bin/sh\n"));
    }

    // Writes the PPD copy of the record; its bytes.
    QByteArray makeCopy(const char* what)
    {
        const cv::ppd::PpdWriteResult w = UM::MakePPD();
        EXPECT_TRUE(w.ok) << what << ": " << w.error.toStdString();
        m_copy = w.path;
        QFile f(w.path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempRoot m_root;
    QString m_copy;
};

} // namespace

// Every model of every edition's catalogue, with extraction values, ten sizes
// and changed advanced settings: PPD, read-back, settings file, import into a
// fresh record. The import takes the file, the record comes back equal on
// every key, the PPD made from it is the same to the byte, and cupstestppd
// passes every PPD.
TEST_F(SettingsRoundTrip, EveryCatalogueModelOfEveryEdition)
{
    ASSERT_TRUE(UM::connectDb());
    const QStringList makes = catalogueMakes();
    ASSERT_FALSE(makes.isEmpty());
    const PrinterVars full = fullRecord(); // made before the loop: it starts from the defaults
    QStringList files;
    int models = 0;
    for (const QString& make : makes) {
        UM::SetDriverTypeFor(make);
        addFilter();
        UM::GetPrinterModels();
        ASSERT_FALSE(UM::printerModels.isEmpty()) << make.toStdString();
        for (const PrinterModel& m : std::as_const(UM::printerModels)) {
            const std::string what = (make + QStringLiteral(" / ") + m.Model).toStdString();
            ++models;
            UM::SetPrintSetDefaults();
            UM::printerVars.setFlag(QStringLiteral("isInstalling"), false);
            chooseModel(m);
            UM::printerVars.setText(QStringLiteral("Name"), make + QLatin1Char(' ') + m.Model);
            changeSettings(UM::printerVars, full);
            UM::clearSizes();
            UM::sizes = tenSizes();
            const QByteArray first = makeCopy(what.c_str());
            ASSERT_FALSE(first.isEmpty()) << what;
            const PrinterVars original = UM::printerVars;
            files << m_copy;

            UM::SetPrintSetDefaults();
            UM::printerVars.setFlag(QStringLiteral("isInstalling"), false);
            ASSERT_EQ(cv::ppd::getprinteroptions(make + QLatin1Char(' ') + m.Model, QString(), false), 0) << what;
            QString error;
            const QString exported = cv::maintenance::exportText(&error);
            ASSERT_TRUE(error.isEmpty()) << what << ": " << error.toStdString();

            UM::SetPrintSetDefaults();
            UM::printerVars.setFlag(QStringLiteral("isInstalling"), false);
            UM::clearSizes();
            const QString refused = cv::maintenance::importSettings(exported.toUtf8());
            ASSERT_TRUE(refused.isEmpty()) << what << ": " << refused.toStdString();
            EXPECT_EQ(differences(original, UM::printerVars).join(QLatin1Char('\n')).toStdString(), "") << what;
            ASSERT_EQ(UM::sizes.size(), 10) << what;

            EXPECT_EQ(makeCopy(what.c_str()), first) << what;
        }
    }
    EXPECT_GT(models, 50);

    expectCupstestppdPasses(files);
}

// Name, Location and Model holding the template's tokens, one at a time and
// mixed, in any letter case: the PPD passes cupstestppd, and every setting
// reads back as it was (a token expanded inside a settings line would break
// it and lose what follows).
TEST_F(SettingsRoundTrip, TemplateTokensInValuesStayText)
{
    addFilter();
    const QString templ = UM::zpl();
    QStringList tokens;
    static const QRegularExpression token(QStringLiteral("@!!?[A-Za-z0-9]+"));
    for (auto it = token.globalMatch(templ); it.hasNext();) {
        const QString t = it.next().captured(0);
        if (!tokens.contains(t))
            tokens << t;
    }
    ASSERT_GT(tokens.size(), 50);
    auto swapCase = [](QString s) {
        for (QChar& c : s)
            c = c.isUpper() ? c.toLower() : c.toUpper();
        return s;
    };
    QList<QStringList> rows; // Name, Location, Model
    rows << QStringList { QStringLiteral("@!MAKE"), QStringLiteral("@!MAKE @!model @!cupsmodel"),
        QStringLiteral("@!!isShared") };
    rows << QStringList { QStringLiteral("@!!THOLD desk"), QStringLiteral("@!!isShared"), QStringLiteral("@!!THOLD") };
    rows << QStringList { QStringLiteral("@!queueName"), QStringLiteral("@!!QUASISECT@!!SIZES1@!DEFCUT"),
        QStringLiteral("@!SPEC @!DEFCUTOPT @!PORIENT") };
    for (const QString& t : std::as_const(tokens))
        rows << QStringList { t + QStringLiteral(" Desk"), t, swapCase(t) };

    QStringList files;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList& row = rows.at(i);
        SCOPED_TRACE(row.join(QLatin1String(" | ")).toStdString());
        UM::SetPrintSetDefaults();
        UM::printerVars.setFlag(QStringLiteral("isInstalling"), false);
        UM::printerVars.setText(QStringLiteral("Name"), QStringLiteral("Q%1 ").arg(i) + row.at(0));
        UM::printerVars.setText(QStringLiteral("Location"), row.at(1));
        UM::printerVars.setText(QStringLiteral("Make"), App().driverType);
        UM::printerVars.setText(QStringLiteral("Model"), row.at(2));
        UM::printerVars.setText(QStringLiteral("Language"), QStringLiteral("Z"));
        UM::printerVars.setText(QStringLiteral("DPI"), QStringLiteral("300"));
        UM::printerVars.setText(QStringLiteral("DPIOpts"), QStringLiteral("203,300"));
        UM::printerVars.setText(QStringLiteral("defHeat"), QStringLiteral("12"));
        UM::printerVars.setFlag(QStringLiteral("isShared"), true);
        UM::printerVars.setText(QStringLiteral("QueueName"), QStringLiteral("remote_q"));
        UM::sizes = threeSizes();
        const QByteArray bytes = makeCopy("tokens");
        ASSERT_FALSE(bytes.isEmpty());
        files << m_copy;
        const PrinterVars written = UM::printerVars;

        UM::SetPrintSetDefaults();
        UM::printerVars.setFlag(QStringLiteral("isInstalling"), false);
        ASSERT_EQ(cv::ppd::getprinteroptions(QString(), QString::fromUtf8(bytes), false), 0);
        EXPECT_EQ(differences(written, UM::printerVars).join(QLatin1Char('\n')).toStdString(), "");
    }

    expectCupstestppdPasses(files);
}

// The import's keys and value kinds are the settings record's own: every key
// the program writes is known, every value it stores is taken; and what the
// import takes, the PPD writer writes into a PPD that cupstestppd passes.
TEST_F(SettingsRoundTrip, ImportTakesWhatTheProgramStoresAndTheWriterWritesIt)
{
    addFilter();
    // Every key of the record and of the catalogue columns is known.
    for (const cv::settings::SettingKey& k : cv::settings::settingKeys())
        EXPECT_NE(cv::settings::findSettingKey(QString::fromLatin1(k.key).toUpper()), nullptr) << k.key;

    struct Row {
        const char* settings; // pairs of a QuasiSet line
        const char* sizeLine;
        const char* inPpd; // a line of the PPD made from the import; nullptr: refused
        const char* refusal; // part of the refusal
    } rows[] = {
        { "defBarOff=-1;defBlackMark=-1;", "A!-!4!-!6", "*DefaultcvTemp: 7", nullptr },
        { "headwidth=4;Language=SPL;", "A!-!4!-!6", "*cupsModelNumber: 3004", nullptr },
        { "slowdown=0.5;bufsize=2048;slowPage=1.5;", "A!-!4!-!6", "*cvSlowPage: \"1.5\"", nullptr },
        { "DPI=300x300;DPIOpts=203,300x300;", "A!-!4!-!6",
            "*Resolution 300x300dpi/300x300 DPI: "
            "\"<</HWResolution[300 300]>>setpagedevice\"",
            nullptr },
        { "DPI=300 600;", "A!-!4!-!6",
            "*Resolution 300x600dpi/300 600 DPI: "
            "\"<</HWResolution[300 600]>>setpagedevice\"",
            nullptr },
        { "defCutter=999;cutter=1;printOff=-150,200;", "A!-!4!-!6", "*DefaultcvCutEvery: 999", nullptr },
        { "Model=Rack (left) *2*;", "A!-!4!-!6", "*ModelName: \"", nullptr },
        { "cvPrinterSpec=XP-420_b;", "A!-!4!-!6", "*DefaultcvPrinterSpec: XP-420_b", nullptr },
        { "DPI=0x0;", "A!-!4!-!6", nullptr, "\"DPI\"" },
        { "DPI=0;", "A!-!4!-!6", nullptr, "\"DPI\"" },
        { "DPI=300x0;", "A!-!4!-!6", nullptr, "\"DPI\"" },
        { "DPI=;DPIOpts=;", "A!-!4!-!6", nullptr, "\"DPI\"" },
        { "DPIOpts=203,0;", "A!-!4!-!6", nullptr, "\"DPIOpts\"" },
        { "Name=a;", "Tiny!-!0.0000001!-!6", nullptr, "\"Tiny\"" },
        { "Name=a;", "Thin!-!4!-!0.006", nullptr, "\"Thin\"" },
        { "cvPrinterSpec=Spécial;", "A!-!4!-!6", nullptr, "\"cvPrinterSpec\"" },
        { "cvPrinterSpec=12345678901234567890123456789012345678901;", "A!-!4!-!6", nullptr, "\"cvPrinterSpec\"" },
        { "cvPrinterSpec=a b;", "A!-!4!-!6", nullptr, "\"cvPrinterSpec\"" },
        { "defBarOff=-2;", "A!-!4!-!6", nullptr, "\"defBarOff\"" },
        { "defHeat=-1;", "A!-!4!-!6", nullptr, "\"defHeat\"" },
        { "headwidth=4.5;", "A!-!4!-!6", nullptr, "\"headwidth\"" },
        { "slowdown=1e3;", "A!-!4!-!6", nullptr, "\"slowdown\"" },
    };
    const QString out = m_root.path() + QStringLiteral("/import/");
    QDir().mkpath(out);
    QStringList files;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.settings);
        const QByteArray file = QByteArray("*QuasiSet0: \"Name=Import Test;Make=") + App().driverType.toUtf8() + ";"
            + r.settings + "\"\r\r\r" + r.sizeLine + "\r";
        UM::SetPrintSetDefaults();
        UM::printerVars.setFlag(QStringLiteral("isInstalling"), false);
        UM::clearSizes();
        const QString error = cv::maintenance::importSettings(file);
        if (!r.inPpd) {
            EXPECT_FALSE(error.isEmpty());
            EXPECT_TRUE(error.contains(QLatin1String(r.refusal))) << error.toStdString();
            continue;
        }
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const cv::ppd::PpdBuild b
            = cv::ppd::buildPpdText(UM::zpl(), UM::printerVars, UM::sizes, 0, cv::ppd::currentContext());
        ASSERT_TRUE(b.ok()) << b.error.toStdString();
        EXPECT_TRUE(b.text.contains(QLatin1String(r.inPpd))) << b.text.toStdString();
        const QString path = out + QString::number(files.size()) + QStringLiteral(".ppd");
        ASSERT_TRUE(cv::ppd::writeFileAtomically(path, b.text.toUtf8()));
        files << path;
    }
    expectCupstestppdPasses(files);
}

// The courier and the preset rotation that the preset pages store, and that
// files of earlier versions hold, are taken by the import and written back by
// the export as they were; a value of the wrong kind is refused.
TEST_F(SettingsRoundTrip, PresetPageKeysImportAndExportUnchanged)
{
    struct Row {
        const char* settings;
        bool taken;
    } rows[] = {
        { "usingCourier=UPS Website;extracRotation=90;", true },
        { "usingCourier=None;extracRotation=-270;", true },
        { "extracRotation=0;usingCourier=ebay/PayPal USPS;", true },
        { "extracRotation=ninety;", false },
        { "extracRotation=1e3;", false },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.settings);
        const QByteArray file = QByteArray("*QuasiSet0: \"Name=Courier;Make=") + App().driverType.toUtf8() + ";"
            + r.settings + "\"\r\r\rA!-!4!-!6\r";
        UM::SetPrintSetDefaults();
        UM::printerVars.setFlag(QStringLiteral("isInstalling"), false);
        UM::clearSizes();
        const QString error = cv::maintenance::importSettings(file);
        if (!r.taken) {
            EXPECT_TRUE(error.contains(QLatin1String("\"extracRotation\""))) << error.toStdString();
            EXPECT_FALSE(UM::printerVars.hasKey(QStringLiteral("extracRotation")));
            continue;
        }
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const QString exported = cv::maintenance::exportText();
        for (const QString& pair : QString::fromLatin1(r.settings).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            EXPECT_TRUE(exported.contains(pair + QLatin1Char(';')))
                << pair.toStdString() << " in " << exported.toStdString();
        // What was exported imports again to the same text.
        ASSERT_TRUE(cv::maintenance::importSettings(exported.toUtf8()).isEmpty());
        EXPECT_EQ(cv::maintenance::exportText(), exported);
    }
}
