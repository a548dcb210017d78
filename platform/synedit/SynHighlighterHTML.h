#pragma once
// The HTML highlighter component: QScintilla's HTML lexer with its own colours.
#include "platform/synedit/SynMemo.h"

namespace synedit
{

class TSynHTMLSyn : public TSynCustomHighlighter
{
    Q_OBJECT
  public:
    using TSynCustomHighlighter::TSynCustomHighlighter;
    QsciLexer* CreateLexer(QObject* parent) const override;
};

} // namespace synedit
