#include "DocumentTab.h"

#include "CharsetWatch.h"
#include "EncodingChange.h"

#include "platform/rtl/Errors.h"
#include "platform/synedit/Cp1250Text.h"

#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>

DocumentTab::DocumentTab(const QString& path, QWidget* parent) : vcl::TTabSheet(parent)
{
    memo_ = new synedit::TSynMemo(this);
    memo_->SetHint(path);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(memo_);
}

void DocumentTab::chooseEncoding(TCharsetKind kind)
{
    SetHint(charset::Name(kind));
    chosen_ = true;
}

void DocumentTab::setDeclaration(int index, const std::string& line)
{
    declaration_ = charset::CharsetLine{index, charset::AsciiLower(line)};
}

std::optional<charset::CharsetLine> DocumentTab::findDeclaration() const
{
    // Searched in the control's own buffer; only the line found is read out.
    const auto offset = FirstCharsetOffset(memo_);
    if (!offset) return std::nullopt;
    const int index = memo_->LineOfBufferPos(static_cast<long>(*offset));
    return charset::CharsetLine{index, charset::AsciiLower(memo_->Lines().Get(index))};
}

bool DocumentTab::hasMetaDeclaration() const
{
    return encodingchange::FindMetaDeclarationLine(memo_->BufferText()).has_value();
}

void DocumentTab::detect()
{
    declaration_ = findDeclaration();
    nameFromDeclaration();
}

void DocumentTab::detect(const std::vector<std::string>& lines)
{
    declaration_ = charset::FindCharsetLine(lines);
    nameFromDeclaration();
    if (!chosen_ && Hint() == charset::Name(ckUnknown) && codec::IsUndeclaredUtf8(lines))
        SetHint(charset::Name(ckUtf8));
}

void DocumentTab::nameFromDeclaration()
{
    if (declaration_ && !chosen_)
        if (auto kind = charset::DeclaredCharset(declaration_->lowered)) SetHint(charset::Name(*kind));
    if (Hint().isEmpty()) SetHint(charset::Name(ckUnknown));
}

DocumentTab::RawFile DocumentTab::readFile(const QString& path)
{
    if (QFileInfo(path).isDir()) throw vcl::EFOpenError(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw vcl::EFOpenError(path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw vcl::EFOpenError(path);

    RawFile raw;
    bool hasCR = false, hasLF = false;
    raw.lines =
        synedit::splitRawLines(bytes.constData(), static_cast<std::size_t>(bytes.size()), hasCR, hasLF);
    using synedit::TLineBreak;
    raw.lineBreak = hasLF && !hasCR ? TLineBreak::LF : hasCR && !hasLF ? TLineBreak::CR : TLineBreak::CRLF;
    return raw;
}

codec::DecodedText DocumentTab::takeDecoded(RawFile raw, int workingEncoding)
{
    codec::DecodedText text = codec::DecodeLines(std::move(raw.lines), workingEncoding);
    memo_->Lines().AssignLoaded(text.lines, raw.lineBreak);
    // The one whole search of the buffer, here with the load, not on a tab switch.
    FirstCharsetOffset(memo_);
    text.lines.clear();
    return text;
}

codec::EncodeStats DocumentTab::writeTo(const QString& path, std::optional<TCharsetKind> row) const
{
    // Straight from the control's buffer, in chunks: no line is copied out.
    if (row) return codec::WriteDocumentTextFile(path, memo_->BufferText(), memo_->Lines().Count() > 0, *row);
    memo_->Lines().SaveToFile(path);
    return {};
}

void DocumentTab::markSaved(const QString& path)
{
    setPath(path);
    memo_->SetModified(false);
    SetCaption(ExtractFileName(path));
}

QString ExtractFileName(const QString& path)
{
    const int slash = static_cast<int>(path.lastIndexOf(u'/'));
    return path.mid(slash + 1);
}
