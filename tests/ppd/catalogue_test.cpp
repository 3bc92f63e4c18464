// Every model of the shipped catalogue, with extraction off and on and as a
// shared queue, gives a PPD that cupstestppd accepts (only the warnings about
// non-Adobe size names and the PCFileName) and that libcups opens.
#include "CatalogueRecords.h"
#include "PpdChecks.h"
#include "PpdTestSupport.h"

#include "platform/Command.h"
#include "platform/SystemPaths.h"
#include "ppd/PpdBuilder.h"
#include "ppd/PpdReadBack.h"
#include "ppd/PpdWriter.h"
#include "ppd/QueueName.h"
#include "PrivateCupsd.h"
#include "TempRoot.h"
#include "wizard/WizardController.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "platform/CupsLibrary.h"

using namespace cv;
using namespace cv::test;
using namespace cv::test::ppd;

namespace {

// One way of altering a freshly prepared record before its PPD is built. The suffix ends the file
// name, so two variants with the same suffix would write over each other's files. apply is a plain
// function pointer, so the lambdas in the table cannot capture anything.
struct Variant {
    const char* suffix;
    void (*apply)(PrinterVars&);
};

// Each model is built once for each entry here. An entry starts from the record as chooseModel
// left it, not from the entry before it.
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

} // namespace

TEST(PpdCatalogue, EveryModelPassesCupstestppdAndLibcups)
{
    TempRoot root;
    useBundleResources();
    // One template text serves every build below. The test stops at once if it is empty, and
    // prints the path that was tried.
    const QString templ = UtilityMod::zpl();
    ASSERT_FALSE(templ.isEmpty()) << "no template in " << cv::ppd::templatePath().toStdString();
    ASSERT_TRUE(UtilityMod::connectDb()) << "no catalogue in the bundle";

    const QStringList makes = catalogueMakes();
    ASSERT_FALSE(makes.isEmpty());

    // The trailing slash matters: file names are appended to this string directly.
    const QString out = root.path() + QStringLiteral("/ppds/");
    QDir().mkpath(out);
    const QString filters = SystemPaths::instance().filtersFolder();
    // An empty shell script that exits with 0 stands in for the filter, because cupstestppd
    // complains about filters that a PPD names and the disk does not have.
    ASSERT_TRUE(PrivateCupsd::writeExecutable(filters + QStringLiteral("rastertocorvantisZ"), "#!/bin/sh\nexit 0\n"));

    QStringList files;
    int models = 0;
    for (const QString& make : std::as_const(makes)) {
        // The make goes into global state first. GetPrinterModels takes no argument, and the
        // raster name used for the next stub filter is also read from a global, so both depend on
        // this call having been made for the current make.
        UtilityMod::SetDriverTypeFor(make);
        ASSERT_TRUE(PrivateCupsd::writeExecutable(filters + UtilityMod::rasterName, "#!/bin/sh\nexit 0\n"));
        UtilityMod::GetPrinterModels();
        ASSERT_FALSE(UtilityMod::printerModels.isEmpty()) << make.toStdString();
        // Dymo models are tested with the stock size rows, models of the other makes with the
        // general ones. The comparison ignores case.
        const bool dymo = make.compare(QLatin1String("Dymo"), Qt::CaseInsensitive) == 0;
        for (const PrinterModel& m : std::as_const(UtilityMod::printerModels)) {
            ++models;
            for (const Variant& variant : kVariants) {
                // The order matters, because printerVars is shared by all passes. The defaults
                // come first so that values such as extrac, set by one variant, do not reach the
                // next one; then the model is chosen, and the variant changes the result last.
                UtilityMod::SetPrintSetDefaults();
                chooseModel(m);
                variant.apply(UtilityMod::printerVars);
                QList<LabelSize> sizes;
                // Every standard size, each of its own points, as the size page lists them.
                QSet<QString> keywords;
                for (const auto& row : dymo ? UtilityMod::stockSizeRows() : UtilityMod::generalSizeRows()) {
                    // The last argument tells the unit: false for inches, as here, true for
                    // millimetres.
                    const LabelSize size(QString::fromUtf8(row.name), row.widthInches, row.heightInches, false);
                    // The internal name is made of the width and height in points, so 4 x 6 inches
                    // gives w288h432. The writer refuses a list in which two sizes share their
                    // points, so only the first row for each name is kept.
                    if (!keywords.contains(size.InternalName()))
                        sizes.append(size);
                    keywords.insert(size.InternalName());
                }
                // The 2 is the index of the default size, so the third size of the list becomes
                // the default.
                const cv::ppd::PpdBuild b
                    = cv::ppd::buildPpdText(templ, UtilityMod::printerVars, sizes, 2, cv::ppd::currentContext());
                ASSERT_TRUE(b.ok()) << make.toStdString() << " / " << m.Model.toStdString() << ": "
                                    << b.error.toStdString();
                // The make is part of the name, so models of two makes that are called the same
                // still get files of their own.
                const QString path = out + cv::queueNameFor(make + m.Model) + QLatin1Char('_')
                    + QLatin1String(variant.suffix) + QStringLiteral(".ppd");
                ASSERT_TRUE(cv::ppd::writeFileAtomically(path, b.text.toUtf8()));
                files << path;
            }
        }
    }
    // Without a lower bound, a catalogue cut down to a few models would still pass. This counts
    // models, not files: 51 models give 153 PPDs.
    EXPECT_GT(models, 50);

    // The check takes the whole list, so it has to follow the loops that write the files.
    expectCupstestppdPasses(files);

    // An empty string means that no problem was found.
    for (const QString& f : std::as_const(files))
        EXPECT_EQ(libcupsProblem(f), QString()) << f.toStdString();
}

