#pragma once
// A desktop of its own for a test: empty XDG data and config folders, so
// that only the applications a test registers there are known.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <vector>

class IsolatedDesktop : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : kNames) {
            saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            const QString sub = dir_.filePath(QString::fromLatin1(name));
            QDir().mkpath(sub);
            qputenv(name, QFile::encodeName(sub));
        }
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("DESKTOP_SESSION");
    }
    void TearDown() override
    {
        for (const auto& s : saved_) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    // Forgets every application registered so far.
    void unregisterAll()
    {
        QFile::remove(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("mimeapps.list"));
        QDir(QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("applications")).removeRecursively();
    }
    // Registers an application for the MIME types.
    void registerApp(const QString& file, const QString& exec, const QStringList& mimeTypes)
    {
        const QString apps = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("applications");
        QDir().mkpath(apps);
        QFile entry(QDir(apps).filePath(file));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Test\nExec=" + exec.toUtf8() +
                    "\nMimeType=" + mimeTypes.join(';').toUtf8() + ";\n");
        QFile list(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("mimeapps.list"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Append));
        list.write("[Default Applications]\n");
        for (const QString& m : mimeTypes)
            list.write((m + "=" + file + "\n").toUtf8());
    }

    // A program at `relativePath` under the test's folder that writes its
    // arguments, one a line, to the file `record` beside it; its full path.
    QString recordingProgram(const QString& relativePath, const QString& record)
    {
        const QString path = dir_.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile program(path);
        EXPECT_TRUE(program.open(QIODevice::WriteOnly));
        const QByteArray out = QFile::encodeName(dir_.filePath(record));
        program.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out + ".part' && mv '" + out + ".part' '" +
                      out + "'\n");
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // What the recording program wrote, once it has (empty after 5 s).
    QStringList recorded(const QString& record)
    {
        QFile f(dir_.filePath(record));
        const QDeadlineTimer deadline(5000);
        while (!f.exists() && !deadline.hasExpired())
            QThread::msleep(10);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

  private:
    static constexpr const char* kNames[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
                                             "XDG_CONFIG_DIRS"};
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    QTemporaryDir dir_;
    std::vector<Saved> saved_;
};
