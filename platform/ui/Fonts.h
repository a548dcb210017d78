#pragma once
// The Windows font faces the forms ask for ("MS Sans Serif", "MS Shell Dlg",
// "Courier New", "Arial Unicode MS", ...), mapped to the metric-compatible or
// wide-coverage faces installed here. Call at start, before any widget is
// made; calling it again does nothing.
namespace ui
{
void InstallFontSubstitutions();
} // namespace ui