namespace {

// The translation text of a PageSize choice as libcups reads it; empty when
// the file does not open or the choice is missing.
QString libcupsSizeText(const QString& path, const QString& keyword)
{
    // This check has to come before any use of cups(). The empty text then fails the caller's
    // comparison, because the names it expects are not empty.
    if (!cupsLibrary())
        return {};
    ppd_file_t* ppd = cups().ppdOpenFile(QFile::encodeName(path).constData());
    if (!ppd)
        return {};
    QString text;
    // The choice belongs to the opened PPD, so its text is copied into a QString here, before the
    // file is closed. A missing PageSize option ends up as a null choice, which leaves the text
    // empty.
    if (ppd_choice_t* c = cups().ppdFindChoice(cups().ppdFindOption(ppd, "PageSize"), keyword.toUtf8().constData()))
        text = QString::fromUtf8(c->text);
    // A choice can be listed and still have no usable dimensions. The marker text then replaces
    // the name, so the caller's comparison fails and its output shows the reason.
    ppd_size_t* size = cups().ppdPageSize(ppd, keyword.toUtf8().constData());
    if (!size || size->width <= 0 || size->length <= 0)
        text = QStringLiteral("(no dimensions)");
    // This frees everything libcups read from the file, including what c and size pointed to. Only
    // the copied text may be used afterwards.
    cups().ppdClose(ppd);
    return text;
}

} // namespace

