// The main window's extraction preset pages (11, 12, 21, 22 and 23), the
// advanced settings button and the USB test page's printer menu, driven
// through the real widgets.
#include "advanced/ui/advancedSettings.h"
#include "app/Pictures.h"
#include "extraction/presets/ExtractionPresets.h"
#include "extraction/presets/ui/PresetWindows.h"
#include "mainwindow/ui/Controls.h"
#include "mainwindow/ui/Window1.h"
#include "settings/UtilityMod.h"
#include "wizard/ExtractionHost.h"

#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <QTreeWidgetItem>

using namespace cv;
namespace UM = cv::UtilityMod;

namespace {

struct CountingExtraction final : ExtractionHost {
    void showExtractionWindow() override { ++shown; }
    int shown = 0;
};

extracSetting preset(const char* site, const char* name, qint32 rotation, qint32 top, qint32 left, qint32 scale,
    qint32 width, qint32 height)
{
    extracSetting s;
    s.forSite = QString::fromLatin1(site);
    s.name = QString::fromLatin1(name);
    s.rotation = rotation;
    s.top = top;
    s.left = left;
    s.scale = scale;
    s.labelWidth = width;
    s.labelHeight = height;
    return s;
}

// The left edge of a control in the window's coordinates.
int leftInWindow(QWidget* control)
{
    return control->mapTo(control->window(), QPoint()).x();
}

// What a painting handler draws into a transparent cell of `size`.
template <typename Paint>
QImage painted(QSize size, Paint paint, bool* handled = nullptr)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter g(&image);
    const bool done = paint(&g, QRect(QPoint(), size));
    g.end();
    if (handled)
        *handled = done;
    return image;
}

// `picture` scaled to `height` (proportions kept), centred across a cell of
// `size`, `top` below its top edge.
QImage expectedLogo(QSize size, const QPixmap& picture, int height, int top)
{
    return painted(size, [&](QPainter* g, const QRect& cell) {
        const int width = qRound(picture.width() * double(height) / picture.height());
        g->drawPixmap(QRect(cell.left() + (cell.width() - width) / 2, top, width, height), picture);
        return true;
    });
}

class PresetPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        UM::SetPrintSetDefaults();
        UM::printerVars.setText(QStringLiteral("Name"), QStringLiteral(" Shop Desk "));
        ExtractionHost::install(&extraction);
        window.extractions = {
            preset("UPS Website", "UPS", 90, 1200, -50, 95, 10160, 15240),
            preset("eBay Shipping", "ebay/PayPal USPS", 270, 300, 400, 100, 10160, 15240),
            preset("ups website", "UPS Thermal", 0, 0, 0, 100, 10160, 15240),
            preset("Amazon Seller", "Amazon", 0, 10, 20, 100, 5000, 6000),
        };
        for (const QString& row : extraction::printFromRows(window.extractions))
            window.printFromLst->addTopLevelItem(new QTreeWidgetItem(QStringList { row }));
    }
    void TearDown() override { ExtractionHost::install(nullptr); }

    int page() const { return window.PagePanel3->value(); }
    QString var(const char* key) const { return UM::printerVars.text(QString::fromLatin1(key)); }
    void choose(QTreeWidget* list, const QString& text)
    {
        const QList<QTreeWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->setCurrentItem(found.constFirst());
    }

    test::ScriptedDialogs dialogs;
    CountingExtraction extraction;
    Window1 window;
};

} // namespace

