// Access keys chosen for sibling menu items, and the pictures of the image lists.
#include "AccessKeys.h"
#include "ImageLists.h"

#include <gtest/gtest.h>

#include <QSet>

using commands::withAccessKeys;
using commands::withoutAccessKey;

namespace
{

// The marked character of a text, folded, or an empty string.
QString markedKey(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] == QLatin1Char('&')) {
                ++i;
                continue;
            }
            return QString(text[i + 1]).toCaseFolded();
        }
    }
    return {};
}

} // namespace

TEST(AccessKeys, SiblingsGetDistinctKeysAndCaptionsStayIntact)
{
    struct Case {
        QStringList captions;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        // Word starts first; a later sibling moves on to a free letter.
        {{"Nowy", "Otwórz", "Otwórz ponownie jako ...", "-", "Zapisz", "Zapisz jako..."},
         {"&Nowy", "&Otwórz", "Otwórz &ponownie jako ...", "-", "&Zapisz", "Zapisz &jako..."}},
        // Tags: the letter after "<" starts a word; upper and lower case clash.
        {{"<h1> </h1>", "<h2> </h2>", "<H3>"}, {"<&h1> </h1>", "<h&2> </h2>", "<H&3>"}},
        // Polish letters are letters; the case of a Polish letter folds too.
        {{"Łza", "łódź"}, {"&Łza", "ł&ódź"}},
        // No free letter or digit: no mark. An "&" in a caption is doubled.
        {{"ab", "ba", "a b", "-+-", "R&D"}, {"&ab", "&ba", "a b", "-+-", "&R&&D"}},
    };
    for (const Case& c : cases) {
        const QStringList got = withAccessKeys(c.captions);
        EXPECT_EQ(got, c.expected) << c.captions.join('|').toStdString();
        for (int i = 0; i < got.size(); ++i)
            EXPECT_EQ(withoutAccessKey(got[i]), c.captions[i]);
    }
}

TEST(AccessKeys, ManySiblingsNeverRepeatAKey)
{
    QStringList captions;
    for (int i = 0; i < 40; ++i)
        captions << QStringLiteral("Pozycja %1").arg(i);
    QSet<QString> seen;
    for (const QString& text : withAccessKeys(captions)) {
        const QString key = markedKey(text);
        if (key.isEmpty()) continue;
        EXPECT_FALSE(seen.contains(key)) << text.toStdString();
        seen.insert(key);
    }
    EXPECT_GE(seen.size(), 15); // p o z y c j a and the ten digits, less clashes
}

TEST(ImageLists, EveryPictureRendersAt16AndNothingOutsideTheList)
{
    for (int i = 0; i < images::kImageList2Count; ++i) {
        const QIcon icon = images::imageList2(i);
        ASSERT_FALSE(icon.isNull()) << "ImageList2 " << i;
        const QImage image = icon.pixmap(QSize(16, 16), 1.0).toImage();
        EXPECT_EQ(image.size(), QSize(16, 16));
        int inked = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                inked += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(inked, 30) << "ImageList2 " << i << " is nearly empty";
    }
    for (int i = 0; i < images::kImageList1Count; ++i)
        EXPECT_FALSE(images::imageList1(i).isNull()) << "ImageList1 " << i;
    EXPECT_TRUE(images::imageList2(20).isNull());
    EXPECT_TRUE(images::imageList2(-1).isNull());
    EXPECT_TRUE(images::imageList1(2).isNull());
}
