// The editor's open and save dialogs as the desktop shows them: each filter
// entry by its description alone, and the "all files" entries listing every file.
#include "EditorFixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>

namespace
{

QStringList comboTexts(QFileDialog& dlg)
{
    QStringList texts;
    auto* combo = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (!combo) return texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The names the dialog's file list shows, once its folder has been read.
QStringList listed(QFileDialog& dlg, int expected)
{
    auto* view = dlg.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QStringList names;
    if (!view) return names;
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        names.clear();
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            names << view->model()->index(r, 0, root).data().toString();
        if (names.size() >= expected) break;
    }
    names.sort();
    return names;
}

} // namespace

TEST_F(EditorTest, FileDialogsShowEachDescriptionAsWrittenAndAllFilesListsEveryFile)
{
    TForm1& f = makeForm();
    write("README", "text\n");
    write("a.htm", "<p>\n");
    write("b.txt", "text\n");
    for (const vcl::TFileDialog* d :
         {static_cast<const vcl::TFileDialog*>(&f.OpenD), static_cast<const vcl::TFileDialog*>(&f.SaveD)}) {
        QFileDialog dlg;
        ui::SetFileDialogFilters(dlg, d->Filter, 0);
        dlg.setDirectory(dir.path());
        QStringList descriptions;
        for (const auto& filter : d->Filter)
            descriptions << filter.description;
        EXPECT_EQ(comboTexts(dlg), descriptions);
        EXPECT_EQ(listed(dlg, 1), QStringList{"a.htm"});
        // The second entry of both dialogs is the one for every file.
        auto* combo = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_TRUE(combo);
        combo->setCurrentIndex(1);
        emit combo->activated(1); // as the user's pick
        EXPECT_EQ(listed(dlg, 3), (QStringList{"README", "a.htm", "b.txt"})) << descriptions[1].toStdString();
    }
    EXPECT_EQ(f.OpenD.Filter[0].description, "Plik HTML (htm; html)");
    EXPECT_EQ(f.OpenD.Filter[1].description, "Dowolny plik  (*.*)");
}

// The name typed in the open dialog reaches the program as typed; the
// default extension completes only a name of no file.
TEST_F(EditorTest, ATypedNameInTheOpenDialogOpensTheFileOfThatName)
{
    TForm1& f = makeForm();
    const QString readme = write("README", "r\r\n");
    write("page.htm", "p\r\n");
    ui::FileDialogRequest r;
    r.filters = f.OpenD.Filter;
    r.defaultExtension = f.OpenD.DefaultExt;
    struct Case {
        const char* typed;
        QString opened;
    } cases[] = {
        {"README", readme},
        {"page", dir.filePath("page.htm")},
        {"page.htm", dir.filePath("page.htm")},
        {"none", dir.filePath("none.htm")},
    };
    for (const Case& c : cases) {
        QFileDialog dlg;
        ui::SetUpFileDialog(dlg, r);
        dlg.setDirectory(dir.path());
        auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(edit);
        edit->setText(QString::fromLatin1(c.typed));
        static_cast<QDialog&>(dlg).accept(); // Return in the name field
        ASSERT_EQ(dlg.result(), QDialog::Accepted) << c.typed;
        ASSERT_EQ(dlg.selectedFiles().size(), 1);
        EXPECT_EQ(ui::openedName(dlg.selectedFiles().first(), r.defaultExtension), c.opened) << c.typed;
    }
}
