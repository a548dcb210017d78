// The change of encoding: the meta lines and their place, and the dialog
// driven as the user drives it, with the converted files checked byte for byte.
#include "EditorFixture.h"
#include "EncodingChange.h"
#include "Hex.h"
#include "Przekoduj.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QWindow>

namespace
{

using Lines = std::vector<std::string>;
using encodingchange::MetaLine;

const std::string kUtf8Meta = "<meta http-equiv=content-type content=\"text/html; charset=utf-8\" >";
const std::string kIsoMeta = "<meta http-equiv=content-type content=\"text/html; charset=iso-8859-2\" >";
const std::string kCpMeta = "<meta http-equiv=content-type content=\"text/html; charset=windows-1250\" >";

// Joins the lines with a CRLF after each one, the last included, so an empty list gives an empty
// array. The expected bytes are built the same way because the byte-for-byte checks compare
// against files that end every line in CRLF.
QByteArray crlf(const Lines& lines)
{
    QByteArray out;
    for (const std::string& l : lines)
        out += QByteArray::fromStdString(l) + "\r\n";
    return out;
}

Lines numbered(int n)
{
    Lines out;
    for (int i = 0; i < n; ++i)
        out.push_back("line " + std::to_string(i));
    return out;
}

// Sends a press and a release to the tab bar at the centre of the tab, so the bar changes the
// active tab through its own mouse handling, as a user's click would. The release reports
// Qt::NoButton as the held buttons because the left button is up by then.
void clickTab(TForm1& f, int index)
{
    QTabBar* bar = f.PC->tabBar();
    const QPoint at = bar->tabRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
}

} // namespace

// Each kind must round-trip: MetaLine gives the constant, and DeclaredCharset reads the same kind
// back from its lowercased form. The lengths differ only by the charset names, 66 plus the five
// extra characters of "iso-8859-2" over "utf-8" giving 71, then two more for "windows-1250" giving
// 73.
TEST(MetaLine, EachIsDetectedAgainUnderItsOwnName)
{
    // The reference member binds to the namespace-scope constants, which live for the whole run.
    const struct {
        TCharsetKind kind;
        const std::string& line;
        std::size_t length;
    } cases[] = {{ckUtf8, kUtf8Meta, 66}, {ckIso88592, kIsoMeta, 71}, {ckCp1250, kCpMeta, 73}};
    for (const auto& c : cases) {
        EXPECT_EQ(MetaLine(c.kind), c.line);
        EXPECT_EQ(MetaLine(c.kind).size(), c.length);
        EXPECT_EQ(charset::DeclaredCharset(charset::AsciiLower(MetaLine(c.kind))), c.kind);
    }
    // A kind with no name yields no line at all.
    EXPECT_EQ(MetaLine(ckUnknown), "");
}

