/*
 * Picks access keys for one menu level. withAccessKeys goes through the captions in order and lets
 * pickKey choose a letter or digit that no earlier sibling took. It writes '&' before that
 * character and records it case-folded, so a caption's key depends on the captions above it.
 * withoutAccessKey takes such marks out again.
 */
#include "AccessKeys.h"

#include <QSet>

namespace commands
{

namespace
{

// Index of the character to mark in caption, or -1.
int pickKey(const QString& caption, const QSet<QString>& used)
{
    auto isFree = [&](int i) {
        const QChar c = caption[i];
        return c.isLetterOrNumber() && !used.contains(QString(c).toCaseFolded());
    };
    // Word starts win first: with 'o' already taken, "Otwórz plik" gets the p at index 7.
    for (int i = 0; i < caption.size(); ++i)
        if ((i == 0 || !caption[i - 1].isLetterOrNumber()) && isFree(i)) return i;
    for (int i = 0; i < caption.size(); ++i)
        if (isFree(i)) return i;
    return -1;
}

} // namespace

QStringList withAccessKeys(const QStringList& captions)
{
    QSet<QString> used;
    QStringList out;
    out.reserve(captions.size());
    for (const QString& caption : captions) {
        if (caption == QLatin1String("-")) {
            out << caption;
            continue;
        }
        const int key = pickKey(caption, used);
        QString text;
        for (int i = 0; i < caption.size(); ++i) {
            if (i == key) text += QLatin1Char('&');
            if (caption[i] == QLatin1Char('&')) text += QLatin1Char('&');
            text += caption[i];
        }
        if (key >= 0) used.insert(QString(caption[key]).toCaseFolded());
        out << text;
    }
    return out;
}

QString withoutAccessKey(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // "&&" yields one '&', and a lone trailing '&' is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

} // namespace commands
