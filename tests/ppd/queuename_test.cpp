// Queue names matched as the scheduler matches them: ASCII letters without
// regard to case, every other character exactly.
#include "QueueNamePairs.h"

#include "ppd/QueueName.h"

#include <gtest/gtest.h>

using namespace cv;

TEST(QueueNameMatch, FoldsAsciiLettersOnly)
{
    for (const test::QueueNamePair& pair : test::kQueueNamePairs) {
        SCOPED_TRACE(pair.what);
        const QString a = queueNameFor(QString::fromUtf8(pair.first));
        const QString b = queueNameFor(QString::fromUtf8(pair.second));
        ASSERT_NE(a, b);
        EXPECT_EQ(sameQueueName(a, b), pair.oneQueue);
        EXPECT_EQ(sameQueueName(b, a), pair.oneQueue);
        EXPECT_EQ(queueNameKey(a) == queueNameKey(b), pair.oneQueue);
        EXPECT_TRUE(sameQueueName(a, a));
        // A copy's file name stands for its queue's name.
        EXPECT_EQ(sameQueueName(a + ".PPD", b + ".ppd"), pair.oneQueue);
    }
    // Only A-Z change; the key of a name is the name with those lowered.
    EXPECT_EQ(queueNameKey(QString::fromUtf8("AZaz09_ÄΣǅİſ\u212A")), QString::fromUtf8("azaz09_ÄΣǅİſ\u212A"));
    EXPECT_EQ(queueNameKey(QStringLiteral("PPD")), QStringLiteral("ppd"));
    EXPECT_FALSE(sameQueueName(QStringLiteral("CaseQ"), QStringLiteral("CaseQ2")));
    EXPECT_FALSE(sameQueueName(QStringLiteral("CaseQ"), QString()));
    EXPECT_TRUE(sameQueueName(QString(), QString()));
}
