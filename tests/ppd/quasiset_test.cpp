// The settings record as QuasiSet lines and as a settings file.
#include "PpdTestSupport.h"

#include "ppd/PpdReadBack.h"
#include "ppd/QuasiSet.h"

#include <gtest/gtest.h>

using namespace cv;
using namespace cv::ppd;
using namespace cv::test::ppd;

namespace {

// The line end and the quote are arguments of the writers, so the tests pass their own and do not
// depend on global state.
const QString CR = QStringLiteral("\r");
const QString Q = QStringLiteral("\"");

// A pair "k<n>=xxx;" of exactly `length` characters.
void addPair(PrinterVars& v, int n, int length)
{
    // The key has three characters for n below 100, and the 2 taken off below stands for the
    // equals sign and the semicolon. A length of 200 therefore gives 195 times x.
    const QString key = QStringLiteral("k%1").arg(n, 2, 10, QLatin1Char('0'));
    v.setText(key, QString(length - key.size() - 2, QLatin1Char('x')));
}

QStringList chunkLines(const QString& text)
{
    // Every line ends with CR, so the split leaves one empty piece at the end. It is checked
    // before it is dropped; otherwise an unfinished last line would vanish unnoticed.
    QStringList out = text.split(CR);
    EXPECT_TRUE(out.last().isEmpty());
    out.removeLast();
    return out;
}

} // namespace

TEST(QuasiSet, LinesOfASmallRecord)
{
    PrinterVars v;
    v.setText(QStringLiteral("Connection"), QStringLiteral("USB"));
    v.setFlag(QStringLiteral("Ribbon"), false);
    v.setInt(QStringLiteral("over"), -3);
    v.setText(QStringLiteral("Name"), QString());
    v.setText(QString(), QStringLiteral("never written"));
    // Pairs keep the order in which they were set, and an empty value still writes its key. The
    // pair with the empty key is left out.
    EXPECT_EQ(quasiSetLines(v, CR, Q), QStringLiteral("*QuasiSet0: \"Connection=USB;Ribbon=False;over=-3;Name=;\"\r"));

    PrinterVars onlyEmptyKey;
    onlyEmptyKey.setText(QString(), QStringLiteral("x"));
    // A record with nothing to write still gives chunk 0, with empty quotes.
    EXPECT_EQ(quasiSetLines(onlyEmptyKey, CR, Q), QStringLiteral("*QuasiSet0: \"\"\r"));
    EXPECT_EQ(quasiSetLines(PrinterVars(), CR, Q), QStringLiteral("*QuasiSet0: \"\"\r"));
}

TEST(QuasiSet, ChunkBoundaries)
{
    // 200 + 39 + 16 = 255 joins the chunk; 200 + 40 + 16 = 256 starts a new one.
    for (const auto& [second, chunks] : { std::pair { 39, 1 }, std::pair { 40, 2 } }) {
        PrinterVars v;
        addPair(v, 1, 200);
        addPair(v, 2, second);
        // With 39 the one line is 253 characters long. With 40 the second pair moves to a line of
        // its own.
        const QStringList l = chunkLines(quasiSetLines(v, CR, Q));
        EXPECT_EQ(l.size(), chunks) << second;
        for (const QString& line : l)
            EXPECT_LE(line.size(), 255);
    }
    // Pairs of 239 characters fill a line each; a first pair of 240 leaves chunk 0 empty.
    PrinterVars full;
    addPair(full, 1, 239);
    addPair(full, 2, 239);
    const QStringList l = chunkLines(quasiSetLines(full, CR, Q));
    ASSERT_EQ(l.size(), 2);
    // The sum is the word *QuasiSet, one digit, the colon and space, the opening quote, the pair
    // and the closing quote: 253 characters without the CR.
    EXPECT_EQ(l.at(0).size(), 9 + 1 + 2 + 1 + 239 + 1);
    PrinterVars tooLong;
    // 240 + 16 = 256 is over the limit even for an empty chunk, so the pair moves on to chunk 1
    // and is written there alone.
    addPair(tooLong, 1, 240);
    const QStringList t = chunkLines(quasiSetLines(tooLong, CR, Q));
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t.at(0), QStringLiteral("*QuasiSet0: \"\""));
    // ...which the PPD writer and the settings file refuse, naming the key.
    EXPECT_TRUE(quasiSetProblem(tooLong).contains(QLatin1String("\"k01\"")));
    EXPECT_TRUE(quasiSetProblem(full).isEmpty());
}

TEST(QuasiSet, TenAndMoreChunksReadBack)
{
    PrinterVars v;
    for (int n = 0; n < 24; ++n)
        addPair(v, n, 110); // two pairs per chunk: 12 chunks
    const QString text = quasiSetLines(v, CR, Q);
    const QStringList l = chunkLines(text);
    ASSERT_EQ(l.size(), 12);
    // From chunk 10 on the number has two digits. A reader that took one digit, or sorted the
    // lines as text, would lose or reorder pairs, which the comparison by position below would
    // show.
    EXPECT_TRUE(l.at(10).startsWith(QLatin1String("*QuasiSet10: \"")));
    EXPECT_TRUE(l.at(11).startsWith(QLatin1String("*QuasiSet11: \"")));

    const SettingsText back = parseSettingsText(text, false);
    ASSERT_EQ(back.settings.size(), 24);
    for (int n = 0; n < 24; ++n) {
        EXPECT_EQ(back.settings.at(n).first, v.keyAt(n));
        EXPECT_EQ(back.settings.at(n).second, v.text(v.keyAt(n)));
    }
}

