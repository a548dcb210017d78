#pragma once
// A main window whose settings file lives in a temporary folder, with a
// scripted dialog service installed for the length of a test.
#include "ScriptedDialogs.h"
#include "Unit1.h"

#include "platform/rtl/Errors.h"
#include "platform/vcl/Application.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class EditorTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vcl::Application().Title = QStringLiteral("Quorvel");
        scope = std::make_unique<ScriptedDialogs::Scope>(dialogs);
    }
    void TearDown() override
    {
        vcl::Application().MainForm = nullptr;
        form.reset();
        scope.reset();
    }

    TForm1& makeForm()
    {
        form = std::make_unique<TForm1>(dir.filePath(QStringLiteral("Quorvel")));
        vcl::Application().MainForm = form.get();
        return *form;
    }

    // The file written, then opened in the window (made first when there is none).
    TForm1& open(const QString& name, const QByteArray& bytes)
    {
        TForm1& f = form ? *form : makeForm();
        f.OpenDocumentTab(name, write(name, bytes));
        return f;
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }

    static QByteArray read(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // Expects one error box with this text.
    void expectError(const QString& text)
    {
        dialogs.box([text](const ui::MessageBoxRequest& r) {
            EXPECT_EQ(r.text, text);
            EXPECT_EQ(r.caption, vcl::Application().Title);
            return ui::Button::Ok;
        });
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<ScriptedDialogs::Scope> scope;
    std::unique_ptr<TForm1> form;
};