// Each button of the preset pages leads to its page; the ones that open the
// extraction window leave the wizard where it was, with extraction on and
// the name page's field filled from the name.
TEST_F(PresetPages, EveryButtonLeadsToItsPage)
{
    struct Row {
        const char* button;
        int from;
        std::function<void()> prepare;
        int to; // -1: the extraction window opens instead
    };
    const QList<Row> rows {
        { "nextBtn10", 11, {}, 10 },
        { "backBtn82", 11, {}, 14 },
        { "backBtn8113", 11, {}, 9 },
        { "backBtn811", 12, {}, 11 },
        { "customExtracBtn", 12, {}, -1 },
        { "nextBtn11", 12, [&] { window.extracPresetPop->setCurrentIndex(1); }, 13 },
        { "amazYesBtn", 21, {}, 13 },
        { "amazNoBtn", 21, {}, -1 },
        { "printingFromBackBtn", 22, {}, 9 },
        { "printingFromNextBtn", 22, [&] { choose(window.printFromLst, "UPS Website"); }, 23 },
        { "printingFromNextBtn", 22, [&] { choose(window.printFromLst, "Other Application"); }, 14 },
        { "printingFromNextBtn", 22, [&] { choose(window.printFromLst, "Other Website"); }, -1 },
        { "printingLabelTypeBackBtn", 23, {}, 22 },
        { "printingLabelTypeNextBtn", 23,
            [&] {
                choose(window.printFromLst, "UPS Website");
                window.printingFromNextBtn->click();
                choose(window.printTypeLst, "UPS Thermal");
            },
            13 },
        { "printingLabelTypeNextBtn", 23,
            [&] {
                choose(window.printFromLst, "UPS Website");
                window.printingFromNextBtn->click();
                choose(window.printTypeLst, "Other");
            },
            -1 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.button) + " from " + std::to_string(r.from) + " to " + std::to_string(r.to));
        UM::SetPrintSetDefaults();
        UM::printerVars.setText(QStringLiteral("Name"), QStringLiteral(" Shop Desk "));
        window.nameFld2->setText(QStringLiteral("stale"));
        window.PagePanel3->setValue(r.from);
        if (r.prepare)
            r.prepare();
        const int shownBefore = extraction.shown;
        auto* button = qobject_cast<QPushButton*>(window.control(QString::fromLatin1(r.button)));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->click();
        if (r.to < 0) {
            EXPECT_EQ(extraction.shown, shownBefore + 1);
            EXPECT_EQ(page(), r.from);
            EXPECT_TRUE(UM::printerVars.flag(QStringLiteral("extrac")));
            EXPECT_EQ(window.nameFld2->text(), " Shop Desk ");
        } else {
            EXPECT_EQ(extraction.shown, shownBefore);
            EXPECT_EQ(page(), r.to);
        }
        if (r.to == 13) {
            EXPECT_EQ(window.nameFld2->text(), " Shop Desk ");
        }
        if (r.to == 14) {
            EXPECT_FALSE(UM::printerVars.flag(QStringLiteral("extrac")));
            EXPECT_EQ(var("extracScale"), "100");
        }
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
}

// Next of the two list pages is enabled exactly while a row of its list is
// chosen, and a new list for another site starts with none chosen.
TEST_F(PresetPages, NextOnlyWhileARowIsChosen)
{
    window.PagePanel3->setValue(22);
    EXPECT_FALSE(window.printingFromNextBtn->isEnabled());
    EXPECT_FALSE(window.printingLabelTypeNextBtn->isEnabled());
    choose(window.printFromLst, "eBay Shipping");
    EXPECT_TRUE(window.printingFromNextBtn->isEnabled());
    window.printFromLst->clearSelection();
    EXPECT_FALSE(window.printingFromNextBtn->isEnabled());

    choose(window.printFromLst, "UPS Website");
    window.printingFromNextBtn->click();
    ASSERT_EQ(page(), 23);
    // The site's presets (letter case of the site ignored), then "Other".
    QStringList rows;
    for (int i = 0; i < window.printTypeLst->topLevelItemCount(); ++i)
        rows << window.printTypeLst->topLevelItem(i)->text(0);
    EXPECT_EQ(rows, (QStringList { "UPS", "UPS Thermal", "Other" }));
    EXPECT_FALSE(window.printingLabelTypeNextBtn->isEnabled());
    choose(window.printTypeLst, "UPS");
    EXPECT_TRUE(window.printingLabelTypeNextBtn->isEnabled());
    window.printTypeLst->clearSelection();
    EXPECT_FALSE(window.printingLabelTypeNextBtn->isEnabled());

    // Back and another site: its list, nothing chosen, Next off again.
    choose(window.printTypeLst, "UPS");
    window.printingLabelTypeBackBtn->click();
    choose(window.printFromLst, "eBay Shipping");
    window.printingFromNextBtn->click();
    EXPECT_EQ(window.printTypeLst->topLevelItemCount(), 2);
    EXPECT_TRUE(window.printTypeLst->selectedItems().isEmpty());
    EXPECT_FALSE(window.printingLabelTypeNextBtn->isEnabled());
}