TEST(QuasiSet, RefusedCharacters)
{
    // A semicolon ends a pair, a quote ends the quoted text, and CR or LF ends the line, so a
    // value holding one of them could not be read back whole.
    for (const QString& bad : { QStringLiteral("a;b"), QStringLiteral("a\"b"), QStringLiteral("a\rb"),
             QStringLiteral("a\nb"), QString(QChar(0x01)), QString(QChar(0x7f)) }) {
        PrinterVars v;
        v.setText(QStringLiteral("Location"), bad);
        EXPECT_TRUE(quasiSetProblem(v).contains(QLatin1String("\"Location\""))) << bad.toStdString();
    }
    PrinterVars key;
    // Pairs are split at the first equals sign, so this one would come back as key a with the
    // value b=x.
    key.setText(QStringLiteral("a=b"), QStringLiteral("x"));
    EXPECT_FALSE(quasiSetProblem(key).isEmpty());
    PrinterVars fine;
    // Further equals signs in a value do no harm, because the split happens at the first one,
    // after the key.
    fine.setText(QStringLiteral("Backend"), QStringLiteral("cusb://Zebra/LP?serial=1&x=a=b|c,d: e"));
    EXPECT_TRUE(quasiSetProblem(fine).isEmpty());
}

TEST(SettingsFile, Layout)
{
    PrinterVars v;
    v.setText(QStringLiteral("Name"), QStringLiteral("Desk"));
    const QList<LabelSize> sizes { LabelSize(QStringLiteral("Big label"), 4, 6, false),
        LabelSize(QStringLiteral("Metric"), 100, 150, true) };
    QString error;
    const QString text = settingsFileText(v, sizes, CR, Q, &error);
    EXPECT_TRUE(error.isEmpty());
    // Sizes are written in inches whatever unit they were given in: 100 / 25.4 = 3.93700787401575,
    // with 15 significant digits.
    EXPECT_EQ(text,
        QStringLiteral("*QuasiSet0: \"Name=Desk;\"\r\r\rBig label!-!4!-!6\r"
                       "Metric!-!3.93700787401575!-!5.90551181102362\r"));
    // Without sizes the two blank lines after the settings line are still written.
    EXPECT_EQ(settingsFileText(v, {}, CR, Q), QStringLiteral("*QuasiSet0: \"Name=Desk;\"\r\r\r"));

    // The separator inside a name would make the reader end the name at a and take b for the
    // width. The whole text is refused, not just this size.
    EXPECT_TRUE(settingsFileText(v, { LabelSize(QStringLiteral("a!-!b"), 1, 1, false) }, CR, Q, &error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("a!-!b")));
}

TEST(SettingsFile, ReadsSizesAndLineEnds)
{
    // The body mixes in lines that are not well formed: a pair without an equals sign, a line of
    // blanks, a size without a height and a decimal comma.
    const QString body = QStringLiteral("*QuasiSet0: \"Name=Desk;Value=a=b;NoEquals;\"\r\r\r"
                                        "Big label!-!4!-!6\r   \rHalf!-!2\rComma!-!1,5!-!2\r");
    // replace changes its string in place, so each variant starts from a copy of body.
    for (const QString& text :
        { body, QString(body).replace(CR, QStringLiteral("\n")), QString(body).replace(CR, QStringLiteral("\r\n")) }) {
        const SettingsText s = parseSettingsText(text, true);
        ASSERT_EQ(s.settings.size(), 3);
        EXPECT_EQ(s.settings.at(1), (QPair<QString, QString> { QStringLiteral("Value"), QStringLiteral("a=b") }));
        EXPECT_EQ(s.settings.at(2), (QPair<QString, QString> { QStringLiteral("NoEquals"), QString() }));
        // Four lines follow the settings, but the one made of blanks is skipped.
        ASSERT_EQ(s.sizes.size(), 3);
        EXPECT_EQ(s.sizes.at(0).Name(), QStringLiteral("Big label"));
        EXPECT_DOUBLE_EQ(s.sizes.at(0).WidthInches(), 4);
        EXPECT_DOUBLE_EQ(s.sizes.at(0).HeightInches(), 6);
        // A missing height reads as 0, and the size is kept.
        EXPECT_DOUBLE_EQ(s.sizes.at(1).HeightInches(), 0);
        EXPECT_DOUBLE_EQ(s.sizes.at(2).WidthInches(), 1.5);
        // The size lines do not mark a default, so the index stays at -1.
        EXPECT_EQ(s.defaultSizeIndex, -1);
    }
    EXPECT_TRUE(parseSettingsText(QStringLiteral("*QuasiSet0: \"a=1;\"\r\r\r"), true).sizes.isEmpty());
    // A line without quotes changes nothing.
    EXPECT_TRUE(parseSettingsText(QStringLiteral("*QuasiSet0: a=1;\r"), true).settings.isEmpty());
}
