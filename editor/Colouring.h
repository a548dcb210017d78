#pragma once
// The highlighter components with the colours and settings the main window's
// form gives them, and the colouring of one editor.
#include "platform/synedit/SynMemo.h"

#include <QObject>

namespace colouring
{

// The eleven components, HTML first.
struct Highlighters {
    synedit::TSynCustomHighlighter* HTMLSyn = nullptr;
    synedit::TSynCustomHighlighter* XMLSyn = nullptr;
    synedit::TSynCustomHighlighter* CssSyn = nullptr;
    synedit::TSynCustomHighlighter* JavaSyn = nullptr;
    synedit::TSynCustomHighlighter* JScriptSyn = nullptr;
    synedit::TSynCustomHighlighter* PHPSyn = nullptr;
    synedit::TSynCustomHighlighter* PerlSyn = nullptr;
    synedit::TSynCustomHighlighter* PythonSyn = nullptr;
    synedit::TSynCustomHighlighter* PasSyn = nullptr;
    synedit::TSynCustomHighlighter* CppSyn = nullptr;
    synedit::TSynCustomHighlighter* SqlSyn = nullptr;
};

// Makes the eleven components, owned by `owner` and named as in the form.
Highlighters createHighlighters(QObject* owner);
// The editor coloured by `component` and repainted.
void colourMemo(synedit::TSynMemo& memo, synedit::TSynCustomHighlighter* component);

} // namespace colouring
