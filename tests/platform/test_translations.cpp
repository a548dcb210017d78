// The standard texts of the dialogs in the user's language: the toolkit's own
// (file dialogs, standard buttons) and the platform's box captions.
#include "ScriptedDialogs.h"
#include "platform/ui/Translations.h"
#include "platform/vcl/Dialogs.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

class TranslationsTest : public ::testing::Test
{
  protected:
    // The other tests expect the English texts.
    void TearDown() override { ui::InstallTranslations(QLocale::c()); }
};

QString captionOfConfirmation()
{
    ScriptedDialogs dialogs;
    ScriptedDialogs::Scope scope(dialogs);
    QString caption;
    dialogs.box([&](const ui::MessageBoxRequest& r) {
        caption = r.caption;
        return ui::Button::No;
    });
    vcl::MessageDlg(QStringLiteral("?"), vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo, vcl::mbCancel});
    return caption;
}

} // namespace

TEST_F(TranslationsTest, APolishUserGetsPolishStandardTextsAndOthersTheEnglishOnes)
{
    ASSERT_TRUE(ui::InstallTranslations(QLocale(QStringLiteral("pl_PL"))));
    EXPECT_EQ(ui::ButtonText(ui::Button::Yes), "&Tak");
    EXPECT_EQ(ui::ButtonText(ui::Button::No), "&Nie");
    EXPECT_EQ(ui::ButtonText(ui::Button::Cancel), "Anuluj");
    EXPECT_EQ(captionOfConfirmation(), "Potwierdzenie");
    EXPECT_EQ(ui::StandardText("Warning"), "Ostrzeżenie");
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Anuluj");
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_TRUE(lookIn);
    EXPECT_NE(lookIn->text(), "Look in:");

    // Back to a language without translations: the platform's English texts.
    ui::InstallTranslations(QLocale::c());
    EXPECT_EQ(ui::ButtonText(ui::Button::Yes), "&Yes");
    EXPECT_EQ(ui::ButtonText(ui::Button::Abort), "&Abort");
    EXPECT_EQ(ui::ButtonText(ui::Button::Cancel), "Cancel");
    EXPECT_EQ(captionOfConfirmation(), "Confirm");
}