// "Custom Setup" chooses the popup's last row even though the popup is
// hidden and disabled, moves it to 254 and opens the extraction window;
// another row moves it to 188 and opens nothing.
TEST_F(PresetPages, PresetPopupPlaceFollowsItsRow)
{
    window.PagePanel3->setValue(12);
    QComboBox* pop = window.extracPresetPop;
    EXPECT_FALSE(pop->isEnabled());
    EXPECT_EQ(leftInWindow(pop), 191);
    struct Step {
        std::function<void()> act;
        const char* row;
        int left;
        int windowsShown;
    };
    const QList<Step> steps {
        { [&] { window.customExtracBtn->click(); }, "Custom", 254, 1 },
        { [&] { pop->setCurrentIndex(1); }, "UPS", 188, 1 },
        { [&] { pop->setCurrentIndex(4); }, "ebay/PayPal USPS", 188, 1 },
        { [&] { window.customExtracBtn->click(); }, "Custom", 254, 2 },
        // Already on the custom row: the button still runs the row's handling.
        { [&] { window.customExtracBtn->click(); }, "Custom", 254, 3 },
        { [&] { pop->setCurrentIndex(0); }, "USPS", 188, 3 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.row);
        s.act();
        EXPECT_EQ(pop->currentText(), s.row);
        EXPECT_EQ(leftInWindow(pop), s.left);
        EXPECT_EQ(pop->mapTo(&window, QPoint()).y(), 160);
        EXPECT_EQ(extraction.shown, s.windowsShown);
        EXPECT_EQ(page(), 12);
    }
    EXPECT_TRUE(pop->isHidden());
}

// What Yes of page 21 and Next of pages 12 and 23 store.
TEST_F(PresetPages, KeysWrittenByThePresetChoices)
{
    const QStringList extractionKeys { "extracRot", "extracTop", "extracLeft", "extracScale", "extracWidth",
        "extracHeight", "extracRotation" };
    auto ints = [&] {
        QList<qint32> out;
        for (const QString& k : extractionKeys) {
            const SettingValue v = UM::printerVars.value(k);
            EXPECT_TRUE(v.isInt()) << k.toStdString();
            out << v.toInt();
        }
        return out;
    };

    // Page 12, a preset row: the stored preset of that name.
    window.PagePanel3->setValue(12);
    window.extracPresetPop->setCurrentIndex(1); // UPS
    window.nextBtn11->click();
    EXPECT_EQ(page(), 13);
    EXPECT_TRUE(UM::printerVars.flag(QStringLiteral("extrac")));
    EXPECT_EQ(ints(), (QList<qint32> { 90, 1200, -50, 95, 10160, 15240, 90 }));
    EXPECT_FALSE(UM::printerVars.hasKey(QStringLiteral("usingCourier")));

    // A row with no stored preset is refused and changes nothing.
    UM::SetPrintSetDefaults();
    window.PagePanel3->setValue(12);
    window.extracPresetPop->setCurrentIndex(3); // DPD
    window.nextBtn11->click();
    EXPECT_EQ(page(), 12);
    EXPECT_EQ(dialogs.messages, QStringList { "There is no stored extraction preset for DPD." });
    EXPECT_FALSE(UM::printerVars.flag(QStringLiteral("extrac")));
    EXPECT_FALSE(UM::printerVars.hasKey(QStringLiteral("extracRotation")));

    // A preset with a value its key cannot hold is refused whole.
    dialogs.messages.clear();
    window.extractions << preset("DPD Website", "DPD", 0, 0, 0, -100, 100, 100);
    window.nextBtn11->click();
    EXPECT_EQ(page(), 12);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.constFirst().contains("extracScale")) << dialogs.messages.constFirst().toStdString();
    EXPECT_EQ(var("extracScale"), "0");
    EXPECT_FALSE(UM::printerVars.flag(QStringLiteral("extrac")));

    // The custom row keeps what the extraction window stored.
    UM::printerVars.setText(QStringLiteral("extracRot"), QStringLiteral("180"));
    window.extracPresetPop->setCurrentIndex(5);
    window.nextBtn11->click();
    EXPECT_EQ(page(), 13);
    EXPECT_EQ(var("extracRot"), "180");
    EXPECT_FALSE(UM::printerVars.hasKey(QStringLiteral("extracRotation")));

    // Page 21: Yes is the Amazon mode; No is not.
    UM::SetPrintSetDefaults();
    window.PagePanel3->setValue(21);
    window.amazYesBtn->click();
    EXPECT_EQ(page(), 13);
    EXPECT_TRUE(UM::printerVars.flag(QStringLiteral("amazSpecial")));
    window.PagePanel3->setValue(21);
    window.amazNoBtn->click();
    EXPECT_FALSE(UM::printerVars.flag(QStringLiteral("amazSpecial")));

    // Page 23: the chosen label type's preset and its courier; "Other" has none.
    UM::SetPrintSetDefaults();
    window.PagePanel3->setValue(22);
    choose(window.printFromLst, "eBay Shipping");
    window.printingFromNextBtn->click();
    choose(window.printTypeLst, "ebay/PayPal USPS");
    window.printingLabelTypeNextBtn->click();
    EXPECT_EQ(page(), 13);
    EXPECT_EQ(ints(), (QList<qint32> { 270, 300, 400, 100, 10160, 15240, 270 }));
    EXPECT_EQ(var("usingCourier"), "eBay Shipping");
    window.PagePanel3->setValue(23);
    choose(window.printTypeLst, "Other");
    window.printingLabelTypeNextBtn->click();
    EXPECT_EQ(var("usingCourier"), "None");
}

