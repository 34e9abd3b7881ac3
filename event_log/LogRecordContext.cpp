/*
 * Implements the context a group decoder gets for one record. Readers return 0 or -1 past the end
 * and set a too-short flag instead of failing. The row builders widen labels and texts to Unicode
 * and queue the rows. FlushRows sends the queued rows to the sink only if no read ran past the
 * end. Widening uses the services' hooks when they are set, otherwise the language's code-page row
 * or the system code page. Labels are cached in the decoder state.
 */
#include "LogRecordContext.h"

#include "SystemCodePage.h"

#include "LogBits.h"

#include <set>
#include <utility>

TLogRecordContext::TLogRecordContext(const tduomenys& Record, uint16_t Type, uint8_t H, bool Live, bool Full,
                                     const std::string& DateText, TFlags& Flags, TSmsCodingState& Sms,
                                     TDecoderState& State, const TLogDecoderServices& Services, TLogRowSink& Sink,
                                     std::vector<TLogRow>& Rows)
    : record_(Record),
      type_(Type),
      h_(H),
      live_(Live),
      full_(Full),
      dateText_(DateText),
      flags_(Flags),
      sms_(Sms),
      state_(State),
      services_(Services),
      sink_(Sink),
      rows_(Rows) {}

// A read past the end does not stop the group; its rows are collected but dropped at flush.
uint8_t TLogRecordContext::Byte(size_t Pos) {
  if (Pos >= record_.size()) {
    tooShort_ = true;
    return 0;
  }
  return record_[Pos];
}

uint32_t TLogRecordContext::LittleEndian(size_t Pos, int Width) {
  if (Width < 1 || Width > 4 || !Has(Pos, static_cast<size_t>(Width))) {
    tooShort_ = true;
    return 0;
  }
  uint32_t value = 0;
  // The loop starts at the highest byte. For example, bytes 34 12 with Width 2 give 0x1234.
  for (int i = Width - 1; i >= 0; --i) value = value << 8 | record_[Pos + static_cast<size_t>(i)];
  return value;
}

uint32_t TLogRecordContext::BigEndian(size_t Pos, int Width) {
  if (Width < 1 || Width > 4 || !Has(Pos, static_cast<size_t>(Width))) {
    tooShort_ = true;
    return 0;
  }
  uint32_t value = 0;
  // Bytes 12 34 with Width 2 give 0x1234.
  for (int i = 0; i < Width; ++i) value = value << 8 | record_[Pos + static_cast<size_t>(i)];
  return value;
}

int32_t TLogRecordContext::Bits(uint8_t StartByte, uint8_t BitOffset, uint8_t Count) {
  uint32_t value;
  if (!ReadBits(record_, StartByte, BitOffset, Count, value)) {
    tooShort_ = true;
    return -1;
  }
  return static_cast<int32_t>(value);
}

uint8_t TLogRecordContext::ByteAtBit(uint8_t StartByte, uint8_t BitOffset) {
  // Past the end, the -1 from Bits becomes $FF, and the record is already marked short.
  return static_cast<uint8_t>(Bits(StartByte, BitOffset, 8) & 0xFF);
}

std::string TLogRecordContext::TextFrom(size_t Pos) const {
  // Range reads return empty text without marking the record short.
  if (Pos >= record_.size()) return {};
  return BytesToStrRange(record_, Pos, record_.size() - Pos);
}

tduomenys TLogRecordContext::BytesFrom(size_t Pos) const {
  if (Pos >= record_.size()) return {};
  return tduomenys(record_.begin() + static_cast<ptrdiff_t>(Pos), record_.end());
}

std::string TLogRecordContext::Phrase(int N) const {
  return services_.GetPhraseSafe ? services_.GetPhraseSafe(N) : std::string();
}

// When the hook is set, it replaces storing in the flags entirely. Kinds other than 0, 1 and 2 are
// ignored.
void TLogRecordContext::SetModemIdentity(int Kind, const std::string& Text) {
  if (services_.SetModemIdentity) {
    services_.SetModemIdentity(Kind, Text);
    return;
  }
  switch (Kind) {
    case 0: flags_.ModemIdentity0 = Text; break;
    case 1: flags_.ModemIdentity1 = Text; break;
    case 2: flags_.ModemIdentity2 = Text; break;
    default: break;
  }
}

bool TLogRecordContext::MatchNxbusRule(const tduomenys& Frame, std::string& Name, std::string& Group,
                                       TColor& Color) const {
  // With no hook set, this returns false and leaves Name, Group and Color unchanged.
  return services_.MatchNxbusRule && services_.MatchNxbusRule(Frame, Name, Group, Color);
}

const TByteWidening& TLogRecordContext::OursWidening() const {
  // The pointer is read on every call, so a language change applies from the next row on.
  return ByteWideningOfRow(services_.LanguageRow ? *services_.LanguageRow : -1);
}

const TByteWidening& TLogRecordContext::RecordWidening() const { return SystemCodePageWidening(); }

QString TLogRecordContext::Widen(const std::string& Text) const {
  if (services_.Widen) return services_.Widen(Text);
  // One UTF-16 unit is allocated per byte, and WidenBytes fills all of them.
  QString wide(static_cast<qsizetype>(Text.size()), Qt::Uninitialized);
  WidenBytes(Text, OursWidening(), reinterpret_cast<char16_t*>(wide.data()));
  return wide;
}

