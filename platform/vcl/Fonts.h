#pragma once

namespace vcl {

// Maps the Windows faces the forms name ("MS Sans Serif", "MS Shell Dlg",
// "Courier New", "Arial Unicode MS", ...) to the metric-compatible or
// wide-coverage faces installed here. Call once, after the QApplication exists.
void InstallFontSubstitutions();

}  // namespace vcl
