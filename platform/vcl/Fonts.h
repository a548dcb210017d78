#pragma once
// The Windows font faces the programs ask for, mapped to metric-compatible
// faces installed here. Call once at start, before any widget is made; calling
// it again does nothing.
namespace vcl
{

void InstallFontSubstitutions();

} // namespace vcl
