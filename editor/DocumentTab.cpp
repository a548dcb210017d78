#include "DocumentTab.h"

#include "CharsetWatch.h"
#include "EncodingChange.h"

#include "platform/io/LargeBuffer.h"
#include "platform/io/OpenRead.h"
#include "platform/rtl/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>

#include <algorithm>
#include <unistd.h>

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

void DocumentTab::detect(const RawFile& raw)
{
    declaration_ = charset::FindCharsetLineInFile(raw.bytes);
    nameFromDeclaration();
    if (!chosen_ && Hint() == charset::Name(ckUnknown) &&
        codec::IsUndeclaredUtf8(std::string_view(raw.bytes)))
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
    // Neither a device nor a file bigger than the editor control holds: it
    // would be read until memory runs out, or end the program when the text
    // goes in, taking every other open document with it.
    const int fd = io::OpenForReading(path, synedit::TSynMemo::kMaxTextBytes);
    if (fd < 0) throw vcl::EFOpenError(path);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw vcl::EFOpenError(path);
    }
    // Read straight into one buffer of the file's size; what comes after it
    // (a file still growing, or a pipe that tells no size) in chunks.
    RawFile raw;
    std::string& bytes = raw.bytes;
    io::ResizeLarge(bytes, static_cast<std::size_t>(std::max<qint64>(file.size(), 0)));
    std::size_t used = 0;
    for (;;) {
        qint64 n;
        if (used < bytes.size()) {
            n = file.read(bytes.data() + used, static_cast<qint64>(bytes.size() - used));
        } else {
            char chunk[64 * 1024];
            n = file.read(chunk, sizeof chunk);
            if (n > 0) bytes.append(chunk, static_cast<std::size_t>(n));
        }
        if (n < 0 || file.error() != QFileDevice::NoError) throw vcl::EFOpenError(path);
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    return raw;
}

codec::DecodedDocument DocumentTab::takeDecoded(RawFile raw, int workingEncoding)
{
    codec::DecodedDocument text = codec::DecodeDocument(std::move(raw.bytes), workingEncoding);
    // Decoded text can be longer than its file (a CP-1250 letter takes two or
    // three of the control's bytes).
    if (static_cast<long long>(text.text.size()) > synedit::TSynMemo::kMaxTextBytes)
        throw vcl::EFOpenError(path());
    using synedit::TLineBreak;
    const TLineBreak lineBreak = text.hasLF && !text.hasCR   ? TLineBreak::LF
                                 : text.hasCR && !text.hasLF ? TLineBreak::CR
                                                             : TLineBreak::CRLF;
    const bool big = text.text.size() >= (4u << 20);
    memo_->Lines().AssignLoadedText(std::move(text.text), lineBreak, text.anyLine);
    text.text = std::string();
    // The one whole search of the buffer, here with the load, not on a tab switch.
    FirstCharsetOffset(memo_);
    // After a big load the allocator gives the pages it freed back (the
    // control's line index grew through several sizes) rather than keeping
    // them for a next load that may never come.
    if (big) io::ReleaseFreedMemory();
    return text;
}

codec::EncodeStats DocumentTab::lostIn(std::optional<TCharsetKind> row) const
{
    // The control's own write gives the CP-1250 form, as the Nieznany row does.
    return codec::LostInText(memo_->BufferText(), row.value_or(ckUnknown));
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
