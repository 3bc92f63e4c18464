/*
 * Feeds literal texts to two readers: one takes the received count out of a ping summary, the
 * other takes a printer's model name out of an SNMP reply. The second also gets the edition's
 * make, which decides the names it may return, and a callback that it runs once for each field
 * after the first. The tests count those calls alongside the returned name. The last test puts the
 * same replies to each edition the test helpers list, and its expectations split three ways by
 * make.
 */
#include "discovery/ReachabilityCheck.h"

#include "Editions.h"

#include <gtest/gtest.h>

#include <QList>

using namespace cv;

TEST(Reachability, PacketsReceivedFromThePingSummary)
{
    // The number has to be the one next to "received": the third text gives 12 and not 3, even
    // without a blank after the comma. Text without such a count gives 0, the same as a lost
    // packet.
    const QList<QPair<QString, int>> cases {
        { "1 packets transmitted, 1 received, 0% packet loss, time 0ms", 1 },
        { "1 packets transmitted, 0 received, 100% packet loss, time 0ms", 0 },
        { "3 packets transmitted,12 received", 12 },
        { "ping: nosuchhost: Name or service not known", 0 },
        { "transmitted, many", 0 },
        { "", 0 },
    };
    for (const auto& [output, received] : cases)
        EXPECT_EQ(pingPacketsReceived(output), received) << output.toStdString();
}

TEST(Reachability, ModelNameFromTheSnmpReply)
{
    struct Case {
        QString reply;
        std::optional<QString> name;
        int fields;
    };
    // Fields are split at semicolons, so the closing quote after the last one counts too: the
    // first reply has five pieces, and without the first piece four calls remain. Calls go on
    // after the model is found. The name ends at a second colon, hence "GK420d" without "rev2".
    // "MODELS" has no colon and gives an empty name, which differs from no name at all.
    const QList<Case> cases {
        { "hp.2.3.9.1.1.7.0 = STRING: \"MFG:Corvantis;CMD:ZPL;MODEL:Kestrove 4;CLS:PRINTER;\"", "Kestrove 4", 4 },
        { "x = STRING: \"MFG:Zebra;model:GK420d:rev2;\"", "GK420d", 2 },
        // The first field is the object's name, never a model.
        { "MODEL:first;CMD:ZPL", std::nullopt, 1 },
        { "x = STRING: \"MFG:Zebra\"", std::nullopt, 0 },
        { "a;MODELS;b", "", 2 },
    };
    for (const Case& c : cases) {
        int fields = 0;
        // "Datamax" is neither of the two makes with naming rules of their own, so the field's
        // text comes back unchanged.
        EXPECT_EQ(modelNameOf(c.reply, QStringLiteral("Datamax"), [&] { ++fields; }), c.name) << c.reply.toStdString();
        EXPECT_EQ(fields, c.fields) << c.reply.toStdString();
    }
}

// The maker's own editions name only their own printers, by the maker's
// names, and leave the name alone for any other model; every other edition
// takes the model field's text.
TEST(Reachability, ModelNameOfEveryEdition)
{
    const QString tsc = QStringLiteral("x = STRING: \"MFG:TSC;MODEL:TTP245C Plus;\"");
    const QString lowerTsc = QStringLiteral("x = STRING: \"mfg:tsc;model:ttp245c;\"");
    const QString metapace42 = QStringLiteral("x = STRING: \"MFG:Metapace;MODEL:METAPACE L-42DT;\"");
    const QString metapace43 = QStringLiteral("x = STRING: \"MFG:Metapace;MODEL:METAPACE L-43;\"");
    const QString metapace41 = QStringLiteral("x = STRING: \"MFG:Metapace;MODEL:METAPACE L-41;\"");
    const QString zebra = QStringLiteral("x = STRING: \"MFG:Zebra;MODEL:GK420d;\"");
    // Not a model field, though it names the printer.
    const QString described = QStringLiteral("x = STRING: \"MFG:TSC;DES:TTP245C;MODEL:other;\"");
    using Name = std::optional<QString>;
    for (const QString& edition : test::buildEditions()) {
        const QString make = test::editionData(edition, false).make;
        SCOPED_TRACE(make.toStdString());
        const bool corvantis = make == QLatin1String("Corvantis");
        const bool kestrove5 = make == QLatin1String("Kestrove 5");
        if (corvantis) {
            EXPECT_EQ(modelNameOf(tsc, make), Name("Kestrove 4"));
            EXPECT_EQ(modelNameOf(lowerTsc, make), Name("Kestrove 4"));
            EXPECT_EQ(modelNameOf(metapace42, make), std::nullopt);
            EXPECT_EQ(modelNameOf(zebra, make), std::nullopt);
            EXPECT_EQ(modelNameOf(described, make), std::nullopt);
        } else if (kestrove5) {
            EXPECT_EQ(modelNameOf(metapace42, make), Name("Kestrove 5"));
            EXPECT_EQ(modelNameOf(metapace43, make), Name("Kestrove 5"));
            EXPECT_EQ(modelNameOf(metapace41, make), std::nullopt);
            EXPECT_EQ(modelNameOf(tsc, make), std::nullopt);
            EXPECT_EQ(modelNameOf(zebra, make), std::nullopt);
        } else {
            EXPECT_EQ(modelNameOf(tsc, make), Name("TTP245C Plus"));
            EXPECT_EQ(modelNameOf(metapace42, make), Name("METAPACE L-42DT"));
            EXPECT_EQ(modelNameOf(zebra, make), Name("GK420d"));
            EXPECT_EQ(modelNameOf(described, make), Name("other"));
        }
        // Every field is yielded for, whatever the edition names.
        int fields = 0;
        // The returned name is dropped, as only the calls matter here. The two fields are the
        // model and the closing quote.
        modelNameOf(metapace42, make, [&] { ++fields; });
        EXPECT_EQ(fields, 2);
    }
}