// The courier logos: in the rows of the printing-from list whose text names
// a courier (30 high, centred, 5 from the top) and in the strip above the
// label types (its height less 10); a row without one keeps its text. The
// preview icon sits centred in the label-type list's second column.
TEST_F(PresetPages, LogosAndPreviewIconsAreDrawn)
{
    const QSize cell(286, 40);
    struct Row {
        const char* text;
        QPixmap logo;
    };
    const QList<Row> rows {
        { "UPS Website", Pictures::ups() },
        { "eBay Shipping", Pictures::ebay() },
        { "Amazon Seller", Pictures::amazon() },
        { "Other Website", QPixmap() },
        { "Other Application", QPixmap() },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const QList<QTreeWidgetItem*> found = window.printFromLst->findItems(r.text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        const int row = window.printFromLst->indexOfTopLevelItem(found.constFirst());
        bool handled = false;
        const QImage drawn = painted(
            cell, [&](QPainter* g, const QRect& c) { return window.printFromLst_CellTextPaint(g, c, row, 0); },
            &handled);
        EXPECT_EQ(handled, !r.logo.isNull());
        if (!r.logo.isNull()) {
            EXPECT_EQ(drawn, expectedLogo(cell, r.logo, 30, 5));
        }
    }

    // The chosen row shows its logo over the selection.
    window.resize(Window1::kWidth, 320);
    window.PagePanel3->setValue(22);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    choose(window.printFromLst, "UPS Website");
    const QTreeWidgetItem* chosen = window.printFromLst->currentItem();
    const QRect chosenRect = window.printFromLst->visualItemRect(chosen);
    const QImage shown = window.printFromLst->viewport()->grab(chosenRect).toImage();
    const QPixmap ups = Pictures::ups();
    const int logoWidth = qRound(ups.width() * 30.0 / ups.height());
    // The logo's place holds the logo's colours, not one flat highlight.
    const QImage logoPlace = shown.copy((chosenRect.width() - logoWidth) / 2, 5, logoWidth, 30);
    QSet<QRgb> colours;
    for (int y = 0; y < logoPlace.height(); ++y)
        for (int x = 0; x < logoPlace.width(); ++x)
            colours.insert(logoPlace.pixel(x, y));
    EXPECT_GE(colours.size(), 3);

    // The strip above the label types shows the chosen site's logo.
    window.printingFromNextBtn->click();
    ASSERT_EQ(page(), 23);
    Canvas* strip = window.selCourImg;
    const QImage stripShown = painted(strip->size(), [&](QPainter* g, const QRect&) {
        window.selCourImg_Paint(g);
        return true;
    });
    EXPECT_EQ(stripShown, expectedLogo(strip->size(), ups, strip->height() - 10, 5));

    // The preview icon: centred in column 2, the "on" icon for the chosen row.
    const QSize iconCell(30, 40);
    auto iconDrawn = [&](int row, int column, bool* handled) {
        return painted(
            iconCell, [&](QPainter* g, const QRect& c) { return window.printTypeLst_CellTextPaint(g, c, row, column); },
            handled);
    };
    auto centred = [&](const QPixmap& icon) {
        return painted(iconCell, [&](QPainter* g, const QRect& c) {
            g->drawPixmap((c.width() - icon.width()) / 2, (c.height() - icon.height()) / 2, icon);
            return true;
        });
    };
    bool handled = false;
    EXPECT_EQ(iconDrawn(0, 1, &handled), centred(Pictures::previewIco()));
    EXPECT_TRUE(handled);
    iconDrawn(0, 0, &handled);
    EXPECT_FALSE(handled); // the label type's own text
    choose(window.printTypeLst, "UPS");
    EXPECT_EQ(iconDrawn(0, 1, &handled), centred(Pictures::previewIcoOn()));
    EXPECT_EQ(iconDrawn(1, 1, &handled), centred(Pictures::previewIco()));
    window.close();
}

// The preview icon of a label type opens its preset's sample window; the
// row's text and the "Other" row open nothing. "Show Example" opens the
// example window.
TEST_F(PresetPages, PreviewAndExampleWindows)
{
    window.PagePanel3->setValue(22);
    choose(window.printFromLst, "UPS Website");
    window.printingFromNextBtn->click();
    EXPECT_FALSE(window.printTypeLst_CellClick(0, 0, 5, 5));
    EXPECT_TRUE(window.pre.isNull());
    EXPECT_FALSE(window.printTypeLst_CellClick(2, 1, 5, 5)); // "Other"
    EXPECT_TRUE(window.pre.isNull());
    window.printTypeLst_CellClick(1, 1, 5, 5);
    ASSERT_FALSE(window.pre.isNull());
    auto* preview = qobject_cast<prevWindow*>(window.pre.data());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), "UPS Thermal");
    EXPECT_FALSE(preview->hasPicture()); // the preset names no picture
    // A second click replaces the first window.
    const QPointer<QWidget> first = window.pre;
    window.extractions[0].image = QStringLiteral("usps.png");
    window.printTypeLst_CellClick(0, 1, 5, 5);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    preview = qobject_cast<prevWindow*>(window.pre.data());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->hasPicture());
    // A name that leaves the resources folder is no picture.
    window.extractions[0].image = QStringLiteral("../Resources/usps.png");
    window.printTypeLst_CellClick(0, 1, 5, 5);
    preview = qobject_cast<prevWindow*>(window.pre.data());
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->hasPicture());
    window.pre->close();

    window.PagePanel3->setValue(11);
    window.PushButton10->click();
    const QList<ExtractionExampleWindow*> examples = window.findChildren<ExtractionExampleWindow*>();
    ASSERT_EQ(examples.size(), 1);
    EXPECT_TRUE(examples.constFirst()->isVisible());
    EXPECT_EQ(examples.constFirst()->size(), QSize(775, 542));
    const QImage example = examples.constFirst()->exampleCanv->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = Pictures::extractionExample().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(example.copy(0, 2, 60, 60), picture.copy(0, 0, 60, 60));
    // Pressed again: the same window, not a second one.
    window.PushButton10->click();
    EXPECT_EQ(window.findChildren<ExtractionExampleWindow*>().size(), 1);
    EXPECT_EQ(window.PagePanel3->value(), 11);
}

