// Every edition a build can be made for, run in this one build through the
// same checks: its settings, its standard sizes on the wizard's pages, its
// catalogue's models, and the PPD of each model with every size a user can
// list. A new edition, catalogue row or standard size is checked in every
// build, whichever edition the build is made for.
#include "CatalogueRecords.h"
#include "Editions.h"
#include "PpdChecks.h"
#include "PrivateCupsd.h"
#include "ScriptedDialogs.h"
#include "TempRoot.h"
#include "WidgetRows.h"

#include "app/AppState.h"
#include "discovery/Discovery.h"
#include "mainwindow/ui/Window1.h"
#include "platform/SystemPaths.h"
#include "ppd/PpdBuilder.h"
#include "ppd/PpdWriter.h"
#include "ppd/QueueName.h"
#include "settings/UtilityMod.h"
#include "sizes/ui/LabelSizeListUi.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

using cv::LabelSize;
using cv::LabelSizeList;
using cv::test::column;
using cv::test::comboRows;
using cv::test::EditionData;
using cv::test::sizeNames;
namespace UM = cv::UtilityMod;

namespace {

// The catalogue and the PPD template of the build's bundle.
class EveryEdition : public ::testing::Test {
protected:
    void SetUp() override
    {
        cv::SystemPaths::reload();
        UM::resetCaches();
        cv::ppd::resetTemplate();
        editions = cv::test::allEditionData();
    }
    void TearDown() override
    {
        UM::clearSizes();
        UM::resetCaches();
        cv::ppd::resetTemplate();
    }

    cv::test::TempRoot root;
    cv::test::ScopedEnv resources { "CORVANTIS_RESOURCES", QByteArray(CV_BUNDLE_RESOURCES) };
    cv::test::ScriptedDialogs dialogs;
    QList<EditionData> editions;
};

// The sizes a user of the edition ends with when taking every size the
// wizard offers: the fixed sizes of the postage-service edition, else every
// standard size the menu offers, one after the other.
QList<LabelSize> everySizeAUserCanList(const EditionData& e)
{
    QList<LabelSize> sizes;
    QList<LabelSize> defaults = e.standardSizes;
    int index = -1;
    LabelSizeList list(sizes, defaults, index);
    if (e.postage)
        list.addPostageSizes();
    else
        while (list.addStandard(0)) { }
    return sizes;
}

} // namespace

TEST_F(EveryEdition, ItsSettingsAndModels)
{
    ASSERT_EQ(editions.size(), 16);
    int postage = 0;
    for (const EditionData& e : editions) {
        SCOPED_TRACE(e.edition.toStdString());
        // The program knows the edition: it is not the fallback.
        EXPECT_EQ(e.make, e.edition);
        EXPECT_TRUE(e.rasterName.startsWith("rastertocorvantis")) << e.rasterName.toStdString();
        EXPECT_TRUE(e.rasterName.endsWith('P')) << e.rasterName.toStdString();
        postage += e.postage ? 1 : 0;
        EXPECT_EQ(e.standardSizes.size(), e.make == "Dymo" ? 67 : 10);

        // Its models: catalogue rows, then generic entries, each once; the
        // wizard's record of each names the edition's make and the model.
        ASSERT_FALSE(e.models.isEmpty());
        QSet<QString> seen;
        const cv::test::ScopedEdition running(e.edition);
        for (const cv::PrinterModel& m : e.models) {
            EXPECT_FALSE(seen.contains(m.Model)) << m.Model.toStdString();
            seen.insert(m.Model);
            UM::SetPrintSetDefaults();
            cv::test::chooseModel(m);
            EXPECT_EQ(UM::printerVars.text("Make"), e.make);
            EXPECT_EQ(UM::printerVars.text("Model"), m.Model);
        }

        // Printer names of the USB listing: only the Kestrove 5 edition
        // shows the maker's printers under its own model name.
        cv::UtilityMod::AvailablePrinterMap found;
        cv::discovery::readUsbListings(
            "direct cusb://x?serial=K \"METAPACE L-42DT\" \"METAPACE L-42DT USB\" \"\" \"\"\n", {}, found);
        ASSERT_TRUE(found.value("K"));
        EXPECT_EQ(found.value("K")->Name, e.make == "Kestrove 5" ? "Kestrove 5" : "METAPACE L-42DT");
    }
    EXPECT_EQ(postage, 1);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
}

