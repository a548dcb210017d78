#pragma once
// Access keys for one list of sibling menu items, chosen automatically.
#include <QStringList>

namespace commands
{

// Gives each caption of one menu level an access-key mark ("&") before a
// letter or digit that no earlier sibling uses, preferring the first letter of
// a word; a caption with no free letter or digit gets none. Separators ("-")
// stay as they are; an "&" already in a caption is doubled so it shows.
QStringList withAccessKeys(const QStringList& captions);

// The caption as shown, without its access-key mark.
QString withoutAccessKey(const QString& text);

} // namespace commands
