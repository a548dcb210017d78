#pragma once
// Helpers shared by the utility's tests: files by their bytes, and a
// clipboard double that records what it is given and can fail at any step.
#include "platform/mfc/Clipboard.h"

#include <QByteArray>
#include <QString>
#include <string>

QByteArray hex(const char* spaced); // "EF BB BF" -> bytes
void writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);

class FakeClipboard final : public mfc::ClipboardBackend
{
  public:
    enum class Step { None, Open, Empty, Set, Close };
    Step failAt = Step::None;
    bool isOpen = false;
    bool hasText = false;
    QString text;
    int closes = 0;

    bool open(QWidget*) override
    {
        if (failAt == Step::Open) return false;
        isOpen = true;
        return true;
    }
    bool empty() override
    {
        if (failAt == Step::Empty) return false;
        hasText = false;
        text.clear();
        return true;
    }
    bool setUnicodeText(const QString& t) override
    {
        if (failAt == Step::Set) return false;
        hasText = true;
        text = t;
        return true;
    }
    bool close() override
    {
        ++closes;
        isOpen = false;
        return failAt != Step::Close;
    }

    class Scope
    {
      public:
        explicit Scope(FakeClipboard& c) : old_(mfc::SetClipboardBackend(&c)) {}
        ~Scope() { mfc::SetClipboardBackend(old_); }

      private:
        mfc::ClipboardBackend* old_;
    };
};