// The location page and the label-size page of each edition, on one window:
// the postage-service edition takes its fixed sizes and skips the size page;
// every other edition's menu offers only what it can add, in step with the
// list, until every standard size is listed or held back with its twin.
TEST_F(EveryEdition, WizardSizePagesOfferOnlyWhatTheyAdd)
{
    cv::Window1 window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    cv::LabelSizeListUi& ui = cv::LabelSizeListUi::wizard(window);
    auto inStep = [&] {
        QSet<QString> listed;
        for (const LabelSize& s : UM::sizes)
            listed.insert(s.InternalName());
        EXPECT_EQ(listed.size(), UM::sizes.size()) << "no keyword listed twice";
        QStringList offered;
        for (const LabelSize& s : UM::defaultSizes) {
            if (!listed.contains(s.InternalName()))
                offered << s.Name();
        }
        EXPECT_EQ(comboRows(window.sizesPop), offered + QStringList { LabelSizeList::addOtherText() });
        EXPECT_EQ(column(window.sizesLst, 0), sizeNames(UM::sizes));
    };

    for (const EditionData& e : editions) {
        SCOPED_TRACE(e.edition.toStdString());
        const cv::test::ScopedEdition running(e.edition);
        UM::clearSizes();
        ui.startOver();
        // The edition's sizes, with their names and in their order.
        EXPECT_EQ(
            comboRows(window.sizesPop), sizeNames(e.standardSizes) + QStringList { LabelSizeList::addOtherText() });

        window.PagePanel3->setValue(8);
        window.EditField4->setText("Dock");
        QTest::mouseClick(window.nextBtn8, Qt::LeftButton);
        if (e.postage) {
            EXPECT_EQ(window.PagePanel3->value(), 18);
            EXPECT_EQ(column(window.sizesLst, 0).size(), LabelSizeList::postageSizes().size());
            EXPECT_EQ(sizeNames(UM::sizes), column(window.sizesLst, 0));
            continue;
        }
        ASSERT_EQ(window.PagePanel3->value(), 9);
        EXPECT_EQ(window.sizesLst->topLevelItemCount(), 0);

        // Take every size the menu offers, from the bottom up.
        while (window.sizesPop->count() > 1) {
            window.sizesPop->setCurrentIndex(window.sizesPop->count() - 2);
            const QString name = window.sizesPop->currentText();
            QTest::mouseClick(window.sizeAddBtn, Qt::LeftButton);
            ASSERT_EQ(column(window.sizesLst, 0).constLast(), name);
            inStep();
        }
        // Every standard size is listed, or held back with a listed twin.
        QSet<QString> listed;
        for (const LabelSize& s : UM::sizes)
            listed.insert(s.InternalName());
        for (const LabelSize& s : e.standardSizes)
            EXPECT_TRUE(listed.contains(s.InternalName())) << s.Name().toStdString();
        EXPECT_EQ(UM::sizes.size() + UM::defaultSizes.size(), e.standardSizes.size());

        // And back: each removal offers what nothing listed shares a keyword with.
        while (window.sizesLst->topLevelItemCount() > 0) {
            const QRect rect = window.sizesLst->visualItemRect(window.sizesLst->topLevelItem(0));
            QTest::mouseClick(window.sizesLst->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseClick(window.remLblSizBtn, Qt::LeftButton);
            inStep();
        }
        QStringList all = sizeNames(e.standardSizes);
        QStringList offered = comboRows(window.sizesPop).mid(0, window.sizesPop->count() - 1);
        all.sort();
        offered.sort();
        EXPECT_EQ(offered, all);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
}

// The PPD of every model of every edition, with every size a user of the
// edition can list (the default the first), as the wizard writes it.
TEST_F(EveryEdition, EveryModelsPpdWithAllItsSizesPassesCupstestppd)
{
    const QString templ = UM::zpl();
    ASSERT_FALSE(templ.isEmpty());
    const QString out = root.path() + QStringLiteral("/ppds/");
    QDir().mkpath(out);
    const QString filters = cv::SystemPaths::instance().filtersFolder();
    UM::eol = QStringLiteral("\r");
    UM::spe = QStringLiteral("\"");

    ASSERT_TRUE(cv::test::PrivateCupsd::writeExecutable(filters + "rastertocorvantisZ", "#!/bin/sh\nexit 0\n"));
    QStringList files;
    QHash<QString, QString> makeOf, modelOf, filterOf;
    for (const EditionData& e : editions) {
        SCOPED_TRACE(e.edition.toStdString());
        const cv::test::ScopedEdition running(e.edition);
        ASSERT_TRUE(cv::test::PrivateCupsd::writeExecutable(filters + e.rasterName, "#!/bin/sh\nexit 0\n"));
        const QList<LabelSize> sizes = everySizeAUserCanList(e);
        ASSERT_FALSE(sizes.isEmpty());
        for (const cv::PrinterModel& m : e.models) {
            UM::SetPrintSetDefaults();
            cv::test::chooseModel(m);
            const cv::ppd::PpdBuild b
                = cv::ppd::buildPpdText(templ, UM::printerVars, sizes, 0, cv::ppd::currentContext());
            ASSERT_TRUE(b.ok()) << m.Model.toStdString() << ": " << b.error.toStdString();
            const QString path = out + cv::queueNameFor(e.make + m.Model) + QStringLiteral(".ppd");
            ASSERT_FALSE(files.contains(path)) << path.toStdString();
            ASSERT_TRUE(cv::ppd::writeFileAtomically(path, b.text.toUtf8()));
            // Each size the user listed is a page size of its own.
            EXPECT_EQ(b.text.count(QStringLiteral("\r*PageSize w")), sizes.size()) << m.Model.toStdString();
            files << path;
            makeOf.insert(path, e.make);
            modelOf.insert(path, m.Model);
            // The Corvantis edition's "Kestrove 5" is a ZPL printer: it runs the ZPL filter.
            const bool zpl = e.make == "Corvantis" && m.Model == "Kestrove 5";
            filterOf.insert(path, filters + (zpl ? QStringLiteral("rastertocorvantisZ") : e.rasterName));
        }
    }
    ASSERT_GT(files.size(), 100);

    int exitCode = -1;
    const QStringList failures = cv::test::cupstestppdFailures(files, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(failures.isEmpty()) << failures.mid(0, 40).join('\n').toStdString();

    // libcups reads each with its edition's make, its model and its filter.
    ASSERT_TRUE(cv::cupsLibrary());
    for (const QString& f : std::as_const(files)) {
        EXPECT_EQ(cv::test::libcupsProblem(f), QString()) << f.toStdString();
        ppd_file_t* ppd = cv::cups().ppdOpenFile(QFile::encodeName(f).constData());
        ASSERT_TRUE(ppd) << f.toStdString();
        EXPECT_EQ(QString::fromUtf8(ppd->manufacturer), makeOf.value(f)) << f.toStdString();
        EXPECT_EQ(QString::fromUtf8(ppd->modelname), makeOf.value(f) + ' ' + modelOf.value(f)) << f.toStdString();
        QStringList filterLines;
        for (int i = 0; i < ppd->num_filters; ++i)
            filterLines << QString::fromUtf8(ppd->filters[i]);
        EXPECT_TRUE(filterLines.join('\n').contains(filterOf.value(f))) << f.toStdString();
        cv::cups().ppdClose(ppd);
    }
}
