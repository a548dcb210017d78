#pragma once
// A fixture of one editor control and a temporary folder for the files it
// loads and saves, with the bytes of those files written and read whole.
#include "platform/synedit/SynMemo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

class MemoFileTest : public ::testing::Test
{
  protected:
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void write(const QString& path, const std::string& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    std::string read(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll().toStdString();
    }
    // The control's own write of the document, read back.
    std::string saved()
    {
        const QString path = file("out.txt");
        memo.Lines().SaveToFile(path);
        return read(path);
    }

    QTemporaryDir dir;
    synedit::TSynMemo memo;
};
