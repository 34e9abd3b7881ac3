#pragma once
// What a record-group decoder sees of one log record: its bytes through bounds-safe
// readers, the decoding mode, the shared state and the services of the window.
// Rows are collected here and reach the sink when the group returns, unless the group
// read past the end of the record: a record too short for its group gives no group rows.
#include "Dialogs.h"
#include "LogFlags.h"
#include "LogRow.h"
#include "MixedText.h"
#include "PhraseLookup.h"
#include "mytypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <array>
#include <string_view>
#include <vector>

// The window's services the groups call; an empty hook falls back as noted.
struct TLogDecoderServices {
  // Phrase N of the current language; the decoder puts a lookup giving empty texts in
  // place of an empty one.
  PhraseLookup GetPhraseSafe;
  // Modem identity texts (kind 0, 1, 2); empty hook: stored in the flags only.
  std::function<void(int Kind, const std::string& Text)> SetModemIdentity;
  // The first NXBUS rule matching a 10-byte frame; empty hook: no rule matches.
  std::function<bool(const tduomenys& Frame, std::string& Name, std::string& Group, TColor& Color)> MatchNxbusRule;
  // The language's code-page row, read at every row as the language may change between
  // records; texts of ours (phrases, captions) are widened through it. Null: Latin-1.
  const int* LanguageRow = nullptr;
  // Widening rules of a caller's own, used instead of the rows when set: texts of ours, and
  // bytes of a record or packet (else through the system's code page, the same in every
  // language).
  std::function<QString(const std::string& Text)> Widen;
  std::function<QString(const std::string& Bytes)> WidenRecord;
  // Host name of the alarm-server service, upper case (a setting).
  std::string AlarmServerHost;
};

// Row labels (Short) widened once each: a few dozen texts, and every row has one. A
// label's place is found from where its text lies (the same for a constant text every
// time), and its text is compared; one that takes the place of another is widened again
// when that one comes back.
class TWidenedLabels {
 public:
  QString Widened(std::string_view Label, const TByteWidening& Table);

 private:
  struct TLabel {
    std::string Text;
    QString Wide;
  };
  static constexpr size_t Places = 128;
  std::array<TLabel, Places> labels_;
  const TByteWidening* table_ = nullptr;  // the labels' row
};

// Decoder state that lives for the whole run, live and reopened records alike.
struct TDecoderState {
  bool SmsMaskArmed = false;
  bool ParadoxWarningShown = false;
  TWidenedLabels Labels;
};

class TLogRecordContext {
 public:
  TLogRecordContext(const tduomenys& Record, uint16_t Type, uint8_t H, bool Live, bool Full,
                    const std::string& DateText, TFlags& Flags, TSmsCodingState& Sms, TDecoderState& State,
                    const TLogDecoderServices& Services, TLogRowSink& Sink, std::vector<TLogRow>& Rows);

  const tduomenys& Record() const { return record_; }
  size_t Length() const { return record_.size(); }
  uint16_t Type() const { return type_; }
  uint8_t H() const { return h_; }  // header length: 1, or 2 for types $5900 and up
  bool Live() const { return live_; }
  bool Full() const { return full_; }
  const std::string& DateText() const { return dateText_; }
  TFlags& Flags() { return flags_; }
  // SMS coding of the stream this record belongs to: the live one in the flags, or
  // the one of the saved log being reopened.
  TSmsCodingState& Sms() { return sms_; }
  TDecoderState& State() { return state_; }
  const TLogDecoderServices& Services() const { return services_; }

  // Bounds-safe reads. Past the end they give 0 (or -1 for Bits, as GetBits) and mark
  // the record too short, which drops the group's rows.
  bool Has(size_t Pos, size_t Count = 1) const { return Pos <= record_.size() && Count <= record_.size() - Pos; }
  uint8_t Byte(size_t Pos);
  uint32_t LittleEndian(size_t Pos, int Width);  // Width 1..4
  uint32_t BigEndian(size_t Pos, int Width);
  int32_t Bits(uint8_t StartByte, uint8_t BitOffset, uint8_t Count);
  uint8_t ByteAtBit(uint8_t StartByte, uint8_t BitOffset);
  void MarkTooShort() { tooShort_ = true; }
  bool TooShort() const { return tooShort_; }

  // Range reads never mark the record short: past the end they give the empty text.
  std::string Text(size_t Pos, size_t Count) const { return BytesToStrRange(record_, Pos, Count); }
  std::string TextFrom(size_t Pos) const;  // bytes Pos to the end
  std::string Hex(size_t Pos, size_t Count) const { return BytesToHexRange(record_, Pos, Count); }
  tduomenys BytesFrom(size_t Pos) const;

  std::string Phrase(int N) const;
  // For the text routines that take a phrase lookup.
  const PhraseLookup& Phrases() const { return services_.GetPhraseSafe; }
  void SetModemIdentity(int Kind, const std::string& Text);
  bool MatchNxbusRule(const tduomenys& Frame, std::string& Name, std::string& Group, TColor& Color) const;

  // Category defaults to the record type. Single-byte texts are widened here, once.
  void AddRow(std::string_view Short, const std::string& Data, TColor Color);
  void AddRow(std::string_view Short, const std::string& Data, TColor Color, uint16_t Category);
  // A row whose Data is Unicode already: a decoded SMS text, or parts widened each by
  // its own rule (Widen, FromRecord).
  void AddWideRow(std::string_view Short, QString Data, TColor Color);
  void AddWideRow(std::string_view Short, QString Data, TColor Color, uint16_t Category);
  // A row whose Data joins texts of ours and record bytes, each widened by its rule.
  void AddMixedRow(std::string_view Short, const TMixedText& Data, TColor Color);
  void AddMixedRow(std::string_view Short, const TMixedText& Data, TColor Color, uint16_t Category);
  // A row whose Data is the record's own bytes.
  void AddRecordRow(std::string_view Short, const std::string& RecordText, TColor Color);
  void AddRecordRow(std::string_view Short, const std::string& RecordText, TColor Color, uint16_t Category);
  // A phrase or text of ours, through the language's code-page row (Latin-1 without one).
  QString Widen(const std::string& Text) const;
  // A row's label, widened as Widen does.
  QString Label(std::string_view Short);
  // Record bytes, through the system's code page.
  QString FromRecord(const std::string& Bytes) const;
  // The tables behind Widen and FromRecord when no hook replaces them.
  const TByteWidening& OursWidening() const;
  const TByteWidening& RecordWidening() const;
  // Hands the rows collected so far to the sink (nothing when the record is too short).
  void FlushRows();
  // A modal box with one OK button; the rows added before it are shown first.
  void ShowMessage(dlg::Kind Kind, const std::string& Caption, const std::string& Text);

 private:
  const tduomenys& record_;
  uint16_t type_;
  uint8_t h_;
  bool live_;
  bool full_;
  const std::string& dateText_;
  TFlags& flags_;
  TSmsCodingState& sms_;
  TDecoderState& state_;
  const TLogDecoderServices& services_;
  TLogRowSink& sink_;
  std::vector<TLogRow>& rows_;
  bool tooShort_ = false;
};

// Entry of one record group: adds the rows of Ctx.Type() in the order its group gives.
using TGroupDecoder = void (*)(TLogRecordContext& Ctx);
