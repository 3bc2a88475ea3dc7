#include "pockets/ItemName.h"
#include "pockets/Webloc.h"

#include <gtest/gtest.h>

using namespace kestrane;
using namespace std::string_literals;

namespace {
std::string documentFor(const std::string& escapedString)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
           "<dict>\n"
           "\t<key>URL</key>\n"
           "\t<string>"
        + escapedString
        + "</string>\n"
          "</dict>\n"
          "</plist>\n";
}
} // namespace

TEST(Webloc, HoldsTheUrlEscapedForXml)
{
    EXPECT_EQ(weblocDocument("https://example.com/find?q=a&b<c>d\"e'f"),
              documentFor("https://example.com/find?q=a&amp;b&lt;c&gt;d&quot;e&apos;f"));
    EXPECT_EQ(weblocDocument("https://example.com/caf\u00E9"), documentFor("https://example.com/caf\u00E9"));
    // XML cannot carry these at all; percent-encoded, the link still means the same.
    EXPECT_EQ(weblocDocument("https://h/a\tb\0c\x7F" "d\xFF"s), documentFor("https://h/a%09b%00c%7Fd%FF"));
    EXPECT_EQ(weblocDocument("https://h/\uFFFF\uFFFD"), documentFor("https://h/%EF%BF%BF\uFFFD"));
}

TEST(ItemName, LinksAreNamedAfterTheirHost)
{
    EXPECT_EQ(linkItemName("https://user:secret@www.Example.org:8443/page.html?x=1"), "www.Example.org.webloc");
    EXPECT_EQ(linkItemName("mailto:someone@example.com"), "Link.webloc");
    EXPECT_EQ(linkItemName("not a url at all"), "Link.webloc");
}

TEST(ItemName, TextsAreNamedAfterTheirHeadline)
{
    EXPECT_EQ(textItemName("  Shopping list  \neggs"), "Shopping list.txt");
    EXPECT_EQ(textItemName("abcdefghijklmnopqrstuvwxyz0123"), "abcdefghijklmnopqrstuvwx\u2026.txt");
    EXPECT_EQ(textItemName("either/or"), "either-or.txt");
    EXPECT_EQ(textItemName("     "), "Text.txt");
    EXPECT_EQ(imageItemName, "Image.png");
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
