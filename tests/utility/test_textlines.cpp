#include "TextLines.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace
{

QStringList split(const QString& text)
{
    std::vector<CString> lines;
    SplitTextLines(text, lines);
    QStringList out;
    for (const CString& l : lines) {
        // The writer takes each line by its zero-terminated units.
        EXPECT_EQ(std::char_traits<char16_t>::length(l.GetString()), static_cast<std::size_t>(l.GetLength()));
        out << l.toQString();
    }
    return out;
}

TEST(TextLinesTest, CutsAtEachKindOfLineEndAndKeepsEveryOtherUnit)
{
    const QString bom(QChar(0xFEFF));
    const struct {
        const char* name;
        QString text;
        QStringList lines;
    } cases[] = {
        {"empty", "", {""}},
        {"one line", "abc", {"abc"}},
        {"CR LF at the end", "a\r\n", {"a", ""}},
        {"each kind", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"LF then CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"CR then CR LF", "\r\r\n", {"", "", ""}},
        {"empty lines between", "a\r\n\r\n\nb", {"a", "", "", "b"}},
        {"marks kept at the start and at line starts",
         bom + "a\r\n" + bom + bom + "b" + bom,
         {bom + "a", bom + bom + "b" + bom}},
        {"other separators are text",
         QString::fromUtf16(u"a\u2028b\u2029c\u0085d\fe"),
         {QString::fromUtf16(u"a\u2028b\u2029c\u0085d\fe")}},
        {"surrogate pair and a zero-free long line",
         QString::fromUtf16(u"\U0001F600") + QString(70000, u'x'),
         {QString::fromUtf16(u"\U0001F600") + QString(70000, u'x')}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split(c.text), c.lines) << c.name;
}

// The lines share the text's buffer; each must still be a string of its own,
// and a text that another string shares must stay as it was.
TEST(TextLinesTest, LinesStandAloneAndASharedTextIsLeftAlone)
{
    const QString text = "first\r\nsecond\rthird\n";
    const QString kept = text;
    std::vector<CString> lines;
    SplitTextLines(text, lines);
    EXPECT_EQ(text, kept);
    EXPECT_EQ(text, "first\r\nsecond\rthird\n");
    ASSERT_EQ(lines.size(), 4u);
    lines[1] += u"!";
    lines[0] = CString(u"changed");
    lines.erase(lines.begin() + 2);
    EXPECT_EQ(lines[0].toQString(), "changed");
    EXPECT_EQ(lines[1].toQString(), "second!");
    EXPECT_EQ(lines[2].toQString(), "");
    // Lines outlive the text they were cut from.
    std::vector<CString> alone;
    SplitTextLines(QString("x\ny"), alone);
    EXPECT_EQ(alone.back().toQString(), "y");
}

} // namespace
