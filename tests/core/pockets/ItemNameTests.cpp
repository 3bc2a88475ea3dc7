#include "pockets/ItemName.h"

#include <gtest/gtest.h>

using namespace kestrane;
using namespace std::string_literals;

TEST(ItemName, LinksAreNamedAfterTheirHostAndTextsAfterTheirHeadline)
{
    EXPECT_EQ(linkItemName("https://user:secret@www.Example.org:8443/page.html?x=1"), "www.Example.org.webloc");
    EXPECT_EQ(linkItemName("mailto:someone@example.com"), "Link.webloc");
    EXPECT_EQ(linkItemName("not a url at all"), "Link.webloc");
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

    const std::string longName = linkItemName("https://" + std::string(300, 'h') + "/");
    EXPECT_EQ(longName, std::string(248, 'h') + ".webloc");

    // 24 characters of a hundred combining marks each: far over the limit in bytes.
    std::string heavy;
    for (int i = 0; i < 24; ++i) {
        heavy += 'a';
        for (int mark = 0; mark < 100; ++mark)
            heavy += "\u0301";
    }
    const std::string cut = textItemName(heavy);
    EXPECT_LE(cut.size(), 255u);
    EXPECT_TRUE(cut.ends_with(".txt"));
    EXPECT_EQ(cut, heavy.substr(0, 201) + ".txt");
}
