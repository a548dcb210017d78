#pragma once
// Editable combo boxes whose text is exactly what the user typed or picked.
class QComboBox;

namespace vcl
{

// Takes the toolkit's inline completion off an editable box: no case-blind
// match turns a typed text into a list entry (on leaving the box or on Enter),
// and Enter adds nothing to the list. The entries stay in the drop-down.
void KeepTypedText(QComboBox* box);

} // namespace vcl
