#include "pockets/ItemName.h"

#include <gtest/gtest.h>

using namespace kestrane;
using namespace std::string_literals;

TEST(ItemName, LinksAreNamedAfterTheirHostAndTextsAfterTheirHeadline)
{
    EXPECT_EQ(linkItemName("https://user:secret@www.Example.org:8443/page.html?x=1"), "www.Example.org.webloc");
    EXPECT_EQ(linkItemName("mailto:someone@example.com"), "Link.webloc");
    EXPECT_EQ(textItemName("  Shopping list  \neggs"), "Shopping list.txt");
    EXPECT_EQ(textItemName("     "), "Text.txt");
}

TEST(ItemName, EveryNameIsAUsableFileName)
{
    EXPECT_EQ(textItemName("a\0b"s), "a-b.txt");
    EXPECT_EQ(safeFileName("..", ""), "--");
    EXPECT_EQ(safeFileName(".", ""), "-");
    EXPECT_EQ(safeFileName("", ""), "-");
    EXPECT_EQ(safeFileName("a/b", "/x"), "a-b-x");

    EXPECT_EQ(linkItemName("https://" + std::string(300, 'h') + "/"), std::string(248, 'h') + ".webloc");

    // 24 characters of a hundred combining marks each: far over the limit in bytes.
    std::string heavy;
    for (int i = 0; i < 24; ++i) {
        heavy += 'a';
        for (int mark = 0; mark < 100; ++mark)
            heavy += "\u0301";
    }
    EXPECT_EQ(textItemName(heavy), heavy.substr(0, 201) + ".txt");
}
