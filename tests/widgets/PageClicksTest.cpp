/*
 * Checks the rule for dropping a press: only the second press of a double click that lands on
 * another page is dropped. Each case is compared with a first press at time 1000 at (380, 280) on
 * page 3, using 400 and 5 as limits.
 */
#include "widgets/PageClicks.h"

#include <gtest/gtest.h>

namespace {

TEST(PageClicks, OnlyADoubleClicksSecondPressOnAnotherPageIsDropped)
{
    const PageClicks::Press first{1000, {380, 280}, 3};
    const struct {
        const char *what;
        PageClicks::Press press;
        bool dropped;
    } cases[] = {
        {"second press of a double click, after a page change", {1150, {381, 279}, 4}, true},
        {"at the very time of the first", {1000, {380, 280}, 5}, true},
        {"a double click on the same page", {1150, {380, 280}, 3}, false},
        {"later than a double click", {1401, {380, 280}, 4}, false},
        {"elsewhere on the new page", {1150, {200, 280}, 4}, false},
        {"earlier than the first", {999, {380, 280}, 4}, false},
    };
    // By the cases, 1150 is close enough to 1000 but 1401 is not, and moving x by 180 is too far.
    for (const auto &c : cases)
        EXPECT_EQ(PageClicks::secondPressOnAnotherPage(first, c.press, 400, 5), c.dropped) << c.what;
}

} // namespace
