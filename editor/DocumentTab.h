#pragma once
// One document of the editor: a tab that owns its editor control and knows
// what the document is: the absolute path of its file, its encoding name and
// whether the user chose that name, and its charset declaration as the last
// detection found it. It reads its file, takes decoded text, writes itself in
// an encoding and marks itself saved. It knows nothing of the main window.
#include "Charset.h"
#include "DocumentCodec.h"
#include "platform/synedit/SynMemo.h"
#include "platform/vcl/ComCtrls.h"

#include <optional>
#include <string>
#include <vector>

class DocumentTab : public vcl::TTabSheet
{
    Q_OBJECT
  public:
    // `path` is absolute, or empty for a new document.
    explicit DocumentTab(const QString& path, QWidget* parent = nullptr);

    synedit::TSynMemo* memo() const { return memo_; }

    // Kept in the editor's Hint, where the window's other parts look for it.
    QString path() const { return memo_->Hint(); }
    void setPath(const QString& path) { memo_->SetHint(path); }

    // One of the four names, or empty until the first detection; kept in the
    // tab's Hint.
    QString encodingName() const { return Hint(); }
    // The encoding the name selects for reading and writing, if any.
    std::optional<TCharsetKind> encoding() const { return charset::KindFromName(Hint()); }
    // A name the user chose by reopening or converting: later detections keep it.
    void chooseEncoding(TCharsetKind kind);
    bool encodingChosen() const { return chosen_; }

    // The charset line the last detection found: none when it found none.
    const std::optional<charset::CharsetLine>& declaration() const { return declaration_; }
    // The first line that mentions "charset" as the lines stand now.
    std::optional<charset::CharsetLine> findDeclaration() const;
    // Whether the lines hold a <meta> declaration that a change of encoding
    // would rewrite.
    bool hasMetaDeclaration() const;
    // After the declaration was rewritten at `index` as `line`.
    void setDeclaration(int index, const std::string& line);

    // A file's bytes as they stand, in one buffer; its lines are split at CR,
    // LF and CR LF.
    struct RawFile {
        std::string bytes;
    };
    // Raises vcl::EFOpenError ("Cannot open file %s") for a missing or
    // unreadable file, a folder, a device, or a file larger than the editor
    // control holds (nothing of it is read then).
    static RawFile readFile(const QString& path);

    // The detection over the document's lines (or the raw file of a load):
    // the first line mentioning "charset" becomes the declaration, and what it
    // declares the name, unless the user chose one; a document still without a
    // name is named "Nieznany". A loaded file that declares nothing known but
    // is UTF-8 is named "UTF-8", so that its next save does not damage it.
    void detect();
    void detect(const RawFile& raw);

    // The raw file decoded by the working encoding becomes the text in one
    // step, with the file's break style; what the UTF-8 road could not keep is
    // counted in the result (its text is moved into the control). Any other
    // index takes the bytes unconverted. Text longer than the control holds
    // raises vcl::EFOpenError and leaves the document as it was.
    codec::DecodedDocument takeDecoded(RawFile raw, int workingEncoding);

    // What a write by the row (none: the editor control's own write, in
    // CP-1250) would not keep of the document's characters.
    codec::EncodeStats lostIn(std::optional<TCharsetKind> row) const;
    // Writes the document to `path` as the row says (none: the editor
    // control's own write, in CP-1250 with its remembered break), through
    // the safe writer; gives what the encoding could not keep. Raises
    // vcl::EFCreateError and leaves the old file whole when it fails.
    codec::EncodeStats writeTo(const QString& path, std::optional<TCharsetKind> row) const;
    // After a completed save under `path`: its path and caption, not modified.
    void markSaved(const QString& path);

    bool modified() const { return memo_->Modified(); }

  private:
    void nameFromDeclaration();
    synedit::TSynMemo* memo_;
    std::optional<charset::CharsetLine> declaration_;
    bool chosen_ = false;
};

// The text after the last folder separator (the whole name when it has none).
QString ExtractFileName(const QString& path);