// Finding works on both the line list and the joined text, and each must give the same index. The
// rewrite replaces only the declaring element and keeps whatever shares its line, such as the
// indent and the trailing link.
TEST(MetaLine, OnlyTheMetaDeclarationIsFoundAndRewritten)
{
    const struct {
        const char* what;
        Lines lines;
        std::optional<int> line;
        std::string rewritten; // that line after the rewrite to UTF-8
    } cases[] = {
        {"a minified page on one line",
         {"<html><head><meta charset=\"iso-8859-2\"><title>T</title></head><body>\xB1</body></html>"},
         0,
         "<html><head>" + kUtf8Meta + "<title>T</title></head><body>\xB1</body></html>"},
        {"sharing its line with a link",
         {"<html>", "<head>",
          "  <META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1250\"> <link rel=x>"},
         2,
         "  " + kUtf8Meta + " <link rel=x>"},
        {"a comment mentions charset first",
         {"<!-- charset: see below -->", "<meta charset='iso-8859-2'>"},
         1,
         kUtf8Meta},
        {"a style sheet's rule is no meta declaration", {"@charset \"UTF-8\";", "body{}"}, std::nullopt, ""},
        {"a meta element of an unknown encoding", {"<meta charset=koi8-r>"}, std::nullopt, ""},
        {"no declaration", numbered(5), std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(encodingchange::FindMetaDeclarationLine(c.lines), c.line);
        // The text form is joined with LF endings, one after the last line as well.
        std::string text;
        for (const auto& l : c.lines)
            text += l + "\n";
        EXPECT_EQ(encodingchange::FindMetaDeclarationLine(text), c.line);
        if (c.line)
            EXPECT_EQ(encodingchange::RewriteDeclaration(c.lines[*c.line], ckUtf8), c.rewritten);
        else
            for (const auto& l : c.lines)
                EXPECT_EQ(encodingchange::RewriteDeclaration(l, ckUtf8), l);
    }
    // The inserted meta line goes at index 3, the fourth line, or at the end when the document has
    // fewer than three lines: 10 and 3 give 3, 2 gives 2, 0 gives 0.
    EXPECT_EQ(encodingchange::NewMetaLineIndex(10), 3);
    EXPECT_EQ(encodingchange::NewMetaLineIndex(3), 3);
    EXPECT_EQ(encodingchange::NewMetaLineIndex(2), 2);
    EXPECT_EQ(encodingchange::NewMetaLineIndex(0), 0);
}

// Two searches are compared. FindDeclarationToRewrite picks the element the change rewrites, and
// FindDeclaredCharsetLineIndex picks the line detection reads. A meta inside a script, comment,
// style block, quoted attribute or processing instruction is skipped by both. An XML declaration
// is rewritten only when no line mentions charset, and detection never points at it.
TEST(MetaLine, OnlyAMetaElementStandingInMarkupOrAnXmlDeclarationIsTheDeclaration)
{
    const std::string isoMeta = "<meta charset=iso-8859-2>";
    const struct {
        const char* what;
        Lines lines;
        std::optional<int> line;     // the declaration the change of encoding rewrites
        // In the XML cases this differs from line: with no charset mention, detection finds
        // nothing, and with one it points at the comment while nothing is rewritten.
        std::optional<int> detected; // the charset line the detection reads
        std::string rewritten;       // that line after the rewrite to UTF-8
    } cases[] = {
        {"a meta a script writes, then the page's",
         {"<html>", "<head>", "<script>document.write('" + isoMeta + "');</script>",
          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">"},
         3,
         3,
         kUtf8Meta},
        {"a script over several lines",
         {"<SCRIPT type=\"text/javascript\">", "var s = \"" + isoMeta + "\";", "</script >", isoMeta},
         3,
         3,
         kUtf8Meta},
        {"in a comment", {"<!-- " + isoMeta, "-->", isoMeta}, 2, 2, kUtf8Meta},
        {"in a style block", {"<style>", "/* " + isoMeta + " */", "</style>", isoMeta}, 3, 3, kUtf8Meta},
        {"in another tag's quoted value", {"<a title=\"" + isoMeta + "\">x</a>", isoMeta}, 1, 1, kUtf8Meta},
        {"in a processing instruction", {"<?php echo '" + isoMeta + "'; ?>", isoMeta}, 1, 1, kUtf8Meta},
        {"only in a script", {"<script>", "'" + isoMeta + "'", "</script>"}, std::nullopt, std::nullopt, ""},
        {"a script's end tag in markup case",
         {"<script></SCRIPT>" + isoMeta},
         0,
         0,
         "<script></SCRIPT>" + kUtf8Meta},
        {"an XML declaration, nothing mentions charset",
         {"<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>", "<a>\xB1</a>"},
         0,
         std::nullopt,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
        {"an XML declaration in single quotes",
         {"<?xml version='1.0' encoding='windows-1250' standalone='yes'?>"},
         0,
         std::nullopt,
         "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>"},
        {"an XML declaration when a line mentions charset",
         {"<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>", "<!-- charset -->"},
         std::nullopt,
         1,
         ""},
        {"an XML declaration of an unknown encoding",
         {"<?xml version=\"1.0\" encoding=\"koi8-r\"?>"},
         std::nullopt,
         std::nullopt,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        for (const auto& l : c.lines)
            text += l + "\n";
        EXPECT_EQ(encodingchange::FindDeclarationToRewrite(text), c.line);
        // The rewrite is checked only where there is a declaration to rewrite.
        if (c.line) EXPECT_EQ(encodingchange::RewriteDeclaration(c.lines[*c.line], ckUtf8), c.rewritten);
        EXPECT_EQ(charset::FindDeclaredCharsetLineIndex(text), c.detected);
        // The CRLF form must give detection the same index as the LF form, so a trailing CR does
        // not shift or hide the line.
        const std::string crlfText = crlf(c.lines).toStdString();
        const auto line = charset::FindDeclaredCharsetLine(crlfText);
        EXPECT_EQ(line ? std::optional<int>(line->index) : std::nullopt, c.detected);
    }
    // The three values and their names, as the charset patterns read them.
    EXPECT_EQ(charset::FindXmlEncoding("<?xml version=\"1.0\" encoding=\"utf-8\"?>")->kind, ckUtf8);
    // Spaces around the equals sign and a mixed-case name are accepted.
    EXPECT_EQ(charset::FindXmlEncoding("<?xml encoding = \"Windows-1250\"?>")->kind, ckCp1250);
    // A UTF-8 byte order mark before the declaration is allowed.
    EXPECT_EQ(charset::FindXmlEncoding("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>")->kind,
              ckIso88592);
    // Anything else before "<?xml", even one space, means there is no XML declaration.
    EXPECT_FALSE(charset::FindXmlEncoding(" <?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    // The target must be exactly "xml", and the attribute must be named exactly "encoding".
    EXPECT_FALSE(charset::FindXmlEncoding("<?xml-stylesheet encoding=\"utf-8\"?>"));
    EXPECT_FALSE(charset::FindXmlEncoding("<?xml version=\"1.0\" myencoding=\"utf-8\"?>"));
}

// Matching is exact, including the uneven spacing of the items themselves. Text that differs in
// spacing or case, a bare encoding name, or empty text gives -1.
TEST(MetaLine, TargetIsAnItemNamedExactly)
{
    const Lines items = {" Kodowanie  UTF-8", "Kodowanie ISO-8859-2", " Kodowanie  CP-1250"};
    EXPECT_EQ(encodingchange::TargetIndex(items, " Kodowanie  CP-1250"), 2);
    EXPECT_EQ(encodingchange::TargetIndex(items, "Kodowanie ISO-8859-2"), 1);
    for (const char* typed : {"  Kodowanie UTF-8", "kodowanie iso-8859-2", "UTF-8", ""})
        EXPECT_EQ(encodingchange::TargetIndex(items, typed), -1) << typed;
}

class EncodingChangeTest : public EditorTest
{
  protected:
    // Opens the dialog through the menu handler and hands back the dialog held by the global
    // FPrzekoduj. Later calls give the same object, which is why tests keep using an earlier
    // reference.
    TFPrzekoduj& show()
    {
        form->Run(&TForm1::mnuKodowanieClick);
        EXPECT_TRUE(FPrzekoduj && FPrzekoduj->isVisible());
        return *FPrzekoduj;
    }
    // Shows the dialog, picks the target, sets the box when asked, presses OK.
    TFPrzekoduj& convert(int target, std::optional<bool> tick = std::nullopt)
    {
        // Without tick, the box keeps the state the dialog chose for the active document.
        TFPrzekoduj& d = show();
        d.ComboBox2->setCurrentIndex(target);
        if (tick) d.CheckZmiane_Charsetu->setChecked(*tick);
        d.btnOK->click();
        return d;
    }
    // The memo's lines as bytes. The tests below show these hold letters as \xB9 \x9C whatever
    // encoding the file is written in.
    Lines lines() const { return form->ActiveMemo()->Lines().ToVector(); }
    // The tab's hint carries the encoding name the tests compare against, such as "UTF-8".
    QString tabName() const { return form->ActiveTab()->Hint(); }
    // The file opened afresh in its own tab: its detected name and decoded lines.
    std::pair<QString, Lines> reopenFresh(const QString& path)
    {
        // Closes the active tab first, so the new tab detects the encoding from the bytes on disk
        // rather than carrying over the old tab's state.
        form->Run(&TForm1::mnuZamknijClick);
        form->OpenDocumentTab(ExtractFileName(path), path);
        return {tabName(), lines()};
    }
};

// Every target is checked against the same ISO-8859-2 file. The declaration at index 5 must be
// replaced, the letters on index 6 re-encoded, and the result read back under the same name.
TEST_F(EncodingChangeTest, DeclarationReplacedAndFileWrittenInEachTarget)
{
    // ą and ś in ISO-8859-2 codes; the declaration is line 5.
    const Lines file = {
        "<html>",  "<head>", "<title>t</title>",
        "a",       "b",      "<meta http-equiv=content-type content=\"text/html; charset=iso-8859-2\">",
        "\xB1\xB6"};
    const struct {
        int target;
        const std::string& meta;
        const char* name;
        const char* letters; // ą ś as written
    } cases[] = {
        {0, kUtf8Meta, "UTF-8", "\xC4\x85\xC5\x9B"},
        {1, kIsoMeta, "ISO-8859-2", "\xB1\xB6"},
        {2, kCpMeta, "CP-1250", "\xB9\x9C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case drops the previous form and writes the file anew, because the previous case
        // converted it.
        form.reset();
        const QString path = write(QStringLiteral("doc.htm"), crlf(file));
        makeForm().OpenDocumentTab(QStringLiteral("doc.htm"), path);
        TFPrzekoduj& d = show();
        // The dialog shows the detected source encoding, and its box starts ticked because the
        // file has a declaration.
        EXPECT_EQ(d.ComboBox1->text(), QStringLiteral("ISO-8859-2"));
        EXPECT_TRUE(d.CheckZmiane_Charsetu->isChecked());
        d.ComboBox2->setCurrentIndex(c.target);
        d.btnOK->click();

        Lines expected = file;
        expected[5] = c.meta;
        // In the memo the letters stay \xB9\x9C for every target; only the written bytes change.
        expected[6] = "\xB9\x9C";
        EXPECT_EQ(lines(), expected);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(tabName(), QString::fromLatin1(c.name));
        EXPECT_EQ(form->Bar->PanelText(2), QString::fromLatin1(c.name));
        // On disk the letters take the target's bytes, two bytes each in UTF-8.
        expected[6] = c.letters;
        EXPECT_EQ(hex(read(path)), hex(crlf(expected)));
        // Loaded again, the file is read under the same name and gives the same text.
        const auto [name, again] = reopenFresh(path);
        EXPECT_EQ(name, QString::fromLatin1(c.name));
        EXPECT_EQ(again[6], "\xB9\x9C");
    }
}

// The meta that a script writes on index 2 must be left alone while the page's own meta on index 3
// is replaced.
TEST_F(EncodingChangeTest, TheDeclarationAScriptWritesStaysAndThePagesIsRewritten)
{
    const Lines file = {"<html>",
                        "<head>",
                        "<script>document.write('<meta charset=iso-8859-2>');</script>",
                        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">",
                        "</head>",
                        "<body>\xB1</body>"};
    const QString path = write(QStringLiteral("page.htm"), crlf(file));
    open(QStringLiteral("page.htm"), read(path));
    EXPECT_EQ(tabName(), "ISO-8859-2");
    // Label3 shows the zero-based index of the declaration found, here the page's meta, not the
    // script's.
    EXPECT_EQ(form->Label3->text(), "3");
    TFPrzekoduj& d = convert(0); // the dialog as shown: the box ticked
    EXPECT_FALSE(d.isVisible());
    Lines expected = file;
    expected[3] = kUtf8Meta;
    expected[5] = "<body>\xC4\x85</body>";
    EXPECT_EQ(hex(read(path)), hex(crlf(expected)));
    // Read again it is UTF-8, and saved again it stays so.
    const auto [name, again] = reopenFresh(path);
    EXPECT_EQ(name, "UTF-8");
    EXPECT_EQ(again[5], "<body>\xB9</body>");
    // Marking the memo modified makes the save write. Identical bytes show the file stays UTF-8
    // with its declaration intact.
    form->ActiveMemo()->SetModified(true);
    form->Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(path)), hex(crlf(expected)));
}

// The XML declaration both sets the decoding on open and is the only part rewritten; no meta line
// is added.
TEST_F(EncodingChangeTest, AnXmlFilesDeclarationNamesItsEncodingAndOnlyItsValueIsRewritten)
{
    const Lines file = {"<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>", "<r>", "<a>\xB1\xB6\xBC</a>",
                        "</r>"};
    const QString path = write(QStringLiteral("data.xml"), crlf(file));
    open(QStringLiteral("data.xml"), read(path));
    EXPECT_EQ(tabName(), "ISO-8859-2");
    EXPECT_EQ(lines()[2], "<a>\xB9\x9C\x9F</a>"); // ą ś ź, not the CP-1250 repair's ± ¶ Ľ
    // An unchanged save keeps the bytes.
    form->ActiveMemo()->SetModified(true);
    form->Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(path)), hex(crlf(file)));

    TFPrzekoduj& d = show();
    EXPECT_TRUE(d.CheckZmiane_Charsetu->isChecked());
    d.ComboBox2->setCurrentIndex(2);
    d.btnOK->click();
    Lines expected = file;
    // Only the encoding value changes, and the CP-1250 target is written under the name
    // windows-1250.
    expected[0] = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>";
    expected[2] = "<a>\xB9\x9C\x9F</a>";
    EXPECT_EQ(hex(read(path)), hex(crlf(expected)));
    // The line count is unchanged, so no meta line went in.
    EXPECT_EQ(lines().size(), file.size());
    const auto [name, again] = reopenFresh(path);
    EXPECT_EQ(name, "CP-1250");
    EXPECT_EQ(again[2], "<a>\xB9\x9C\x9F</a>");
}

// With the box cleared, the line mentioning charset stays as it is while the bytes are converted
// to UTF-8, the one letter becoming \xC4\x85.
TEST_F(EncodingChangeTest, BoxClearedWritesTheFileOnly)
{
    const Lines file = {"a", "b", "c", "d", "e", "charset=iso-8859-2", "\xB1"};
    TForm1& f = open(QStringLiteral("doc.htm"), crlf(file));
    convert(0, false);
    EXPECT_EQ(lines()[5], "charset=iso-8859-2");
    // The file is UTF-8 now: the name says so, and so do the panel and the
    // working encoding, whatever the declaration still says.
    EXPECT_EQ(tabName(), QStringLiteral("UTF-8"));
    EXPECT_EQ(f.Bar->PanelText(2), QStringLiteral("UTF-8"));
    // Index 0 of the working-encoding list is UTF-8; an ISO-8859-2 document shows index 1.
    EXPECT_EQ(f.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(hex(read(dir.filePath("doc.htm"))),
              hex(crlf({"a", "b", "c", "d", "e", "charset=iso-8859-2", "\xC4\x85"})));
}

// Ten lines without a declaration: the box starts cleared, ticking it inserts the ISO-8859-2 meta
// at index 3, and Label3 then points there.
TEST_F(EncodingChangeTest, WithoutADeclarationTheMetaLineGoesInAsTheFourthLineOnce)
{
    TForm1& f = open(QStringLiteral("doc.htm"), crlf(numbered(10)));
    TFPrzekoduj& d = show();
    EXPECT_FALSE(d.CheckZmiane_Charsetu->isChecked());
    d.CheckZmiane_Charsetu->setChecked(true);
    d.ComboBox2->setCurrentIndex(1);
    d.btnOK->click();
    Lines expected = numbered(10);
    expected.insert(expected.begin() + 3, kIsoMeta);
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(f.Label3->text(), QStringLiteral("3"));

    // The next change finds that line (its box starts ticked) and replaces it.
    TFPrzekoduj& again = show();
    EXPECT_TRUE(again.CheckZmiane_Charsetu->isChecked());
    again.ComboBox2->setCurrentIndex(2);
    again.btnOK->click();
    expected[3] = kCpMeta;
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(hex(read(dir.filePath("doc.htm"))), hex(crlf(expected)));
}

// The declaration sits on index 0. Since a five-line document would otherwise get a meta at index
// 3, a missed search would leave two declarations.
TEST_F(EncodingChangeTest, ADeclarationOnTheFirstLineIsReplacedNotDoubled)
{
    open(QStringLiteral("doc.htm"), crlf({"<meta charset=iso-8859-2>", "a", "b", "c", "\xB1"}));
    TFPrzekoduj& d = show();
    EXPECT_TRUE(d.CheckZmiane_Charsetu->isChecked());
    d.ComboBox2->setCurrentIndex(0);
    d.btnOK->click();
    EXPECT_EQ(lines(), (Lines{kUtf8Meta, "a", "b", "c", "\xB9"}));
    const auto [name, again] = reopenFresh(dir.filePath("doc.htm"));
    EXPECT_EQ(name, QStringLiteral("UTF-8"));
    EXPECT_EQ(again.back(), "\xB9");
}

TEST_F(EncodingChangeTest, AShortDocumentWithoutADeclarationGetsTheMetaLineAtItsEnd)
{
    // For 0, 1 and 2 lines NewMetaLineIndex gives n, so the meta line is appended as the last
    // line.
    for (int n : {0, 1, 2}) {
        SCOPED_TRACE(n);
        // The same file name is reused, so each case starts from a fresh form.
        form.reset();
        open(QStringLiteral("short.htm"), crlf(numbered(n)));
        convert(0, true);
        Lines expected = numbered(n);
        expected.push_back(kUtf8Meta);
        EXPECT_EQ(lines(), expected);
        EXPECT_FALSE(FPrzekoduj->isVisible());
        EXPECT_EQ(tabName(), QStringLiteral("UTF-8"));
        EXPECT_EQ(hex(read(dir.filePath("short.htm"))), hex(crlf(expected)));
    }
}

// After a line is inserted above the declaration with no new detection, the conversion still
// replaces the meta, now at index 3. So the search runs at OK time, and Label3 is updated to
// match.
TEST_F(EncodingChangeTest, ADeclarationMovedByEditsIsStillTheLineReplaced)
{
    open(QStringLiteral("doc.htm"), crlf({"a", "b", "<meta charset=iso-8859-2>", "c"}));
    ASSERT_EQ(form->Label3->text(), QStringLiteral("2"));
    form->ActiveMemo()->Lines().Insert(0, "new first line");
    convert(0, true);
    EXPECT_EQ(lines(), (Lines{"new first line", "a", "b", kUtf8Meta, "c"}));
    EXPECT_EQ(form->Label3->text(), QStringLiteral("3"));
}

TEST_F(EncodingChangeTest, OnlyTheDeclarationIsRewritten)
{
    const struct {
        const char* what;
        Lines file;
        bool ticked; // as the dialog opens
        // The expected memo holds \xB9. The written bytes are derived from it below by swapping in
        // the UTF-8 form.
        Lines after; // the document after OK with the box ticked, target UTF-8
    } cases[] = {
        {"a one-line minified page",
         {"<html><head><meta "
          "charset=\"windows-1250\"><title>\xB9</title></head><body><p>x</p></body></html>"},
         true,
         {"<html><head>" + kUtf8Meta + "<title>\xB9</title></head><body><p>x</p></body></html>"}},
        {"the declaration shares its line with the title",
         {"<html>", "<head><meta charset=iso-8859-2><title>T</title><link rel=a href=b>", "</head>"},
         true,
         {"<html>", "<head>" + kUtf8Meta + "<title>T</title><link rel=a href=b>", "</head>"}},
        {"a comment mentions charset before the declaration",
         {"<!-- charset below -->", "<html>", "<meta charset=\"windows-1250\">", "</html>"},
         true,
         {"<!-- charset below -->", "<html>", kUtf8Meta, "</html>"}},
        {"a style sheet's rule stays; the meta line goes in as the fourth line",
         {"@charset \"windows-1250\";", "a{}", "b{}", "c{}"},
         false,
         {"@charset \"windows-1250\";", "a{}", "b{}", kUtf8Meta, "c{}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form.reset();
        open(QStringLiteral("doc.htm"), crlf(c.file));
        TFPrzekoduj& d = show();
        EXPECT_EQ(d.CheckZmiane_Charsetu->isChecked(), c.ticked);
        d.CheckZmiane_Charsetu->setChecked(true);
        d.ComboBox2->setCurrentIndex(0);
        d.btnOK->click();
        EXPECT_EQ(lines(), c.after);
        Lines written = c.after;
        // Swaps every \xB9 for \xC4\x85. The loop ends because the replacement contains no \xB9.
        for (auto& l : written)
            for (std::size_t at; (at = l.find('\xB9')) != std::string::npos;)
                l.replace(at, 1, "\xC4\x85");
        EXPECT_EQ(hex(read(dir.filePath("doc.htm"))), hex(crlf(written)));
        EXPECT_EQ(tabName(), QStringLiteral("UTF-8"));
    }
}

TEST_F(EncodingChangeTest, ConvertingToIsoAsksBeforeReplacingWhatIsoLacks)
{
    // The hex escape ends where the literal is split, since a following "c" would otherwise be
    // read as part of it. Line three holds five characters that ISO-8859-2 lacks.
    const QByteArray file = crlf({"<meta charset=windows-1250>", "ok",
                                  "\x84"
                                  "cytat\x94 \x96 5 \x80\x85",
                                  "\xB9"});
    // Builds a message-box handler that checks the warning's caption, the count of five characters
    // and the first line affected, then gives the chosen answer.
    auto question = [](ui::Button answer) {
        return [answer](const ui::MessageBoxRequest& r) {
            EXPECT_EQ(r.caption, "Warning");
            EXPECT_TRUE(
                r.text.contains(QStringLiteral("Zapis w kodowaniu ISO-8859-2 zastąpi 5 znaków dokumentu")))
                << r.text.toStdString();
            EXPECT_TRUE(r.text.contains(QStringLiteral("w wierszu 3."))) << r.text.toStdString();
            return answer;
        };
    };
    open(QStringLiteral("doc.htm"), file);
    // No: nothing is written and nothing changes, the declaration included.
    dialogs.box(question(ui::Button::No));
    // Answering No must write nothing and leave the declaration and the tab's encoding as they
    // were.
    convert(1);
    EXPECT_EQ(hex(read(dir.filePath("doc.htm"))), hex(file));
    EXPECT_EQ(lines()[0], "<meta charset=windows-1250>");
    EXPECT_EQ(form->ActiveTab()->Hint(), "CP-1250");
    // Yes: written with the replacements.
    dialogs.box(question(ui::Button::Yes));
    // Answering Yes writes the file with the five characters replaced by the quotes, hyphen, "EUR"
    // and "..." shown in the expected bytes.
    convert(1);
    EXPECT_EQ(hex(read(dir.filePath("doc.htm"))),
              hex(crlf({kIsoMeta, "ok", "\"cytat\" - 5 EUR...", "\xB1"})));
    EXPECT_EQ(form->ActiveTab()->Hint(), "ISO-8859-2");
    // The document itself keeps what it holds.
    EXPECT_EQ(lines()[2], "\x84"
                          "cytat\x94 \x96 5 \x80\x85");
}

// A pick made before Anuluj is not kept: the next showing starts at index 0, UTF-8, and OK alone
// converts to it.
TEST_F(EncodingChangeTest, OkWithoutTouchingTheListConvertsToUtf8)
{
    open(QStringLiteral("doc.htm"), crlf({"<meta charset=windows-1250>", "\xB9"}));
    TFPrzekoduj& d = show();
    d.ComboBox2->setCurrentIndex(2);
    d.btnAnuluj->click();
    // Each showing starts again from UTF-8.
    TFPrzekoduj& again = show();
    EXPECT_EQ(again.ComboBox2->currentIndex(), 0);
    again.btnOK->click();
    EXPECT_EQ(hex(read(dir.filePath("doc.htm"))), hex(crlf({kUtf8Meta, "\xC4\x85"})));
}

// Each way of leaving without a named target must write nothing and keep the working encoding at
// ISO-8859-2, so a later save still writes ISO-8859-2 bytes.
TEST_F(EncodingChangeTest, CancelledOrUnnamedTargetsLeaveLaterSavesAlone)
{
    const QByteArray file = crlf({"charset=iso-8859-2", "\xB1"});
    const struct {
        const char* what;
        std::function<void(TFPrzekoduj&)> act;
    } cases[] = {
        {"picked, then Anuluj",
         [](TFPrzekoduj& d) {
             d.ComboBox2->setCurrentIndex(2);
             d.btnAnuluj->click();
         }},
        {"picked, then the close box",
         [](TFPrzekoduj& d) {
             d.ComboBox2->setCurrentIndex(0);
             d.close();
         }},
        {"a typed text, then OK",
         [](TFPrzekoduj& d) {
             // Typed text that names no item gives no target, so OK only closes the dialog.
             d.ComboBox2->setEditText(QStringLiteral("Kodowanie KOI8"));
             d.btnOK->click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form.reset();
        TForm1& f = open(QStringLiteral("doc.htm"), file);
        // Typing at the start makes the document modified and turns its first line into
        // "xcharset=iso-8859-2".
        f.ActiveMemo()->SetSelText("x"); // modified, so that Zapisz writes
        c.act(show());
        EXPECT_FALSE(FPrzekoduj->isVisible());
        EXPECT_EQ(read(dir.filePath("doc.htm")), file); // nothing written
        EXPECT_EQ(f.ComboBox1->currentIndex(), 1);
        f.Run(&TForm1::mnuZapisClick);
        EXPECT_EQ(hex(read(dir.filePath("doc.htm"))), hex(crlf({"xcharset=iso-8859-2", "\xB1"})));
    }
}

// The dialog is shown for one.htm, but OK converts whichever document is active when it is
// pressed. The source shown in the dialog stays as it was when the dialog opened.
TEST_F(EncodingChangeTest, OkActsOnTheDocumentActiveNow)
{
    open(QStringLiteral("one.htm"), crlf({"<meta charset=iso-8859-2>", "\xB1"}));
    open(QStringLiteral("two.htm"), crlf({"<meta charset=windows-1250>", "\xB9"}));
    clickTab(*form, 0);
    TFPrzekoduj& d = show();
    EXPECT_EQ(d.ComboBox1->text(), QStringLiteral("ISO-8859-2"));
    clickTab(*form, 1);
    ASSERT_EQ(form->ActiveTab()->Caption(), QStringLiteral("two.htm"));
    d.ComboBox2->setCurrentIndex(0);
    d.btnOK->click();
    EXPECT_EQ(hex(read(dir.filePath("two.htm"))), hex(crlf({kUtf8Meta, "\xC4\x85"})));
    EXPECT_EQ(read(dir.filePath("one.htm")), crlf({"<meta charset=iso-8859-2>", "\xB1"}));
    EXPECT_EQ(d.ComboBox1->text(), QStringLiteral("ISO-8859-2"));
}

// A write that fails shows "Cannot create file" with the path, which is empty for a document never
// saved. The dialog stays visible and the tab's encoding is unchanged.
TEST_F(EncodingChangeTest, AFailedWriteIsReportedAndKeepsTheDialogOpen)
{
    // A document never saved has no path.
    TForm1& f = makeForm();
    f.Run(&TForm1::mnuNowy1Click);
    TFPrzekoduj& d = show();
    d.CheckZmiane_Charsetu->setChecked(true);
    expectError(QStringLiteral("Cannot create file "));
    d.btnOK->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(tabName(), QString());
    d.btnAnuluj->click();

    // A read-only file keeps its bytes.
    const QByteArray file = crlf({"charset=iso-8859-2", "\xB1"});
    open(QStringLiteral("ro.htm"), file);
    // Owner-read only makes the write fail, so the file keeps its ISO-8859-2 bytes.
    QFile::setPermissions(dir.filePath("ro.htm"), QFile::ReadOwner);
    // show reuses the same dialog, so d is still the one pressed.
    show();
    expectError(QStringLiteral("Cannot create file %1").arg(dir.filePath("ro.htm")));
    d.btnOK->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(tabName(), QStringLiteral("ISO-8859-2"));
    EXPECT_EQ(read(dir.filePath("ro.htm")), file);
}

TEST_F(EncodingChangeTest, WithoutADocumentNothingHappens)
{
    TForm1& f = makeForm();
    // Without a document the menu does not show the dialog; it may not exist yet.
    f.Run(&TForm1::mnuKodowanieClick);
    EXPECT_TRUE(!FPrzekoduj || !FPrzekoduj->isVisible());

    // Every document closed while the dialog is visible: OK only closes it.
    open(QStringLiteral("doc.htm"), crlf({"a"}));
    TFPrzekoduj& d = show();
    // Every document is closed while the dialog is open, so OK has nothing to convert and only
    // hides the dialog.
    f.Run(&TForm1::mnuZamknijClick);
    d.btnOK->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(read(dir.filePath("doc.htm")), crlf({"a"}));
}

// Showing while visible keeps the pick and the box. Escape and Return do not close the dialog, and
// nothing is written.
TEST_F(EncodingChangeTest, ShowingAgainOnlyRaisesAndKeysDoNotEndIt)
{
    open(QStringLiteral("doc.htm"), crlf({"a"}));
    TFPrzekoduj& d = show();
    d.ComboBox2->setCurrentIndex(2);
    d.CheckZmiane_Charsetu->setChecked(true);
    show();
    EXPECT_EQ(d.ComboBox2->currentIndex(), 2);
    EXPECT_TRUE(d.CheckZmiane_Charsetu->isChecked());
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&d, &press);
        EXPECT_TRUE(d.isVisible()) << key;
    }
    EXPECT_EQ(read(dir.filePath("doc.htm")), crlf({"a"}));
}

TEST_F(EncodingChangeTest, TheDialogIsNoPrimaryWindowThatWouldOutliveTheMainWindow)
{
    // The dialog made at start-up has no owner; showing it gives it the main window.
    TFPrzekoduj startUp;
    ASSERT_EQ(FPrzekoduj.data(), &startUp);
    open(QStringLiteral("doc.htm"), crlf({"a"}));
    // The form is shown so that it has a window handle to become the dialog's transient parent.
    form->show();
    show();
    ASSERT_TRUE(startUp.windowHandle());
    EXPECT_EQ(startUp.windowHandle()->transientParent(), form->windowHandle());
    // It stays a top-level window; it is only tied to the main window as a transient.
    EXPECT_TRUE(startUp.isWindow());
    startUp.setParent(nullptr); // this one outlives the form
}

// The box is set from the active document when the dialog opens, and OK converts whichever
// document is active then, adding a meta line only where the document had one to replace.
TEST_F(EncodingChangeTest, TheBoxFollowsTheDocumentActiveWhenShownAndAtOk)
{
    // A style sheet without a declaration, a page with one on line 4; the page
    // closed: the dialog opens on the style sheet with its box cleared.
    const Lines css = {"body { }", "p { }", "h1 { }", "h2 { }"};
    open(QStringLiteral("style.css"), crlf(css));
    open(QStringLiteral("a.html"),
         crlf({"<html>", "<head>", "<title>t</title>", "<meta charset=iso-8859-2>"}));
    form->Run(&TForm1::mnuZamknijClick);
    TFPrzekoduj& d = show();
    EXPECT_FALSE(d.CheckZmiane_Charsetu->isChecked());
    // An ASCII-only style sheet converted to UTF-8 keeps its bytes, and no meta line is added.
    d.btnOK->click();
    EXPECT_EQ(read(dir.filePath("style.css")), crlf(css));
    EXPECT_EQ(lines(), css);

    // Ticked for a page, then the style sheet made active: OK converts the
    // style sheet without a meta line.
    open(QStringLiteral("b.html"), crlf({"<html>", "<head>", "<meta charset=iso-8859-2>", "\xB1"}));
    TFPrzekoduj& again = show();
    EXPECT_TRUE(again.CheckZmiane_Charsetu->isChecked());
    clickTab(*form, 0);
    ASSERT_EQ(form->ActiveTab()->Caption(), QStringLiteral("style.css"));
    // The box is still ticked, but the style sheet gets no meta line; only its encoding becomes
    // UTF-8.
    again.btnOK->click();
    EXPECT_EQ(read(dir.filePath("style.css")), crlf(css));
    EXPECT_EQ(lines(), css);
    EXPECT_EQ(tabName(), QStringLiteral("UTF-8"));
}