// The hidden button's handler shows the advanced settings window and
// returns at once; the button stays hidden.
TEST(Window1AdvancedButton, ShowsTheWindowWithoutWaiting)
{
    UM::SetPrintSetDefaults();
    Window1 window;
    EXPECT_TRUE(window.advSettBtn->isHidden());
    EXPECT_EQ(advancedSettings::current(), nullptr);
    window.advSettBtn_Action(); // a modal run would wait here until the window closed
    advancedSettings* shown = advancedSettings::current();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(window.advSettBtn->isHidden());
    QPointer<advancedSettings> closed = shown;
    shown->cancelBtn->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
}

// Choosing a printer of the system's USB backend proposes its name.
TEST(Window1UsbTestPage, ChoosingAPrinterProposesItsName)
{
    UM::SetPrintSetDefaults();
    Window1 window;
    window.EditField3->setText(QStringLiteral("typed"));
    window.printerPop1->addItems({ QStringLiteral("Desk_2.0 - Using Apple Backend"), QStringLiteral("Back Office") });
    window.printerPop1->setCurrentIndex(0);
    EXPECT_EQ(window.EditField3->text(), "Desk20");
    window.printerPop1->setCurrentIndex(1);
    EXPECT_EQ(window.EditField3->text(), "Back Office");
}
