/*
 * Keeps a highlighter's named attributes and turns them into a ready lexer: CreateLexer asks the
 * subclass for a bare lexer, paints every style on the window colour, then lays each attribute's
 * colour and font flags over the styles it lists.
 */
#include "platform/synedit/SynHighlighterAttributes.h"

#include <QApplication>
#include <QPalette>
#include <Qsci/qscilexer.h>

namespace synedit
{

QColor colors::clWindow() { return QApplication::palette().color(QPalette::Base); }

TSynAttributedHighlighter::~TSynAttributedHighlighter() = default;

TSynHighlighterAttributes* TSynAttributedHighlighter::AddAttribute(const QString& name,
                                                                   std::vector<int> lexerStyles)
{
    // The returned pointer stays valid as more attributes are added, since the vector holds owning
    // pointers.
    attributes_.push_back(std::make_unique<TSynHighlighterAttributes>(name, std::move(lexerStyles)));
    return attributes_.back().get();
}

TSynHighlighterAttributes* TSynAttributedHighlighter::Attribute(const QString& name) const
{
    // A linear search by exact name; of two attributes with one name, the first one added is
    // found.
    for (const auto& a : attributes_)
        if (a->Name == name) return a.get();
    return nullptr;
}

QsciLexer* TSynAttributedHighlighter::CreateLexer(QObject* parent) const
{
    QsciLexer* lexer = MakeLexer(parent);
    // The attributes give colours of text only: every style is painted on the
    // editor's paper, never on a background of the lexer's own.
    const QColor paper = colors::clWindow();
    lexer->setDefaultPaper(paper);
    lexer->setPaper(paper);
    for (const auto& a : attributes_) {
        for (int style : a->LexerStyles) {
            if (a->Foreground.isValid()) lexer->setColor(a->Foreground, style);
            // A set style decides all four flags, clearing those not in the mask; the font's
            // family and size stay the lexer's.
            if (a->Style) {
                QFont f = lexer->font(style);
                f.setBold(*a->Style & fsBold);
                f.setItalic(*a->Style & fsItalic);
                f.setUnderline(*a->Style & fsUnderline);
                f.setStrikeOut(*a->Style & fsStrikeOut);
                lexer->setFont(f, style);
            }
        }
    }
    return lexer;
}

} // namespace synedit
