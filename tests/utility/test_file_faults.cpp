// Opening what a careless user or a broken file system leaves: a device, a
// file larger than the edit box holds, the leftovers of an interrupted save.
#include "PellwickDlg.h"
#include "UTF8TextFile.h"
#include "UtilityTestSupport.h"
#include "resource.h"

#include "ScriptedDialogs.h"

#include "platform/mfc/WinApp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace
{

class FileFaultsTest : public ::testing::Test
{
  protected:
    void SetUp() override { dlg.Create(); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Open with the file dialog answering `file`, expecting these boxes in order.
    void open(const QString& file, const std::vector<std::pair<QString, ui::Icon>>& boxes)
    {
        ScriptedDialogs d;
        d.file(std::optional<QString>(file));
        for (const auto& box : boxes)
            d.box([text = box.first, icon = box.second](const ui::MessageBoxRequest& r) {
                EXPECT_EQ(r.text, text);
                EXPECT_EQ(r.icon, icon);
                return ui::Button::Ok;
            });
        ScriptedDialogs::Scope scope(d);
        qobject_cast<QPushButton*>(dlg.GetDlgItem(IDC_BUTTON_OPEN))->click();
    }
    QString text() const { return dlg.m_fileContentEdit.GetWindowText().toQString(); }

    QTemporaryDir dir;
    CPellwickDlg dlg;
};

// A device would be read without end, and a file over the limit would not
// fit the box: both are refused before any of it is read.
TEST_F(FileFaultsTest, DevicesAndFilesTooBigForTheBoxAreRefused)
{
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.htm")));
    writeBytes(path("big.txt"), QByteArray());
    ASSERT_TRUE(QFile::resize(path("big.txt"), UTF8TextFileReader::kMaxFileBytes + 1)); // sparse
    dlg.m_fileContentEdit.SetWindowText(CString(QStringLiteral("before")));
    for (const char* name : {"zero.htm", "big.txt"}) {
        SCOPED_TRACE(name);
        open(path(name), {{"Cannot open file.", ui::Icon::Error}});
        EXPECT_EQ(text(), "before");
    }
}

TEST_F(FileFaultsTest, LeftoversOfAnInterruptedSaveAreNamedInOneWarning)
{
    writeBytes(path("a.txt"), hex("EF BB BF 61 0D 0A"));
    writeBytes(path(".a.txt.k3x9q2.bak"), hex("EF BB BF 61 0D 0A 62 0D 0A"));
    writeBytes(path(".a.txt.p0a1b2.tmp"), hex("EF BB BF"));
    open(path("a.txt"),
         {{"A save of ''a.txt'' was interrupted and left these files beside it:\n" +
               path(".a.txt.k3x9q2.bak") + " - the file's whole old content\n" + path(".a.txt.p0a1b2.tmp") +
               " - an unfinished new content\nNothing has been deleted or restored.",
           ui::Icon::Warning},
          {"File ''a.txt'' read successfully.", ui::Icon::Information}});
    EXPECT_EQ(text(), "a");
    EXPECT_EQ(readBytes(path(".a.txt.k3x9q2.bak")), hex("EF BB BF 61 0D 0A 62 0D 0A"));
    EXPECT_EQ(readBytes(path(".a.txt.p0a1b2.tmp")), hex("EF BB BF"));

    // Named even when the cut file itself cannot be read.
    writeBytes(path("cut.txt"), hex("EF BB BF 61 C5"));
    writeBytes(path(".cut.txt.000000.bak"), hex("EF BB BF 61 C5 82 0D 0A"));
    open(path("cut.txt"), {{"A save of ''cut.txt'' was interrupted and left these files beside it:\n" +
                                path(".cut.txt.000000.bak") +
                                " - the file's whole old content\nNothing has been deleted or restored.",
                            ui::Icon::Warning},
                           {"No mapping for the Unicode character exists in the target multi-byte code page."
                            "\n\nFile: cut.txt\nLine: 1",
                            ui::Icon::Error}});
    EXPECT_EQ(text(), "a");
}

} // namespace
