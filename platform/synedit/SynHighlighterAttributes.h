#pragma once
// Highlighter components with named attributes: each attribute gives a
// foreground colour and a font style to one or more styles of a QScintilla
// lexer. An attribute left unset keeps the lexer's own colour or style.
#include "platform/synedit/SynMemo.h"

#include <QColor>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QsciLexer;

namespace synedit
{

enum TFontStyle : unsigned {
    fsBold = 1u << 0,
    fsItalic = 1u << 1,
    fsUnderline = 1u << 2,
    fsStrikeOut = 1u << 3
};
using TFontStyles = unsigned;

// The named colours the form designer offers (red, green, blue).
namespace colors
{
inline const QColor clBlack{0, 0, 0};
inline const QColor clMaroon{128, 0, 0};
inline const QColor clGreen{0, 128, 0};
inline const QColor clOlive{128, 128, 0};
inline const QColor clNavy{0, 0, 128};
inline const QColor clPurple{128, 0, 128};
inline const QColor clTeal{0, 128, 128};
inline const QColor clRed{255, 0, 0};
inline const QColor clBlue{0, 0, 255};
inline const QColor clFuchsia{255, 0, 255};
// The system's colour for window backgrounds.
QColor clWindow();
} // namespace colors

class TSynHighlighterAttributes
{
  public:
    TSynHighlighterAttributes(QString name, std::vector<int> lexerStyles)
        : Name(std::move(name)), LexerStyles(std::move(lexerStyles))
    {
    }
    const QString Name;
    // Invalid: the lexer's own colour.
    QColor Foreground;
    // Nothing: the lexer's own weight, slant and underline.
    std::optional<TFontStyles> Style;
    // The lexer styles this attribute paints; empty where the lexer has no
    // style of that kind (whitespace, for one).
    const std::vector<int> LexerStyles;
};

// A component whose lexers carry its attributes. Attributes are read each
// time an editor is given the component.
class TSynAttributedHighlighter : public TSynCustomHighlighter
{
    Q_OBJECT
  public:
    using TSynCustomHighlighter::TSynCustomHighlighter;
    ~TSynAttributedHighlighter() override;

    QsciLexer* CreateLexer(QObject* parent) const final;
    const std::vector<std::unique_ptr<TSynHighlighterAttributes>>& Attributes() const { return attributes_; }
    // The attribute of that name, or nullptr.
    TSynHighlighterAttributes* Attribute(const QString& name) const;

  protected:
    // The bare lexer, before the attributes are applied.
    virtual QsciLexer* MakeLexer(QObject* parent) const = 0;
    TSynHighlighterAttributes* AddAttribute(const QString& name, std::vector<int> lexerStyles);

  private:
    std::vector<std::unique_ptr<TSynHighlighterAttributes>> attributes_;
};

} // namespace synedit
