#pragma once
// The editor's application object: its Title, the default error box and the
// one dispatcher through which every command runs.
#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace vcl
{

class TApplication
{
  public:
    QString Title;
    QWidget* MainForm = nullptr;

    // Shows an error that escaped a command in the default error box,
    // captioned with the Title.
    void ShowException(const std::exception& e);
    void ShowException(const QString& message);

    // Runs one command; any error it raises is shown and the program goes on.
    // Returns false when the command ended with an error.
    bool Dispatch(const std::function<void()>& command);
};

TApplication& Application();

} // namespace vcl
