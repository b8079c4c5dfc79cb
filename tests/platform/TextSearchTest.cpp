#include "platform/TextSearch.h"

#include <QString>

#include <gtest/gtest.h>

// The quick search must find what QString's own letter-case-blind search finds.
TEST(TextSearch, FindsWhatQStringFindsIgnoringCase)
{
    const struct {
        QString text;
        QString needle;
        qsizetype from;
    } cases[] = {
        {"usb://x?SERIAL=9", "serial=", 0},
        {"serial=1 Serial=2", "serial=", 1},
        {"DefaultPageSize", "defaultpagesize", 0},  // letters only: no anchor
        {"*OpenUI *QUASISET", "*QuasiSet", 0},
        {"@!SIZES1 @!sizes2", "@!SIZES2", 0},
        {"aaa", "aa", 1},
        {"abc", "abcd", 0},                         // needle longer than the text
        {"abc", "b", 5},                            // from past the end
        {"abc", "B", -2},                           // counted from the end
        {"abc", "B", -1},
        {"abc", "B", -9},
        {"", "x", 0},
        {"(ZPL)", "(", 0},                          // no letter at all
        {QString::fromUtf8("serial=\u212A9"), "k", 0},        // Kelvin sign folds to k
        {QString::fromUtf8("DefaultPage\u017Fize"), "DefaultPageSize", 0},  // long s to s
        {QString::fromUtf8("a\u00C9b\u00E9c"), QString::fromUtf8("\u00E9"), 2},  // needle beyond ASCII
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextSearch::indexOfIgnoringCase(c.text, c.needle, c.from),
                  c.text.indexOf(c.needle, c.from, Qt::CaseInsensitive))
            << c.text.toStdString() << " / " << c.needle.toStdString() << " from " << c.from;
}
