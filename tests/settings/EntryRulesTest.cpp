// The rules of the queue names and paths a user types or CUPS lists.
#include "settings/EntryRules.h"

#include <gtest/gtest.h>

namespace {

// cupsdisable, cupsenable and lpstat read a name starting with "-" as options and take
// no "--": cupsdisable -hx pauses nothing and exits 0.
TEST(QueueRule, ACupsQueueNameStartsWithNoDash)
{
    const struct {
        QString name;
        bool ok;
    } cases[] = {
        {"Desk20", true},  {"q-x", true},         {"50%off", true},         {"Dr\u00fccker", true},
        {"-hx", false},    {"-", false},          {"--", false},            {"", false},
        {QString(127, u'q'), true},               {QString(128, u'q'), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QueueRule::isCupsQueueName(c.name), c.ok) << c.name.toStdString();
}

TEST(QueueRule, TheNetworkFormTakesAQueuePathAndBlanksRoundTheAddress)
{
    const QString refused = QString::fromLatin1(QueueRule::kInvalidQueue);
    const struct {
        const char *address;
        QString queue;
        QString problem;
    } cases[] = {
        {" 127.0.0.1:9100 ", "9100", ""},
        {"192.0.2.10", "50%off", ""},
        {"192.0.2.10", "ipp/print", ""},
        {"192.0.2.10", "printers/Dr\u00fccker", ""},
        {"192.0.2.10", "-x", ""},   // a URI's path, never an argument of its own
        {"192.0.2.10", "/ipp", refused},
        {"192.0.2.10", "ipp/", refused},
        {"192.0.2.10", "ipp//print", refused},
        {"192.0.2.10", "ipp print", refused},
        {"192.0.2.10", "ipp?x", refused},
        {"192.0.2.10", "ipp#x", refused},
        {"192.0.2.10", QString(127, u'q'), ""},
        {"192.0.2.10", QString(128, u'q'), refused},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NetworkFormRule::problem(QString::fromUtf8(c.address), false, c.queue), c.problem)
            << c.address << " " << c.queue.toStdString();
}

TEST(QueueRule, AQueuePathIsPercentEncodedForTheDeviceUri)
{
    const struct {
        const char *path;
        const char *uri;
    } cases[] = {
        {"ipp/print", "ipp/print"},
        {"50%off", "50%25off"},
        {"Dr\u00fccker", "Dr%C3%BCcker"},
        {"a<b>[c]{d}|e^f`g", "a%3Cb%3E%5Bc%5D%7Bd%7D%7Ce%5Ef%60g"},
        {"q-x_1.2~", "q-x_1.2~"},
        {"a:b@c!$&()*+,=", "a:b@c!$&()*+,="},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QueueRule::uriPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.uri)) << c.path;
}

} // namespace
