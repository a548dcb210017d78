// Opening what a careless user or a broken file system leaves: a file larger
// than the editor control holds, the leftovers of an interrupted save.
#include "EditorFixture.h"
#include "SaveFaults.h"

#include "platform/synedit/SynMemo.h"

#include <QDir>

namespace
{

// FileFaultsTest adds one helper to the editor fixture, so each test opens a file through the same
// call the editor uses for a document tab.
class FileFaultsTest : public EditorTest
{
  protected:
    // Dispatch runs the open on the application, and the tab caption passed is
    // QFileInfo::fileName, which is the path with its directory stripped.
    void open(TForm1& f, const QString& path)
    {
        vcl::Application().Dispatch([&] { f.OpenDocumentTab(QFileInfo(path).fileName(), path); });
    }
};

TEST_F(FileFaultsTest, AFileLargerThanTheControlHoldsIsRefusedAndTheOtherTabsStay)
{
    const QString other = write("other.htm", "<p>zostaje</p>\r\n");
    const QString big = write("big.htm", "");
    // The file is one byte over kMaxTextBytes, so its size alone must trigger the refusal,
    // whatever its content.
    ASSERT_TRUE(QFile::resize(big, synedit::TSynMemo::kMaxTextBytes + 1)); // sparse: nothing to read
    TForm1& f = makeForm();
    open(f, other);
    // The edit marks the other tab modified, so the later checks can show that the refused open
    // left its unsaved change and its tab alone.
    f.ActiveMemo()->SetSelText("x");
    expectError("Cannot open file " + big);
    open(f, big);
    // Only the earlier tab is left, with its path as the hint and in panel 3 of the status bar.
    ASSERT_EQ(f.PC->PageCount(), 1);
    EXPECT_EQ(f.ActiveMemo()->Hint(), other);
    EXPECT_TRUE(f.ActiveMemo()->Modified());
    EXPECT_EQ(f.Bar->PanelText(3), other);
}

TEST_F(FileFaultsTest, LeftoversOfAnInterruptedSaveAreNamedInOneWarning)
{
    const QString path = write("a.htm", "<p>ucię");
    // The leftovers are a dot, the file name, a tag and .bak or .tmp; the .b.htm one belongs to
    // another file and must stay out of the warning.
    const QString bak = write(".a.htm.k3x9q2.bak", "<p>cała dawna treść</p>\r\n");
    const QString tmp = write(".a.htm.p0a1b2.tmp", "<p>nowa");
    write(".b.htm.k3x9q2.bak", "inny plik");
    TForm1& f = makeForm();
    dialogs.box([&](const ui::MessageBoxRequest& r) {
        EXPECT_EQ(r.text,
                  "Zapis pliku " + path + " został kiedyś przerwany. Obok niego leży:\n" + bak +
                      " – cała dawna treść pliku\n" + tmp +
                      " – niedokończona nowa treść pliku\nNic nie zostało usunięte ani przywrócone: porównaj "
                      "te pliki i zachowaj właściwą treść.");
        return ui::Button::Ok;
    });
    open(f, path);
    EXPECT_EQ(f.PC->PageCount(), 1);
    // The cut-off file is still opened, its first line compared as the editor holds it.
    EXPECT_EQ(f.ActiveMemo()->Lines().Get(0), "<p>uci\xEA");
    // Nothing is renamed or deleted: all four entries are still in the folder.
    EXPECT_EQ(allEntries(dir.path()),
              (QStringList{".a.htm.k3x9q2.bak", ".a.htm.p0a1b2.tmp", ".b.htm.k3x9q2.bak", "a.htm"}));
    // A file without leftovers opens without a word.
    open(f, write("c.htm", "<p>c</p>"));
    EXPECT_EQ(f.PC->PageCount(), 2);
}

} // namespace
