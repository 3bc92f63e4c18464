// The test print's two sheets: the label-size question and the sample
// document chooser. With CV_SCREENSHOT_DIR set, pictures of both are written.
#include "queue/ui/sizeWin.h"
#include "settings/UtilityMod.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Without CV_SCREENSHOT_DIR it returns before the widget is shown, so that run needs no exposed
// window. A failed ASSERT here leaves only this helper; the calling test goes on.
void shoot(QWidget* widget, const char* file)
{
    const QString folder = qEnvironmentVariable("CV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    EXPECT_TRUE(widget->grab().save(QDir(folder).filePath(QString::fromLatin1(file))));
}

// The path the next browse gets. It lives outside the function because the chooser's parameters
// have no place for it, so set it before each browseBtn_Action().
QString g_next;
QString scriptedChooser(QWidget*, const QString&)
{
    return g_next;
}

} // namespace

TEST(SizeWin, RowsTextsAndAnswers)
{
    const QStringList rows { "Label 4 x 6 inches 101.6 x 152.4 mm Test Label",
        "Label 2 x 1 inches 50.8 x 25.4 mm Test Label" };
    {
        cv::sizeWin w(rows);
        EXPECT_EQ(w.size(), QSize(670, 176));
        EXPECT_EQ(w.Label2->text(), "Select Current Label Size");
        EXPECT_EQ(w.mainLbl->text(),
            "Please select the type of test label you wish to print from the popup and\nclick the print button.");
        EXPECT_EQ(w.sizesPop->currentIndex(), 0);
        EXPECT_EQ(w.sizesPop->itemText(1), rows.at(1));
        w.cancelBtn->setVisible(false);
        shoot(&w, "sizeWin.png");
        // Row 0 is still current, so the answer is its index as text, "0", not the row's label.
        QTest::mouseClick(w.doneBtn, Qt::LeftButton);
        EXPECT_EQ(w.response, "0");
    }
    {
        cv::sizeWin w(rows);
        w.sizesPop->setCurrentIndex(1);
        w.doneBtn_Action();
        EXPECT_EQ(w.response, "1");
    }
    {
        // Escape and the close box answer nothing, so nothing is printed.
        cv::sizeWin w(rows);
        w.show();
        QTest::keyClick(&w, Qt::Key_Escape);
        // Empty has to stay distinct from "0", which is the answer for the first row.
        EXPECT_TRUE(w.response.isEmpty());
        cv::sizeWin c(rows);
        c.show();
        c.close();
        EXPECT_TRUE(c.response.isEmpty());
    }
}

TEST(PdfSelect, BrowseSetsTheSampleAndAFreshSheetIsEmpty)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("label one.jpeg");
    const QString second = dir.filePath("label.pdf");
    // One byte is enough: the sheet takes a chosen file that exists, whatever it holds. The first
    // name also has a space, which must come through unchanged.
    for (const QString& f : { first, second }) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The sample is static state that outlives a sheet, so a leftover value would break the check
    // after the cancelled browse.
    cv::UtilityMod::extractionImage.clear();
    cv::pdfSelect::setChooser(&scriptedChooser);
    EXPECT_TRUE(cv::pdfSelect::fileFilter().contains("*.jpeg"));
    {
        cv::pdfSelect sheet;
        EXPECT_EQ(sheet.size(), QSize(528, 146));
        EXPECT_EQ(sheet.locFld->placeholderText(), "Click the browse button to select the file.");
        EXPECT_TRUE(sheet.locFld->isReadOnly());
        shoot(&sheet, "pdfSelect.png");

        g_next.clear(); // a cancelled dialog changes nothing
        sheet.browseBtn_Action();
        EXPECT_TRUE(cv::UtilityMod::extractionImage.isEmpty());
        g_next = first;
        sheet.browseBtn_Action();
        EXPECT_EQ(cv::UtilityMod::extractionImage, first);
        // The field shows the path with the platform's separators, while extractionImage keeps the
        // chooser's own form.
        EXPECT_EQ(sheet.locFld->text(), QDir::toNativeSeparators(first));
        g_next = second;
        sheet.browseBtn_Action();
        EXPECT_EQ(cv::UtilityMod::extractionImage, second);
        // This file was never created, so the path is not empty but leads nowhere, and the earlier
        // choice stays.
        g_next = dir.filePath("gone.png");
        sheet.browseBtn_Action();
        EXPECT_EQ(cv::UtilityMod::extractionImage, second);
        QTest::mouseClick(sheet.printBtn, Qt::LeftButton);
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
    }
    // extractionImage still holds the second file here, so the empty field shows that a new sheet
    // does not fill itself from it.
    cv::pdfSelect fresh;
    EXPECT_TRUE(fresh.locFld->text().isEmpty());
    // Chooser and sample are both static; reset them so that later tests in this process do not
    // inherit them.
    cv::pdfSelect::setChooser(nullptr);
    cv::UtilityMod::extractionImage.clear();
}
