#include "discovery/ReachabilityCheck.h"

#include <gtest/gtest.h>

#include <QList>

using namespace cv;

TEST(Reachability, PacketsReceivedFromThePingSummary)
{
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
        EXPECT_EQ(modelNameOf(c.reply, [&] { ++fields; }), c.name) << c.reply.toStdString();
        EXPECT_EQ(fields, c.fields) << c.reply.toStdString();
    }
}