QString TLogRecordContext::Label(std::string_view Short) {
  // With a Widen hook, labels skip the cache and are widened each time.
  if (services_.Widen) return services_.Widen(std::string(Short));
  return state_.Labels.Widened(Short, OursWidening());
}

QString TWidenedLabels::Widened(std::string_view Label, const TByteWidening& Table) {
  // Cached labels were widened with the old table, so a change of table clears them all.
  if (table_ != &Table) {
    labels_ = {};
    table_ = &Table;
  }
  // Most labels are the decoder's constant texts, at the same address every time.
  TLabel& label = labels_[(reinterpret_cast<uintptr_t>(Label.data()) >> 3) % Places];
  // Two labels can share a slot, so the text is compared. A slot that was never filled has a null
  // Wide.
  if (label.Text != Label || label.Wide.isNull()) {
    label.Text = Label;
    label.Wide = QString(static_cast<qsizetype>(Label.size()), Qt::Uninitialized);
    WidenBytes(Label, Table, reinterpret_cast<char16_t*>(label.Wide.data()));
  }
  return label.Wide;
}

QString TLogRecordContext::FromRecord(const std::string& Bytes) const {
  if (services_.WidenRecord) return services_.WidenRecord(Bytes);
  QString wide(static_cast<qsizetype>(Bytes.size()), Qt::Uninitialized);
  WidenBytes(Bytes, RecordWidening(), reinterpret_cast<char16_t*>(wide.data()));
  return wide;
}

void TLogRecordContext::AddMixedRow(std::string_view Short, const TMixedText& Data, TColor Color) {
  AddMixedRow(Short, Data, Color, type_);
}

// The whole text widened in one pass into one string, unless a caller's own rule
// replaces a table.
void TLogRecordContext::AddMixedRow(std::string_view Short, const TMixedText& Data, TColor Color,
                                    uint16_t Category) {
  // If either hook is set, both kinds of text go through Widen and FromRecord, and each falls back
  // to its table when its own hook is empty. Otherwise the tables are used directly.
  QString data = services_.Widen || services_.WidenRecord
                     ? Data.Widened([this](const std::string& Text) { return Widen(Text); },
                                    [this](const std::string& Bytes) { return FromRecord(Bytes); })
                     : Data.Widened(OursWidening(), RecordWidening());
  rows_.push_back(TLogRow{Label(Short), std::move(data), Color, Category});
}

void TLogRecordContext::AddRecordRow(std::string_view Short, const std::string& RecordText, TColor Color) {
  AddRecordRow(Short, RecordText, Color, type_);
}

void TLogRecordContext::AddRecordRow(std::string_view Short, const std::string& RecordText, TColor Color,
                                     uint16_t Category) {
  rows_.push_back(TLogRow{Label(Short), FromRecord(RecordText), Color, Category});
}

void TLogRecordContext::AddWideRow(std::string_view Short, QString Data, TColor Color, uint16_t Category) {
  // Data is stored as given, with no widening.
  rows_.push_back(TLogRow{Label(Short), std::move(Data), Color, Category});
}

void TLogRecordContext::AddRow(std::string_view Short, const std::string& Data, TColor Color) {
  AddRow(Short, Data, Color, type_);
}

void TLogRecordContext::AddRow(std::string_view Short, const std::string& Data, TColor Color, uint16_t Category) {
  rows_.push_back(TLogRow{Label(Short), Widen(Data), Color, Category});
}

void TLogRecordContext::AddWideRow(std::string_view Short, QString Data, TColor Color) {
  rows_.push_back(TLogRow{Label(Short), std::move(Data), Color, type_});
}

// tooShort_ is never reset. Once a read runs past the end, later flushes in this context send
// nothing, but rows flushed earlier (before a ShowMessage) have already gone out.
void TLogRecordContext::FlushRows() {
  if (!tooShort_)
    for (const TLogRow& row : rows_) sink_.AddLogRow(row.Short, row.Data, row.Color, row.Category, dateText_);
  rows_.clear();
}

namespace {
// Boxes raised by live records never stack: while one is open (its event loop runs), a
// record of the same type raises no second one.
std::set<uint16_t>& OpenBoxTypes() {
  static std::set<uint16_t> types;
  return types;
}

class OpenBox {
 public:
  // insert().second is false when a box of this type is already open. This object then does not
  // own the entry, and its destructor leaves it alone.
  explicit OpenBox(uint16_t Type) : type_(Type), open_(OpenBoxTypes().insert(Type).second) {}
  ~OpenBox() {
    if (open_) OpenBoxTypes().erase(type_);
  }
  OpenBox(const OpenBox&) = delete;
  OpenBox& operator=(const OpenBox&) = delete;
  bool Open() const { return open_; }

 private:
  uint16_t type_;
  bool open_;
};
}  // namespace

void TLogRecordContext::ShowMessage(dlg::Kind Kind, const std::string& Caption, const std::string& Text) {
  // Flushing first sends the rows queued so far before the modal box appears. Rows added after the
  // box go out with the final flush.
  FlushRows();
  const OpenBox box(type_);
  if (!box.Open()) return;
  AppDialogs().message(Kind, Widen(Caption), Widen(Text), dlg::Ok);
}
