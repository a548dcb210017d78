#pragma once
// "Generator tabel": the table generator run modally over a window.
#include <QWidget>
#include <optional>
#include <string>

namespace tablecommand
{

// A fresh generator owned by `owner`, run modally and freed when it has
// closed; the table text (CP-1250) after OK, nothing after Cancel.
std::optional<std::string> askTableText(QWidget* owner);

} // namespace tablecommand
