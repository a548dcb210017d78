#pragma once
// A dialog service for tests: each expected interaction is queued with its
// answer; an interaction that was not expected, or of another kind, fails the
// test. Install it with a ScriptedDialogs::Scope for the length of a test.
#include "QtPrinters.h"
#include "platform/ui/DialogService.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <deque>
#include <functional>

class ScriptedDialogs final : public ui::DialogService
{
  public:
    struct Box {
        ui::MessageBoxRequest request;
    };

    // Expect a message box; the handler may check it and gives the answer.
    ScriptedDialogs& box(std::function<ui::Button(const ui::MessageBoxRequest&)> handler)
    {
        steps.push_back(Step{Kind::Box, std::move(handler), {}, {}});
        return *this;
    }
    ScriptedDialogs& box(ui::Button answer)
    {
        return box([answer](const ui::MessageBoxRequest&) { return answer; });
    }
    // Expect a file dialog answered with a path, or cancelled (nullopt).
    ScriptedDialogs& file(std::function<std::optional<QString>(const ui::FileDialogRequest&)> handler)
    {
        steps.push_back(Step{Kind::File, {}, std::move(handler), {}});
        return *this;
    }
    ScriptedDialogs& file(std::optional<QString> answer)
    {
        return file([answer](const ui::FileDialogRequest&) { return answer; });
    }
    // Expect a modal run of one of our forms; the handler drives it and returns its result.
    ScriptedDialogs& modal(std::function<int(QDialog*)> handler)
    {
        steps.push_back(Step{Kind::Modal, {}, {}, std::move(handler)});
        return *this;
    }

    ui::Button messageBox(QWidget*, const ui::MessageBoxRequest& r) override
    {
        boxes.push_back(r);
        Step s = next(Kind::Box, "message box \"" + r.text.toStdString() + "\"");
        return s.onBox ? s.onBox(r) : ui::Button::Cancel;
    }
    std::optional<QString> fileDialog(QWidget*, const ui::FileDialogRequest& r) override
    {
        fileRequests.push_back(r);
        Step s = next(Kind::File, "file dialog");
        return s.onFile ? s.onFile(r) : std::nullopt;
    }
    int runModal(QDialog* d) override
    {
        Step s = next(Kind::Modal, "modal form " + d->objectName().toStdString());
        return s.onModal ? s.onModal(d) : 0;
    }

    bool done() const { return steps.empty(); }

    // Every box shown, in order, for checks after the fact.
    std::vector<ui::MessageBoxRequest> boxes;
    std::vector<ui::FileDialogRequest> fileRequests;

    class Scope
    {
      public:
        explicit Scope(ScriptedDialogs& d) : d_(d), old_(ui::setDialogs(&d)) {}
        ~Scope()
        {
            ui::setDialogs(old_);
            EXPECT_TRUE(d_.done()) << d_.steps.size() << " scripted dialog(s) never came";
        }

      private:
        ScriptedDialogs& d_;
        ui::DialogService* old_;
    };

  private:
    enum class Kind { Box, File, Modal };
    struct Step {
        Kind kind;
        std::function<ui::Button(const ui::MessageBoxRequest&)> onBox;
        std::function<std::optional<QString>(const ui::FileDialogRequest&)> onFile;
        std::function<int(QDialog*)> onModal;
    };
    Step next(Kind kind, const std::string& what)
    {
        if (steps.empty() || steps.front().kind != kind) {
            ADD_FAILURE() << "unexpected " << what;
            return Step{kind, {}, {}, {}};
        }
        Step s = std::move(steps.front());
        steps.pop_front();
        return s;
    }
    std::deque<Step> steps;
};
