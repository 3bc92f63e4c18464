// Every model of the shipped catalogue, with extraction off and on and as a
// shared queue, gives a PPD that cupstestppd accepts (only the warnings about
// non-Adobe size names and the PCFileName) and that libcups opens.
#include "CatalogueRecords.h"
#include "PpdTestSupport.h"

#include "platform/Command.h"
#include "platform/SystemPaths.h"
#include "ppd/PpdBuilder.h"
#include "ppd/PpdWriter.h"
#include "ppd/QueueName.h"
#include "PrivateCupsd.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

using namespace cv;
using namespace cv::test;
using namespace cv::test::ppd;

namespace {

struct Variant {
    const char* suffix;
    void (*apply)(PrinterVars&);
};

const Variant kVariants[] = {
    { "plain", [](PrinterVars&) {} },
    { "extract",
        [](PrinterVars& v) {
            v.setFlag(QStringLiteral("extrac"), true);
            v.setText(QStringLiteral("extracPageWidth"), QStringLiteral("595"));
            v.setText(QStringLiteral("extracScale"), QStringLiteral("97"));
            v.setText(QStringLiteral("extracWidth"), QStringLiteral("10160"));
            v.setInt(QStringLiteral("over"), 1);
            v.setText(QStringLiteral("overTop"), QStringLiteral("1200|"));
        } },
    { "shared",
        [](PrinterVars& v) {
            v.setFlag(QStringLiteral("isShared"), true);
            v.setText(QStringLiteral("QueueName"), QStringLiteral("remote_q"));
        } },
};

bool allowedWarning(const QString& line)
{
    static const QRegularExpression size(QStringLiteral("^WARN\\s+Size \"[^\"]+\" should be the Adobe standard name"));
    return size.match(line).hasMatch() || line.startsWith(QLatin1String("WARN    PCFileName longer than 8.3"))
        || line.startsWith(QLatin1String("REF: Pages 61-62"));
}

// Opens a PPD with libcups; empty when all is well.
QString libcupsProblem(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    ppd_file_t* ppd = ppdOpenFile(file.constData());
    if (!ppd) {
        int line = 0;
        const ppd_status_t status = ppdLastError(&line);
        return QStringLiteral("ppdOpenFile: %1 (line %2)").arg(QString::fromUtf8(ppdErrorString(status))).arg(line);
    }
    QString problem;
    ppdMarkDefaults(ppd);
    if (ppdConflicts(ppd) != 0)
        problem = QStringLiteral("conflicts among the defaults");
    else if (!ppdPageSize(ppd, nullptr))
        problem = QStringLiteral("no default page size");
    else if (!ppdFindAttr(ppd, "QuasiSet0", nullptr))
        problem = QStringLiteral("no settings lines");
    else if (ppd_attr_t* a = ppdFindAttr(ppd, "cupsSNMPSupplies", nullptr); !a || qstrcmp(a->value, "False") != 0)
        problem = QStringLiteral("cupsSNMPSupplies is not False");
    ppdClose(ppd);
    return problem;
}

} // namespace

TEST(PpdCatalogue, EveryModelPassesCupstestppdAndLibcups)
{
    TempRoot root;
    useBundleResources();
    const QString templ = UtilityMod::zpl();
    ASSERT_FALSE(templ.isEmpty()) << "no template in " << cv::ppd::templatePath().toStdString();
    ASSERT_TRUE(UtilityMod::connectDb()) << "no catalogue in the bundle";

    const QStringList makes = catalogueMakes();
    ASSERT_FALSE(makes.isEmpty());

    const QString out = root.path() + QStringLiteral("/ppds/");
    QDir().mkpath(out);
    const QString filters = SystemPaths::instance().filtersFolder();
    ASSERT_TRUE(PrivateCupsd::writeExecutable(filters + QStringLiteral("rastertocorvantisZ"), "#!/bin/sh\nexit 0\n"));

    QStringList files;
    int models = 0;
    for (const QString& make : std::as_const(makes)) {
        UtilityMod::SetDriverTypeFor(make);
        ASSERT_TRUE(PrivateCupsd::writeExecutable(filters + UtilityMod::rasterName, "#!/bin/sh\nexit 0\n"));
        UtilityMod::GetPrinterModels();
        ASSERT_FALSE(UtilityMod::printerModels.isEmpty()) << make.toStdString();
        const bool dymo = make.compare(QLatin1String("Dymo"), Qt::CaseInsensitive) == 0;
        for (const PrinterModel& m : std::as_const(UtilityMod::printerModels)) {
            ++models;
            for (const Variant& variant : kVariants) {
                UtilityMod::SetPrintSetDefaults();
                chooseModel(m);
                variant.apply(UtilityMod::printerVars);
                QList<LabelSize> sizes;
                for (const auto& row : dymo ? UtilityMod::stockSizeRows() : UtilityMod::generalSizeRows())
                    sizes.append(LabelSize(QString::fromUtf8(row.name), row.widthInches, row.heightInches, false));
                const cv::ppd::PpdBuild b
                    = cv::ppd::buildPpdText(templ, UtilityMod::printerVars, sizes, 2, cv::ppd::currentContext());
                ASSERT_TRUE(b.ok()) << make.toStdString() << " / " << m.Model.toStdString() << ": "
                                    << b.error.toStdString();
                const QString path = out + cv::queueNameFor(make + m.Model) + QLatin1Char('_')
                    + QLatin1String(variant.suffix) + QStringLiteral(".ppd");
                ASSERT_TRUE(cv::ppd::writeFileAtomically(path, b.text.toUtf8()));
                files << path;
            }
        }
    }
    EXPECT_GT(models, 50);

    const CommandResult r = CommandRunner::run(SystemPaths::instance().tool(Tool::Cupstestppd), files);
    ASSERT_TRUE(r.started);
    QString current;
    QStringList failures;
    for (const QString& raw : r.output.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("Warning: This program will be removed")))
            continue;
        if (!raw.startsWith(QLatin1Char(' ')) && !raw.startsWith(QLatin1Char('\t'))) {
            current = line;
            if (line.endsWith(QLatin1String(": FAIL")))
                failures << line;
            continue;
        }
        if (!allowedWarning(line))
            failures << current + QStringLiteral("  ") + line;
    }
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(failures.isEmpty()) << failures.mid(0, 40).join(QLatin1Char('\n')).toStdString();

    for (const QString& f : std::as_const(files))
        EXPECT_EQ(libcupsProblem(f), QString()) << f.toStdString();
}