// Size names, printer names and size lists that once gave PPDs CUPS could not
// use: each is refused by the writer with its message, or gives a PPD that
// cupstestppd accepts and that libcups reads back with the same name.
TEST(PpdCatalogue, HostileNamesAreRefusedOrGiveValidPpds)
{
    TempRoot root;
    useBundleResources();
    // The catalogue test changes the global driver type for each make. The reset comes before
    // rasterName is read below, so that the stub filter gets the name that belongs to the default
    // state.
    resetGlobals();
    const QString templ = UtilityMod::zpl();
    ASSERT_FALSE(templ.isEmpty());
    const QString filters = SystemPaths::instance().filtersFolder();
    ASSERT_TRUE(PrivateCupsd::writeExecutable(filters + UtilityMod::rasterName, "#!/bin/sh\nexit 0\n"));

    // This is the longest name accepted. libcups keeps a choice text in 81 bytes, one of them for
    // the closing null.
    const QString eighty(80, QLatin1Char('x'));
    // The length limit counts UTF-8 bytes, not characters, hence the rows with umlauts: each takes
    // two bytes, so 40 of them just fit and 41 do not.
    const struct {
        const char* label;
        QString sizeName; // empty: no sizes at all
        const char* printerName;
        // With extraction on, an empty size list is accepted; with it off, the same list is
        // refused.
        bool extract;
        // The height is fixed at 50 mm below, so the width alone takes a size out of range, at
        // zero or at 1e12.
        double widthMM;
        const char* refusal; // part of the writer's message; null when accepted
    } cases[] = {
        { "colon", QStringLiteral("Label 4:6"), "Desk", false, 100, "colon" },
        { "81 bytes", eighty + QLatin1Char('y'), "Desk", false, 100, "too long" },
        { "80 bytes", eighty, "Desk", false, 100, nullptr },
        { "41 umlauts, 82 bytes", QString(41, QChar(0xFC)), "Desk", false, 100, "too long" },
        { "40 umlauts, 80 bytes", QString(40, QChar(0xFC)), "Desk", false, 100, nullptr },
        { "umlaut and en dash", QStringLiteral("Größe – 4 x 6"), "Desk", false, 100, nullptr },
        { "the marker word in names", QStringLiteral("DefaultPageSize"), "DefaultPageSize Desk", false, 100, nullptr },
        { "no sizes", QString(), "Desk", false, 100, "no label sizes" },
        { "no sizes, extraction on", QString(), "Desk", true, 100, nullptr },
        { "huge size", QStringLiteral("Huge"), "Desk", false, 1e12, "between 0 and" },
        { "zero size", QStringLiteral("Zero"), "Desk", false, 0, "between 0 and" },
    };

    const QString out = root.path() + QStringLiteral("/hostile/");
    QDir().mkpath(out);
    QStringList files;
    QList<QPair<QString, QString>> expectedNames; // file, size name
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a record of its own, so nothing set for one reaches the next.
        PrinterVars vars = defaultRecord();
        vars.setText(QStringLiteral("Name"), QString::fromUtf8(c.printerName));
        vars.setText(QStringLiteral("Location"), QString::fromUtf8(c.printerName));
        vars.setFlag(QStringLiteral("extrac"), c.extract);
        QList<LabelSize> sizes;
        // An empty name means an empty list here, not a size with a blank name.
        if (!c.sizeName.isEmpty())
            sizes << LabelSize(c.sizeName, c.widthMM, 50, true);
        const cv::ppd::PpdBuild b = cv::ppd::buildPpdText(templ, vars, sizes, 0, cv::ppd::currentContext());
        if (c.refusal) {
            EXPECT_FALSE(b.ok());
            EXPECT_TRUE(b.error.contains(QLatin1String(c.refusal))) << b.error.toStdString();
            // A refused case has no text to write, so files holds accepted cases only.
            continue;
        }
        ASSERT_TRUE(b.ok()) << b.error.toStdString();
        // Files are numbered in the order of acceptance, from 0.ppd to 4.ppd.
        const QString path = out + QString::number(files.size()) + QStringLiteral(".ppd");
        ASSERT_TRUE(cv::ppd::writeFileAtomically(path, b.text.toUtf8()));
        files << path;
        EXPECT_EQ(libcupsProblem(path), QString());
        // The case that extracts labels has no size to look up or read back.
        if (!sizes.isEmpty()) {
            EXPECT_EQ(libcupsSizeText(path, sizes.first().InternalName()), c.sizeName);
            // Read back, the size keeps its name and is the default.
            const cv::ppd::SettingsText back = cv::ppd::parseSettingsText(b.text, false);
            ASSERT_EQ(back.sizes.size(), 1);
            EXPECT_EQ(back.sizes.first().Name(), c.sizeName);
            EXPECT_EQ(back.defaultSizeIndex, 0);
            EXPECT_EQ(back.problem, QString());
        }
    }
    // Five of the eleven rows have no refusal. The count has to change with the table when an
    // accepted row is added or removed.
    ASSERT_EQ(files.size(), 5);

    // The start value of -1 makes the test fail if the helper never sets an exit code.
    int exitCode = -1;
    const QStringList failures = cupstestppdFailures(files, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}
